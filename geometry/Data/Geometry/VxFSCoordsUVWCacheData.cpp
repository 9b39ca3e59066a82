#include "geometry/Data/Geometry/VxFSCoordsUVWCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFSCoordsUVWCacheData, VxCoordsUVWCacheData, "FSCoordsUVWCacheData")
