/*
 * Defines the type record that places VxNurbsData under VxGeometryData.
 */
#include "geometry/Data/Geometry/VxNurbsData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsData, VxGeometryData, "NurbsData")
