/*
 * Supplies the data-type definitions that the loops cache declares in its class.
 */
#include "geometry/Data/Geometry/VxLoopsCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxLoopsCacheData, VxCacheData, "LoopsCacheData")
