/*
 * Evaluates the linear and cubic Hermite weights as plain polynomials; t is not clamped, so a
 * value outside [0, 1] extrapolates.
 */
#include "geometry/Data/Geometry/VxBlendingWeights.h"

float linear(float t) { return t; }

float antilinear(float t) { return 1.0f - t; }

float hermite10(float t) { return 1.0f - t; }

float hermite11(float t) { return t; }

float hermite30(float t) { return (2.0f * t - 3.0f) * t * t + 1.0f; }

float hermite31(float t) { return (3.0f - 2.0f * t) * t * t; }

float hermite32(float t) {
  const float s = 1.0f - t;
  return t * s * s;
}

float hermite33(float t) { return (t - 1.0f) * t * t; }
