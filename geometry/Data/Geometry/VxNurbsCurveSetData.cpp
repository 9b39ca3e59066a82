#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsCurveSetData, VxNurbsData, "NurbsCurveSetData")
