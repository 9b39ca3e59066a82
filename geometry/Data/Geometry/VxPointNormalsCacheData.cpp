#include "geometry/Data/Geometry/VxPointNormalsCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPointNormalsCacheData, VxCacheData, "PointNormalsCacheData")
