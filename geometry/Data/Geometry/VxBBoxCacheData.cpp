#include "geometry/Data/Geometry/VxBBoxCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxBBoxCacheData, VxCacheData, "BBoxCacheData")
