#include "geometry/Data/Geometry/VxProjectorUVData.h"

VX_DATA_TYPE_DEFINITIONS(VxProjectorUVData, VxData, "ProjectorUVData")
