#pragma once

#include "geometry/Data/Geometry/VxPointAdjacencyCacheData.h"

// Cache part: the faces at every point, in increasing face order.
class VxPoint2FacesCacheData : public VxPointAdjacencyCacheData<int> {
  VX_DATA_TYPE_DECLARATIONS
};
