#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of texture coordinates per vertex.
class VxCoordsUVWCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
