#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Normals cache of a mesh: face normals, smooth vertex normals and point normals, each
// built on request.
class VxNormalsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
