#include "geometry/Data/Geometry/VxNurbsCurveTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsCurveTopologyCacheData, VxMultiCacheData, "NurbsCurveTopologyCacheData")
