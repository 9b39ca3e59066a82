#include "geometry/Data/Geometry/VxEdgesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxEdgesCacheData, VxCacheData, "EdgesCacheData")
