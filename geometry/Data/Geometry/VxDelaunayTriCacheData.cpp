/*
 * Copies, builds and clears a cache of points and triangles whose valid flag is the result of
 * buildTriangles.
 */
#include "geometry/Data/Geometry/VxDelaunayTriCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxDelaunayTriCacheData, VxCacheData, "DelaunayTriCacheData")

VxDelaunayTriCacheData& VxDelaunayTriCacheData::operator=(const VxDelaunayTriCacheData& other) {
  m_valid = other.m_valid;
  m_points = other.m_points;
  m_triangles = other.m_triangles;
  return *this;
}

bool VxDelaunayTriCacheData::build(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                   const QsArray<int>* loops, const QsArray<int>* vertices) {
  // The flag answers both early exits: true when already valid, false when an argument is null.
  if (m_valid || !points || !faces || !loops || !vertices) return m_valid;
  m_valid = buildTriangles(*this, *points, *faces, *loops, *vertices);
  return m_valid;
}

bool VxDelaunayTriCacheData::buildTriangles(VxDelaunayTriCacheData&, const QsArray<Vector3f>&,
                                            const QsArray<int>&, const QsArray<int>&, const QsArray<int>&) {
  return false;
}

void VxDelaunayTriCacheData::clear() {
  m_points.clear();
  m_triangles.clear();
  // Reset along with the arrays, since build does nothing while the flag is set.
  m_valid = false;
}
