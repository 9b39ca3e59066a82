#include "geometry/Data/Geometry/VxTrimmedSurfaceTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTrimmedSurfaceTopologyCacheData, VxMultiCacheData, "TrimmedSurfaceTopologyCacheData")
