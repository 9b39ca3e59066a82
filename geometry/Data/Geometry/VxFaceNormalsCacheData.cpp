#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceNormalsCacheData, VxCacheData, "FaceNormalsCacheData")
