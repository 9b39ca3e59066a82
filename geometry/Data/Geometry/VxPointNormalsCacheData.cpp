/*
 * Computes one normal per point by adding up face normals and normalising the sum. A full build
 * walks the faces and runs only while the cache is invalid; a partial update recomputes the listed
 * points and runs only while it is valid, so a build has to come first. Both need face normals
 * that are already computed.
 */
#include "geometry/Data/Geometry/VxPointNormalsCacheData.h"

#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

VX_NORMALS_CACHE_TYPE_DEFINITIONS(VxPointNormalsCacheData, VxCacheData, "PointNormalsCacheData")

void VxPointNormalsCacheData::buildCache(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                         const QsArray<int>* loops, const QsArray<int>* vertices,
                                         const QsArray<Vector3f>* faceNormals) {
  if (m_valid || !points || !faces || !loops || !vertices || !faceNormals) return;
  m_valid = true;
  m_normals.assign(points->size(), Vector3f());
  // Remembers the last face added at each point, so a face that meets a point twice, through a
  // repeated corner or a second loop, counts once without a reset per face.
  QsArray<int> lastFace(points->size(), -1);
  auto addFace = [&](int c, int begin, int end) {
    for (int s = begin; s < end; ++s) {
      int p = (*vertices)[s];
      if (lastFace[p] != c) {
        lastFace[p] = c;
        m_normals[p] += (*faceNormals)[c];
      }
    }
  };
  if (isAllQuadLayout(*faces, *vertices)) {
    // Face c owns slots 4c to 4c + 3: with 8 slots, faces 0 and 1.
    for (int c = 0; 4 * c + 4 <= vertices->size(); ++c) addFace(c, 4 * c, 4 * c + 4);
  } else {
    for (int c = 0; c + 1 < faces->size(); ++c)
      for (int l = (*faces)[c]; l < (*faces)[c + 1]; ++l) addFace(c, (*loops)[l], (*loops)[l + 1]);
  }
  for (Vector3f& n : m_normals) n.normalize();
}

void VxPointNormalsCacheData::updateCache(const QsArray<int>& pointIndices, const QsArray<int>&,
                                          const QsArray<int>&, const QsArray<int>&,
                                          const VxPoint2FacesCacheData& point2Faces,
                                          const QsArray<Vector3f>& faceNormals) {
  if (!m_valid) return;
  const QsArray<int>& offsets = point2Faces.getOffsets();
  const QsArray<int>& list = point2Faces.getList();
  for (int p : pointIndices) {
    // Starts from zero, because the stored normal is already normalised and cannot be corrected by
    // adding or subtracting a face.
    Vector3f sum;
    // A table built over no face holds no offsets at all: every point's list is empty.
    if (p + 1 < offsets.size())
      for (int k = offsets[p]; k < offsets[p + 1]; ++k) sum += faceNormals[list[k]];
    sum.normalize();
    m_normals[p] = sum;
  }
}
