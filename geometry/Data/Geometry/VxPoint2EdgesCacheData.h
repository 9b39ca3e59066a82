#pragma once

#include "geometry/Data/Geometry/VxPointAdjacencyCacheData.h"
#include "kernel/DirIndex.h"

class VxEdgesCacheData;

// Cache part: the edges at every point, each directed so that it starts at the point, in
// increasing edge order.
class VxPoint2EdgesCacheData : public VxPointAdjacencyCacheData<DirIndex> {
  VX_DATA_TYPE_DECLARATIONS

  // Fills the cache from an edge list whose points are all below numPoints (counting sort).
  void compute(int numPoints, const VxEdgesCacheData& edges);
};
