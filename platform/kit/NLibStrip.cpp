/*
 * Makes strips that start along a surface side or a curve, adds two curves, and interpolates
 * points, with results as records on the caller's stacks. The strips are built directly from
 * existing control points and knots, two rows joined by degree 1. The sum and the interpolation
 * compute new control points instead: N_symscc samples both curves and fits a spline on their
 * merged knots, while N_fitgci goes through a temporary IwBSplineCurve. Results are built aside
 * and handed to the output record at the end.
 */
#include "platform/kit/NLibStrip.h"

#include "platform/kit/IwCurve.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibFit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

int N_ascdfs(const surface* S, int code, surface* strip, stacks* stack) {
  if (!strip || !nlib_isValidSurface(S) || code < 1 || code > 4) return 1;
  const cnet& net = *S->net;
  const bool alongV = code <= 2;  // the side runs in v: the strip's rows are u rows
  // n and m are highest indices, so the 1 across the side means two rows.
  const int32_t n = alongV ? 1 : net.n;
  const int32_t m = alongV ? net.m : 1;
  const short p = alongV ? 1 : S->p;
  const short q = alongV ? S->q : 1;
  surface made;
  U_inisur(&made);
  if (U_surchk(&made, n, m, p, q, n + p + 1, m + q + 1, "N_ascdfs", stack) != 0) return 1;
  const knotvector& along = alongV ? *S->knv : *S->knu;
  knotvector& alongOut = alongV ? *made.knv : *made.knu;
  knotvector& across = alongV ? *made.knu : *made.knv;
  // The side's knots are copied unchanged, so parameters on the strip agree with those of S along
  // it.
  for (int32_t i = 0; i <= along.m; ++i) alongOut.U[i] = along.U[i];
  across.U[0] = across.U[1] = 0.0;
  across.U[2] = across.U[3] = 1.0;
  for (int32_t row = 0; row < 2; ++row) {
    if (alongV) {
      // Row 0 is the side itself and row 1 its inner neighbour: with net.n = 5, code 2 takes rows
      // 5 and 4, code 1 rows 0 and 1.
      const int32_t i = code == 1 ? row : net.n - row;
      for (int32_t j = 0; j <= net.m; ++j) made.net->Pw[row][j] = net.Pw[i][j];
    } else {
      const int32_t j = code == 3 ? row : net.m - row;
      for (int32_t i = 0; i <= net.n; ++i) made.net->Pw[i][row] = net.Pw[i][j];
    }
  }
  *strip = made;
  return 0;
}

int N_ascdfv(const curve* C, double x, double y, double z, int, surface* strip, stacks* stack) {
  if (!strip || !nlib_isValidCurve(C) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 1;
  const int32_t m = C->pol->n;
  surface made;
  U_inisur(&made);
  if (U_surchk(&made, 1, m, 1, C->p, 3, m + C->p + 1, "N_ascdfv", stack) != 0) return 1;
  made.knu->U[0] = made.knu->U[1] = 0.0;
  made.knu->U[2] = made.knu->U[3] = 1.0;
  for (int32_t i = 0; i <= C->knt->m; ++i) made.knv->U[i] = C->knt->U[i];
  for (int32_t j = 0; j <= m; ++j) {
    const cpoint& P = C->pol->Pw[j];
    made.net->Pw[0][j] = P;
    // A rational point moves in homogeneous form: its weight scales the step.
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    // Stored (4, 0, 0) with weight 2 and direction (0, 0, 3) becomes (4, 0, 6), which is the
    // Cartesian point (2, 0, 3). P.w is copied as it is, so a marker stays a marker.
    made.net->Pw[1][j] = {P.x + w * x, P.y + w * y, P.z + w * z, P.w};
  }
  *strip = made;
  return 0;
}

namespace {

void stripPointAt(const curve& c, double u, double out[3]) {
  double D[1][3];
  nlib_curveDerivs(c, u, 0, 1, D);
  out[0] = D[0][0], out[1] = D[0][1], out[2] = D[0][2];
}

// A record on the stack from fitted control values.
int stripRecord(const std::vector<double>& U, int p, const std::vector<double>& control, curve* out, stacks* S) {
  const int32_t count = int32_t(control.size() / 3);
  curve* made = S_getcur(count - 1, short(p), S);
  if (!made) return 1;
  // U must hold exactly count + p + 1 knots, the number the new record has for this many points.
  std::copy(U.begin(), U.end(), made->knt->U);
  for (int32_t i = 0; i < count; ++i)
    made->pol->Pw[i] = {control[size_t(i) * 3], control[size_t(i) * 3 + 1], control[size_t(i) * 3 + 2],
                        NLIB_NONRATIONAL};
  // Checked before out is assigned, so an invalid fit leaves out alone.
  if (!nlib_isValidCurve(made)) return 1;
  *out = *made;
  return 0;
}

}  // namespace

int N_symscc(const curve* a, const curve* b, int, curve* out, stacks* stack) {
  // Rational curves are refused because a sum with different weights has the product of both
  // denominators and no longer fits degree P.
  if (!out || !nlib_isValidCurve(a) || !nlib_isValidCurve(b) || nlib_isRational(a) || nlib_isRational(b)) return 1;
  const int P = std::max(a->p, b->p);
  // The domain runs from U[p] to U[m - p], which also holds for knot vectors that are not clamped.
  const double a0 = a->knt->U[a->p], a1 = a->knt->U[a->knt->m - a->p];
  const double b0 = b->knt->U[b->p], b1 = b->knt->U[b->knt->m - b->p];
  // With a on [0, 2] and b on [5, 9], t = 1 maps to 7.
  const auto toB = [&](double t) { return b0 + (t - a0) / (a1 - a0) * (b1 - b0); };
  std::vector<double> av, bv;
  std::vector<int> am, bm;
  nlib_distinctKnots(a->knt->U, a->knt->m, av, am);
  nlib_distinctKnots(b->knt->U, b->knt->m, bv, bm);
  // b's knots on a's domain; a knot of multiplicity k at degree d keeps its continuity at degree
  // P with multiplicity k + P − d.
  std::vector<std::pair<double, int>> merged;
  // A simple knot of a quadratic summed with a cubic gets multiplicity 2, so continuity stays at
  // one derivative: 2 - 1 = 3 - 2.
  for (size_t i = 0; i < av.size(); ++i) merged.emplace_back(av[i], am[i] + P - a->p);
  for (size_t i = 0; i < bv.size(); ++i)
    merged.emplace_back(a0 + (bv[i] - b0) / (b1 - b0) * (a1 - a0), bm[i] + P - b->p);
  // Tolerance for treating knots as equal, scaled by the domain length because mapping b's knots
  // adds rounding. Knots further than this outside the domain are dropped, as the sum is not
  // defined there.
  const double close = 1e-12 * (1.0 + std::fabs(a1 - a0));
  merged.erase(std::remove_if(merged.begin(), merged.end(),
                              [&](const std::pair<double, int>& k) { return k.first < a0 - close || k.first > a1 + close; }),
               merged.end());
  const std::vector<double> U = nlib_mergedKnots(merged, P, close);
  // Between neighbouring merged knots both curves are polynomials of degree P or less, so the sum
  // lies in the spline space being fitted and the samples determine it up to rounding.
  const std::vector<double> params = nlib_spanSamples(U, P, 2 * P + 2);
  std::vector<double> samples(params.size() * 3);
  for (size_t r = 0; r < params.size(); ++r) {
    double pa[3], pb[3];
    stripPointAt(*a, params[r], pa);
    stripPointAt(*b, toB(params[r]), pb);
    // Added at matching fractions of the two domains, not at equal parameter values.
    for (int d = 0; d < 3; ++d) samples[r * 3 + size_t(d)] = pa[d] + pb[d];
  }
  std::vector<double> control;
  if (!nlib_fitSpline(U, P, 3, params, samples, true, control)) return 1;
  return stripRecord(U, P, control, out, stack);
}

int N_fitgci(const point* P, int32_t n, short p, int, curve* out, stacks* stack) {
  if (!P || !out || n < 1 || p < 1) return 1;
  IwTA<IwVector3d> points;
  // n is the highest index, so n + 1 points are read.
  for (int32_t i = 0; i <= n; ++i) points.Add(IwVector3d(P[i].x, P[i].y, P[i].z));
  IwContext context;
  IwBSplineCurve* fitted = nullptr;
  if (IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, uint32_t(p), points, nullptr, nullptr, 0, fitted) !=
      IW_SUCCESS)
    return 1;
  // The record is reached through fitted, so it is copied to the stack before the delete. Keeping
  // the status in a variable lets the temporary be freed whether or not the copy succeeds.
  const int status = U_curcop(fitted->GetGwNurbPointer(), out, stack);
  delete fitted;
  return status;
}
