#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

#include <cstdint>

class KFSData;

// The normals of a face set, each kind computed on the first request and kept until clear():
// one per face (from its outline; holes do not count) and one per corner, smoothed across
// the faces around the corner's point whose normals lie within a crease threshold.
class KNormalsCache {
public:
  KNormalsCache() { init(); }
  KNormalsCache(const KNormalsCache& other) { copy(other); }
  KNormalsCache& operator=(const KNormalsCache& other) {
    copy(other);
    return *this;
  }
  ~KNormalsCache() { clear(); }

  // Only marks the point normals built: they are computed nowhere in the kernel.
  void buildPointNormals(const KFSData& data);
  // One normal per face, from its outline; a face without any loop gets the zero vector.
  void buildFaceNormals(const KFSData& data);
  // Per corner, the normalised sum of the normals of the faces around its point (the point-to-
  // faces table of the same face set) whose dot product with its own face's normal is at least
  // minCos, each face weighted equally; a vanishing sum gives the own face's normal. minCos is
  // a cosine (KGeom's crease value). Corners belong to the face whose loops hold them; a face
  // without loops has no corners. The cost is linear: the faces around a point shared by many
  // faces are arranged for searching once, and their accepted normals are summed in double
  // (equal to the direct float sum up to rounding).
  void buildVertexNormals(const KFSData& data, const QsArray<int>& pointToFacesGroups,
                          const QsArray<int>& pointToFacesIndices, float minCos);

  void clear();
  void copy(const KNormalsCache& other);
  void swap(KNormalsCache& other);

  bool isPointNormalsBuilt() const { return m_pointNormalsBuilt != 0; }
  const QsArray<Vector3f>& getPointNormals() const { return m_pointNormals; }
  bool isFaceNormalsBuilt() const { return m_faceNormalsBuilt != 0; }
  const QsArray<Vector3f>& getFaceNormals() const { return m_faceNormals; }
  bool isVertexNormalsBuilt() const { return m_vertexNormalsBuilt != 0; }
  const QsArray<Vector3f>& getVertexNormals() const { return m_vertexNormals; }

protected:
  void init();

private:
  int32_t m_pointNormalsBuilt;
  QsArray<Vector3f> m_pointNormals;
  int32_t m_faceNormalsBuilt;
  QsArray<Vector3f> m_faceNormals;
  int32_t m_vertexNormalsBuilt;
  QsArray<Vector3f> m_vertexNormals;
};
