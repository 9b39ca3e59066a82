/*
 * Registers the common cache base as a child of VxData.
 */
#include "geometry/Data/Geometry/VxCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxCacheData, VxData, "CacheData")
