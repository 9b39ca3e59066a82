#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the vertex slots of each loop.
class VxVerticesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
