// N-sided patches: the loop's boundaries split at their middles, cubic inner curves from the
// middles to a centre, and one exact Coons patch per corner of the loop.

#include "platform/kit/IwSurface.h"

#include <memory>
#include <vector>

namespace {

using NSidedCurve = std::unique_ptr<IwBSplineCurve>;

// A copy of the curve over the fractions [fa, fb] of its natural interval, parametrised over
// [0, 1] and reversed when asked.
NSidedCurve nsidedPiece(IwContext& context, const IwBSplineCurve& c, double fa, double fb, bool reversed) {
  IwCurve* copy = nullptr;
  if (c.Copy(context, copy) != IW_SUCCESS || !copy) return nullptr;
  NSidedCurve piece(static_cast<IwBSplineCurve*>(copy));
  const IwExtent1d whole = piece->GetNaturalInterval();
  if (piece->Trim(IwExtent1d(whole.Evaluate(fa), whole.Evaluate(fb))) != IW_SUCCESS) return nullptr;
  const IwExtent1d unit(0.0, 1.0);
  // Reversed onto [0, 1]; reversed once more (onto itself) to keep the direction.
  if (piece->ReverseParameterization(piece->GetNaturalInterval(), unit) != IW_SUCCESS) return nullptr;
  if (!reversed && piece->ReverseParameterization(unit, unit) != IW_SUCCESS) return nullptr;
  return piece;
}

// The cubic from a to b over [0, 1], leaving a towards b and arriving along the chord's part
// square to the normal (along the chord when that part vanishes).
NSidedCurve nsidedInner(IwContext& context, const IwPoint3d& a, const IwPoint3d& b, const IwVector3d& normal) {
  const IwVector3d chord = b - a;
  IwVector3d arrival = chord - normal * chord.Dot(normal);
  if (arrival.Length() < 1e-12 * (chord.Length() + 1.0)) arrival = chord;
  IwTA<IwVector3d> points;
  points.Add(a);
  points.Add(a + chord * (1.0 / 3.0));
  points.Add(b - arrival * (1.0 / 3.0));
  points.Add(b);
  IwTA<uint32_t> mults;
  mults.Add(4), mults.Add(4);
  IwTA<double> knots;
  knots.Add(0.0), knots.Add(1.0);
  IwBSplineCurve* made = nullptr;
  if (IwBSplineCurve::CreateCanonical(context, 3, 3, points, 5, mults, knots, 1, nullptr, nullptr, made) !=
      IW_SUCCESS)
    return nullptr;
  return NSidedCurve(made);
}

// Greville abscissae of a curve: the averages of its degree consecutive inner knots.
std::vector<double> nsidedGreville(const IwBSplineCurve& c) {
  IwTA<double> full;
  c.GetKnots(full, nullptr);
  const uint32_t p = c.GetDegree();
  std::vector<double> g(c.GetNumberControlPoints(), 0.0);
  for (size_t i = 0; i < g.size(); ++i) {
    for (uint32_t k = 1; k <= p; ++k) g[i] += full[uint32_t(i) + k];
    g[i] /= double(p);
  }
  return g;
}

// The bilinearly blended Coons surface of a(u) (v = 0), b(u) (v = 1), c(v) (u = 0) and d(v)
// (u = 1), all over [0, 1]; a and b, c and d are made compatible in place. The ruled parts and
// the bilinear correction are linear in one direction, so their control nets are the linear
// functions at the other direction's Greville abscissae: the sum is exact.
IwBSplineSurface* nsidedCoons(IwContext& context, IwBSplineCurve& a, IwBSplineCurve& b, IwBSplineCurve& c,
                              IwBSplineCurve& d) {
  IwTA<IwBSplineCurve*> alongU, alongV;
  alongU.Add(&a), alongU.Add(&b);
  alongV.Add(&c), alongV.Add(&d);
  if (IwBSplineCurve::MakeCurvesCompatible(alongU, 1e-12) != IW_SUCCESS ||
      IwBSplineCurve::MakeCurvesCompatible(alongV, 1e-12) != IW_SUCCESS || a.GetDegree() < 1 || c.GetDegree() < 1)
    return nullptr;
  IwTA<IwVector3d> pa, pb, pc, pd;
  a.GetControlPolygon(pa), b.GetControlPolygon(pb), c.GetControlPolygon(pc), d.GetControlPolygon(pd);
  const std::vector<double> gu = nsidedGreville(a), gv = nsidedGreville(c);
  const uint32_t nU = pa.GetSize(), nV = pc.GetSize();
  if (pb.GetSize() != nU || pd.GetSize() != nV || nU < 2 || nV < 2) return nullptr;
  const IwVector3d s00 = pa[0], s10 = pa[nU - 1], s01 = pb[0], s11 = pb[nU - 1];
  IwTA<IwVector3d> net;
  for (uint32_t i = 0; i < nU; ++i)
    for (uint32_t j = 0; j < nV; ++j) {
      const double u = gu[i], v = gv[j];
      const IwVector3d corner = s00 * ((1 - u) * (1 - v)) + s10 * (u * (1 - v)) + s01 * ((1 - u) * v) + s11 * (u * v);
      net.Add(pa[i] * (1 - v) + pb[i] * v + pc[j] * (1 - u) + pd[j] * u - corner);
    }
  IwTA<double> uKnots, vKnots;
  IwTA<uint32_t> uMults, vMults;
  a.GetKnots(uKnots, &uMults);
  c.GetKnots(vKnots, &vMults);
  IwBSplineSurface* made = nullptr;
  if (IwBSplineSurface::CreateCanonical(context, a.GetDegree(), c.GetDegree(), net, 9, uMults, vMults, uKnots, vKnots,
                                        1, nullptr, made) != IW_SUCCESS)
    return nullptr;
  return made;
}

}  // namespace

IwStatus IwBSplineSurface::CreateNSidedPatch(IwContext& context, const IwTA<IwBSplineCurve*>& boundaries,
                                             const IwTA<IwBSplineCurve*>&, double tol, IwTA<IwSurface*>& out,
                                             int32_t useCentre, const IwPoint3d* centre, const IwVector3d* normal) {
  const uint32_t n = boundaries.GetSize();
  if (n < 3 || !(tol >= 0.0)) return IW_FAILURE;
  std::vector<IwPoint3d> starts(n), ends(n), middles(n);
  for (uint32_t k = 0; k < n; ++k) {
    const IwBSplineCurve* c = boundaries[k];
    if (!c || !c->GetGwNurbPointer() || c->IsRational()) return IW_FAILURE;
    const IwExtent1d interval = c->GetNaturalInterval();
    if (c->EvaluatePoint(interval.GetMin(), starts[k]) != IW_SUCCESS ||
        c->EvaluatePoint(interval.Evaluate(0.5), middles[k]) != IW_SUCCESS ||
        c->EvaluatePoint(interval.GetMax(), ends[k]) != IW_SUCCESS)
      return IW_FAILURE;
  }
  for (uint32_t k = 0; k < n; ++k)
    if (ends[k].DistanceBetween(starts[(k + 1) % n]) > tol) return IW_FAILURE;
  IwVector3d axis;
  if (normal) {
    axis = *normal;
  } else {
    for (uint32_t k = 0; k < n; ++k) {
      const IwVector3d& p = middles[k];
      const IwVector3d& q = middles[(k + 1) % n];
      axis += IwVector3d((p.y() - q.y()) * (p.z() + q.z()), (p.z() - q.z()) * (p.x() + q.x()),
                         (p.x() - q.x()) * (p.y() + q.y()));
    }
  }
  if (axis.Unitize() != IW_SUCCESS) axis = IwVector3d(0, 0, 0);
  IwPoint3d middle;
  if (useCentre && centre && normal) {
    middle = *centre;
  } else {
    for (const IwPoint3d& m : middles) middle += m;
    middle = middle * (1.0 / double(n));
  }
  std::vector<NSidedCurve> inner(n);
  for (uint32_t k = 0; k < n; ++k)
    if (!(inner[k] = nsidedInner(context, middles[k], middle, axis))) return IW_FAILURE;
  std::vector<std::unique_ptr<IwBSplineSurface>> patches;
  for (uint32_t p = 0; p < n; ++p) {
    const uint32_t before = (p + n - 1) % n;
    NSidedCurve a = nsidedPiece(context, *boundaries[p], 0.0, 0.5, false);
    NSidedCurve c = nsidedPiece(context, *boundaries[before], 0.5, 1.0, true);
    NSidedCurve b = nsidedPiece(context, *inner[before], 0.0, 1.0, false);
    NSidedCurve d = nsidedPiece(context, *inner[p], 0.0, 1.0, false);
    if (!a || !b || !c || !d) return IW_FAILURE;
    IwBSplineSurface* patch = nsidedCoons(context, *a, *b, *c, *d);
    if (!patch) return IW_FAILURE;
    patches.emplace_back(patch);
  }
  for (auto& patch : patches) out.Add(patch.release());
  return IW_SUCCESS;
}
