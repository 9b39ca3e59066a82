#include "geometry/Data/Geometry/VxIwPolyBrepData.h"

VX_DATA_TYPE_DEFINITIONS(VxIwPolyBrepData, VxData, "IwPolyBrepData")
