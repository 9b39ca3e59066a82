#include "geometry/Data/Geometry/VxNurbsVolumeData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsVolumeData, VxNurbsData, "NurbsVolumeData")
