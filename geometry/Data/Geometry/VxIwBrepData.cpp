#include "geometry/Data/Geometry/VxIwBrepData.h"

VX_DATA_TYPE_DEFINITIONS(VxIwBrepData, VxData, "IwBrepData")
