#include "geometry/Data/Geometry/VxCoordsUVWData.h"

VX_DATA_TYPE_DEFINITIONS(VxCoordsUVWData, VxData, "CoordsUVWData")
