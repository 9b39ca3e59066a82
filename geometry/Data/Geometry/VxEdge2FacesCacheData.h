#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the faces on each edge.
class VxEdge2FacesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
