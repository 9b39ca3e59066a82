/*
 * Defines the run-time type of the flag cache under VxCacheData.
 */
#include "geometry/Data/Geometry/VxFlagsCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFlagsCacheData, VxCacheData, "FlagsCacheData")
