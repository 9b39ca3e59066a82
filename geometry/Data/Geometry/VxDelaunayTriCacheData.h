#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"

// Slot for a Delaunay triangulation of a point set. No triangulation is performed: the build
// always reports failure, so the cache never becomes valid and its arrays stay empty.
class VxDelaunayTriCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxDelaunayTriCacheData() = default;
  VxDelaunayTriCacheData(const VxDelaunayTriCacheData& other)
      : VxCacheData(), m_valid(other.m_valid), m_points(other.m_points), m_triangles(other.m_triangles) {}
  VxDelaunayTriCacheData& operator=(const VxDelaunayTriCacheData& other);

  bool isValid() const { return m_valid; }
  // Nothing when valid or when an argument is null; otherwise valid = buildTriangles(...).
  bool build(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
             const QsArray<int>* vertices);
  static bool buildTriangles(VxDelaunayTriCacheData& cache, const QsArray<Vector3f>& points,
                             const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices);
  void clear();

  bool m_valid = false;
  QsArray<Vector3f> m_points;
  QsArray<VxTriangleData> m_triangles;
};
