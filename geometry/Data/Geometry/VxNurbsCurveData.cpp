#include "geometry/Data/Geometry/VxNurbsCurveData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsCurveData, VxNurbsData, "NurbsCurveData")
