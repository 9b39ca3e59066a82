#include "geometry/Data/Geometry/VxDelaunayTriCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxDelaunayTriCacheData, VxCacheData, "DelaunayTriCacheData")
