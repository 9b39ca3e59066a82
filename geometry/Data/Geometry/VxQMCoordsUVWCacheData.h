#pragma once

#include "geometry/Data/Geometry/VxCoordsUVWCacheData.h"

// Texture coordinates per vertex of a quad mesh.
class VxQMCoordsUVWCacheData : public VxCoordsUVWCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
