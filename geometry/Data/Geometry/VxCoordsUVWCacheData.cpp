/*
 * Registers this cache's run-time type as a child of VxCacheData.
 */
#include "geometry/Data/Geometry/VxCoordsUVWCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxCoordsUVWCacheData, VxCacheData, "CoordsUVWCacheData")
