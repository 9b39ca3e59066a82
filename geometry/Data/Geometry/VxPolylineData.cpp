#include "geometry/Data/Geometry/VxPolylineData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

VX_GEOM_DATA_TYPE_DEFINITIONS(VxPolylineData, VxPolyhedricData, "PolylineData")
