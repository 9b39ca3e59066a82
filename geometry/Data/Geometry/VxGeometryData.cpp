/*
 * Defines the VxGeometryData type over VxData, with VxGeomDataType as its type class.
 */
#include "geometry/Data/Geometry/VxGeometryData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

VX_DATA_TYPE_DEFINITIONS_WITH(VxGeometryData, VxData, "GeometryData", VxGeomDataType, (void)type)
