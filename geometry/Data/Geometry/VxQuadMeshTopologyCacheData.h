#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Multi-part topology cache of a quad mesh.
class VxQuadMeshTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
