#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Multi-part topology cache of a trimmed surface.
class VxTrimmedSurfaceTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
