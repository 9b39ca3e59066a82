/*
 * Builds clamped knot vectors and fits splines to sampled values on them by linear least squares.
 * The knot helpers split a full vector into values and multiplicities, merge or rebuild it, and
 * choose sample parameters; the solver turns such knots and samples into control values. The
 * point-fitting entry at the end chains the steps itself: parameters, averaged knots, solve, then
 * a curve record taken from the caller's stacks. No state is kept between calls.
 */
#include "platform/kit/NLibFit.h"

#include "platform/kit/NLib.h"
#include "platform/kit/NLibEval.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

bool nlib_fitSpline(const std::vector<double>& U, int p, int dim, const std::vector<double>& params,
                    const std::vector<double>& values, bool keepEnds, std::vector<double>& control) {
  const int32_t m = int32_t(U.size()) - 1;
  // A full vector U[0 … m] carries m − p control values: 8 knots at degree 2 give 5.
  const int count = m - p;
  const int rows = int(params.size());
  if (p < 1 || p > NLIB_MAX_DEGREE || count < p + 1 || dim < 1 || values.size() != size_t(rows) * size_t(dim))
    return false;
  // Kept ends are known beforehand, so they leave the unknowns and their share of each sample is
  // subtracted from the right-hand side below.
  const int fixed = keepEnds ? 2 : 0;
  const int unknowns = count - fixed;
  if (rows < unknowns || (keepEnds && rows < 2)) return false;
  Eigen::MatrixXd A = Eigen::MatrixXd::Zero(rows, std::max(unknowns, 1));
  Eigen::MatrixXd B(rows, dim);
  for (int r = 0; r < rows; ++r)
    for (int d = 0; d < dim; ++d) B(r, d) = values[size_t(r) * size_t(dim) + size_t(d)];
  const double* first = keepEnds ? &values[0] : nullptr;
  const double* last = keepEnds ? &values[size_t(rows - 1) * size_t(dim)] : nullptr;
  for (int r = 0; r < rows; ++r) {
    const double u = params[size_t(r)];
    const int32_t k = nlib_findSpan(U.data(), m, p, u, 1);
    double N[NLIB_MAX_DEGREE + 1];
    nlib_basis(U.data(), p, k, u, N);
    for (int j = 0; j <= p; ++j) {
      const int32_t col = k - p + j;
      if (keepEnds && col == 0)
        for (int d = 0; d < dim; ++d) B(r, d) -= N[j] * first[d];
      else if (keepEnds && col == count - 1)
        for (int d = 0; d < dim; ++d) B(r, d) -= N[j] * last[d];
      else
        A(r, col - (keepEnds ? 1 : 0)) = N[j];
    }
  }
  Eigen::MatrixXd X;
  // With kept ends, a single span of degree 1 has no unknowns; the solve is skipped and X is never
  // read.
  if (unknowns > 0) {
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A);
    // The pivoted QR reveals the rank. It drops when the samples miss the support of some basis
    // function, and the control values would then not be unique.
    if (qr.rank() < unknowns) return false;
    X = qr.solve(B);
    if (!X.allFinite()) return false;
  }
  control.assign(size_t(count) * size_t(dim), 0.0);
  for (int i = 0; i < count; ++i)
    for (int d = 0; d < dim; ++d) {
      double v = 0.0;
      if (keepEnds && i == 0)
        v = first[d];
      else if (keepEnds && i == count - 1)
        v = last[d];
      else
        v = X(i - fixed / 2, d);
      control[size_t(i) * size_t(dim) + size_t(d)] = v;
    }
  return true;
}

std::vector<double> nlib_spanSamples(const std::vector<double>& U, int p, int perSpan) {
  std::vector<double> out;
  const int32_t m = int32_t(U.size()) - 1;
  for (int32_t i = p; i < m - p; ++i) {
    if (!(U[size_t(i) + 1] > U[size_t(i)])) continue;
    // Each span contributes its start but not its end, which the next span supplies, so no
    // parameter repeats. Degree 1 knots 0, 0, 1, 2, 2 with perSpan 2 give 0, 0.5, 1, 1.5 and, from
    // the line after the loop, 2.
    for (int s = 0; s < perSpan; ++s) out.push_back(U[size_t(i)] + (U[size_t(i) + 1] - U[size_t(i)]) * s / perSpan);
  }
  if (m - p >= 0) out.push_back(U[size_t(m - p)]);
  return out;
}

std::vector<double> nlib_clampedKnots(const std::vector<double>& values, const std::vector<int>& innerMults, int p) {
  std::vector<double> U;
  for (size_t i = 0; i < values.size(); ++i) {
    const bool end = i == 0 || i + 1 == values.size();
    // The entries of innerMults at both ends are ignored, and missing inner ones read as 1.
    const int count = end ? p + 1 : (i < innerMults.size() ? innerMults[i] : 1);
    U.insert(U.end(), size_t(count), values[i]);
  }
  return U;
}

void nlib_distinctKnots(const double* U, int32_t m, std::vector<double>& values, std::vector<int>& mults) {
  values.clear();
  mults.clear();
  // Needs sorted knots, since only neighbours are compared, and by exact equality: values that
  // differ by rounding stay separate.
  for (int32_t i = 0; i <= m; ++i) {
    if (!values.empty() && U[i] == values.back())
      ++mults.back();
    else
      values.push_back(U[i]), mults.push_back(1);
  }
}

void nlib_canonicalKnots(const std::vector<double>& U, IwTA<double>& values, IwTA<uint32_t>& mults) {
  std::vector<double> v;
  std::vector<int> k;
  nlib_distinctKnots(U.data(), int32_t(U.size()) - 1, v, k);
  values.RemoveAll();
  mults.RemoveAll();
  for (size_t i = 0; i < v.size(); ++i) {
    values.Add(v[i]);
    mults.Add(uint32_t(k[i]));
  }
}

std::vector<double> nlib_mergedKnots(std::vector<std::pair<double, int>> knots, int p, double close) {
  std::sort(knots.begin(), knots.end());
  std::vector<double> values;
  std::vector<int> mults;
  for (const auto& [value, mult] : knots) {
    // Compares with the first value of the group, so merging does not chain: with close = 0.1, the
    // value 0.08 joins 0 but 0.16 starts a new group.
    if (!values.empty() && std::fabs(value - values.back()) <= close) {
      mults.back() = std::max(mults.back(), mult);
      continue;
    }
    values.push_back(value);
    mults.push_back(mult);
  }
  for (int& k : mults) k = std::min(k, p);
  return nlib_clampedKnots(values, mults, p);
}

// Fits n + 1 control points to the m + 1 points of P, keeping the first and last. With m equal to
// n the system is square and the curve passes through the points.
int N_fitgca(const point* P, int32_t m, int32_t n, short p, int kind, curve* out, stacks* S) {
  if (!P || !out || !S || p < 1 || p > NLIB_MAX_DEGREE || n < p || m < n) return 1;
  std::vector<double> t(size_t(m) + 1);
  // Normalised parameters run from exactly 0 to 1, matching the clamped ends of U, as the kept
  // ends require.
  if (N_fitcpa(P, m, 1, kind, t.data()) != 0) return 1;
  // Clamped knots whose inner values average the parameters (Piegl and Tiller's rule), so that
  // every span holds parameters and the system has full rank.
  std::vector<double> U(size_t(n) + size_t(p) + 2, 0.0);
  for (int i = 0; i <= p; ++i) U[size_t(n) + 1 + size_t(i)] = 1.0;
  const double d = double(m + 1) / double(n - p + 1);
  for (int32_t j = 1; j <= n - p; ++j) {
    // For m = 4, n = 3, p = 2, d is 2.5, so j = 1 gives i = 2, a = 0.5 and the knot midway between
    // t[1] and t[2]. As m >= n makes d exceed 1, and j * d stays below m + 1, both indices lie
    // within t.
    const int32_t i = int32_t(j * d);
    const double a = j * d - i;
    U[size_t(p + j)] = (1.0 - a) * t[size_t(i) - 1] + a * t[size_t(i)];
  }
  std::vector<double> values;
  values.reserve(size_t(m + 1) * 3);
  for (int32_t i = 0; i <= m; ++i) values.insert(values.end(), {P[i].x, P[i].y, P[i].z});
  std::vector<double> control;
  if (!nlib_fitSpline(U, p, 3, t, values, true, control)) return 1;
  // Requested once the fit has succeeded. out receives a copy of this struct and so shares its
  // points and knots, which belong to S.
  curve* made = S_getcur(n, p, S);
  if (!made) return 1;
  for (int32_t i = 0; i <= n; ++i)
    made->pol->Pw[i] = cpoint{control[size_t(i) * 3], control[size_t(i) * 3 + 1], control[size_t(i) * 3 + 2],
                              NLIB_NONRATIONAL};
  std::copy(U.begin(), U.end(), made->knt->U);
  *out = *made;
  return 0;
}
