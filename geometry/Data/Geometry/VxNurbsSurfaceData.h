#pragma once

#include "geometry/Data/Geometry/VxNurbsData.h"

// A NURBS surface over a grid of control points.
class VxNurbsSurfaceData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS
};
