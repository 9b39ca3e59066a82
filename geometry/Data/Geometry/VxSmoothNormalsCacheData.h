#pragma once

#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"

// Cache of smooth normals per vertex slot, split at crease edges.
class VxSmoothNormalsCacheData : public VxFaceNormalsCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
