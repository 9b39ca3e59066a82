/*
 * Evaluates curve derivatives, measures angles, rescales knots and moves control points so that a
 * curve meets point and tangent constraints. N_curder gives derivatives in homogeneous form, which
 * G_vecmap turns into Cartesian ones. N_shaccb works in two phases: mode 1 turns requested changes
 * into absolute targets kept in the caller's shaccb_result, and mode 2 reuses them, so mode 1 has
 * to come first and its stack storage must still be alive. Both modes end in shapeTowards, which
 * solves a linear system for the movable points and edits the curve in place.
 */
#include "platform/kit/NLibShape.h"

#include "platform/kit/NLibEval.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kShapeMaxOrder = NLIB_MAX_DEGREE + 1;

// A marker is no real weight and must not enter a product or quotient, so weights are read through
// here.
double weightOf(const cpoint& P) { return P.w == NLIB_NONRATIONAL ? 1.0 : P.w; }

// The range runs over the whole knot vector, both ends included; NaN and infinities are refused.
bool insideKnots(const curve& c, double u) {
  return std::isfinite(u) && c.knt->U[0] <= u && u <= c.knt->U[c.knt->m];
}

// Rational basis values (order 0) or first derivatives (order 1) of the control points p − k … k
// at u: R[j] for point span − p + j; span returned.
int32_t rationalBasis(const curve& c, double u, int order, double* R) {
  const int p = c.p;
  const int32_t span = nlib_findSpan(c.knt->U, c.knt->m, p, u, 1);
  // Row 0 holds the p + 1 basis values and row 1, from D[p + 1], their first derivatives.
  double D[2 * kShapeMaxOrder];
  nlib_basisDerivs(c.knt->U, p, span, u, 1, D);
  double W = 0.0, dW = 0.0;
  for (int j = 0; j <= p; ++j) {
    const double w = weightOf(c.pol->Pw[span - p + j]);
    W += D[j] * w, dW += D[p + 1 + j] * w;
  }
  for (int j = 0; j <= p; ++j) {
    const double w = weightOf(c.pol->Pw[span - p + j]);
    // With the weights fixed, moving point j by a vector moves the curve's value or derivative by
    // R[j] times that vector. The derivative case is the quotient rule on D[j] * w / W. Values sum
    // to 1 and derivatives to 0 over j.
    R[j] = order == 0 ? D[j] * w / W : (D[p + 1 + j] * w * W - D[j] * w * dW) / (W * W);
  }
  return span;
}

// The Cartesian value of the derivative of order (0 or 1) at u.
void valueAt(const curve& c, double u, int order, double out[3]) {
  double D[2][3];
  nlib_curveDerivs(c, u, order, 1, D);
  for (int i = 0; i < 3; ++i) out[i] = D[order][i];
}

// Largest absolute Cartesian coordinate among the control points, the scale for N_shaccb's
// tolerance.
double curveSize(const curve& c) {
  double size = 0.0;
  for (int32_t i = 0; i <= c.pol->n; ++i) {
    const cpoint& P = c.pol->Pw[i];
    const double w = weightOf(P);
    size = std::max({size, std::fabs(P.x / w), std::fabs(P.y / w), std::fabs(P.z / w)});
  }
  return size;
}

// Moves the movable points by the least change meeting the targets; the largest miss afterwards.
double shapeTowards(curve& c, const shaccb_result& r, const std::vector<int32_t>& movable) {
  const int p = c.p;
  const Eigen::Index rows = r.values, cols = Eigen::Index(movable.size());
  // Maps a control point index to its column of unknowns; -1 marks a fixed point. With points 2
  // and 5 movable, column[2] is 0 and column[5] is 1.
  std::vector<int32_t> column(size_t(c.pol->n) + 1, -1);
  for (size_t i = 0; i < movable.size(); ++i) column[size_t(movable[i])] = int32_t(i);
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(rows, cols);
  Eigen::MatrixXd D(rows, 3);
  for (Eigen::Index v = 0; v < rows; ++v) {
    double R[kShapeMaxOrder];
    const int32_t span = rationalBasis(c, r.params[v], int(r.orders[v]), R);
    for (int j = 0; j <= p; ++j) {
      const int32_t col = column[size_t(span - p + j)];
      // Fixed points get no column, but their share of the curve is already in now, so the right
      // side stays correct.
      if (col >= 0) A(v, col) = R[j];
    }
    double now[3];
    valueAt(c, r.params[v], int(r.orders[v]), now);
    for (int i = 0; i < 3; ++i) D(v, i) = r.targets[3 * v + i] - now[i];
  }
  // The least-norm solution of A X = D (least squares where the constraints conflict).
  const Eigen::MatrixXd X = A.completeOrthogonalDecomposition().solve(D);
  for (Eigen::Index k = 0; k < cols; ++k) {
    // Earlier points may have moved by now; the caller has to restore the curve when it gets
    // INFINITY.
    if (!X.row(k).allFinite()) return INFINITY;
    cpoint& P = c.pol->Pw[movable[size_t(k)]];
    // The step is Cartesian while a weighted point is stored multiplied by w, so it is divided
    // out, moved and multiplied back. The weight itself stays, which keeps the system linear.
    const double w = weightOf(P);
    const double x = P.x / w + X(k, 0), y = P.y / w + X(k, 1), z = P.z / w + X(k, 2);
    if (P.w == NLIB_NONRATIONAL) {
      P.x = x, P.y = y, P.z = z;
    } else {
      P.x = x * w, P.y = y * w, P.z = z * w;
    }
  }
  // Measured on the moved curve, so conflicting constraints show up here as a remaining distance.
  double miss = 0.0;
  for (Eigen::Index v = 0; v < rows; ++v) {
    double now[3];
    valueAt(c, r.params[v], int(r.orders[v]), now);
    const double dx = r.targets[3 * v] - now[0], dy = r.targets[3 * v + 1] - now[1], dz = r.targets[3 * v + 2] - now[2];
    miss = std::max(miss, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return miss;
}

}  // namespace

int N_curder(const curve* c, double u, int d, cpoint* CK) {
  if (!CK || !nlib_isValidCurve(c) || !insideKnots(*c, u) || d < 0 || d > NLIB_MAX_DEGREE) return 1;
  const int p = c->p;
  // Homogeneous derivatives above the degree vanish: for d = 5 on a cubic, CK[4] and CK[5] keep
  // the zeros set below.
  const int computed = std::min(d, p);
  const int32_t span = nlib_findSpan(c->knt->U, c->knt->m, p, u, 1);
  std::vector<double> D(size_t(computed + 1) * size_t(p + 1));
  nlib_basisDerivs(c->knt->U, p, span, u, computed, D.data());
  for (int k = 0; k <= d; ++k) CK[k] = cpoint{0.0, 0.0, 0.0, 0.0};
  for (int k = 0; k <= computed; ++k)
    for (int j = 0; j <= p; ++j) {
      const cpoint& P = c->pol->Pw[span - p + j];
      const double N = D[size_t(k) * size_t(p + 1) + size_t(j)];
      const double w = weightOf(P);
      // A marker point stands as it is with weight 1.
      CK[k].x += N * P.x, CK[k].y += N * P.y, CK[k].z += N * P.z, CK[k].w += N * w;
    }
  return 0;
}

int G_vecmap(const cpoint* CK, int d, point* D) {
  if (!CK || !D || d < 0 || d > NLIB_MAX_DEGREE || CK[0].w == 0.0 || !std::isfinite(CK[0].w)) return 1;
  // C(k) = (A(k) − Σ_{i=1..k} binom(k, i) w(i) C(k − i)) / w.
  std::vector<point> C(size_t(d) + 1);
  // Order k needs the finished Cartesian results of all lower orders, hence the ascending loop.
  for (int k = 0; k <= d; ++k) {
    point v = {CK[k].x, CK[k].y, CK[k].z};
    double binom = 1.0;
    for (int i = 1; i <= k; ++i) {
      // Builds the binomial coefficient from the previous one; for k = 3 it runs 3, 3, 1.
      binom = binom * (k - i + 1) / i;
      v.x -= binom * CK[i].w * C[size_t(k - i)].x;
      v.y -= binom * CK[i].w * C[size_t(k - i)].y;
      v.z -= binom * CK[i].w * C[size_t(k - i)].z;
    }
    C[size_t(k)] = {v.x / CK[0].w, v.y / CK[0].w, v.z / CK[0].w};
  }
  std::copy(C.begin(), C.end(), D);
  return 0;
}

double G_vecang(const point* a, const point* b) {
  if (!a || !b) return 0.0;
  const double la = std::sqrt(a->x * a->x + a->y * a->y + a->z * a->z);
  const double lb = std::sqrt(b->x * b->x + b->y * b->y + b->z * b->z);
  // The negated tests also send NaN lengths to 0.
  if (!(la > 0.0) || !(lb > 0.0)) return 0.0;
  // atan2 of the cross and dot products keeps small angles accurate.
  const double cx = a->y * b->z - a->z * b->y, cy = a->z * b->x - a->x * b->z, cz = a->x * b->y - a->y * b->x;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a->x * b->x + a->y * b->y + a->z * b->z);
}

int N_gprcrr(curve* c, double ratio) {
  if (!nlib_isValidCurve(c) || !std::isfinite(ratio) || !(ratio > 0.0)) return 1;
  double* U = c->knt->U;
  const double first = U[0];
  // Control points stay, so the shape is unchanged. Ratio 0.5 turns knots 2, 2, 3, 4, 4 into 2, 2,
  // 2.5, 3, 3.
  for (int32_t i = 1; i <= c->knt->m; ++i) U[i] = first + ratio * (U[i] - first);
  return 0;
}

int N_shaccb(curve* c, const double* params, int32_t n, const int* movable, double** values, int** orders,
             const int* counts, int mode, shaccb_result* result, int* status, stacks* S) {
  if (!nlib_isValidCurve(c) || !result || !status || !S || (mode != 1 && mode != 2)) return 1;
  // A null movable leaves this list empty, which makes both modes fail further down.
  std::vector<int32_t> free;
  for (int32_t i = 0; movable && i <= c->pol->n; ++i)
    if (movable[i]) free.push_back(i);
  if (mode == 1) {
    if (n < 0 || !params || !values || !orders || !counts) return 1;
    int64_t total = 0;
    // The whole request is checked before stack storage is taken or a point is moved.
    for (int32_t k = 0; k <= n; ++k) {
      if (!insideKnots(*c, params[k]) || counts[k] < 0 || counts[k] > 1 || !values[k] || !orders[k]) return 1;
      for (int j = 0; j <= counts[k]; ++j) {
        if (orders[k][j] != 0 && orders[k][j] != 1) return 1;
        for (int i = 0; i < 3; ++i)
          if (!std::isfinite(values[k][3 * j + i])) return 1;
      }
      total += counts[k] + 1;
    }
    if (total > int64_t(free.size())) return 1;
    shaccb_result r{};
    r.values = int32_t(total);
    // S_getr1d takes the highest index, not a count: two vectors need 6 numbers and ask for 5.
    r.targets = S_getr1d(3 * r.values - 1, S);
    r.params = S_getr1d(r.values - 1, S);
    r.orders = S_getr1d(r.values - 1, S);
    if (!r.targets || !r.params || !r.orders) return 1;
    int32_t v = 0;
    for (int32_t k = 0; k <= n; ++k)
      for (int j = 0; j <= counts[k]; ++j, ++v) {
        double now[3];
        valueAt(*c, params[k], orders[k][j], now);
        // Stored as an absolute target: a change of (0, 0, 1) where the curve is at (2, 0, 0)
        // records (2, 0, 1). Mode 2 can therefore aim at it after the curve has been altered.
        for (int i = 0; i < 3; ++i) r.targets[3 * v + i] = now[i] + values[k][3 * j + i];
        r.params[v] = params[k];
        r.orders[v] = orders[k][j];
      }
    *result = r;
  } else if (!result->targets || result->values <= 0 || result->values > int32_t(free.size())) {
    // Mode 2 takes its constraints from result and ignores the request arrays, but movable is read
    // afresh and must still offer enough points.
    return 1;
  }
  // The curve changes only when the solve gives finite points.
  std::vector<cpoint> before(c->pol->Pw, c->pol->Pw + c->pol->n + 1);
  const double miss = shapeTowards(*c, *result, free);
  if (!std::isfinite(miss)) {
    std::copy(before.begin(), before.end(), c->pol->Pw);
    return 1;
  }
  // The + 1 in the test below keeps the tolerance from shrinking to nothing for a tiny curve; a
  // size of 99 allows a miss of 1e-7.
  result->residual = miss;
  *status = miss <= 1e-9 * (curveSize(*c) + 1.0) ? 1 : 0;
  return 0;
}
