#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the edges at each point.
class VxPoint2EdgesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
