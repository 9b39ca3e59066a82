#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Tangent-space cache: a tangent frame per point of a textured mesh.
class VxTSBCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
