#include "geometry/Data/Geometry/VxPolylineSetTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPolylineSetTopologyCacheData, VxMultiCacheData, "PolylineSetTopologyCacheData")
