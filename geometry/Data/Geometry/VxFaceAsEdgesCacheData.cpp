#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceAsEdgesCacheData, VxCacheData, "FaceAsEdgesCacheData")
