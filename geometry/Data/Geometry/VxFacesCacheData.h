#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the faces of a record as offsets into loops.
class VxFacesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
