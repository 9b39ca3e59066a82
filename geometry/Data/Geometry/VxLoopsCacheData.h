#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: loops as offsets into vertex slots.
class VxLoopsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
