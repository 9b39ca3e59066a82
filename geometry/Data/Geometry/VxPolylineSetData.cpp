#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

VX_GEOM_DATA_TYPE_DEFINITIONS(VxPolylineSetData, VxPolyhedricData, "PolylineSetData")
