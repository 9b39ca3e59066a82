#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the faces at each point.
class VxPoint2FacesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
