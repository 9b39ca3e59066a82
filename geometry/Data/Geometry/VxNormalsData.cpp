/*
 * Registers the normals array as a data type under VxData.
 */
#include "geometry/Data/Geometry/VxNormalsData.h"

VX_DATA_TYPE_DEFINITIONS(VxNormalsData, VxData, "NormalsData")
