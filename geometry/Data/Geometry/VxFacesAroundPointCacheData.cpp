#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFacesAroundPointCacheData, VxCacheData, "FacesAroundPointCacheData")
