#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Multi-part topology cache of a NURBS curve's control polyline.
class VxNurbsCurveTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
