#pragma once

#include "geometry/Data/Geometry/VxCurveTopologyCacheData.h"

class VxMultiCacheBuilderManager;
class VxPolylineData;

// Topology of one polyline: part 1 its edges in point order, edge i starting at point i and the
// closing edge (n - 1, 0) last, larger index first. The point-to-edges part is not built for a
// single polyline (its builder fails and the bit stays clear).
class VxPolylineTopologyCacheData : public VxCurveTopologyCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxPolylineTopologyCacheData() = default;
  VxPolylineTopologyCacheData(const VxPolylineTopologyCacheData&) = default;
  VxPolylineTopologyCacheData& operator=(const VxPolylineTopologyCacheData&) = default;

  void buildCache(unsigned char mask, const VxPolylineData& polyline);

  static bool buildEdges(const VxPolylineData* polyline, VxEdgesCacheData* edges);
  static bool buildPoint2Edges(const VxPolylineData* polyline, VxPoint2EdgesCacheData* point2Edges);

protected:
  static void initClass(VxDataType* type);

private:
  static VxMultiCacheBuilderManager* m_builders;
};
