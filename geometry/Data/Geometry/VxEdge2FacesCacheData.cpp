#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxEdge2FacesCacheData, VxCacheData, "Edge2FacesCacheData")
