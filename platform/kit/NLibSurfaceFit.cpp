// Surface interpolation of a net of points with boundary derivatives, and the 2-D work arrays
// it is called with.

#include "platform/kit/IwVector.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibSurface.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The interpolation of values at parameters t[0 … n] by a spline of degree at most 3, with the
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

  bool init(const double* t, int32_t n, bool withSlopes) {
    slopes = withSlopes;
    p = std::min(3, int(n) + (slopes ? 2 : 0));
    const int32_t last = slopes ? n + 2 : n;
    const int32_t m = last + p + 1;
    size = last + 1;
    U.assign(size_t(m) + 1, 0.0);
    for (int i = 0; i <= p; ++i) U[size_t(i)] = t[0], U[size_t(m - i)] = t[n];
    for (int32_t j = 0; j < last - p; ++j) {
      const int32_t first = slopes ? j : j + 1;
      double sum = 0.0;
      for (int32_t i = first; i < first + p; ++i) sum += t[i];
      U[size_t(p + 1 + j)] = sum / p;
    }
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

int N_fitsit(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, int, int, int, int, point*** Du,
             point*** Dv, int, surface* out, stacks* S) {
  if (!Q || !uk || !vl || !out || !S || n < 1 || m < 1 || !fitIncreasing(uk, n) || !fitIncreasing(vl, m)) return 1;
  if (Du)
    for (int s = 0; s < 2; ++s)
      for (int32_t j = 0; j <= m; ++j)
        if (!Du[s] || !Du[s][j]) return 1;
  if (Dv)
    for (int32_t i = 0; i <= n; ++i)
      for (int s = 0; s < 2; ++s)
        if (!Dv[i] || !Dv[i][s]) return 1;
  FitSpace alongU, alongV;
  if (!alongU.init(uk, n, Du != nullptr) || !alongV.init(vl, m, Dv != nullptr)) return 1;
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
               int32_t(alongV.U.size()) - 1, "N_fitsit", S) != 0)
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
