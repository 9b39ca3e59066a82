#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the sorted distinct edges of a mesh or polyline.
class VxEdgesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
