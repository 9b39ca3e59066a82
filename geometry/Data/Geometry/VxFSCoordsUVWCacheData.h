#pragma once

#include "geometry/Data/Geometry/VxCoordsUVWCacheData.h"

// Texture coordinates per vertex of a face set.
class VxFSCoordsUVWCacheData : public VxCoordsUVWCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
