#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Multi-part topology cache of a general mesh.
class VxTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
