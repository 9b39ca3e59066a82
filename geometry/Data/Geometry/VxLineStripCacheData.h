#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of line strips built from a set of edges.
class VxLineStripCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
