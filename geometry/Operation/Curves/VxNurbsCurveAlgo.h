#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxFillKnotsMode.h"

class VxNurbsCurveData;
class VxPolylineDataPtr;

// Operations on NURBS curves. So far the pure knot layouts, which need no kit: knots are
// distinct ascending values with a multiplicity each, the values float quotients of integers.
class VxNurbsCurveAlgo {
public:
  // Replaces knots and mults by the layout of mode for the number of points of cvs and degree
  // (see VxFillKnotsMode). A Bezier chain of degree below 1 is a single segment.
  static void fillKnots(QsArray<float>& knots, QsArray<int>& mults, VxFillKnotsMode::e_mode mode,
                        const VxPolylineDataPtr& cvs, int degree);
  // Clamped, evenly spaced knots for n points and degree d over [first, first + span]: the n - d
  // + 1 values first + i * (span / (n - d)), multiplicities d + 1, 1, ..., 1, d + 1. False with
  // both lists empty when n < d + 1 or d < 0.
  static bool makeExtremalKnots(QsArray<float>& knots, QsArray<int>& mults, int n, int degree, float first,
                                float span);

  // Reverses the curve's direction in place over the same parameter range [start, end]: control
  // points (and normals kept beside them) and weights in reverse order, every knot u becoming
  // start + end - u with the multiplicities reversed.
  static void reverseParametrization(VxNurbsCurveData& curve);
};
