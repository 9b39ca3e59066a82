#include "geometry/Data/Geometry/VxTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTopologyCacheData, VxMultiCacheData, "TopologyCacheData")
