#include "geometry/Data/Geometry/VxFaceSetDesc.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceSetDesc, VxData, "FaceSetDesc")
