/*
 * Ties the vertex slot cache to VxCacheData as its parent type.
 */
#include "geometry/Data/Geometry/VxVerticesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxVerticesCacheData, VxCacheData, "VerticesCacheData")
