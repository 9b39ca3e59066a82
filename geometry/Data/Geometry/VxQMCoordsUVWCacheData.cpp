#include "geometry/Data/Geometry/VxQMCoordsUVWCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxQMCoordsUVWCacheData, VxCoordsUVWCacheData, "QMCoordsUVWCacheData")
