// Surface interpolation of a net of points with boundary derivatives, and the 2-D work arrays
// it is called with.

#include "platform/kit/IwVector.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibNetwork.h"
#include "platform/kit/NLibRecords.h"
#include "platform/kit/NLibSurface.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The interpolation of values at parameters t[0 … n] by a spline (by default of degree at most 3), with the
// first derivatives at both ends when slopes is set: clamped knots averaging the parameters, one
// square system (the points, and a derivative row after the first point and before the last),
// factored once and solved for every row of values that shares the parameters.
struct FitSpace {
  int p = 0;
  bool slopes = false;
  std::vector<double> U;
  Eigen::PartialPivLU<Eigen::MatrixXd> lu;
  double startFactor = 0.0, endFactor = 0.0;
  int32_t size = 0;

  // Degree at most 3 on knots averaging the parameters.
  bool init(const double* t, int32_t n, bool withSlopes) {
    const int degree = std::min(3, int(n) + (withSlopes ? 2 : 0));
    std::vector<double> knots(size_t(n + (withSlopes ? 2 : 0) + degree + 2), 0.0);
    knotvector K{int32_t(knots.size()) - 1, knots.data()};
    if ((withSlopes ? N_fitknd(t, n, short(degree), &K) : N_fitkni(t, n, short(degree), &K)) != 0) return false;
    return initWith(t, n, withSlopes, degree, K);
  }

  // The given degree and knot vector, which must be sized for the points and slopes.
  bool initWith(const double* t, int32_t n, bool withSlopes, int degree, const knotvector& K) {
    slopes = withSlopes;
    p = degree;
    const int32_t last = slopes ? n + 2 : n;
    const int32_t m = last + p + 1;
    if (p < 1 || p > NLIB_MAX_DEGREE || K.m != m || !K.U || last < p) return false;
    size = last + 1;
    U.assign(K.U, K.U + m + 1);
    for (int32_t i = 0; i < m; ++i)
      if (!(U[size_t(i)] <= U[size_t(i) + 1])) return false;
    if (U[0] != t[0] || U[size_t(p)] != t[0] || U[size_t(m - p)] != t[n] || U[size_t(m)] != t[n]) return false;
    Eigen::MatrixXd A = Eigen::MatrixXd::Zero(size, size);
    double N[NLIB_MAX_DEGREE + 1];
    int32_t row = 0;
    auto pointRow = [&](double u) {
      const int32_t k = nlib_findSpan(U.data(), m, p, u, 1);
      nlib_basis(U.data(), p, k, u, N);
      for (int j = 0; j <= p; ++j) A(row, k - p + j) = N[j];
      ++row;
    };
    auto slopeRow = [&](int32_t a) {
      A(row, a) = -1.0;
      A(row, a + 1) = 1.0;
      ++row;
    };
    pointRow(t[0]);
    if (slopes) slopeRow(0);
    for (int32_t k = 1; k < n; ++k) pointRow(t[k]);
    if (slopes) slopeRow(last - 1);
    pointRow(t[n]);
    startFactor = (U[size_t(p) + 1] - t[0]) / p;
    endFactor = (t[n] - U[size_t(m - p) - 1]) / p;
    lu.compute(A);
    return std::fabs(lu.determinant()) > 1e-300;
  }

  // Right-hand side column block c (three columns) of curve c: its points, and its end slopes.
  void setCurve(Eigen::MatrixXd& B, int c, const std::vector<IwVector3d>& points, const IwVector3d* start,
                const IwVector3d* end) const {
    int32_t row = 0;
    auto put = [&](const IwVector3d& v) {
      B(row, 3 * c) = v.x(), B(row, 3 * c + 1) = v.y(), B(row, 3 * c + 2) = v.z();
      ++row;
    };
    const size_t n = points.size() - 1;
    put(points[0]);
    if (slopes) put(*start * startFactor);
    for (size_t k = 1; k < n; ++k) put(points[k]);
    if (slopes) put(*end * endFactor);
    put(points[n]);
  }
};

IwVector3d fitVector(const point& p) { return IwVector3d(p.x, p.y, p.z); }

bool fitIncreasing(const double* t, int32_t n) {
  for (int32_t i = 0; i <= n; ++i)
    if (!std::isfinite(t[i]) || (i > 0 && !(t[i] > t[i - 1]))) return false;
  return true;
}

// The control points of curve c of a solution.
std::vector<IwVector3d> fitControl(const Eigen::MatrixXd& X, int c) {
  std::vector<IwVector3d> out(size_t(X.rows()));
  for (Eigen::Index i = 0; i < X.rows(); ++i) out[size_t(i)] = IwVector3d(X(i, 3 * c), X(i, 3 * c + 1), X(i, 3 * c + 2));
  return out;
}

}  // namespace

point** S_getp2d(int32_t n, int32_t m, stacks* S) {
  if (n < 0 || m < 0 || !S) return nullptr;
  point** rows = reinterpret_cast<point**>(S_getr1d(n, S));
  if (!rows) return nullptr;
  for (int32_t i = 0; i <= n; ++i)
    if (!(rows[i] = S_getp1d(m, S))) return nullptr;
  return rows;
}

point*** S_getp2p(int32_t n, int32_t m, stacks* S) {
  if (n < 0 || m < 0 || !S) return nullptr;
  static_assert(sizeof(double) == sizeof(void*));
  point*** rows = reinterpret_cast<point***>(S_getr1d(n, S));
  if (!rows) return nullptr;
  for (int32_t i = 0; i <= n; ++i)
    if (!(rows[i] = reinterpret_cast<point**>(S_getr1d(m, S)))) return nullptr;
  return rows;
}

namespace {

// Both directions' derivative tables hold every pointer they promise.
bool fitDerivativesGiven(point*** Du, point*** Dv, int32_t n, int32_t m) {
  if (Du)
    for (int s = 0; s < 2; ++s)
      for (int32_t j = 0; j <= m; ++j)
        if (!Du[s] || !Du[s][j]) return false;
  if (Dv)
    for (int32_t i = 0; i <= n; ++i)
      for (int s = 0; s < 2; ++s)
        if (!Dv[i] || !Dv[i][s]) return false;
  return true;
}

// The net interpolated in the two spaces: rows along u, then columns along v.
int fitNet(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, const FitSpace& alongU,
           const FitSpace& alongV, point*** Du, point*** Dv, const char* name, surface* out, stacks* S) {
  // Rows along u through the net with the u-derivatives at their ends, and (with Dv) the two
  // rows of v-derivatives along v = 0 and v = 1, whose end slopes are the corner twists: the
  // mean of the two differences that meet at each corner.
  const int rowCount = int(m) + 1 + (Dv ? 2 : 0);
  Eigen::MatrixXd B(alongU.size, 3 * rowCount);
  std::vector<IwVector3d> points(size_t(n) + 1);
  for (int32_t j = 0; j <= m; ++j) {
    for (int32_t i = 0; i <= n; ++i) points[size_t(i)] = fitVector(Q[i][j]);
    IwVector3d start, end;
    if (Du) start = fitVector(*Du[0][j]), end = fitVector(*Du[1][j]);
    alongU.setCurve(B, int(j), points, &start, &end);
  }
  if (Dv)
    for (int s = 0; s < 2; ++s) {
      for (int32_t i = 0; i <= n; ++i) points[size_t(i)] = fitVector(*Dv[i][s]);
      IwVector3d twist[2];
      if (Du) {
        const int32_t j0 = s ? m - 1 : 0, j1 = s ? m : 1;
        for (int side = 0; side < 2; ++side) {
          const int32_t i0 = side ? n - 1 : 0, i1 = side ? n : 1;
          const IwVector3d acrossV = (fitVector(*Du[side][j1]) - fitVector(*Du[side][j0])) / (vl[j1] - vl[j0]);
          const IwVector3d acrossU = (fitVector(*Dv[i1][s]) - fitVector(*Dv[i0][s])) / (uk[i1] - uk[i0]);
          twist[side] = (acrossV + acrossU) * 0.5;
        }
      }
      alongU.setCurve(B, int(m) + 1 + s, points, &twist[0], &twist[1]);
    }
  const Eigen::MatrixXd R = alongU.lu.solve(B);
  if (!R.allFinite()) return 1;
  // Columns along v through the rows' control points, with the v-derivative rows at their ends.
  const int nu = alongU.size;
  Eigen::MatrixXd C(alongV.size, 3 * nu);
  std::vector<IwVector3d> column(size_t(m) + 1);
  for (int i = 0; i < nu; ++i) {
    for (int32_t j = 0; j <= m; ++j)
      column[size_t(j)] = IwVector3d(R(i, 3 * j), R(i, 3 * j + 1), R(i, 3 * j + 2));
    IwVector3d start, end;
    if (Dv) {
      const int a = int(m) + 1, b = int(m) + 2;
      start = IwVector3d(R(i, 3 * a), R(i, 3 * a + 1), R(i, 3 * a + 2));
      end = IwVector3d(R(i, 3 * b), R(i, 3 * b + 1), R(i, 3 * b + 2));
    }
    alongV.setCurve(C, i, column, &start, &end);
  }
  const Eigen::MatrixXd P = alongV.lu.solve(C);
  if (!P.allFinite()) return 1;
  const int nv = alongV.size;
  surface made;
  U_inisur(&made);
  if (U_surchk(&made, nu - 1, nv - 1, short(alongU.p), short(alongV.p), int32_t(alongU.U.size()) - 1,
               int32_t(alongV.U.size()) - 1, name, S) != 0)
    return 1;
  for (int i = 0; i < nu; ++i) {
    const std::vector<IwVector3d> control = fitControl(P, i);
    for (int j = 0; j < nv; ++j)
      made.net->Pw[i][j] = cpoint{control[size_t(j)].x(), control[size_t(j)].y(), control[size_t(j)].z(), NLIB_NONRATIONAL};
  }
  std::copy(alongU.U.begin(), alongU.U.end(), made.knu->U);
  std::copy(alongV.U.begin(), alongV.U.end(), made.knv->U);
  *out = made;
  return 0;
}

// The arguments every net interpolation checks.
bool fitNetArguments(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, surface* out, stacks* S) {
  return Q && uk && vl && out && S && n >= 1 && m >= 1 && fitIncreasing(uk, n) && fitIncreasing(vl, m);
}

// Parameters over [0, 1] for count + 1 stations from the mean chord lengths of lines lines, the
// chord k of line l being distance(l, k); uniform where every chord is zero.
void fitMeanChords(int32_t count, int32_t lines, const std::function<double(int32_t, int32_t)>& distance, double* t) {
  std::vector<double> sum(size_t(count) + 1, 0.0);
  for (int32_t l = 0; l <= lines; ++l) {
    double total = 0.0;
    for (int32_t k = 1; k <= count; ++k) total += distance(l, k);
    if (!(total > 0.0)) continue;
    double run = 0.0;
    for (int32_t k = 1; k <= count; ++k) sum[size_t(k)] += (run += distance(l, k)) / total;
  }
  const double last = sum[size_t(count)];
  for (int32_t k = 0; k <= count; ++k) t[k] = last > 0.0 ? sum[size_t(k)] / last : double(k) / count;
  t[0] = 0.0, t[count] = 1.0;
}

double fitDistance(const cpoint& a, const cpoint& b) {
  return (NLibRecords::cartesian(a) - NLibRecords::cartesian(b)).Length();
}

// Clamped knots averaging p parameters: interpolation of n + 1 points, with two end slopes when
// slopes is set.
int fitAveragedKnots(const double* t, int32_t n, short p, bool slopes, knotvector* U) {
  if (!t || !U || !U->U || p < (slopes ? 2 : 1) || p > NLIB_MAX_DEGREE || p > n + (slopes ? 2 : 0)) return 1;
  const int32_t last = slopes ? n + 2 : n;
  const int32_t m = last + p + 1;
  if (U->m != m || !fitIncreasing(t, n)) return 1;
  for (int i = 0; i <= p; ++i) U->U[i] = t[0], U->U[m - i] = t[n];
  for (int32_t j = 0; j < last - p; ++j) {
    const int32_t first = slopes ? j : j + 1;
    double sum = 0.0;
    for (int32_t i = first; i < first + p; ++i) sum += t[i];
    U->U[p + 1 + j] = sum / p;
  }
  return 0;
}

}  // namespace

int N_fitkni(const double* t, int32_t n, short p, knotvector* U) { return fitAveragedKnots(t, n, p, false, U); }

int N_fitknd(const double* t, int32_t n, short p, knotvector* U) { return fitAveragedKnots(t, n, p, true, U); }

int N_fitsit(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, int, int, int, int, point*** Du,
             point*** Dv, int, surface* out, stacks* S) {
  if (!fitNetArguments(Q, n, m, uk, vl, out, S) || !fitDerivativesGiven(Du, Dv, n, m)) return 1;
  FitSpace alongU, alongV;
  if (!alongU.init(uk, n, Du != nullptr) || !alongV.init(vl, m, Dv != nullptr)) return 1;
  return fitNet(Q, n, m, uk, vl, alongU, alongV, Du, Dv, "N_fitsit", out, S);
}

int N_fitsit(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, const knotvector* U,
             const knotvector* V, short p, short q, point*** Du, point*** Dv, int, surface* out, stacks* S) {
  if (!fitNetArguments(Q, n, m, uk, vl, out, S) || !U || !V || !fitDerivativesGiven(Du, Dv, n, m)) return 1;
  FitSpace alongU, alongV;
  if (!alongU.initWith(uk, n, Du != nullptr, p, *U) || !alongV.initWith(vl, m, Dv != nullptr, q, *V)) return 1;
  return fitNet(Q, n, m, uk, vl, alongU, alongV, Du, Dv, "N_fitsit", out, S);
}

int N_fitsiu(point** Q, int32_t n, int32_t m, int, const double* uk, const double* vl, const knotvector* U,
             const knotvector* V, short p, short q, surface* out, stacks* S) {
  return N_fitsit(Q, n, m, uk, vl, U, V, p, q, nullptr, nullptr, 0, out, S);
}

int N_fitgsi(point** Q, int32_t n, int32_t m, short p, short q, int a, surface* out, stacks* S) {
  if (!Q || !out || !S || n < 1 || m < 1 || p < 1 || q < 1) return 1;
  auto asCpoint = [](const point& P) { return cpoint{P.x, P.y, P.z, NLIB_NONRATIONAL}; };
  double* uk = S_getr1d(n, S);
  double* vl = S_getr1d(m, S);
  if (!uk || !vl) return 1;
  fitMeanChords(n, m, [&](int32_t j, int32_t i) { return fitDistance(asCpoint(Q[i][j]), asCpoint(Q[i - 1][j])); }, uk);
  fitMeanChords(m, n, [&](int32_t i, int32_t j) { return fitDistance(asCpoint(Q[i][j]), asCpoint(Q[i][j - 1])); }, vl);
  const short pu = short(std::min<int32_t>(p, n)), qv = short(std::min<int32_t>(q, m));
  knotvector* U = S_getknt(n + pu + 1, S);
  knotvector* V = S_getknt(m + qv + 1, S);
  if (!U || !V || N_fitkni(uk, n, pu, U) != 0 || N_fitkni(vl, m, qv, V) != 0) return 1;
  return N_fitsiu(Q, n, m, a, uk, vl, U, V, pu, qv, out, S);
}

int N_ascgsu(curve** C, int32_t n, int, int closed, short p, int direction, const double* t, const knotvector* K,
             surface* out, stacks* work, stacks*) {
  if (!C || n < 1 || !t || !K || !out || !work || (direction != 1 && direction != 2)) return 1;
  if (!U_arecco(C, n) || !nlib_isValidCurve(C[0]) || !fitIncreasing(t, n)) return 1;
  for (int32_t k = 0; k <= n; ++k)
    if (U_iscurr(C[k])) return 1;
  const bool slopes = closed != 0 && n >= 2;
  FitSpace across;
  if (!across.initWith(t, n, slopes, p, *K)) return 1;
  const curve& first = *C[0];
  const int32_t along = first.pol->n + 1;
  Eigen::MatrixXd B(across.size, 3 * along);
  std::vector<IwVector3d> points(size_t(n) + 1);
  const double span = (t[1] - t[0]) + (t[n] - t[n - 1]);
  for (int32_t k = 0; k < along; ++k) {
    for (int32_t j = 0; j <= n; ++j) points[size_t(j)] = NLibRecords::cartesian(C[j]->pol->Pw[k]);
    // Across the seam of a closed family the chord of the curves beside it.
    const IwVector3d slope = slopes ? (points[1] - points[size_t(n) - 1]) / span : IwVector3d();
    across.setCurve(B, int(k), points, &slope, &slope);
  }
  const Eigen::MatrixXd R = across.lu.solve(B);
  if (!R.allFinite()) return 1;
  const int32_t rows = across.size;
  const bool acrossU = direction == 1;
  surface made;
  U_inisur(&made);
  const int32_t nu = acrossU ? rows : along, nv = acrossU ? along : rows;
  const short pu = acrossU ? short(across.p) : first.p, qv = acrossU ? first.p : short(across.p);
  const int32_t mu = acrossU ? int32_t(across.U.size()) - 1 : first.knt->m;
  const int32_t mv = acrossU ? first.knt->m : int32_t(across.U.size()) - 1;
  if (U_surchk(&made, nu - 1, nv - 1, pu, qv, mu, mv, "N_ascgsu", work) != 0) return 1;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t k = 0; k < along; ++k) {
      const cpoint P{R(r, 3 * k), R(r, 3 * k + 1), R(r, 3 * k + 2), NLIB_NONRATIONAL};
      (acrossU ? made.net->Pw[r][k] : made.net->Pw[k][r]) = P;
    }
  std::copy(across.U.begin(), across.U.end(), acrossU ? made.knu->U : made.knv->U);
  std::copy(first.knt->U, first.knt->U + first.knt->m + 1, acrossU ? made.knv->U : made.knu->U);
  *out = made;
  return 0;
}

int N_ascgsk(curve** C, int32_t n, int a, int closed, short p, int direction, surface* out, stacks* work,
             stacks* frame) {
  if (!C || n < 1 || !work || !U_arecco(C, n)) return 1;
  double* t = S_getr1d(n, work);
  if (!t) return 1;
  fitMeanChords(n, C[0]->pol->n,
                [&](int32_t k, int32_t j) { return fitDistance(C[j]->pol->Pw[k], C[j - 1]->pol->Pw[k]); }, t);
  const bool slopes = closed != 0 && n >= 2;
  const short degree = short(std::max(slopes ? 2 : 1, std::min<int32_t>(p, n)));
  knotvector* K = S_getknt(n + (slopes ? 2 : 0) + degree + 1, work);
  if (!K || (slopes ? N_fitknd(t, n, degree, K) : N_fitkni(t, n, degree, K)) != 0) return 1;
  return N_ascgsu(C, n, a, closed, degree, direction, t, K, out, work, frame);
}
