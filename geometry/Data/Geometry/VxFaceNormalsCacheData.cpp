/*
 * Computes one normal per face, either for the whole mesh or for listed faces. Both paths go
 * through computeNormal, which picks the polygon routine matching the layout. A full build does
 * nothing while m_valid is set, and an update does nothing until a build has set it.
 */
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"

#include "geometry/Data/Geometry/VxPolygonNormal.h"

VX_NORMALS_CACHE_TYPE_DEFINITIONS(VxFaceNormalsCacheData, VxCacheData, "FaceNormalsCacheData")

namespace {

void computeNormal(Vector3f& n, int face, bool quads, const QsArray<Vector3f>& points, const QsArray<int>& faces,
                   const QsArray<int>& loops, const QsArray<int>& vertices) {
  if (quads)
    getNormal(n, vertices.begin() + 4 * face, vertices.begin() + 4 * face + 4, points.begin(), true);
  else
    getNormal(n, faces.begin() + face, loops.begin(), vertices.begin(), points.begin());
}

}  // namespace

void VxFaceNormalsCacheData::buildCache(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                        const QsArray<int>* loops, const QsArray<int>* vertices) {
  if (m_valid || !points || !faces || !loops || !vertices) return;
  const bool quads = isAllQuadLayout(*faces, *vertices);
  if (points->empty()) return;
  // An empty offset array would otherwise give a face count of -1.
  if (!quads && faces->empty()) return;
  // Eight slots without face offsets make 2 quads; offsets {0, 1, 3} also make 2 faces, the last
  // being the end.
  const int numFaces = quads ? vertices->size() / 4 : faces->size() - 1;
  m_normals.resize(numFaces);
  for (int f = 0; f < numFaces; ++f) computeNormal(m_normals[f], f, quads, *points, *faces, *loops, *vertices);
  m_valid = true;
}

void VxFaceNormalsCacheData::updateCache(const QsArray<int>& faceIndices, const QsArray<Vector3f>& points,
                                         const QsArray<int>& faces, const QsArray<int>& loops,
                                         const QsArray<int>& vertices) {
  if (!m_valid) return;
  const bool quads = isAllQuadLayout(faces, vertices);
  // Indices must lie within the built face count, since m_normals is not resized here.
  for (int f : faceIndices) computeNormal(m_normals[f], f, quads, points, faces, loops, vertices);
}

void VxFaceNormalsCacheData::clear() {
  m_normals.clear();
  m_valid = false;
}
