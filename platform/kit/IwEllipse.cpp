/*
 * Builds the arc as a chain of equal rational quadratic spans and hands the finished control
 * points, weights, knots and multiplicities to SetCanonical in one call. The input is checked
 * first, and a non-finite value returns before that call. Neighbouring spans share an end point,
 * so n spans make 2n + 1 points.
 */
#include "platform/kit/IwEllipse.h"

#include "platform/kit/IwTA.h"

#include <algorithm>
#include <cmath>

IwEllipse::IwEllipse(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
                     const IwExtent1d& interval, double radiusX, double radiusY, int32_t segments)
    : IwBSplineCurve(3) {
  double start = interval.GetMin();
  double end = interval.GetMax();
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(radiusX) || !std::isfinite(radiusY)) return;
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(centre[k]) || !std::isfinite(xAxis[k]) || !std::isfinite(yAxis[k])) return;
  if (end == start) {
    start = 0.0;
    end = 360.0;
  }
  if (end < start) std::swap(start, end);
  const double sweep = end - start;
  // A rational quadratic span stays well conditioned up to a quarter turn.
  const int spans = std::max({1, static_cast<int>(segments), static_cast<int>(std::ceil(sweep / 90.0 - 1e-9))});
  // A sweep of 270 with one segment asked for gives 3 spans of 90; the 1e-9 taken off before ceil
  // keeps rounding from adding a fourth.
  const double step = sweep / spans;
  const double degree = 3.141592653589793 / 180.0;
  const double middleWeight = std::cos(step / 2.0 * degree);
  auto at = [&](double angle, double scale) {
    return centre + xAxis * (radiusX * std::cos(angle * degree) * scale) +
           yAxis * (radiusY * std::sin(angle * degree) * scale);
  };
  IwTA<IwVector3d> points;
  IwTA<double> weights;
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  for (int s = 0; s < spans; ++s) {
    const double a0 = start + s * step;
    if (s == 0) {
      points.Add(at(a0, 1.0));
      weights.Add(1.0);
    }
    // The middle control point lies on the bisector at 1 / cos(half span) of the radius; its
    // weight cos(half span) keeps the curve on the ellipse.
    points.Add(at(a0 + step / 2.0, 1.0 / middleWeight));
    weights.Add(middleWeight);
    points.Add(at(s + 1 == spans ? end : a0 + step, 1.0));
    weights.Add(1.0);
    knots.Add(a0);
    // Triple knots at the ends, double ones between: 3 spans give 3 + 2 + 2 + 3 = 10, which is 7
    // points plus order 3.
    multiplicities.Add(s == 0 ? 3u : 2u);
  }
  knots.Add(end);
  multiplicities.Add(3u);
  SetCanonical(3, 2, points, 5, multiplicities, knots, 1, &weights, nullptr);
}
