#include "geometry/Data/Geometry/VxFaceSetData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

VX_GEOM_DATA_TYPE_DEFINITIONS(VxFaceSetData, VxPolyhedricData, "FaceSetData")
