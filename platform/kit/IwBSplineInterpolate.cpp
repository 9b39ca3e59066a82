// Global interpolation of values by a non-rational B-spline, optionally with the first
// derivative at either end: knots by averaging the parameters, one linear system solved by
// Eigen's sparse LU (the matrix is banded). Curves through points and the skinning across its
// sections both interpolate this way.
#include "platform/kit/IwCurve.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibFit.h"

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

bool nlib_interpolate(const std::vector<double>& t, int p, int dim, const std::vector<double>& values,
                      const double* startDerivative, const double* endDerivative, std::vector<double>& U,
                      std::vector<double>& control) {
  const int32_t count = int32_t(t.size());
  const int32_t size = count + (startDerivative ? 1 : 0) + (endDerivative ? 1 : 0);
  if (count < 2 || dim < 1 || p < 1 || p > NLIB_MAX_DEGREE || p >= size || values.size() != size_t(count) * size_t(dim))
    return false;
  // An end derivative needs a second control point beside the end one that is not a knot away.
  if ((startDerivative || endDerivative) && p < 2) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(t[size_t(i)]) || (i > 0 && !(t[size_t(i)] > t[size_t(i) - 1]))) return false;
  // Knots by averaging p consecutive parameters of the list in which an end with a derivative
  // counts twice (a derivative pins the end the way a second point next to it would).
  std::vector<double> doubled;
  if (startDerivative) doubled.push_back(t.front());
  doubled.insert(doubled.end(), t.begin(), t.end());
  if (endDerivative) doubled.push_back(t.back());
  const int32_t m = size + p;
  U.assign(size_t(m) + 1, 0.0);
  const double t0 = t.front(), t1 = t.back();
  for (int i = 0; i <= p; ++i) U[size_t(i)] = t0, U[size_t(m - i)] = t1;
  for (int32_t j = 1; j < size - p; ++j) {
    double sum = 0.0;
    for (int32_t i = j; i < j + p; ++i) sum += doubled[size_t(i)];
    U[size_t(p + j)] = sum / p;
  }

  std::vector<Eigen::Triplet<double>> entries;
  Eigen::MatrixXd rhs(size, dim);
  std::vector<double> N(size_t(p) + 1);
  int32_t row = 0;
  auto addPoint = [&](int32_t k) {
    const double u = t[size_t(k)];
    const int32_t span = nlib_findSpan(U.data(), m, p, u, 1);
    nlib_basis(U.data(), p, span, u, N.data());
    for (int j = 0; j <= p; ++j)
      if (N[size_t(j)] != 0.0) entries.emplace_back(row, span - p + j, N[size_t(j)]);
    for (int d = 0; d < dim; ++d) rhs(row, d) = values[size_t(k) * size_t(dim) + size_t(d)];
    ++row;
  };
  // C'(end) = p / (knot span next to it) · (difference of the two end control points).
  auto addDerivative = [&](int32_t a, double factor, const double* D) {
    entries.emplace_back(row, a, -1.0);
    entries.emplace_back(row, a + 1, 1.0);
    for (int d = 0; d < dim; ++d) rhs(row, d) = factor * D[d];
    ++row;
  };
  addPoint(0);
  if (startDerivative) addDerivative(0, (U[size_t(p) + 1] - t0) / p, startDerivative);
  for (int32_t k = 1; k + 1 < count; ++k) addPoint(k);
  if (endDerivative) addDerivative(size - 2, (t1 - U[size_t(m - p - 1)]) / p, endDerivative);
  addPoint(count - 1);

  Eigen::SparseMatrix<double> A(size, size);
  A.setFromTriplets(entries.begin(), entries.end());
  Eigen::SparseLU<Eigen::SparseMatrix<double>> solver;
  solver.compute(A);
  if (solver.info() != Eigen::Success) return false;
  const Eigen::MatrixXd X = solver.solve(rhs);
  if (solver.info() != Eigen::Success || !X.allFinite()) return false;
  control.resize(size_t(size) * size_t(dim));
  for (int32_t i = 0; i < size; ++i)
    for (int d = 0; d < dim; ++d) control[size_t(i) * size_t(dim) + size_t(d)] = X(i, d);
  return true;
}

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

  std::vector<double> values;
  for (const IwVector3d& P : points) values.insert(values.end(), {P.x(), P.y(), P.z()});
  const double* derivatives[2] = {nullptr, nullptr};
  double ends[2][3];
  if (withTangents)
    for (int k = 0; k < 2; ++k) {
      ends[k][0] = (*tangents)[k].x(), ends[k][1] = (*tangents)[k].y(), ends[k][2] = (*tangents)[k].z();
      derivatives[k] = ends[k];
    }
  std::vector<double> U, X;
  if (!nlib_interpolate(t, p, 3, values, derivatives[0], derivatives[1], U, X)) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineCurve::CreateInterpolatingCurve", __LINE__, "singular system");
    return IW_FAILURE;
  }
  const int32_t size = int32_t(X.size() / 3);
  IwTA<IwVector3d> cvs;
  cvs.SetSize(uint32_t(size));
  for (int32_t i = 0; i < size; ++i) cvs[i] = IwVector3d(X[size_t(i) * 3], X[size_t(i) * 3 + 1], X[size_t(i) * 3 + 2]);
  // The ends are the points themselves, not the solver's rounding of them.
  cvs[0] = points[0];
  cvs[size - 1] = points[count - 1];
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  nlib_canonicalKnots(U, knots, multiplicities);
  return CreateCanonical(context, 3, uint32_t(p), cvs, 5, multiplicities, knots, 1, nullptr, nullptr, out);
}
