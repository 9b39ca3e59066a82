#pragma once

#include "geometry/Data/Geometry/VxGeometryData.h"

// The empty base of the NURBS records.
class VxNurbsData : public VxGeometryData {
  VX_DATA_TYPE_DECLARATIONS
};
