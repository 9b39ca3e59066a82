// Closest approach of a point or of a second curve to a B-spline curve: samples span by span,
// the sampled local minima, each refined by a safeguarded Newton iteration. Crossings are sought
// only between spans whose control hulls come within the tolerance.
#include "platform/kit/IwCurve.h"
#include "platform/kit/NLibRecords.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSolveSamplesPerSpan = 8;

// Parameters over [a, b]: every break of the curve, and kSolveSamplesPerSpan steps per span.
std::vector<double> sampleParameters(const IwBSplineCurve& curve, double a, double b) {
  std::vector<double> knots{a};
  IwTA<double> all;
  curve.GetKnots(all);
  for (double u : all)
    if (u > a && u < b && u != knots.back()) knots.push_back(u);
  knots.push_back(b);
  std::vector<double> ts;
  for (size_t i = 0; i + 1 < knots.size(); ++i)
    for (int k = 0; k < kSolveSamplesPerSpan; ++k)
      ts.push_back(knots[i] + (knots[i + 1] - knots[i]) * k / kSolveSamplesPerSpan);
  ts.push_back(b);
  return ts;
}

bool validRange(const IwBSplineCurve& curve, const IwExtent1d& interval, double& a, double& b) {
  const IwExtent1d natural = curve.GetNaturalInterval();
  a = std::max(interval.GetMin(), natural.GetMin());
  b = std::min(interval.GetMax(), natural.GetMax());
  return curve.GetNumberControlPoints() > 0 && a <= b;
}

struct Jet {
  IwVector3d P, D1, D2;
};

Jet jetAt(const IwBSplineCurve& c, double t) {
  IwVector3d v[3];
  c.Evaluate(t, 2, 1, v);
  return {v[0], v[1], v[2]};
}

// Newton on (C(t) − Q)·C'(t) = 0 inside [lo, hi], bisecting when a step leaves the bracket or
// does not bring the curve nearer.
double refinePoint(const IwBSplineCurve& c, const IwVector3d& Q, double t, double lo, double hi) {
  double best = (jetAt(c, t).P - Q).Length();
  for (int iteration = 0; iteration < 60; ++iteration) {
    const Jet j = jetAt(c, t);
    const IwVector3d d = j.P - Q;
    const double g = d.Dot(j.D1), h = j.D1.Dot(j.D1) + d.Dot(j.D2);
    double next = h > 0.0 ? t - g / h : (g > 0.0 ? 0.5 * (lo + t) : 0.5 * (t + hi));
    next = std::clamp(next, lo, hi);
    double distance = (jetAt(c, next).P - Q).Length();
    for (int halving = 0; halving < 30 && distance > best; ++halving) {
      next = 0.5 * (t + next);
      distance = (jetAt(c, next).P - Q).Length();
    }
    if (distance > best) break;
    const bool settled = std::fabs(next - t) <= 1e-15 * (std::fabs(t) + 1.0);
    t = next, best = distance;
    if (settled) break;
  }
  return t;
}

// Newton on half the squared distance between a(s) and b(t) inside the box, with the second
// curve's step alone when the first sits on a side of the box (and the other way round), and
// halved steps when one would not bring the curves nearer.
void refinePair(const IwBSplineCurve& A, const IwBSplineCurve& B, double& s, double& t, double a0, double a1,
                double b0, double b1) {
  Jet ja = jetAt(A, s), jb = jetAt(B, t);
  double best = (ja.P - jb.P).Dot(ja.P - jb.P);
  for (int iteration = 0; iteration < 60 && best > 0.0; ++iteration) {
    const IwVector3d d = ja.P - jb.P;
    const double gs = d.Dot(ja.D1), gt = -d.Dot(jb.D1);
    double hss = ja.D1.Dot(ja.D1) + d.Dot(ja.D2), htt = jb.D1.Dot(jb.D1) - d.Dot(jb.D2);
    const double hst = -ja.D1.Dot(jb.D1);
    double det = hss * htt - hst * hst;
    if (!(hss > 0.0 && det > 0.0)) {
      // Not convex here: the Gauss-Newton matrix, which is.
      hss = ja.D1.Dot(ja.D1), htt = jb.D1.Dot(jb.D1);
      det = hss * htt - hst * hst;
    }
    double ds = 0.0, dt = 0.0;
    if (det > 1e-300 * (hss * htt + 1e-300)) {
      ds = -(htt * gs - hst * gt) / det;
      dt = -(hss * gt - hst * gs) / det;
    } else {
      ds = hss > 0.0 ? -gs / hss : 0.0;
      dt = htt > 0.0 ? -gt / htt : 0.0;
    }
    // On a side of the box a step outwards is dropped and the other parameter moves alone.
    const bool sBlocked = (s <= a0 && ds < 0.0) || (s >= a1 && ds > 0.0);
    const bool tBlocked = (t <= b0 && dt < 0.0) || (t >= b1 && dt > 0.0);
    if (sBlocked) ds = 0.0, dt = htt > 0.0 ? -gt / htt : 0.0;
    if (tBlocked) dt = 0.0, ds = sBlocked ? 0.0 : (hss > 0.0 ? -gs / hss : 0.0);
    double ns = std::clamp(s + ds, a0, a1), nt = std::clamp(t + dt, b0, b1);
    Jet na = jetAt(A, ns), nb = jetAt(B, nt);
    double value = (na.P - nb.P).Dot(na.P - nb.P);
    for (int halving = 0; halving < 30 && value > best; ++halving) {
      ns = 0.5 * (s + ns), nt = 0.5 * (t + nt);
      na = jetAt(A, ns), nb = jetAt(B, nt);
      value = (na.P - nb.P).Dot(na.P - nb.P);
    }
    if (value > best) break;
    const bool settled = std::fabs(ns - s) <= 1e-15 * (std::fabs(s) + 1.0) &&
                         std::fabs(nt - t) <= 1e-15 * (std::fabs(t) + 1.0);
    s = ns, t = nt, ja = na, jb = nb, best = value;
    if (settled) break;
  }
}

// One non-empty knot span of a curve clipped to [lo, hi], with the box of its control points.
struct SolvePiece {
  double lo, hi;
  IwExtent3d box;
};

// The largest gap between two boxes along an axis (0 when they overlap).
double solveBoxGap(const IwExtent3d& a, const IwExtent3d& b) {
  const double gaps[3] = {std::max(a.GetMin().x() - b.GetMax().x(), b.GetMin().x() - a.GetMax().x()),
                          std::max(a.GetMin().y() - b.GetMax().y(), b.GetMin().y() - a.GetMax().y()),
                          std::max(a.GetMin().z() - b.GetMax().z(), b.GetMin().z() - a.GetMax().z())};
  return std::max({0.0, gaps[0], gaps[1], gaps[2]});
}

std::vector<SolvePiece> solvePieces(const IwBSplineCurve& c, double a, double b) {
  std::vector<SolvePiece> pieces;
  const curve* r = c.GetGwNurbPointer();
  if (!r) return pieces;
  for (int32_t k = r->p; k <= r->pol->n; ++k) {
    const double lo = std::max(a, r->knt->U[k]), hi = std::min(b, r->knt->U[k + 1]);
    if (!(r->knt->U[k] < r->knt->U[k + 1]) || lo > hi) continue;
    SolvePiece piece{lo, hi, IwExtent3d()};
    for (int32_t i = k - r->p; i <= k; ++i) {
      const IwVector3d P = NLibRecords::cartesian(r->pol->Pw[i]);
      piece.box.AddPoint(P);
    }
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace

IwStatus IwBSplineCurve::NearestPoints(double a, double b, const IwVector3d& point,
                                       IwSolutionArray& solutions) const {
  const IwBSplineCurve& curve = *this;
  const std::vector<double> ts = sampleParameters(curve, a, b);
  std::vector<double> ds(ts.size());
  for (size_t i = 0; i < ts.size(); ++i) ds[i] = (jetAt(curve, ts[i]).P - point).Length();
  std::vector<IwSolution> found;
  for (size_t i = 0; i < ts.size(); ++i) {
    const bool lower = i == 0 || ds[i] <= ds[i - 1];
    const bool upper = i + 1 == ts.size() || ds[i] < ds[i + 1];
    if (!lower || !upper) continue;
    const double lo = ts[i == 0 ? 0 : i - 1], hi = ts[i + 1 == ts.size() ? i : i + 1];
    const double t = refinePoint(curve, point, ts[i], lo, hi);
    IwSolution solution;
    solution.start[0] = solution.end[0] = t;
    solution.point = jetAt(curve, t).P;
    solution.distance = solution.point.DistanceBetween(point);
    bool duplicate = false;
    for (const IwSolution& s : found) duplicate |= std::fabs(s.start[0] - t) <= 1e-9 * (b - a);
    if (!duplicate) found.push_back(solution);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const IwSolution& x, const IwSolution& y) { return x.distance < y.distance; });
  for (const IwSolution& s : found) solutions.Add(s);
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::GlobalCurveSolve(const IwExtent1d& interval, const IwBSplineCurve& other,
                                          const IwExtent1d& otherInterval, int32_t operation, double tol,
                                          const double*, const IwVector3d*, int32_t,
                                          IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  if (operation != 3 || !(tol >= 0.0) || !validRange(*this, interval, a0, a1) ||
      !validRange(other, otherInterval, b0, b1))
    return IW_FAILURE;
  const std::vector<double> ss = sampleParameters(*this, a0, a1), ts = sampleParameters(other, b0, b1);
  std::vector<IwVector3d> P(ss.size()), Q(ts.size());
  for (size_t i = 0; i < ss.size(); ++i) EvaluatePoint(ss[i], P[i]);
  for (size_t j = 0; j < ts.size(); ++j) other.EvaluatePoint(ts[j], Q[j]);
  const size_t ns = ss.size(), nt = ts.size();
  std::vector<double> d2(ns * nt);
  for (size_t i = 0; i < ns; ++i)
    for (size_t j = 0; j < nt; ++j) {
      const IwVector3d d = P[i] - Q[j];
      d2[i * nt + j] = d.Dot(d);
    }
  // Sampled local minima over the grid's eight neighbours.
  struct Candidate {
    double value;
    size_t i, j;
  };
  std::vector<Candidate> candidates;
  for (size_t i = 0; i < ns; ++i)
    for (size_t j = 0; j < nt; ++j) {
      const double v = d2[i * nt + j];
      bool minimum = true;
      for (int di = -1; di <= 1 && minimum; ++di)
        for (int dj = -1; dj <= 1 && minimum; ++dj) {
          if ((di == 0 && dj == 0) || (di < 0 && i == 0) || (dj < 0 && j == 0) || (di > 0 && i + 1 == ns) ||
              (dj > 0 && j + 1 == nt))
            continue;
          const double w = d2[(i + di) * nt + (j + dj)];
          // Strictly below the earlier neighbours, not above the later ones: one of a flat run.
          minimum = (di < 0 || (di == 0 && dj < 0)) ? v < w : v <= w;
        }
      if (minimum) candidates.push_back({v, i, j});
    }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& x, const Candidate& y) { return x.value < y.value; });
  if (candidates.size() > 16) candidates.resize(16);
  std::vector<IwSolution> found;
  const double sameS = std::max(tol, 1e-9 * (a1 - a0)), sameT = std::max(tol, 1e-9 * (b1 - b0));
  for (const Candidate& c : candidates) {
    double s = ss[c.i], t = ts[c.j];
    refinePair(*this, other, s, t, a0, a1, b0, b1);
    IwSolution solution;
    solution.start[0] = solution.end[0] = s;
    solution.start[1] = solution.end[1] = t;
    IwVector3d q;
    EvaluatePoint(s, solution.point);
    other.EvaluatePoint(t, q);
    solution.distance = solution.point.DistanceBetween(q);
    bool duplicate = false;
    for (const IwSolution& f : found)
      duplicate |= std::fabs(f.start[0] - s) <= sameS && std::fabs(f.start[1] - t) <= sameT;
    if (!duplicate) found.push_back(solution);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const IwSolution& x, const IwSolution& y) { return x.distance < y.distance; });
  for (const IwSolution& s : found) solutions.Add(s);
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::GlobalCurveIntersect(const IwExtent1d& interval, const IwBSplineCurve& other,
                                              const IwExtent1d& otherInterval, double tol,
                                              IwSolutionArray& solutions) const {
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  if (!(tol >= 0.0) || !validRange(*this, interval, a0, a1) || !validRange(other, otherInterval, b0, b1))
    return IW_FAILURE;
  // The curves can meet only where the control hulls of two spans come within tol: the closest
  // approaches are sought span pair by span pair there, then refined over the whole intervals so
  // that an answer at a span's edge moves onto the true one (and meets its twin).
  const std::vector<SolvePiece> mine = solvePieces(*this, a0, a1), theirs = solvePieces(other, b0, b1);
  const double sameS = std::max(1e-9, 1e-9 * (a1 - a0)), sameT = std::max(1e-9, 1e-9 * (b1 - b0));
  std::vector<IwSolution> found;
  for (const SolvePiece& x : mine)
    for (const SolvePiece& y : theirs) {
      if (solveBoxGap(x.box, y.box) > tol) continue;
      IwSolutionArray nearest;
      if (GlobalCurveSolve(IwExtent1d(x.lo, x.hi), other, IwExtent1d(y.lo, y.hi), 3, tol, nullptr, nullptr, 0,
                           nearest) != IW_SUCCESS)
        continue;
      for (IwSolution s : nearest) {
        refinePair(*this, other, s.start[0], s.start[1], a0, a1, b0, b1);
        s.end[0] = s.start[0], s.end[1] = s.start[1];
        IwVector3d q;
        if (EvaluatePoint(s.start[0], s.point) != IW_SUCCESS || other.EvaluatePoint(s.start[1], q) != IW_SUCCESS)
          continue;
        s.distance = (s.point - q).Length();
        if (!(s.distance <= tol)) continue;
        bool twin = false;
        for (IwSolution& f : found)
          if (std::fabs(f.start[0] - s.start[0]) <= sameS && std::fabs(f.start[1] - s.start[1]) <= sameT) {
            if (s.distance < f.distance) f = s;
            twin = true;
          }
        if (!twin) found.push_back(s);
      }
    }
  std::stable_sort(found.begin(), found.end(),
                   [](const IwSolution& x, const IwSolution& y) { return x.distance < y.distance; });
  for (const IwSolution& s : found) solutions.Add(s);
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::CreateBySplitCurve(IwContext& context, double t, IwCurve*& first, IwCurve*& second) const {
  const IwExtent1d natural = GetNaturalInterval();
  if (!(t > natural.GetMin() && t < natural.GetMax())) return IW_FAILURE;
  IwCurve* a = nullptr;
  IwCurve* b = nullptr;
  if (Copy(context, a) != IW_SUCCESS) return IW_FAILURE;
  if (Copy(context, b) != IW_SUCCESS) {
    delete a;
    return IW_FAILURE;
  }
  if (static_cast<IwBSplineCurve*>(a)->Trim(IwExtent1d(natural.GetMin(), t)) != IW_SUCCESS ||
      static_cast<IwBSplineCurve*>(b)->Trim(IwExtent1d(t, natural.GetMax())) != IW_SUCCESS) {
    delete a;
    delete b;
    return IW_FAILURE;
  }
  first = a;
  second = b;
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::CreateCircleSegment(IwContext& context, int32_t, const IwAxis2Placement& placement,
                                             double radius, double startDegrees, double endDegrees,
                                             IwBSplineCurve*& out) {
  return ApproximateArc(context, 3, nullptr, placement, radius, startDegrees, endDegrees, 1e-6 * radius, out);
}
