#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"

class VxQuadWireData;

// The edges of a point lattice (bit 1) and its point-to-edges relation (bit 2). A part is built
// once; its clear makes it build again. A copy is a copy; an assignment leaves the target as it
// was.
class VxQuadWireCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxQuadWireCacheData() = default;
  VxQuadWireCacheData(const VxQuadWireCacheData& other)
      : VxCacheData(), m_flags(other.m_flags), m_edges(other.m_edges), m_point2Edges(other.m_point2Edges) {}
  VxQuadWireCacheData& operator=(const VxQuadWireCacheData&) { return *this; }

  void buildCache(int mask, const VxQuadWireData& wire);
  // Every point's edges to its neighbours of larger index (along the third, second, then first
  // index), in ascending order. A lattice with a size below 1, or whose array does not hold the
  // lattice, has no edge.
  void buildEdges(const VxQuadWireData& wire);
  void buildPoint2Edges(const VxQuadWireData& wire);
  void clearEdges();
  void clearPoint2Edges();
  void clear(int mask);

  unsigned char m_flags = 0;
  VxEdgesCacheData m_edges;
  VxPoint2EdgesCacheData m_point2Edges;
};
