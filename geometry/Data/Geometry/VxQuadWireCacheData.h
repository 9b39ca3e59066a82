#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Topology cache of a quad wire (three-dimensional point lattice).
class VxQuadWireCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
