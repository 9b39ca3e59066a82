/*
 * Supplies the data type definitions of the directed edge list.
 */
#include "geometry/Data/Geometry/VxEdgeIndicesData.h"

VX_DATA_TYPE_DEFINITIONS(VxEdgeIndicesData, VxData, "EdgeIndicesData")
