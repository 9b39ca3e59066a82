#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Triangulation cache of a mesh, with triangle normals and indices.
class VxTrianglesCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
