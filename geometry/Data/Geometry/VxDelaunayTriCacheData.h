#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of a Delaunay triangulation.
class VxDelaunayTriCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
