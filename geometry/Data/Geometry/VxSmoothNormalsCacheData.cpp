#include "geometry/Data/Geometry/VxSmoothNormalsCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxSmoothNormalsCacheData, VxFaceNormalsCacheData, "SmoothNormalsCacheData")
