// The C layer's curve core: knot mapping, parameter fitting, re-approximation, the G1-to-C1
// joint fix and the control-point comparison and combination.
#include "platform/kit/NLib.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/IwVector.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibRecords.h"
#include "platform/kit/occ_geom.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using NLibRecords::cartesian;
using NLibRecords::CurveBlock;

namespace {

// Three points on one line: the cross product small against the two lengths.
bool collinear(const IwVector3d& a, const IwVector3d& b) {
  const double lengths = a.Length() * b.Length();
  // Both sides scale with the two lengths, so 1e-9 bounds the sine of the angle whatever the size
  // of the model. A zero-length vector fails the first test: a point that coincides with the joint
  // counts as not collinear.
  return lengths > 0.0 && a.Cross(b).Length() <= 1e-9 * lengths;
}

}  // namespace

// Maps the whole knot vector linearly onto [a, b], in place, leaving the control points alone, so
// the shape stays and the parametrisation changes. Knots 0, 0, 1, 2, 2 mapped to [10, 14] have
// scale 2 and become 10, 10, 12, 14, 14.
int N_curkts(curve* c, double a, double b) {
  if (!nlib_isValidCurve(c) || !std::isfinite(a) || !std::isfinite(b) || !(a < b)) return 1;
  double* U = c->knt->U;
  const int32_t m = c->knt->m;
  const double u0 = U[0], u1 = U[m];
  const double scale = (b - a) / (u1 - u0);
  // u0 and scale must be read before this loop, because its first pass overwrites U[0].
  for (int32_t i = 0; i <= m; ++i) U[i] = a + (U[i] - u0) * scale;
  // The ends exactly, whatever the rounding.
  for (int32_t i = 0; i <= m && U[i] <= a; ++i) U[i] = a;
  for (int32_t i = m; i >= 0 && U[i] >= b; --i) U[i] = b;
  return 0;
}

// Gives the b + 1 points of P increasing parameters from 0: kind 1 counts points, kind 2 adds
// chord lengths, kind 3 adds their square roots. Chords 1 and 4 give 0, 1, 2 or 0, 1, 5 or 0, 1,
// 3; with normalise equal to 1 the middle one becomes 0.5, 0.2 or 1/3. Repeated neighbours share a
// parameter under kinds 2 and 3.
int N_fitcpa(const point* P, int32_t b, int normalise, int kind, double* t) {
  if (!P || !t || b < 1 || kind < 1 || kind > 3) return 1;
  std::vector<double> values(size_t(b) + 1, 0.0);
  double total = 0.0;
  for (int32_t i = 0; i <= b; ++i)
    if (!std::isfinite(P[i].x) || !std::isfinite(P[i].y) || !std::isfinite(P[i].z)) return 1;
  for (int32_t i = 1; i <= b; ++i) {
    const double dx = P[i].x - P[i - 1].x, dy = P[i].y - P[i - 1].y, dz = P[i].z - P[i - 1].z;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    total += chord;
    values[i] = kind == 1 ? double(i) : kind == 2 ? values[i - 1] + chord : values[i - 1] + std::sqrt(chord);
  }
  // The total is tested for kind 1 too, so points that all coincide fail there as well. For the
  // other kinds it also keeps the division by the last value away from zero.
  if (!(total > 0.0) || !std::isfinite(values[b])) return 1;
  if (normalise == 1) {
    const double last = values[b];
    for (int32_t i = 1; i < b; ++i) values[i] /= last;
    values[b] = 1.0;
  }
  // Written last, so a failing call leaves t untouched.
  std::copy(values.begin(), values.end(), t);
  return 0;
}

// Re-approximates c at degree p, then tries to thin its knots. The unnamed arguments have no
// effect; out is assigned after every step has succeeded.
int N_appnca(const curve* c, short p, int, int, int, double, double tol, double, curve* out,
             stacks* S) {
  if (!nlib_isValidCurve(c) || !out || !S || p < 1 || p > NLIB_MAX_DEGREE || !std::isfinite(tol) ||
      !(tol > 0.0))
    return 1;
  OccCurve* geometry = occ_makeCurve(c);
  if (!geometry) return 1;
  // Half the tolerance to the approximation and half to the knot removal that follows.
  CurveBlock approximation(occ_curveApproximate(geometry, p, 4 * nlib_spanCount(*c) + 16, 0.5 * tol, nullptr));
  occ_freeCurve(geometry);
  // No error figure is requested from the approximation (nullptr), so the distance is measured
  // here in both directions against the full tol.
  if (!approximation || approximation->p != p || !nlib_curvesWithin(*c, *approximation, tol)) return 1;
  CurveBlock reduced(occ_curveRemoveKnots(approximation.get(), 0.5 * tol, nullptr));
  // Knot removal is optional: if it fails or strays too far, the approximation that already passed
  // is returned instead.
  const curve* result = reduced && nlib_curvesWithin(*c, *reduced, tol) ? reduced.get() : approximation.get();
  curve copy;
  U_inicur(&copy);
  if (U_curcop(result, &copy, S) != 0) return 1;
  *out = copy;
  return 0;
}

// Looks for the interior joint nearest to Q whose two neighbouring control points lie on one line
// with it and with Q, then moves the neighbour on Q's side onto Q. Returns 1 when no joint
// qualifies.
int N_toocik(const curve* in, const point* Q, curve* out, stacks* S) {
  if (!nlib_isValidCurve(in) || !Q || !out) return 1;
  const IwVector3d q(Q->x, Q->y, Q->z);
  if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || !std::isfinite(q.z())) return 1;
  const int p = in->p;
  const double* U = in->knt->U;
  const int32_t m = in->knt->m, n = in->pol->n;
  int32_t best = -1, replaced = -1;
  double bestDistance = 0.0;
  // Interior knots of multiplicity p: the value at U[j … j + p − 1] makes P[j − 1] the joint.
  for (int32_t j = p + 1; j < m - p; ++j) {
    if (U[j] == U[j - 1]) continue;
    int32_t count = 1;
    while (j + count <= m && U[j + count] == U[j]) ++count;
    if (count != p || U[j] >= U[m - p]) continue;
    // With p = 3 and knots 0 ×4, 1 ×3, 2 ×4, the value 1 starts at j = 4, so the joint is P[3]
    // with neighbours P[2] and P[4].
    const int32_t k = j - 1;
    if (k < 1 || k >= n) continue;
    const IwVector3d P = cartesian(in->pol->Pw[k]);
    const IwVector3d before = cartesian(in->pol->Pw[k - 1]), after = cartesian(in->pol->Pw[k + 1]);
    if (!collinear(before - P, after - P) || !collinear(q - P, after - P)) continue;
    const double distance = q.DistanceBetween(P);
    if (best >= 0 && distance >= bestDistance) continue;
    best = k;
    bestDistance = distance;
    // A positive dot product puts Q on the same side as the following point, so that one is
    // replaced, otherwise the preceding one.
    replaced = (q - P).Dot(after - P) > 0.0 ? k + 1 : k - 1;
  }
  if (best < 0) return 1;
  if (out != in) {
    curve copy;
    U_inicur(&copy);
    if (!S || U_curcop(in, &copy, S) != 0) return 1;
    *out = copy;
  }
  cpoint& target = out->pol->Pw[replaced];
  // The weight is kept. A rational point stores weighted coordinates, so Q = (1, 2, 3) at weight 2
  // is stored as (2, 4, 6, 2).
  if (target.w == NLIB_NONRATIONAL)
    target = {q.x(), q.y(), q.z(), NLIB_NONRATIONAL};
  else
    target = {q.x() * target.w, q.y() * target.w, q.z() * target.w, target.w};
  return 0;
}

int U_arecpe(const cpoint* P, const cpoint* Q) {
  if (!P || !Q) return 0;
  // A marker point and a point of weight 1 count as different, even at the same position.
  if ((P->w == NLIB_NONRATIONAL) != (Q->w == NLIB_NONRATIONAL)) return 0;
  if (P->w != NLIB_NONRATIONAL && P->w != Q->w) return 0;
  return cartesian(*P) == cartesian(*Q) ? 1 : 0;
}

void A_comcpt(double alpha, const cpoint* P, double beta, const cpoint* Q, cpoint* R) {
  if (!P || !Q || !R) return;
  const bool plainP = P->w == NLIB_NONRATIONAL, plainQ = Q->w == NLIB_NONRATIONAL;
  const double wP = plainP ? 1.0 : P->w, wQ = plainQ ? 1.0 : Q->w;
  // Combines the stored, weighted coordinates. Halves of a plain (1, 0, 0) and of (4, 0, 0) with
  // weight 2 give (2.5, 0, 0) with weight 1.5. The sum is complete before R is written, so R may
  // be P or Q.
  const cpoint result = {alpha * P->x + beta * Q->x, alpha * P->y + beta * Q->y, alpha * P->z + beta * Q->z,
                         plainP && plainQ ? NLIB_NONRATIONAL : alpha * wP + beta * wQ};
  *R = result;
}
