// Curve-surface intersection through OpenCASCADE.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <GeomAPI_IntCS.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

// occ_topo.cpp, occ_geom.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);
Handle(Geom_BSplineCurve) occ_toGeomCurve(const curve& c);

// Both records are converted whole and intersected over their full extent; the requested domain
// and interval only filter the points afterwards. Finding no point still answers IW_SUCCESS, with
// solutions empty.
IwStatus IwBSplineSurface::GlobalCurveIntersect(const IwExtent2d& domain, const IwCurve& curve,
                                                const IwExtent1d& interval, double, IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  if (!m_record || !curve.IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
  // The parameter named curve hides the type of that name, so the struct keyword is needed here.
  // The cast relies on the kind check above.
  const struct curve* record = static_cast<const IwBSplineCurve&>(curve).GetGwNurbPointer();
  if (!record) return IW_FAILURE;
  const IwExtent2d natural = GetNaturalUVDomain();
  const double u0 = std::max(domain.GetMin().x(), natural.GetMin().x());
  const double u1 = std::min(domain.GetMax().x(), natural.GetMax().x());
  const double v0 = std::max(domain.GetMin().y(), natural.GetMin().y());
  const double v1 = std::min(domain.GetMax().y(), natural.GetMax().y());
  const IwExtent1d own = curve.GetNaturalInterval();
  const double t0 = std::max(interval.GetMin(), own.GetMin()), t1 = std::min(interval.GetMax(), own.GetMax());
  // Rounding can put a border point just outside the limits, so they widen slightly with the size
  // of the domain: 1 by 1 gives 1e-9 * 3 = 3e-9.
  const double slack = 1e-9 * (1.0 + std::fabs(u1 - u0) + std::fabs(v1 - v0));
  const double tSlack = 1e-9 * (1.0 + std::fabs(t1 - t0));
  // Hits are gathered here and reach solutions only after the loop, so an exception during the
  // intersection leaves solutions empty.
  std::vector<IwSolution> hits;
  try {
    GeomAPI_IntCS intersection(occ_toGeomCurve(*record), occ_toGeomSurface(*m_record));
    if (!intersection.IsDone()) return IW_FAILURE;
    // OpenCASCADE numbers the points from 1.
    for (int i = 1; i <= intersection.NbPoints(); ++i) {
      double u = 0, v = 0, t = 0;
      intersection.Parameters(i, u, v, t);
      if (u < u0 - slack || u > u1 + slack || v < v0 - slack || v > v1 + slack) continue;
      if (t < t0 - tSlack || t > t1 + tSlack) continue;
      IwSolution hit;
      hit.start[0] = hit.end[0] = u;
      hit.start[1] = hit.end[1] = v;
      // The curve parameter is stored as distance, which is the key of the sort below.
      hit.distance = t;
      const gp_Pnt& p = intersection.Point(i);
      hit.point = IwVector3d(p.X(), p.Y(), p.Z());
      hits.push_back(hit);
    }
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::GlobalCurveIntersect", 0, failure.GetMessageString());
    return IW_FAILURE;
  } catch (const std::exception&) {
    return IW_FAILURE;
  }
  // Hits with equal parameters keep the order in which OpenCASCADE gave them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const IwSolution& a, const IwSolution& b) { return a.distance < b.distance; });
  for (const IwSolution& hit : hits) solutions.Add(hit);
  return IW_SUCCESS;
}
