#include "platform/kit/NLib.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibRecords.h"
#include "platform/kit/occ_geom.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using NLibRecords::CurveBlock;

namespace {

// A copy of c clamped at both ends of its domain and raised to degree.
CurveBlock prepared(const curve& c, int degree) {
  CurveBlock current;
  OccCurve* geometry = occ_makeCurve(&c);
  if (!geometry) return nullptr;
  if (nlib_isClampedCurve(c)) {
    current.reset(occ_curveSegment(geometry, c.knt->U[0], c.knt->U[c.knt->m], nullptr));
  } else {
    current.reset(occ_curveSegment(geometry, c.knt->U[c.p], c.knt->U[c.knt->m - c.p], nullptr));
  }
  occ_freeCurve(geometry);
  if (!current || current->p == degree) return current;
  geometry = occ_makeCurve(current.get());
  CurveBlock raised(geometry ? occ_curveIncreaseDegree(geometry, degree, nullptr) : nullptr);
  occ_freeCurve(geometry);
  return raised;
}

// Homogeneous form with the marker read as weight 1.
cpoint homogeneous(const cpoint& P) {
  return P.w == NLIB_NONRATIONAL ? cpoint{P.x, P.y, P.z, 1.0} : P;
}

double cartesianDistance(const cpoint& a, const cpoint& b) {
  const cpoint A = homogeneous(a), B = homogeneous(b);
  const double dx = A.x / A.w - B.x / B.w, dy = A.y / A.w - B.y / B.w, dz = A.z / A.w - B.z / B.w;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Records 0 … n end to end: all raised to the highest degree, each record's knots shifted to
// start where the previous one ends (its parameter length kept), each joint a knot of
// multiplicity equal to the degree whose control point is the previous record's last one (the
// midpoint of the two ends when they lie further apart than tol). Rational pieces are rescaled
// so that the weights agree at every joint, which leaves their shape alone.
int N_igs102(int32_t n, curve** C, int /*mode*/, double tol, curve* out, stacks* S) {
  if (n < 0 || !C || !out || !S || !std::isfinite(tol) || tol < 0.0) return 1;
  int degree = 0;
  bool rational = false;
  for (int32_t k = 0; k <= n; ++k) {
    if (!nlib_isValidCurve(C[k])) return 1;
    degree = std::max<int>(degree, C[k]->p);
    rational |= nlib_isRational(C[k]);
  }
  std::vector<CurveBlock> pieces;
  int64_t points = 0;
  for (int32_t k = 0; k <= n; ++k) {
    pieces.push_back(prepared(*C[k], degree));
    if (!pieces.back()) return 1;
    points += pieces.back()->pol->n + 1;
  }
  points -= n;
  if (points > INT32_MAX / 2) return 1;
  curve* joined = S_getcur(int32_t(points - 1), short(degree), S);
  if (!joined) return 1;
  double* U = joined->knt->U;
  cpoint* P = joined->pol->Pw;
  int32_t knot = 0, point = 0;
  double shift = 0.0, scale = 1.0;
  for (int32_t k = 0; k <= n; ++k) {
    const curve& c = *pieces[k];
    const int32_t m = c.knt->m, last = c.pol->n;
    const double start = c.knt->U[0];
    shift = k == 0 ? 0.0 : U[knot - 1] - start;
    // Knots: the first record's clamped start, every record's inner knots, one joint knot of
    // multiplicity degree, and the last record's clamped end.
    const int32_t first = k == 0 ? 0 : degree + 1;
    const int32_t stop = k == n ? m : m - degree - 1;
    for (int32_t i = first; i <= stop; ++i) U[knot++] = c.knt->U[i] + shift;
    if (k < n) {
      // The next piece's shift reads this joint value back.
      for (int i = 0; i < degree; ++i) U[knot++] = c.knt->U[m] + shift;
    }
    // Points, in homogeneous form with the weights matched to the previous piece's end.
    if (k > 0) {
      const cpoint first = homogeneous(c.pol->Pw[0]);
      scale = P[point - 1].w / first.w;
      if (cartesianDistance(P[point - 1], c.pol->Pw[0]) > tol) {
        const cpoint a = P[point - 1];
        const cpoint b = {first.x * scale, first.y * scale, first.z * scale, first.w * scale};
        P[point - 1] = {0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z), 0.5 * (a.w + b.w)};
      }
    }
    for (int32_t i = k == 0 ? 0 : 1; i <= last; ++i) {
      const cpoint h = homogeneous(c.pol->Pw[i]);
      P[point++] = {h.x * scale, h.y * scale, h.z * scale, h.w * scale};
    }
  }
  if (!rational)
    for (int32_t i = 0; i < point; ++i) P[i].w = NLIB_NONRATIONAL;
  if (knot != joined->knt->m + 1 || point != joined->pol->n + 1 || !nlib_isValidCurve(joined))
    return 1;
  *out = *joined;
  return 0;
}

int N_toocra(curve* in, double tol, curve* out, stacks* S) {
  if (!in || !out || !S || !nlib_isValidCurve(in) || !std::isfinite(tol) || tol < 0.0) return 1;
  CurveBlock reduced(occ_curveRemoveKnots(in, tol, nullptr));
  if (!reduced) return 1;
  curve copy;
  U_inicur(&copy);
  if (U_curcop(reduced.get(), &copy, S) != 0) return 1;
  *out = copy;
  return 0;
}
