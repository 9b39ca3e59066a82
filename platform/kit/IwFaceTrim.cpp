// Whether a face is trimmed by its surface's natural boundary alone, and where a UV curve runs
// inside the face's loops.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// True for a point on one of the four sides of the domain rectangle, within tol. The inside tests
// are needed as well, since a point can lie on the line u = minimum yet far above the v range.
bool onDomainSide(const IwExtent2d& domain, const IwVector3d& uv) {
  const IwExtent1d &u = domain.GetInterval(0), &v = domain.GetInterval(1);
  // Scales with the largest bound: 2e-9 for a domain over [0, 1], about 3.6e-7 when a bound is
  // 360.
  const double tol = 1e-9 * (1.0 + std::max({std::fabs(u.GetMin()), std::fabs(u.GetMax()), std::fabs(v.GetMin()),
                                             std::fabs(v.GetMax())}));
  const bool insideU = uv.x() >= u.GetMin() - tol && uv.x() <= u.GetMax() + tol;
  const bool insideV = uv.y() >= v.GetMin() - tol && uv.y() <= v.GetMax() + tol;
  const bool onU = std::fabs(uv.x() - u.GetMin()) <= tol || std::fabs(uv.x() - u.GetMax()) <= tol;
  const bool onV = std::fabs(uv.y() - v.GetMin()) <= tol || std::fabs(uv.y() - v.GetMax()) <= tol;
  return insideU && insideV && (onU || onV);
}


// Samples taken along every UV trimming curve and along a classified curve.
constexpr int kLoopSamples = 64;
constexpr int kCurveSamples = 256;

struct UvSegment {
  double ax, ay, bx, by;
};

double distanceToSegment(double px, double py, const UvSegment& s) {
  const double dx = s.bx - s.ax, dy = s.by - s.ay;
  const double length2 = dx * dx + dy * dy;
  // A segment of zero length takes f = 0 and measures to its start point; the clamp holds
  // projections beyond an end at that end.
  double f = length2 > 0.0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / length2 : 0.0;
  f = std::clamp(f, 0.0, 1.0);
  return std::hypot(px - (s.ax + f * dx), py - (s.ay + f * dy));
}

// Even-odd: the number of loop segments a ray in +u from the point crosses.
bool insideLoops(double px, double py, const std::vector<UvSegment>& loops) {
  bool inside = false;
  for (const UvSegment& s : loops) {
    // An end exactly at py counts as not above, so a ray through a vertex where the loop passes
    // upwards or downwards counts it once. Horizontal segments are skipped here too, which keeps
    // the division below off zero.
    if ((s.ay > py) == (s.by > py)) continue;
    const double x = s.ax + (py - s.ay) * (s.bx - s.ax) / (s.by - s.ay);
    if (x > px) inside = !inside;
  }
  return inside;
}

// Where segment a crosses segment b, as a fraction of a; false for parallel segments.
bool crossing(const UvSegment& a, const UvSegment& b, double& fraction) {
  const double rx = a.bx - a.ax, ry = a.by - a.ay, sx = b.bx - b.ax, sy = b.by - b.ay;
  const double denominator = rx * sy - ry * sx;
  if (std::fabs(denominator) <= 1e-300) return false;
  // Solves a + t r = b + u s with cross products. For a from (0, 0) to (4, 0) and b from (1, -1)
  // to (1, 1) the denominator is 8, t = 2 / 8 = 0.25 and u = 4 / 8 = 0.5.
  const double qx = b.ax - a.ax, qy = b.ay - a.ay;
  const double t = (qx * sy - qy * sx) / denominator;
  const double u = (qx * ry - qy * rx) / denominator;
  if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
  fraction = t;
  return true;
}

}  // namespace

int32_t IwFace::IsNaturallyTrimmed() const {
  if (!m_surface || m_loops.GetSize() != 1) return 0;
  const IwExtent2d domain = m_surface->GetNaturalUVDomain();
  IwTA<IwLoopuse*> loopuses;
  GetUpwardLoopuses(loopuses);
  if (loopuses.GetSize() != 1) return 0;
  IwTA<IwEdgeuse*> uses;
  loopuses[0]->GetEdgeuses(uses);
  if (uses.GetSize() == 0) return 0;
  for (const IwEdgeuse* use : uses) {
    const IwBSplineCurve* uv = use->GetUVTrimCurve();
    if (!uv) return 0;
    const IwExtent1d t = uv->GetNaturalInterval();
    // The middle sample rejects a straight cut across the domain from one side to another, whose
    // two ends both pass.
    for (const double s : {0.0, 0.5, 1.0}) {
      IwVector3d point;
      if (uv->EvaluatePoint(t.GetMin() + s * (t.GetMax() - t.GetMin()), point) != IW_SUCCESS ||
          !onDomainSide(domain, point))
        return 0;
    }
  }
  return 1;
}

// Cuts the curve where it crosses the loops' polylines, then classifies each stretch by its
// middle. The stretches in out are fractions of interval from 0 to 1, not curve parameters. The
// list is emptied first, so a failure leaves it empty.
IwStatus IwFace::CurveOnClassify(const IwCurve& uvCurve, const IwExtent1d& interval, double tolerance,
                                 uint32_t maxIntervals, IwTA<CurveInterval>& out) const {
  out.RemoveAll();
  const double t0 = interval.GetMin(), t1 = interval.GetMax();
  if (!m_surface || m_loops.GetSize() == 0 || !std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0))
    return IW_FAILURE;
  std::vector<UvSegment> loops;
  IwTA<IwLoopuse*> loopuses;
  GetUpwardLoopuses(loopuses);
  for (const IwLoopuse* loopuse : loopuses) {
    IwTA<IwEdgeuse*> uses;
    loopuse->GetEdgeuses(uses);
    for (const IwEdgeuse* use : uses) {
      const IwBSplineCurve* uv = use->GetUVTrimCurve();
      if (!uv) return IW_FAILURE;
      const IwExtent1d range = uv->GetNaturalInterval();
      IwVector3d previous;
      uv->EvaluatePoint(range.GetMin(), previous);
      for (int k = 1; k <= kLoopSamples; ++k) {
        IwVector3d next;
        uv->EvaluatePoint(range.GetMin() + (range.GetMax() - range.GetMin()) * k / kLoopSamples, next);
        loops.push_back({previous.x(), previous.y(), next.x(), next.y()});
        previous = next;
      }
    }
  }
  // The curve as a polyline; the fractions where it meets a loop cut it into stretches.
  std::vector<IwVector3d> points(kCurveSamples + 1);
  for (int k = 0; k <= kCurveSamples; ++k) uvCurve.EvaluatePoint(t0 + (t1 - t0) * k / kCurveSamples, points[k]);
  std::vector<double> cuts = {0.0, 1.0};
  for (int k = 0; k < kCurveSamples; ++k) {
    const UvSegment piece{points[k].x(), points[k].y(), points[k + 1].x(), points[k + 1].y()};
    for (const UvSegment& loop : loops) {
      double f = 0.0;
      // Piece 64 crossed at its half gives 64.5 / 256, about 0.252.
      if (crossing(piece, loop, f)) cuts.push_back((k + f) / kCurveSamples);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double a = cuts[k], b = cuts[k + 1];
    // A crossing at the joint of two pieces can be cut twice; the empty stretch between is
    // dropped.
    if (b - a <= 1e-12) continue;
    IwVector3d middle;
    uvCurve.EvaluatePoint(t0 + (t1 - t0) * 0.5 * (a + b), middle);
    double nearest = HUGE_VAL;
    for (const UvSegment& loop : loops) nearest = std::min(nearest, distanceToSegment(middle.x(), middle.y(), loop));
    // Closeness to a loop is tested first, so 103 wins over 102 (inside) and 101 (outside). The
    // tolerance is a distance in UV.
    const int32_t code = nearest <= tolerance ? 103 : insideLoops(middle.x(), middle.y(), loops) ? 102 : 101;
    if (out.GetSize() && out[out.GetSize() - 1].code == code) {
      out[out.GetSize() - 1].end = b;
      continue;
    }
    // At the limit the remaining stretches are left out and the call still succeeds.
    if (out.GetSize() >= maxIntervals) break;
    out.Add({a, b, code});
  }
  return IW_SUCCESS;
}
