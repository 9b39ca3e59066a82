/*
 * Measures arc length by integrating the size of the first derivative. Length cuts the interval at
 * the parameters a derived curve reports through BreakParameters, then adaptiveLength halves each
 * piece until two half estimates agree with the whole one.
 */
#include "platform/kit/IwCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Gauss–Legendre nodes and weights of order 8 on [-1, 1].
constexpr double kNodes[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                              -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                              0.7966664774136267,  0.9602898564975363};
constexpr double kWeights[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                0.2223810344533745, 0.1012285362903763};

double speedIntegral(const IwCurve& c, double a, double b) {
  const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
  double sum = 0.0;
  for (int i = 0; i < 8; ++i) {
    IwVector3d values[2];
    c.Evaluate(mid + half * kNodes[i], 1, 1, values);
    sum += kWeights[i] * values[1].Length();
  }
  return sum * half;
}

// whole is the caller's estimate over [a, b]; each half's estimate is handed down as the next
// whole, which saves evaluating it again. Halving tol keeps the summed error within the caller's
// share, and the depth limit ends the recursion where the estimates never settle.
double adaptiveLength(const IwCurve& c, double a, double b, double whole, double tol, int depth) {
  const double mid = 0.5 * (a + b);
  const double left = speedIntegral(c, a, mid), right = speedIntegral(c, mid, b);
  // Rounding bounds what a tolerance can ask: a tolerance of 0 must not mean subdividing forever.
  const double reachable = 1e-13 * (std::fabs(whole) + 1e-300);
  if (depth >= 16 || std::fabs(left + right - whole) <= std::max(tol, reachable))
    return left + right;
  return adaptiveLength(c, a, mid, left, 0.5 * tol, depth + 1) +
         adaptiveLength(c, mid, b, right, 0.5 * tol, depth + 1);
}

}  // namespace

void IwCurve::BreakParameters(const IwExtent1d&, IwTA<double>&) const {}

IwStatus IwCurve::Length(const IwExtent1d& interval, double tol, double& length) const {
  length = 0.0;
  const double a = interval.GetMin(), b = interval.GetMax();
  if (!std::isfinite(a) || !std::isfinite(b) || a > b || std::isnan(tol) || tol < 0.0)
    return IW_FAILURE;
  IwTA<double> breaks;
  breaks.Add(a);
  BreakParameters(interval, breaks);
  breaks.Add(b);
  std::sort(breaks.begin(), breaks.end());
  // The tolerance is shared evenly: breaks 0, 1, 2 make two pieces, so 1e-6 becomes 5e-7 each.
  const double pieceTol = std::max(tol, 1e-14) / std::max<uint32_t>(1, breaks.GetSize() - 1);
  for (uint32_t i = 0; i + 1 < breaks.GetSize(); ++i) {
    const double s = breaks[i], e = breaks[i + 1];
    // Repeated breaks, such as a knot equal to an end, give empty pieces; an interval with a = b
    // therefore has length 0.
    if (!(s < e)) continue;
    length += adaptiveLength(*this, s, e, speedIntegral(*this, s, e), pieceTol, 0);
  }
  return IW_SUCCESS;
}
