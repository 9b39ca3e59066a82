#pragma once

#include "core/QsArray.h"

#include <cstdint>

// Bridge between the library's NURBS records and the kit's C layer. So far the B-spline basis
// that the surface and volume records evaluate with.
class VxNLibDataConvertor {
public:
  VxNLibDataConvertor() = delete;

  // knots is a full knot vector (every value repeated by its multiplicity). Writes the degree + 1
  // non-zero basis values at t into values, the first for control point span - degree; false,
  // nothing written, when the kit refuses (t outside the knots or NaN, too few knots, knots
  // decreasing where the basis reads them, a degree outside 0 ... the kit's highest).
  static bool basisFuns(float t, int degree, const QsArray<float>& knots, double* values, int32_t& span);
  // The same, with ders[0] receiving the basis values and ders[1] their first derivatives in t.
  static bool dersBasisFuns(float t, int degree, const QsArray<float>& knots, double** ders, int32_t& span);
};
