// The adaptive curve tessellation: OpenCASCADE's tangential deflection chooses the parameters,
// our own evaluation gives the points, and the segment-count and length limits are applied on
// top by dividing the longest steps evenly.
#include "platform/kit/IwCurveTessDriver.h"

#include "platform/kit/IwCurve.h"
#include "platform/kit/occ_geom.h"

#include <algorithm>
#include <cmath>
#include <vector>

IwCurveTessDriver::IwCurveTessDriver(uint32_t minSegments, double chordHeight, double angleDegrees, double maxLength,
                                     double minLength, int32_t)
    : m_minSegments(minSegments),
      m_chordHeight(chordHeight),
      m_angleDegrees(angleDegrees),
      m_maxLength(maxLength),
      m_minLength(minLength) {}

namespace {

bool on(double criterion) { return std::isfinite(criterion) && criterion > 0.0; }

// The diagonal of the control points' box: no chord of the curve is longer (the curve lies in
// the hull of its control points).
double hullDiagonal(const IwBSplineCurve& curve) {
  IwTA<IwVector3d> cvs;
  curve.GetControlPolygon(cvs);
  if (cvs.GetSize() == 0) return 0.0;
  IwVector3d low = cvs[0], high = cvs[0];
  for (const IwVector3d& P : cvs) {
    low.Set(std::min(low.x(), P.x()), std::min(low.y(), P.y()), std::min(low.z(), P.z()));
    high.Set(std::max(high.x(), P.x()), std::max(high.y(), P.y()), std::max(high.z(), P.z()));
  }
  return (high - low).Length();
}

// A bound on the points a tessellation may make, so that a tiny length limit cannot exhaust
// memory.
constexpr size_t kMaxPoints = size_t(1) << 20;

}  // namespace

IwStatus IwCurveTessDriver::TessellateCurve(const IwCurve* curve, const IwExtent1d& interval,
                                            IwTA<double>& parameters, IwTA<IwVector3d>& points) const {
  if (!curve || !curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
  const auto& spline = static_cast<const IwBSplineCurve&>(*curve);
  const IwExtent1d natural = spline.GetNaturalInterval();
  const double a = std::max(interval.GetMin(), natural.GetMin());
  const double b = std::min(interval.GetMax(), natural.GetMax());
  if (!(a < b)) return IW_FAILURE;
  OccCurve* geometry = occ_makeCurve(spline.GetGwNurbPointer());
  if (!geometry) return IW_FAILURE;
  // An angle whose sine no turn reaches, and a chord longer than the curve's hull, switch those
  // criteria off.
  const double angle = on(m_angleDegrees) ? std::min(m_angleDegrees, 90.0) * M_PI / 180.0 : 0.5 * M_PI;
  const double chord = on(m_chordHeight) ? m_chordHeight : 10.0 * hullDiagonal(spline) + 1.0;
  const double shortest = on(m_minLength) ? m_minLength : 1.0e-7;
  std::vector<double> ts;
  const int minPoints = int(std::min<size_t>(m_minSegments, kMaxPoints)) + 1;
  const bool done = occ_curveTangentialDeflection(geometry, a, b, angle, chord, minPoints, shortest, ts);
  occ_freeCurve(geometry);
  if (!done) return IW_FAILURE;
  std::sort(ts.begin(), ts.end());
  ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
  ts.front() = a;
  ts.back() = b;
  std::vector<IwVector3d> ps(ts.size());
  for (size_t i = 0; i < ts.size(); ++i) spline.EvaluatePoint(ts[i], ps[i]);
  // Segments longer than the longest allowed are divided evenly in parameter, a few passes
  // since the curve's speed varies along a step.
  for (int pass = 0; on(m_maxLength) && pass < 8; ++pass) {
    std::vector<double> finer{ts.front()};
    std::vector<IwVector3d> finerPoints{ps.front()};
    bool split = false;
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
      const double pieces = std::ceil(ps[i].DistanceBetween(ps[i + 1]) / m_maxLength);
      if (pieces > 1.0 && finer.size() + size_t(pieces) < kMaxPoints) {
        split = true;
        for (int k = 1; k < int(pieces); ++k) {
          const double t = ts[i] + (ts[i + 1] - ts[i]) * k / pieces;
          IwVector3d P;
          spline.EvaluatePoint(t, P);
          finer.push_back(t);
          finerPoints.push_back(P);
        }
      }
      finer.push_back(ts[i + 1]);
      finerPoints.push_back(ps[i + 1]);
    }
    ts.swap(finer);
    ps.swap(finerPoints);
    if (!split) break;
  }
  // Fewer segments than asked for: the longest is split at its middle parameter.
  while (ts.size() - 1 < std::min<size_t>(m_minSegments, kMaxPoints)) {
    size_t longest = 0;
    for (size_t i = 1; i + 1 < ts.size(); ++i)
      if (ps[i].DistanceBetween(ps[i + 1]) > ps[longest].DistanceBetween(ps[longest + 1])) longest = i;
    const double middle = 0.5 * (ts[longest] + ts[longest + 1]);
    if (!(ts[longest] < middle && middle < ts[longest + 1])) break;
    IwVector3d P;
    spline.EvaluatePoint(middle, P);
    ts.insert(ts.begin() + std::ptrdiff_t(longest) + 1, middle);
    ps.insert(ps.begin() + std::ptrdiff_t(longest) + 1, P);
  }
  parameters.SetSize(uint32_t(ts.size()));
  points.SetSize(uint32_t(ts.size()));
  for (size_t i = 0; i < ts.size(); ++i) parameters[uint32_t(i)] = ts[i], points[uint32_t(i)] = ps[i];
  return IW_SUCCESS;
}
