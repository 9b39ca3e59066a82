// Global interpolation of points by a non-rational B-spline curve, optionally with the first
// derivatives at both ends: knots by averaging the parameters, one linear system solved by
// Eigen's sparse LU (the matrix is banded).
#include "platform/kit/IwCurve.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/NLibEval.h"

#include <Eigen/Sparse>
#include <Eigen/SparseLU>

#include <cmath>
#include <vector>

namespace {

bool finite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Parameters of the points: given ones, chord lengths (kind 2 of N_fitcpa) or uniform ones.
bool pointParameters(int32_t parameterization, const IwTA<IwVector3d>& points, const IwTA<double>* given,
                     std::vector<double>& t) {
  const uint32_t count = points.GetSize();
  t.assign(count, 0.0);
  if (given) {
    if (given->GetSize() != count) return false;
    for (uint32_t i = 0; i < count; ++i) t[i] = (*given)[i];
  } else {
    std::vector<point> P(count);
    for (uint32_t i = 0; i < count; ++i) P[i] = {points[i].x(), points[i].y(), points[i].z()};
    if (N_fitcpa(P.data(), int32_t(count) - 1, 1, parameterization == 1 ? 2 : 1, t.data()) != 0) return false;
  }
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(t[i]) || (i > 0 && !(t[i] > t[i - 1]))) return false;
  return true;
}

}  // namespace

IwStatus IwBSplineCurve::CreateInterpolatingCurve(IwContext& context, int32_t parameterization, int32_t dimension,
                                                  uint32_t degree, const IwTA<IwVector3d>& points,
                                                  const IwTA<IwVector3d>* tangents, const IwTA<double>* parameters,
                                                  int32_t, IwBSplineCurve*& out) {
  const uint32_t count = points.GetSize();
  if (dimension != 3 || count < 2 || degree < 1 || count > uint32_t(INT32_MAX / 4)) return IW_FAILURE;
  if (tangents && tangents->GetSize() < 2) return IW_FAILURE;
  for (const IwVector3d& P : points)
    if (!finite(P)) return IW_FAILURE;
  std::vector<double> t;
  if (!pointParameters(parameterization, points, parameters, t)) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineCurve::CreateInterpolatingCurve", __LINE__,
                      "parameters of the points do not increase");
    return IW_FAILURE;
  }
  // The degree the points (and the two end derivatives) allow; a polyline ignores tangents.
  bool withTangents = tangents != nullptr;
  int p = int(std::min<uint32_t>(degree, uint32_t(NLIB_MAX_DEGREE)));
  p = std::min<int>(p, int(count) - 1 + (withTangents ? 2 : 0));
  if (p < 2) withTangents = false;
  p = std::min<int>(p, int(count) - 1 + (withTangents ? 2 : 0));
  if (withTangents && (!finite((*tangents)[0]) || !finite((*tangents)[1]))) return IW_FAILURE;

  const int32_t n = int32_t(count) - 1;
  const int32_t last = withTangents ? n + 2 : n;  // last control point index
  const int32_t m = last + p + 1;
  std::vector<double> U(size_t(m) + 1);
  const double t0 = t.front(), t1 = t.back();
  for (int i = 0; i <= p; ++i) U[i] = t0, U[m - i] = t1;
  // Knots by averaging p consecutive parameters.
  const int32_t inner = last - p;
  for (int32_t j = 0; j < inner; ++j) {
    const int32_t first = withTangents ? j : j + 1;
    double sum = 0.0;
    for (int32_t i = first; i < first + p; ++i) sum += t[i];
    U[p + 1 + j] = sum / p;
  }

  const int32_t size = last + 1;
  std::vector<Eigen::Triplet<double>> entries;
  Eigen::MatrixXd rhs(size, 3);
  std::vector<double> N(size_t(p) + 1);
  int32_t row = 0;
  auto addPoint = [&](double u, const IwVector3d& Q) {
    const int32_t k = nlib_findSpan(U.data(), m, p, u, 1);
    nlib_basis(U.data(), p, k, u, N.data());
    for (int j = 0; j <= p; ++j)
      if (N[j] != 0.0) entries.emplace_back(row, k - p + j, N[j]);
    rhs.row(row) << Q.x(), Q.y(), Q.z();
    ++row;
  };
  auto addDerivative = [&](int32_t a, int32_t b, double factor, const IwVector3d& D) {
    entries.emplace_back(row, a, -1.0);
    entries.emplace_back(row, b, 1.0);
    rhs.row(row) << factor * D.x(), factor * D.y(), factor * D.z();
    ++row;
  };
  addPoint(t0, points[0]);
  if (withTangents) addDerivative(0, 1, (U[p + 1] - t0) / p, (*tangents)[0]);
  for (int32_t k = 1; k < n; ++k) addPoint(t[k], points[k]);
  if (withTangents) addDerivative(last - 1, last, (t1 - U[m - p - 1]) / p, (*tangents)[1]);
  addPoint(t1, points[n]);

  Eigen::SparseMatrix<double> A(size, size);
  A.setFromTriplets(entries.begin(), entries.end());
  Eigen::SparseLU<Eigen::SparseMatrix<double>> solver;
  solver.compute(A);
  if (solver.info() != Eigen::Success) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineCurve::CreateInterpolatingCurve", __LINE__, "singular system");
    return IW_FAILURE;
  }
  const Eigen::MatrixXd X = solver.solve(rhs);
  if (solver.info() != Eigen::Success || !X.allFinite()) return IW_FAILURE;

  IwTA<IwVector3d> cvs;
  cvs.SetSize(uint32_t(size));
  for (int32_t i = 0; i < size; ++i) cvs[i] = IwVector3d(X(i, 0), X(i, 1), X(i, 2));
  // The ends are the points themselves, not the solver's rounding of them.
  cvs[0] = points[0];
  cvs[size - 1] = points[n];
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  for (int32_t i = 0; i <= m; ++i) {
    if (knots.GetSize() > 0 && knots[knots.GetSize() - 1] == U[i]) {
      ++multiplicities[multiplicities.GetSize() - 1];
    } else {
      knots.Add(U[i]);
      multiplicities.Add(1);
    }
  }
  return CreateCanonical(context, 3, uint32_t(p), cvs, 5, multiplicities, knots, 1, nullptr, nullptr, out);
}
