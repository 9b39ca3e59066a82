/*
 * Compares floats by differences taken in double, so rounding to float does not blur a gap close
 * to the tolerance.
 */
#include "geometry/Data/Geometry/VxToleranceTests.h"

#include <cmath>

bool isLower(float a, float b, float tol) { return double(b) - double(a) > double(tol); }

bool isGreater(float a, float b, float tol) { return double(a) - double(b) > double(tol); }

bool isLowerEqual(float a, float b, float tol) {
  const double d = double(b) - double(a);
  // With tol not negative this means d >= -tol: isLowerEqual(2, 1.5, 0.5) holds.
  return d > double(tol) || std::fabs(d) <= double(tol);
}

bool isGreaterEqual(float a, float b, float tol) {
  const double d = double(a) - double(b);
  return d > double(tol) || std::fabs(d) <= double(tol);
}
