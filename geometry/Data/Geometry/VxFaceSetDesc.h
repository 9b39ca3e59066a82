#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxData.h"

class VxCoordsUVWData;
class VxFaceSetData;

// A borrowed view of the five arrays of a polygon mesh (points, face offsets, loop offsets,
// vertex slots, texture coordinates), whether they belong to a VxFaceSetData or to arrays an
// algorithm assembles itself. It never frees them; copying a description shares the arrays.
// Complete when the first four are set (texture coordinates are optional); the whole-mesh
// operations refuse an incomplete description and return false.
class VxFaceSetDesc : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceSetDesc() = default;
  explicit VxFaceSetDesc(VxFaceSetData& fs) { init(fs); }
  VxFaceSetDesc(QsArray<Vector3f>* points, QsArray<int>* faces, QsArray<int>* loops, QsArray<int>* vertices,
                VxCoordsUVWData* texCoords) {
    init(points, faces, loops, vertices, texCoords);
  }
  VxFaceSetDesc(const VxFaceSetDesc& other) : VxData() { init(other); }
  VxFaceSetDesc& operator=(const VxFaceSetDesc& other) {
    init(other);
    return *this;
  }

  void init(VxFaceSetData& fs);
  void init(QsArray<Vector3f>* points, QsArray<int>* faces, QsArray<int>* loops, QsArray<int>* vertices,
            VxCoordsUVWData* texCoords);
  void init(const VxFaceSetDesc& other);

  void setPoints(QsArray<Vector3f>* points) { m_points = points; }
  QsArray<Vector3f>* getPoints() const { return m_points; }
  void setFaces(QsArray<int>* faces) { m_faces = faces; }
  QsArray<int>* getFaces() const { return m_faces; }
  void setLoops(QsArray<int>* loops) { m_loops = loops; }
  QsArray<int>* getLoops() const { return m_loops; }
  void setVertices(QsArray<int>* vertices) { m_vertices = vertices; }
  QsArray<int>* getVertices() const { return m_vertices; }
  void setTexCoords(VxCoordsUVWData* texCoords) { m_texCoords = texCoords; }
  VxCoordsUVWData* getTexCoords() const { return m_texCoords; }

  Vector3f getPoint(int i) const { return (*m_points)[i]; }
  // -1 without the array concerned.
  int getNumPoints() const { return m_points ? m_points->size() : -1; }
  int getNumFaces() const { return m_faces ? m_faces->size() - 1 : -1; }
  int getNumVertices(int loop) const { return m_loops ? (*m_loops)[loop + 1] - (*m_loops)[loop] : -1; }
  // First slot of loop `loop` of face `face`; null without the arrays or without slots.
  int* getPtrVertices(int face, int loop) const;

  // Whole-mesh exchange and copies; texture coordinates only where the rules below allow.
  // Exchanges the four arrays pairwise, and the texture coordinates when both have them.
  bool swap(VxFaceSetDesc& other);
  // Exchanges the four arrays, and the texture coordinates when this description has them.
  bool swap(VxFaceSetData& fs);
  // The other's texture coordinates are copied over, or cleared when only the other has them.
  bool copyTo(VxFaceSetDesc& other) const;
  // Texture coordinates are copied only when both have them.
  bool copyFrom(const VxFaceSetDesc& other);
  // The face set's texture coordinates become these, or are cleared when there are none.
  bool copyTo(VxFaceSetData& fs) const;
  // These texture coordinates, when present, become the face set's.
  bool copyFrom(const VxFaceSetData& fs);

  // Single arrays; false, nothing done, when this description's array or the argument is null.
  bool swapPoints(QsArray<Vector3f>* points);
  bool copyPointsTo(QsArray<Vector3f>* points) const;
  bool copyPointsFrom(const QsArray<Vector3f>* points);
  bool swapFaces(QsArray<int>* faces);
  bool copyFacesTo(QsArray<int>* faces) const;
  bool copyFacesFrom(const QsArray<int>* faces);
  bool swapLoops(QsArray<int>* loops);
  bool copyLoopsTo(QsArray<int>* loops) const;
  bool copyLoopsFrom(const QsArray<int>* loops);
  bool swapVertices(QsArray<int>* vertices);
  bool copyVerticesTo(QsArray<int>* vertices) const;
  bool copyVerticesFrom(const QsArray<int>* vertices);
  bool swapTexCoords(VxCoordsUVWData* texCoords);
  bool copyTexCoordsTo(VxCoordsUVWData* texCoords) const;
  bool copyTexCoordsFrom(const VxCoordsUVWData* texCoords);

protected:
  bool testDataPointers() const { return m_points && m_faces && m_loops && m_vertices; }

private:
  QsArray<Vector3f>* m_points = nullptr;
  QsArray<int>* m_faces = nullptr;
  QsArray<int>* m_loops = nullptr;
  QsArray<int>* m_vertices = nullptr;
  VxCoordsUVWData* m_texCoords = nullptr;
};
