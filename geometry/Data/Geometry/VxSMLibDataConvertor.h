#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Converters between the library's records and the solid-modelling kit's objects; stateless,
// every member static.
class VxSMLibDataConvertor {
public:
  // count points along the cubic Bezier of the four control points, at the parameters k / (count
  // - 1): the first and last points are the first and fourth control points copied exactly, the
  // inner ones the curve evaluated in double precision and narrowed to float. out must hold
  // count points. A count of 1 gives the first control point, below 1 nothing.
  static void TessBezierCurve(const Vector3f* controlPoints, int count, Vector3f* out);
  // The same into out, which becomes count points (none for a count below 1).
  static void TessBezierCurve(const Vector3f* const controlPoints, int count, QsArray<Vector3f>& out);
};
