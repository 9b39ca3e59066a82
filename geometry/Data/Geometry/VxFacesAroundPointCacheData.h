#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of the faces and edges around each point, in rotational order.
class VxFacesAroundPointCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
