// Planar offsets of composite curves: each piece offset within tolerance by interpolating offset
// samples, corners trimmed where the offsets overlap and extended where they part.
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/NLib.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using OffsetPtr = std::unique_ptr<IwBSplineCurve>;

// The offset point of c at t, false where the tangent vanishes.
bool offsetPoint(const IwBSplineCurve& c, double t, const IwVector3d& normal, double signedDistance, IwVector3d& out) {
  IwVector3d v[2];
  c.Evaluate(t, 1, 1, v);
  IwVector3d side = normal.Cross(v[1]);
  if (side.Length() <= 1e-12 * (v[1].Length() + 1.0) || side.Unitize() != IW_SUCCESS) return false;
  out = v[0] + side * signedDistance;
  return true;
}

// The offset of one piece within tol, over the piece's own interval; null when it cannot be made.
OffsetPtr offsetPiece(IwContext& context, const IwBSplineCurve& c, const IwVector3d& normal, double signedDistance,
                      double tol) {
  const IwExtent1d natural = c.GetNaturalInterval();
  const double a = natural.GetMin(), b = natural.GetMax();
  IwTA<double> knots;
  c.GetKnots(knots);
  int samples = std::max(8, 4 * int(knots.GetSize()));
  for (int attempt = 0; attempt < 7; ++attempt, samples *= 2) {
    IwTA<IwVector3d> points;
    IwTA<double> params;
    for (int k = 0; k <= samples; ++k) {
      const double f = double(k) / samples;
      IwVector3d P;
      if (!offsetPoint(c, a + (b - a) * f, normal, signedDistance, P)) return nullptr;
      points.Add(P), params.Add(f);
    }
    IwBSplineCurve* fit = nullptr;
    if (IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, points, nullptr, &params, 0, fit) != IW_SUCCESS)
      return nullptr;
    OffsetPtr piece(fit);
    if (N_curkts(piece->GetGwNurbPointer(), a, b) != 0) return nullptr;
    double worst = 0.0;
    for (int k = 0; k < samples; ++k) {
      const double t = a + (b - a) * (k + 0.5) / samples;
      IwVector3d want, got;
      offsetPoint(c, t, normal, signedDistance, want);
      piece->EvaluatePoint(t, got);
      worst = std::max(worst, want.DistanceBetween(got));
    }
    if (worst <= tol) return piece;
  }
  return nullptr;
}

IwVector3d endTangent(const IwBSplineCurve& c, bool atEnd) {
  const IwExtent1d natural = c.GetNaturalInterval();
  IwVector3d v[2];
  c.Evaluate(atEnd ? natural.GetMax() : natural.GetMin(), 1, atEnd ? 0 : 1, v);
  v[1].Unitize();
  return v[1];
}

// How a corner between the offsets of two consecutive pieces is closed.
struct OffsetCorner {
  bool trimmed = false;
  double endOfFirst = 0.0, startOfSecond = 0.0;
  std::vector<IwVector3d> path;  // the corner's points when it is bridged, from first to second
};

OffsetCorner cornerBetween(const IwBSplineCurve& first, const IwBSplineCurve& second, const IwVector3d& normal,
                           double tol) {
  OffsetCorner corner;
  IwVector3d s0, e0, s1, e1;
  first.GetEnds(s0, e0);
  second.GetEnds(s1, e1);
  if (e0.DistanceBetween(s1) <= tol) return corner;
  // Overlapping offsets cross: the crossing nearest to the corner.
  IwSolutionArray solutions;
  const IwExtent1d a = first.GetNaturalInterval(), b = second.GetNaturalInterval();
  if (first.GlobalCurveSolve(a, second, b, 3, tol, nullptr, nullptr, 1, solutions) == IW_SUCCESS) {
    double best = INFINITY;
    for (const IwSolution& s : solutions) {
      if (s.distance > tol) continue;
      const double away = (a.GetMax() - s.start[0]) / a.GetSize() + (s.start[1] - b.GetMin()) / b.GetSize();
      if (away < best) best = away, corner.endOfFirst = s.start[0], corner.startOfSecond = s.start[1];
    }
    if (std::isfinite(best)) {
      corner.trimmed = true;
      return corner;
    }
  }
  // Parting offsets: their end tangents extended to where they meet, in the plane.
  const IwVector3d u = endTangent(first, true), w = endTangent(second, false);
  const IwVector3d d = s1 - e0;
  // e0 + alpha u = s1 - beta w, solved with the plane's normal: alpha (u × w)·n = (d × w)·n.
  const double denominator = u.Cross(w).Dot(normal);
  corner.path.push_back(e0);
  if (std::fabs(denominator) > 1e-12) {
    const double alpha = d.Cross(w).Dot(normal) / denominator;
    const double beta = u.Cross(d).Dot(normal) / denominator;
    if (alpha > tol && beta > tol && std::isfinite(alpha) && std::isfinite(beta)) corner.path.push_back(e0 + u * alpha);
  }
  corner.path.push_back(s1);
  return corner;
}

}  // namespace

IwStatus IwCompositeCurve::CreateTrimmedOffsets(IwContext& context, double tol, const IwVector3d& normal, int32_t,
                                                int32_t direction, int32_t, double distance,
                                                IwTA<IwCurve*>& offsets) const {
  IwVector3d n = normal;
  if (!(tol > 0.0) || !std::isfinite(tol) || !(distance >= 0.0) || !std::isfinite(distance) ||
      n.Unitize() != IW_SUCCESS || m_curves.GetSize() == 0)
    return IW_FAILURE;
  const double signedDistance = direction == 0 ? distance : -distance;
  const uint32_t count = m_curves.GetSize();
  std::vector<OffsetPtr> pieces;
  for (const IwCurve* c : m_curves) {
    if (!c->IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
    pieces.push_back(offsetPiece(context, *static_cast<const IwBSplineCurve*>(c), n, signedDistance, tol));
    if (!pieces.back()) return IW_FAILURE;
  }
  IwVector3d start, end, ignored;
  m_curves[0]->GetEnds(start, ignored);
  m_curves[count - 1]->GetEnds(ignored, end);
  const bool closed = count > 1 && start.DistanceBetween(end) <= tol;
  // corners[i]: between piece i and the next (the first, for the closing corner).
  std::vector<OffsetCorner> corners(count);
  std::vector<double> from(count), to(count);
  for (uint32_t i = 0; i < count; ++i) {
    const IwExtent1d natural = pieces[i]->GetNaturalInterval();
    from[i] = natural.GetMin(), to[i] = natural.GetMax();
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (i + 1 == count && !closed) break;
    const uint32_t next = (i + 1) % count;
    corners[i] = cornerBetween(*pieces[i], *pieces[next], n, tol);
    if (corners[i].trimmed) to[i] = corners[i].endOfFirst, from[next] = corners[i].startOfSecond;
  }
  IwTA<IwCurve*> made;
  auto fail = [&made]() {
    for (IwCurve* c : made) delete c;
    return IW_FAILURE;
  };
  for (uint32_t i = 0; i < count; ++i) {
    const IwExtent1d natural = pieces[i]->GetNaturalInterval();
    // A piece that the neighbouring offsets consume entirely is left out.
    if (!(to[i] - from[i] > 1e-12 * (natural.GetSize() + 1.0))) continue;
    if ((from[i] > natural.GetMin() || to[i] < natural.GetMax()) &&
        pieces[i]->Trim(IwExtent1d(from[i], to[i])) != IW_SUCCESS)
      return fail();
    made.Add(pieces[i].release());
    const std::vector<IwVector3d>& path = corners[i].path;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
      IwBSplineCurve* segment = nullptr;
      if (IwBSplineCurve::CreateLineSegment(context, 3, path[k], path[k + 1], segment) != IW_SUCCESS) return fail();
      made.Add(segment);
    }
  }
  if (made.GetSize() == 0) return IW_FAILURE;
  for (IwCurve* c : made) offsets.Add(c);
  return IW_SUCCESS;
}
