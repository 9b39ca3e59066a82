#pragma once

#include "geometry/Data/Geometry/VxNurbsData.h"

// A set of NURBS curves.
class VxNurbsCurveSetData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS
};
