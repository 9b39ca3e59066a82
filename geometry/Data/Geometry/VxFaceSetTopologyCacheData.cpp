#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceSetTopologyCacheData, VxMultiCacheData, "FaceSetTopologyCacheData")
