/*
 * Blends two vectors linearly along a curve's natural interval and fits a cubic B-spline to that
 * blend. Both Evaluate and ApproximateCurve read the field through the virtual EvaluatePoint, so
 * an override there changes what gets fitted. ApproximateCurve works in rounds: build knots,
 * sample, fit, compare directions between the samples, then halve the spans and start over.
 */
#include "platform/kit/IwTangentField.h"

#include "platform/kit/NLibFit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

IwTangentField::IwTangentField(const IwCurve& curve, const IwSurface& surface, int32_t type, const IwVector3d& start,
                               const IwVector3d& end, const IwExtent2d*)
    : m_curve(curve), m_surface(surface), m_type(type), m_start(start), m_end(end) {}

IwStatus IwTangentField::EvaluatePoint(double t, IwVector3d& value) const {
  const IwExtent1d interval = GetNaturalInterval();
  // The weight is held in 0..1, so parameters beyond the interval give an end vector; a weight of
  // 0.25 gives three quarters start and one quarter end. An interval of no length gives the start
  // vector.
  const double f = interval.GetSize() > 0.0 ? std::clamp(interval.Inversion(t), 0.0, 1.0) : 0.0;
  value = m_start * (1.0 - f) + m_end * f;
  return IW_SUCCESS;
}

IwStatus IwTangentField::Evaluate(double t, uint32_t derivatives, int, IwVector3d* values) const {
  if (derivatives > 1) return IW_FAILURE;
  const IwStatus status = EvaluatePoint(t, values[0]);
  if (status != IW_SUCCESS || derivatives == 0) return status;
  const double size = GetNaturalInterval().GetSize();
  values[1] = size > 0.0 ? (m_end - m_start) / size : IwVector3d();
  return IW_SUCCESS;
}

IwStatus IwTangentField::ApproximateCurve(IwContext& context, const IwTA<double>& knots, double angleTolerance,
                                          IwBSplineCurve*& out) const {
  const IwExtent1d interval = GetNaturalInterval();
  const double a = interval.GetMin(), b = interval.GetMax();
  // Written as a negation so that NaN ends are rejected too.
  if (!(a < b)) return IW_FAILURE;
  std::vector<double> values{a, b};
  for (double k : knots)
    if (k > a && k < b) values.push_back(k);
  std::sort(values.begin(), values.end());
  // Exact duplicates would make empty spans. On [0, 1], knots {0.5, 0.5, 2} leave {0, 0.5, 1}.
  values.erase(std::unique(values.begin(), values.end()), values.end());
  constexpr int kDegree = 3;
  for (int round = 0;; ++round) {
    const std::vector<double> U = nlib_clampedKnots(values, {}, kDegree);
    const std::vector<double> params = nlib_spanSamples(U, kDegree, 6);
    std::vector<double> samples(params.size() * 3);
    for (size_t r = 0; r < params.size(); ++r) {
      IwVector3d v;
      const IwStatus status = EvaluatePoint(params[r], v);
      if (status != IW_SUCCESS) return status;
      samples[r * 3] = v.x(), samples[r * 3 + 1] = v.y(), samples[r * 3 + 2] = v.z();
    }
    std::vector<double> control;
    if (!nlib_fitSpline(U, kDegree, 3, params, samples, true, control)) return IW_FAILURE;
    IwTA<IwVector3d> points;
    for (size_t i = 0; i < control.size(); i += 3) points.Add(IwVector3d(control[i], control[i + 1], control[i + 2]));
    IwTA<double> distinct;
    IwTA<uint32_t> mults;
    for (size_t i = 0; i < values.size(); ++i) {
      distinct.Add(values[i]);
      // Clamped ends: {0, 0.5, 1} gets multiplicities {4, 1, 4}, nine knots for five cubic control
      // points.
      mults.Add(i == 0 || i + 1 == values.size() ? kDegree + 1 : 1);
    }
    IwBSplineCurve* fitted = nullptr;
    if (IwBSplineCurve::CreateCanonical(context, 3, kDegree, points, 5, mults, distinct, 1, nullptr, nullptr,
                                        fitted) != IW_SUCCESS)
      return IW_FAILURE;
    // Frees this round's curve on an early return or before the next round.
    std::unique_ptr<IwBSplineCurve> owned(fitted);
    // The directions between the samples.
    bool within = true;
    for (size_t r = 0; r + 1 < params.size() && within; ++r) {
      const double t = 0.5 * (params[r] + params[r + 1]);
      IwVector3d field, curve;
      if (EvaluatePoint(t, field) != IW_SUCCESS || fitted->EvaluatePoint(t, curve) != IW_SUCCESS) return IW_FAILURE;
      double angle = 0.0;
      // A zero vector has no direction, so such a parameter cannot fail the test.
      if (field.Length() > 0.0 && curve.Length() > 0.0 && field.AngleBetween(curve, angle) == IW_SUCCESS)
        within = angle <= angleTolerance;
    }
    // The seventh fit is handed out even when it misses the tolerance.
    if (within || round == 6) {
      out = owned.release();
      return IW_SUCCESS;
    }
    const size_t spans = values.size() - 1;
    // Midpoints go behind the original values, and spans was fixed beforehand, so i and i + 1
    // remain neighbours until the sort.
    for (size_t i = 0; i < spans; ++i) values.push_back(0.5 * (values[i] + values[i + 1]));
    std::sort(values.begin(), values.end());
  }
}
