#include "geometry/Data/Geometry/VxChaikinData.h"

VX_DATA_TYPE_DEFINITIONS(VxChaikinData, VxPolyhedricData, "ChaikinData")
