#pragma once

#include "geometry/Data/Geometry/VxCurveTopologyCacheData.h"

class VxMultiCacheBuilderManager;
class VxNurbsCurveData;

// Topology of a NURBS curve's control polygon: part 1 the edges of the control polyline, as for
// a single polyline (in point order, the closing edge of a closed curve last). The
// point-to-edges part is not built (its builder fails and the bit stays clear).
class VxNurbsCurveTopologyCacheData : public VxCurveTopologyCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxNurbsCurveTopologyCacheData() = default;
  VxNurbsCurveTopologyCacheData(const VxNurbsCurveTopologyCacheData&) = default;
  VxNurbsCurveTopologyCacheData& operator=(const VxNurbsCurveTopologyCacheData&) = default;

  void buildCache(unsigned char mask, const VxNurbsCurveData& curve);

  static bool buildEdges(const VxNurbsCurveData* curve, VxEdgesCacheData* edges);
  static bool buildPoint2Edges(const VxNurbsCurveData* curve, VxPoint2EdgesCacheData* point2Edges);

protected:
  static void initClass(VxDataType* type);

private:
  static VxMultiCacheBuilderManager* m_builders;
};
