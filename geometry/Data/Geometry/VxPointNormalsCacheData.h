#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of one normal per point.
class VxPointNormalsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
