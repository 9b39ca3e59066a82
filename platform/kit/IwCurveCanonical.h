#pragma once

#include "platform/kit/IwCurve.h"

// A kit curve's canonical form, read in one call.
struct IwCurveCanonical {
  int32_t dimension = 3, form = 5, knotType = 1;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots, weights;

  bool read(const IwBSplineCurve& curve) {
    return curve.GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights) == IW_SUCCESS;
  }
};
