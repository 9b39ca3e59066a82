#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: each face as its directed edges.
class VxFaceAsEdgesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
