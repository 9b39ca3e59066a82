#include "geometry/Data/Geometry/VxQuadMeshTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxQuadMeshTopologyCacheData, VxMultiCacheData, "QuadMeshTopologyCacheData")
