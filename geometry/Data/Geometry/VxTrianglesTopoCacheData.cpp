#include "geometry/Data/Geometry/VxTrianglesTopoCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTrianglesTopoCacheData, VxCacheData, "TrianglesTopoCacheData")
