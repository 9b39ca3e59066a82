#include "geometry/Data/Geometry/VxLineStripCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxLineStripCacheData, VxCacheData, "LineStripCacheData")
