#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Multi-part topology cache of a polyline set.
class VxPolylineSetTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
