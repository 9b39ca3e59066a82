#include "geometry/Data/Geometry/VxNormalsCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxNormalsCacheData, VxCacheData, "NormalsCacheData")
