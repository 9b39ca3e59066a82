#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Topology of a triangulation.
class VxTrianglesTopoCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
