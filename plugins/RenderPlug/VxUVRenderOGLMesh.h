#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"

class VxFaceSetData;
class VxFaceSetGeom;
class VxNodePath;

// One mesh in texture space as the UV drawing passes read it: its UV points and, per face, the
// run of UV indices of all its loops. A face whose run the arrays do not hold, or that names a
// UV point past the UV points, is unusable and never drawn, so that OpenGL never reads past the
// points it is given.
class VxUVRenderOGLMesh {
public:
  // The face set of path (valid, with a face-set geometry); false otherwise.
  bool set(const VxNodePath* path);

  const VxFaceSetGeom* getGeom() const { return m_geom; }
  const VxFaceSetData& getData() const { return *m_data; }
  int getMappingType() const;
  int getNumFaces() const { return m_numFaces; }
  int getNumUVs() const { return m_numUVs; }
  const Vector2f* getUVs() const;
  // The run of face f's UV indices: its first index and count; false for an unusable face or f
  // out of range.
  bool getFace(int f, const int*& indices, int& count) const;

private:
  const VxFaceSetGeom* m_geom = nullptr;
  const VxFaceSetData* m_data = nullptr;
  int m_numFaces = 0;
  int m_numUVs = 0;
  // Per face: its first and end slot, -1 when unusable.
  QsArray<int> m_begin;
  QsArray<int> m_end;
};
