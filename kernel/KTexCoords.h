#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "core/Vector2f.h"

#include <cstdint>

class KFSGeom;
class KProjectorUV;
class KTexCoords;

// How the owner of a set of texture coordinates maps them; the kernel only stores the value.
typedef int32_t KMappingType;

// The source of the UV projectors of a face set and of the projector chosen for each face.
// The application implements it; it is shared by reference count.
class KProjectorUVList : public virtual MultiRefObject {
public:
  KProjectorUVList() = default;
  KProjectorUVList(const KProjectorUVList& other) : MultiRefObject(other) {}

  virtual int getNumProjectors() const = 0;
  // Null asks for a default projector fitted to the geometry.
  virtual KProjectorUV* getProjector(int index) const = 0;
  // One entry per face: the index of the projector that textures it.
  virtual const QsArray<int>& getFaceProjectors() const = 0;
  virtual void reserved() const = 0;

  // Textures each face with its projector (a null projector: a sphere around Z fitted to the
  // points' box). With one projector its result goes straight into coords; with several, each
  // face takes its projector's coordinates, shared between faces of one projector only, and a
  // face whose entry names no projector keeps -1 corners. False, coords unchanged, without
  // projectors.
  bool generateUV(KTexCoords& coords, const KFSGeom& geom) const;
};

// The texture coordinates of one face set: one coordinate index per face corner (in the face
// set's corner order), the coordinates, and the projector list that produced them (one
// reference held).
class KTexCoords {
public:
  KTexCoords() = default;
  KTexCoords(const KTexCoords& other);
  KTexCoords& operator=(const KTexCoords& other);
  ~KTexCoords();

  // Empties the arrays and resets the flags; the mapping type and projector list stay.
  void clear();
  void copy(const KTexCoords& other);
  void swap(KTexCoords& other);

  KMappingType getMappingType() const { return m_mappingType; }
  void setMappingType(KMappingType type) { m_mappingType = type; }
  KProjectorUVList* getProjectorList() const { return m_projectorList; }
  void setProjectorList(KProjectorUVList* list);

  QsArray<int>& getIndices() { return m_indices; }
  const QsArray<int>& getIndices() const { return m_indices; }
  QsArray<Vector2f>& getCoords() { return m_coords; }
  const QsArray<Vector2f>& getCoords() const { return m_coords; }
  // Application data reset by every projection.
  QsArray<int>& getExtra() { return m_extra; }
  bool getFlag1() const { return m_flag1; }
  bool getFlag2() const { return m_flag2; }
  // What every projection records: the first flag cleared, the second set, the extra array emptied.
  void markProjected();

private:
  QsArray<int> m_indices;
  QsArray<Vector2f> m_coords;
  QsArray<int> m_extra;
  bool m_flag1 = false;
  bool m_flag2 = false;
  KMappingType m_mappingType = 0;
  KProjectorUVList* m_projectorList = nullptr;
};
