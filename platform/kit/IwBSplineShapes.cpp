// Shapes made and recognised by the kit: point curves, lines and arcs, arc approximation, ruled
// surfaces and surfaces of revolution.

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwCurveCanonical.h"
#include "platform/kit/IwSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Builds point curves, arcs, ruled surfaces and surfaces of revolution as canonical data (control
// points, weights, knots with multiplicities), and recognises lines and arcs by measuring how far
// a curve strays from the ideal shape. Angles enter and leave in degrees and are turned to radians
// inside. Recognition writes its results only after all tests have passed. Tolerances there grow
// with the size of the shape, while ApproximateArc takes its tolerance as an absolute distance.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

bool shapePointFinite(const IwVector3d& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

IwStatus IwBSplineCurve::CreatePointCurve(IwContext& context, uint32_t degree, const IwPoint3d& point,
                                          IwBSplineCurve*& out) {
  // degree + 1 is the smallest count a degree allows, which gives a single span.
  return CreatePointCurve(context, degree, degree + 1, point, out);
}

IwStatus IwBSplineCurve::CreatePointCurve(IwContext& context, uint32_t degree, uint32_t count, const IwPoint3d& point,
                                          IwBSplineCurve*& out) {
  if (degree < 1 || degree > uint32_t(NLIB_MAX_DEGREE) || count < degree + 1 || !shapePointFinite(point))
    return IW_FAILURE;
  IwTA<IwVector3d> points;
  for (uint32_t i = 0; i < count; ++i) points.Add(point);
  // Clamped ends and count - degree - 1 evenly spaced inner knots.
  const uint32_t spans = count - degree;
  IwTA<uint32_t> mults;
  IwTA<double> knots;
  // For degree 3 and 5 points there are 2 spans: knots 0, 0.5 and 1 with multiplicities 4, 1 and
  // 4, in all 9 = 5 + 3 + 1.
  for (uint32_t k = 0; k <= spans; ++k) {
    knots.Add(double(k) / double(spans));
    mults.Add(k == 0 || k == spans ? degree + 1 : 1);
  }
  return CreateCanonical(context, 3, degree, points, 5, mults, knots, 1, nullptr, nullptr, out);
}

IwStatus IwBSplineCurve::CreateDegenerateCurve(IwContext& context, int32_t, uint32_t degree, const IwPoint3d& point,
                                               IwBSplineCurve*& out) {
  return CreatePointCurve(context, degree, point, out);
}

// Scales about the coordinate origin, not about the curve. Weights and knots stay, since a uniform
// scale of the control points scales every curve point alike; a negative factor also mirrors the
// curve through the origin.
IwStatus IwBSplineCurve::Scale(double factor) {
  if (!m_record || !std::isfinite(factor)) return IW_FAILURE;
  int32_t dimension = 0, form = 0, knotType = 0;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots, weights;
  if (GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights) != IW_SUCCESS) return IW_FAILURE;
  for (IwVector3d& p : points) p *= factor;
  // Read before the data is replaced and passed back in, so the curve keeps its current interval.
  const IwExtent1d interval = GetInterval();
  return SetCanonical(dimension, degree, points, form, mults, knots, knotType, weights.GetSize() ? &weights : nullptr,
                      &interval);
}

// Tests the control polygon instead of points on the curve: with positive weights the curve lies
// in the hull of its polygon, so a polygon within the limit keeps the curve within it too.
bool IwBSplineCurve::IsLine(int32_t, double tol, IwPoint3d& point, IwVector3d& direction) const {
  IwTA<IwVector3d> polygon;
  if (GetControlPolygon(polygon) != IW_SUCCESS || polygon.GetSize() < 2 || !(tol >= 0.0)) return false;
  const IwVector3d first = polygon[0], last = polygon[polygon.GetSize() - 1];
  IwVector3d d = last - first;
  const double length = d.Length();
  // Without a unit direction between the end points there is no line to measure against, so the
  // answer is no.
  if (d.Unitize() != IW_SUCCESS) return false;
  // The limit grows with the distance between the ends: for length 9 and tol 1e-6 it is 1e-5.
  const double limit = tol * (1.0 + length);
  for (const IwVector3d& p : polygon) {
    const IwVector3d off = p - first;
    // Removing the part along d leaves the distance from the infinite line; the position along it
    // is not checked. The negated comparison also turns NaN into a refusal.
    if (!((off - d * off.Dot(d)).Length() <= limit)) return false;
  }
  point = first;
  direction = d;
  return true;
}

bool IwBSplineCurve::IsArc(int32_t, double tol, IwAxis2Placement& placement, double& radius, double& startDegrees,
                           double& endDegrees) const {
  if (!m_record || !(tol >= 0.0)) return false;
  const IwExtent1d interval = GetNaturalInterval();
  constexpr int kSamples = 64;
  IwVector3d samples[kSamples + 1];
  for (int k = 0; k <= kSamples; ++k)
    if (EvaluatePoint(interval.GetMin() + (interval.GetMax() - interval.GetMin()) * k / kSamples, samples[k]) !=
        IW_SUCCESS)
      return false;
  // The circle through the start, the middle and the end.
  const IwVector3d &A = samples[0], &M = samples[kSamples / 2], &B = samples[kSamples];
  // n is twice the area of triangle A, M, B as a vector. It vanishes when the three points are
  // collinear and also when the curve ends where it starts, so a full circle is not reported as an
  // arc.
  const IwVector3d a = M - A, b = B - A, n = a.Cross(b);
  const double n2 = n.Dot(n);
  if (!(n2 > 0.0) || !std::isfinite(n2)) return false;
  // The circumcentre from the two edges at A. For A (1, 0, 0), M (0, 1, 0) and B (-1, 0, 0), n is
  // (0, 0, 2), the cross product is (-8, 0, 0) and the divisor 8, so the centre is A + (-1, 0, 0),
  // the origin.
  const IwVector3d centre = A + (b * a.Dot(a) - a * b.Dot(b)).Cross(n) * (1.0 / (2.0 * n2));
  const double r = (A - centre).Length();
  IwVector3d z = n;
  if (z.Unitize() != IW_SUCCESS || !(r > 0.0)) return false;
  const double limit = tol * (1.0 + r);
  // Each sample must keep the radius and also stay in the plane; the radius alone would accept
  // curves lying on a sphere.
  for (const IwVector3d& p : samples)
    if (!(std::fabs((p - centre).Length() - r) <= limit) || !(std::fabs((p - centre).Dot(z)) <= limit)) return false;
  double sweep = 0.0;
  // z comes from the order start, middle, end, so the curve runs counter-clockwise about it. With
  // the x axis through A the arc starts at 0, and a half circle ends at 180.
  if ((A - centre).CCWAngleBetween(B - centre, z, sweep) != IW_SUCCESS) return false;
  IwAxis2Placement frame;
  if (frame.SetCanonical(centre, A - centre, z.Cross(A - centre)) != IW_SUCCESS) return false;
  placement = frame;
  radius = r;
  startDegrees = 0.0;
  endDegrees = sweep / kRadiansPerDegree;
  return true;
}

IwStatus IwBSplineCurve::ApproximateArc(IwContext& context, int32_t, IwTA<IwBSplineCurve*>*,
                                        const IwAxis2Placement& placement, double radius, double startDegrees,
                                        double endDegrees, double tol, IwBSplineCurve*& out) {
  if (!(radius > 0.0) || !std::isfinite(radius) || !(tol > 0.0) || !std::isfinite(startDegrees) ||
      !std::isfinite(endDegrees) || startDegrees == endDegrees)
    return IW_FAILURE;
  const double a0 = startDegrees * kRadiansPerDegree, sweep = (endDegrees - startDegrees) * kRadiansPerDegree;
  const IwVector3d &O = placement.GetOrigin(), &X = placement.GetXAxis(), &Y = placement.GetYAxis();
  auto at = [&](double s) {
    const double t = a0 + sweep * s;
    return O + X * (radius * std::cos(t)) + Y * (radius * std::sin(t));
  };
  // The derivative by s over [0, 1], not by angle, hence the factor sweep: a quarter circle of
  // radius 2 has speed 2 * pi / 2, about 3.14. A negative sweep turns the tangent round with the
  // direction of travel.
  auto speed = [&](double s) {
    const double t = a0 + sweep * s;
    return (X * -std::sin(t) + Y * std::cos(t)) * (radius * sweep);
  };
  // More evenly spaced samples until the cubic through them stays within tol of the circle.
  for (int count = 2; count <= 4096; count *= 2) {
    IwTA<IwVector3d> points, tangents;
    for (int k = 0; k <= count; ++k) points.Add(at(double(k) / count));
    tangents.Add(speed(0.0)), tangents.Add(speed(1.0));
    IwBSplineCurve* made = nullptr;
    if (CreateInterpolatingCurve(context, 0, 3, 3, points, &tangents, nullptr, 0, made) != IW_SUCCESS) continue;
    std::unique_ptr<IwBSplineCurve> curve(made);
    bool close = true;
    // Checks four places per span at the centres of its quarters, away from the samples, where the
    // curve fits anyway. For count 2 these are s = 1/16, 3/16 and so on. Both points are taken at
    // the same s, so a drift along the arc counts as error as well.
    for (int k = 0; k < 4 * count && close; ++k) {
      const double s = (k + 0.5) / (4 * count);
      IwVector3d p;
      curve->EvaluatePoint(s, p);
      close = p.DistanceBetween(at(s)) <= tol;
    }
    if (close) {
      out = curve.release();
      return IW_SUCCESS;
    }
  }
  return IW_FAILURE;
}

IwStatus IwBSplineSurface::CreateRuledSurface(IwContext& context, const IwBSplineCurve& first,
                                              const IwBSplineCurve& second, IwSurfParamType type,
                                              IwBSplineSurface*& out) {
  // MakeCurvesCompatible rewrites the curves it is given, so it works on copies that are freed on
  // every return.
  IwCurve *copy1 = nullptr, *copy2 = nullptr;
  if (first.Copy(context, copy1) != IW_SUCCESS) return IW_FAILURE;
  std::unique_ptr<IwCurve> own1(copy1);
  if (second.Copy(context, copy2) != IW_SUCCESS) return IW_FAILURE;
  std::unique_ptr<IwCurve> own2(copy2);
  IwTA<IwBSplineCurve*> pair;
  pair.Add(static_cast<IwBSplineCurve*>(copy1)), pair.Add(static_cast<IwBSplineCurve*>(copy2));
  if (IwBSplineCurve::MakeCurvesCompatible(pair, 1e-10) != IW_SUCCESS) return IW_FAILURE;
  IwCurveCanonical c[2];
  if (!c[0].read(*pair[0]) || !c[1].read(*pair[1]) || c[0].points.GetSize() != c[1].points.GetSize())
    return IW_FAILURE;
  const bool rational = c[0].weights.GetSize() || c[1].weights.GetSize();
  const uint32_t count = c[0].points.GetSize();
  IwTA<IwVector3d> points;
  IwTA<double> weights;
  // If just one curve is rational, the other takes part with weight 1, so both rows have weights.
  auto weight = [&](int k, uint32_t j) { return c[k].weights.GetSize() ? c[k].weights[j] : 1.0; };
  IwTA<uint32_t> acrossMults;
  acrossMults.Add(2), acrossMults.Add(2);
  IwTA<double> acrossKnots;
  acrossKnots.Add(0.0), acrossKnots.Add(1.0);
  // Point (i, j) at i·nV + j.
  if (type == IW_SP_U) {
    // Here u runs across from one curve to the other, so nV is count and the first curve's points
    // all come before the second's.
    for (int k = 0; k < 2; ++k)
      for (uint32_t j = 0; j < count; ++j) points.Add(c[k].points[j]), weights.Add(weight(k, j));
    return CreateCanonical(context, 1, c[0].degree, points, 9, acrossMults, c[0].mults, acrossKnots, c[0].knots, 1,
                           rational ? &weights : nullptr, out);
  }
  // Here u runs along the curves and nV is 2, so the points alternate between the two curves.
  for (uint32_t i = 0; i < count; ++i)
    for (int k = 0; k < 2; ++k) points.Add(c[k].points[i]), weights.Add(weight(k, i));
  return CreateCanonical(context, c[0].degree, 1, points, 9, c[0].mults, acrossMults, c[0].knots, acrossKnots, 1,
                         rational ? &weights : nullptr, out);
}

IwStatus IwBSplineSurface::CreateSurfOfRevolution(IwContext& context, const IwBSplineCurve& curve,
                                                  const IwPoint3d& origin, const IwVector3d& axis,
                                                  double angleDegrees, int32_t, IwBSplineSurface*& out) {
  IwVector3d Z = axis;
  // The negated comparisons refuse a NaN angle together with zero and anything beyond a full turn.
  // A negative angle is allowed and turns the other way through the sign of step.
  if (!shapePointFinite(origin) || Z.Unitize() != IW_SUCCESS || !(std::fabs(angleDegrees) > 0.0) ||
      !(std::fabs(angleDegrees) <= 360.0))
    return IW_FAILURE;
  IwCurveCanonical c;
  if (!c.read(curve)) return IW_FAILURE;
  // Piegl and Tiller's revolution: narcs rational quadratic arcs per control point.
  const double theta = angleDegrees * kRadiansPerDegree;
  // No arc spans more than 90 degrees, which keeps the middle weight at about 0.707 or above. 100
  // degrees gives 2 arcs and 360 gives 4; the small subtraction keeps rounding from adding an arc
  // at exact multiples of 90.
  const int narcs = std::clamp(int(std::ceil(std::fabs(angleDegrees) / 90.0 - 1e-12)), 1, 4);
  const double step = theta / narcs, middleWeight = std::cos(step / 2.0);
  const uint32_t nV = c.points.GetSize(), nU = uint32_t(2 * narcs + 1);
  IwTA<IwVector3d> points;
  IwTA<double> weights;
  points.SetSize(nU * nV);
  weights.SetSize(nU * nV);
  for (uint32_t j = 0; j < nV; ++j) {
    const IwVector3d& P = c.points[j];
    const double w = c.weights.GetSize() ? c.weights[j] : 1.0;
    const IwVector3d foot = origin + Z * (P - origin).Dot(Z);
    IwVector3d X = P - foot;
    const double r = X.Length();
    // A control point on the axis has no radial direction; it is repeated for every i while its
    // weights still follow the arc pattern.
    const bool onAxis = X.Unitize() != IW_SUCCESS;
    const IwVector3d Y = Z.Cross(X);
    for (uint32_t i = 0; i < nU; ++i) {
      // Even i lie on the circle; odd i are the corners where the tangents of neighbouring even
      // points meet, at half the step and r / cos(step / 2) out. For r = 1 and a 90 degree arc the
      // corner is 1.414 out at 45 degrees, that is (1, 1), with weight 0.707 w.
      const double angle = step * (i / 2) + (i % 2 ? step / 2.0 : 0.0);
      const double reach = i % 2 ? r / middleWeight : r;
      points[i * nV + j] = onAxis ? P : foot + X * (reach * std::cos(angle)) + Y * (reach * std::sin(angle));
      weights[i * nV + j] = i % 2 ? w * middleWeight : w;
    }
  }
  IwTA<uint32_t> uMults;
  IwTA<double> uKnots;
  for (int k = 0; k <= narcs; ++k) {
    uKnots.Add(double(k) / narcs);
    // Inner knots are double, where one quadratic arc meets the next. Two arcs give multiplicities
    // 3, 2 and 3, in all 8 = 5 points + degree 2 + 1.
    uMults.Add(k == 0 || k == narcs ? 3 : 2);
  }
  return CreateCanonical(context, 2, c.degree, points, 9, uMults, c.mults, uKnots, c.knots, 1, &weights, out);
}
