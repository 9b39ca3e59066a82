#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of one normal per face.
class VxFaceNormalsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
