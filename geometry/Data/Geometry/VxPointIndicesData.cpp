/*
 * Supplies the type definitions of the index list, with VxData as its base.
 */
#include "geometry/Data/Geometry/VxPointIndicesData.h"

VX_DATA_TYPE_DEFINITIONS(VxPointIndicesData, VxData, "PointIndicesData")
