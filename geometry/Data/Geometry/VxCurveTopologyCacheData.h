#pragma once

#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"

// The layout shared by the topology caches of curves (a polyline, a polyline set, the control
// polygon of a NURBS curve): part 1 the edges, part 2 the edges at every point. Each derived
// cache registers its own type and builder table.
class VxCurveTopologyCacheData : public VxMultiCacheData {
public:
  VxCurveTopologyCacheData() = default;
  VxCurveTopologyCacheData(const VxCurveTopologyCacheData& other)
      : VxMultiCacheData(other), m_edges(other.m_edges), m_point2Edges(other.m_point2Edges) {}
  VxCurveTopologyCacheData& operator=(const VxCurveTopologyCacheData& other) = default;

  // Both parts emptied, mask 0.
  void clear() {
    m_edges.clear();
    m_point2Edges.clear();
    m_validMask = 0;
  }

  VxEdgesCacheData m_edges;
  VxPoint2EdgesCacheData m_point2Edges;

protected:
  static void** addParameters(VxMultiCacheData* cache, void** out, unsigned char mask) {
    auto* self = static_cast<VxCurveTopologyCacheData*>(cache);
    if (mask & 1) *out++ = &self->m_edges;
    if (mask & 2) *out++ = &self->m_point2Edges;
    return out;
  }
};
