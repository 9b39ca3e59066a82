#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of a record's bounding box and centre.
class VxBBoxCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
