#include "platform/kit/NLibDegree.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/NLibEval.h"

#include <Eigen/Dense>

#include <cmath>
#include <vector>

namespace {

// The homogeneous point of a record at u.
void homogeneousAt(const curve& c, double u, double out[4]) {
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
  for (int32_t i = 0; i <= m; ++i) {
    if (!values.empty() && U[i] == values.back())
      ++mults.back();
    else
      values.push_back(U[i]), mults.push_back(1);
  }
  std::vector<double> knots;
  for (size_t i = 0; i < values.size(); ++i) {
    const int count = i == 0 || i + 1 == values.size() ? q + 1 : std::min(mults[i], q);
    knots.insert(knots.end(), size_t(count), values[i]);
  }
  const int32_t newM = int32_t(knots.size()) - 1;
  const int32_t count = newM - q;  // control points
  // Samples span by span, ends included once.
  constexpr int kPerSpan = 12;
  std::vector<double> samples;
  for (size_t i = 0; i + 1 < values.size(); ++i)
    for (int s = 0; s < kPerSpan; ++s) samples.push_back(values[i] + (values[i + 1] - values[i]) * s / kPerSpan);
  samples.push_back(values.back());
  const int rows = int(samples.size());
  if (count < 2 || rows < count) return nullptr;
  double first[4], last[4];
  homogeneousAt(c, values.front(), first);
  homogeneousAt(c, values.back(), last);
  const int unknowns = count - 2;
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(rows, std::max(unknowns, 1));
  Eigen::MatrixXd B(rows, 4);
  for (int r = 0; r < rows; ++r) {
    const double u = samples[size_t(r)];
    const int32_t k = nlib_findSpan(knots.data(), newM, q, u, 1);
    double N[NLIB_MAX_DEGREE + 1];
    nlib_basis(knots.data(), q, k, u, N);
    double target[4];
    homogeneousAt(c, u, target);
    for (int d = 0; d < 4; ++d) B(r, d) = target[d];
    for (int j = 0; j <= q; ++j) {
      const int32_t col = k - q + j;
      if (col == 0)
        for (int d = 0; d < 4; ++d) B(r, d) -= N[j] * first[d];
      else if (col == count - 1)
        for (int d = 0; d < 4; ++d) B(r, d) -= N[j] * last[d];
      else
        A(r, col - 1) = N[j];
    }
  }
  Eigen::MatrixXd X;
  if (unknowns > 0) {
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A);
    if (qr.rank() < unknowns) return nullptr;
    X = qr.solve(B);
  }
  curve* out = nlib_newCurve(count - 1, short(q), newM, pool);
  if (!out) return nullptr;
  for (int32_t i = 0; i <= newM; ++i) out->knt->U[i] = knots[size_t(i)];
  for (int32_t i = 0; i < count; ++i) {
    const double* h = i == 0 ? first : i == count - 1 ? last : nullptr;
    cpoint& P = out->pol->Pw[i];
    if (h)
      P = {h[0], h[1], h[2], h[3]};
    else
      P = {X(i - 1, 0), X(i - 1, 1), X(i - 1, 2), X(i - 1, 3)};
  }
  if (!nlib_isValidCurve(out)) {
    iwos_Free(out);
    return nullptr;
  }
  return out;
}
