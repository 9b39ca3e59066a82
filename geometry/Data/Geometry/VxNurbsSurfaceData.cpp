#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsSurfaceData, VxNurbsData, "NurbsSurfaceData")
