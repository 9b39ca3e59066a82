#include "geometry/Data/Geometry/VxTrianglesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTrianglesCacheData, VxMultiCacheData, "TrianglesCacheData")
