#include "geometry/Data/Geometry/VxQuadWireCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxQuadWireCacheData, VxCacheData, "QuadWireCacheData")
