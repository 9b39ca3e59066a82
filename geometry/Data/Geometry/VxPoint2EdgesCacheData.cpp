#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPoint2EdgesCacheData, VxCacheData, "Point2EdgesCacheData")
