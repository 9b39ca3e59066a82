#include "geometry/Data/Geometry/VxTSBCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTSBCacheData, VxCacheData, "TSBCacheData")
