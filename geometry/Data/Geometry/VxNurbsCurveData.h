#pragma once

#include "geometry/Data/Geometry/VxNurbsData.h"

// A NURBS curve: degree, knots with multiplicities, weights, interval and control polyline.
class VxNurbsCurveData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS
};
