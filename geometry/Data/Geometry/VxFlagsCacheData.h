#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of per-element flags.
class VxFlagsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
