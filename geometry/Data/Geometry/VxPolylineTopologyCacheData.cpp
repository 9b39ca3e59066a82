#include "geometry/Data/Geometry/VxPolylineTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPolylineTopologyCacheData, VxMultiCacheData, "PolylineTopologyCacheData")
