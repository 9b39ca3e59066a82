// Planar faces from a list of curves in any order and direction: the curves are chained into
// closed loops by their ends, each turned where it runs against its loop, and every loop becomes
// one planar face through CreatePlanarFaceWith3DCurves.

#include "platform/kit/IwBrep.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct PlanarLoopEnds {
  IwPoint3d start, end;
};

bool planarLoopEnds(const IwCurve* c, PlanarLoopEnds& ends) {
  if (!c || !c->IsKindOf(IW_KIND_BSPLINE_CURVE)) return false;
  const IwExtent1d interval = c->GetNaturalInterval();
  return c->EvaluatePoint(interval.GetMin(), ends.start) == IW_SUCCESS &&
         c->EvaluatePoint(interval.GetMax(), ends.end) == IW_SUCCESS;
}

// A copy of the curve over part [a, b] of its interval (fractions), reversed when asked.
std::unique_ptr<IwCurve> planarLoopPiece(IwContext& context, const IwCurve& c, bool reversed, double a, double b) {
  IwCurve* copy = nullptr;
  if (c.Copy(context, copy) != IW_SUCCESS || !copy) return nullptr;
  std::unique_ptr<IwCurve> owned(copy);
  auto* bspline = static_cast<IwBSplineCurve*>(copy);
  const IwExtent1d interval = bspline->GetNaturalInterval();
  if (a > 0.0 || b < 1.0) {
    const IwExtent1d part(interval.Evaluate(a), interval.Evaluate(b));
    if (bspline->Trim(part) != IW_SUCCESS) return nullptr;
  }
  if (reversed) {
    const IwExtent1d now = bspline->GetNaturalInterval();
    if (bspline->ReverseParameterization(now, now) != IW_SUCCESS) return nullptr;
  }
  return owned;
}

}  // namespace

IwStatus IwBrep::CreatePlanarFacesWith3DCurves(IwRegion* region, const IwTA<IwCurve*>& curves, double tol,
                                               IwTA<IwFace*>& faces) {
  const uint32_t count = curves.GetSize();
  if (count == 0 || !(tol >= 0.0)) return IW_FAILURE;
  std::vector<PlanarLoopEnds> ends(count);
  for (uint32_t k = 0; k < count; ++k)
    if (!planarLoopEnds(curves[k], ends[k])) return IW_FAILURE;
  // Chains from the first unused curve: the next one is the first unused curve with an end where
  // the chain stands, until the chain is back at its start.
  std::vector<bool> used(count, false);
  std::vector<std::vector<std::pair<uint32_t, bool>>> loops;  // (curve, reversed)
  for (uint32_t first = 0; first < count; ++first) {
    if (used[first]) continue;
    used[first] = true;
    std::vector<std::pair<uint32_t, bool>> loop{{first, false}};
    IwPoint3d at = ends[first].end;
    while (at.DistanceBetween(ends[first].start) > tol) {
      bool found = false;
      for (uint32_t k = 0; k < count && !found; ++k) {
        if (used[k]) continue;
        const bool forward = ends[k].start.DistanceBetween(at) <= tol;
        if (!forward && ends[k].end.DistanceBetween(at) > tol) continue;
        used[k] = found = true;
        loop.emplace_back(k, !forward);
        at = forward ? ends[k].end : ends[k].start;
      }
      if (!found) return IW_FAILURE;
    }
    loops.push_back(std::move(loop));
  }
  IwTA<IwFace*> made;
  for (const auto& loop : loops) {
    std::vector<std::unique_ptr<IwCurve>> pieces;
    if (loop.size() == 1) {
      // A closed curve alone bounds its face as its two halves.
      pieces.push_back(planarLoopPiece(*m_context, *curves[loop[0].first], false, 0.0, 0.5));
      pieces.push_back(planarLoopPiece(*m_context, *curves[loop[0].first], false, 0.5, 1.0));
    } else {
      for (const auto& [k, reversed] : loop) pieces.push_back(planarLoopPiece(*m_context, *curves[k], reversed, 0.0, 1.0));
    }
    IwTA<IwCurve*> list;
    for (const auto& piece : pieces) list.Add(piece.get());
    IwFace* face = nullptr;
    bool ok = true;
    for (const auto& piece : pieces) ok = ok && piece;
    if (!ok || CreatePlanarFaceWith3DCurves(region, list, tol, face) != IW_SUCCESS || !face) {
      RemoveFaces(made);
      return IW_FAILURE;
    }
    made.Add(face);
  }
  for (IwFace* face : made) faces.Add(face);
  return IW_SUCCESS;
}
