#include "geometry/Data/Geometry/VxQuadWireData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

VX_GEOM_DATA_TYPE_DEFINITIONS(VxQuadWireData, VxPolyhedricData, "QuadWireData")
