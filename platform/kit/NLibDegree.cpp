/*
 * Lowers a curve's degree by one by fitting a new spline to samples of the old one. The knots are
 * split into distinct values, rebuilt for the new degree and sampled span by span; the old curve
 * is evaluated there as four plain coordinates, weight included, and one linear fit yields the new
 * control points. Nothing here measures the error of the fit.
 */
#include "platform/kit/NLibDegree.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibFit.h"

#include <algorithm>
#include <vector>

namespace {

// The homogeneous point of a record at u.
void degreeHomogeneousAt(const curve& c, double u, double* out) {
  const int p = c.p;
  const int32_t k = nlib_findSpan(c.knt->U, c.knt->m, p, u, 1);
  double N[NLIB_MAX_DEGREE + 1];
  nlib_basis(c.knt->U, p, k, u, N);
  out[0] = out[1] = out[2] = out[3] = 0.0;
  for (int j = 0; j <= p; ++j) {
    const cpoint& P = c.pol->Pw[k - p + j];
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    out[0] += N[j] * P.x, out[1] += N[j] * P.y, out[2] += N[j] * P.z, out[3] += N[j] * w;
  }
}

}  // namespace

curve* nlib_reduceDegreeHomogeneous(const curve& c, const IwMemPool* pool) {
  if (!nlib_isValidCurve(&c) || c.p < 2) return nullptr;
  const int p = c.p, q = p - 1;
  const double* U = c.knt->U;
  const int32_t m = c.knt->m;
  // Clamped at both ends: the end points are the end control points.
  if (U[0] != U[p] || U[m] != U[m - p]) return nullptr;
  std::vector<double> values;
  std::vector<int> mults;
  nlib_distinctKnots(U, m, values, mults);
  // An inner knot of multiplicity q already allows a corner at degree q. From degree 3, knots 0
  // ×4, 1 ×3, 2 ×4 become 0 ×3, 1 ×2, 2 ×3: 5 control points, fitted to 25 samples.
  for (int& k : mults) k = std::min(k, q);
  const std::vector<double> knots = nlib_clampedKnots(values, mults, q);
  const std::vector<double> params = nlib_spanSamples(knots, q, 12);
  std::vector<double> samples(params.size() * 4);
  for (size_t r = 0; r < params.size(); ++r) degreeHomogeneousAt(c, params[r], &samples[r * 4]);
  std::vector<double> control;
  if (!nlib_fitSpline(knots, q, 4, params, samples, true, control)) return nullptr;
  const int32_t count = int32_t(control.size() / 4);
  curve* out = nlib_newCurve(count - 1, short(q), int32_t(knots.size()) - 1, pool);
  if (!out) return nullptr;
  std::copy(knots.begin(), knots.end(), out->knt->U);
  for (int32_t i = 0; i < count; ++i) {
    const double* h = &control[size_t(i) * 4];
    out->pol->Pw[i] = {h[0], h[1], h[2], h[3]};
  }
  // The fit does not constrain the weights, so the finished record is checked and its block
  // released if it fails.
  if (!nlib_isValidCurve(out)) {
    iwos_Free(out);
    return nullptr;
  }
  return out;
}
