/*
 * Evaluates B-spline basis functions by the general recursion, by a closed form for degree 2, and
 * as first derivatives. A function of degree p reads knots[i] to knots[i + p + 1], in
 * nondecreasing order.
 */
#include "geometry/Data/Geometry/VxBSplineBasis.h"

double Nip(double u, int i, int p, const float* knots) {
  // Spans are half-open: with knots 0, 1, 2, u = 1 belongs to the second span alone and u = 2 to
  // neither.
  if (p <= 0) return (knots[i] <= u && u < knots[i + 1]) ? 1.0 : 0.0;
  double value = 0.0;
  const double left = double(knots[i + p]) - knots[i];
  // Repeated knots give a zero width; the term is then dropped instead of dividing by zero.
  if (left != 0.0) value += (u - knots[i]) / left * Nip(u, i, p - 1, knots);
  const double right = double(knots[i + p + 1]) - knots[i + 1];
  if (right != 0.0) value += (knots[i + p + 1] - u) / right * Nip(u, i + 1, p - 1, knots);
  return value;
}

float Ni2(float u, int i, const float* knots) {
  const float a = knots[i];
  const float b = knots[i + 1];
  const float c = knots[i + 2];
  const float d = knots[i + 3];
  if (a <= u && u < b) return (u - a) * (u - a) / ((c - a) * (b - a));
  // Knots 0, 1, 2, 3 and u = 1.5 give 0.375 + 0.375 = 0.75. Being in this span implies b < c, so
  // no divisor is zero.
  if (b <= u && u < c) return (c - u) * (u - a) / ((c - b) * (c - a)) + (d - u) * (u - b) / ((c - b) * (d - b));
  if (c <= u && u < d) return (d - u) * (d - u) / ((d - c) * (d - b));
  return 0.0f;
}

double dNip(double u, int i, int p, const float* knots) {
  double value = 0.0;
  const double left = double(knots[i + p]) - knots[i];
  if (left != 0.0) value += p / left * Nip(u, i, p - 1, knots);
  const double right = double(knots[i + p + 1]) - knots[i + 1];
  if (right != 0.0) value -= p / right * Nip(u, i + 1, p - 1, knots);
  return value;
}
