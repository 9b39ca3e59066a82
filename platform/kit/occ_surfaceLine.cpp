// Line queries on B-spline surfaces through OpenCASCADE's curve-surface intersection, and the
// projection of points onto them.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

// occ_topo.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);

IwStatus IwBSplineSurface::GlobalLineIntersect(const IwExtent2d& domain, const IwPoint3d& origin,
                                               const IwVector3d& direction, const IwExtent1d* interval, int32_t,
                                               double, IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  const double length = direction.Length();
  if (!m_record || !(length > 0.0) || !std::isfinite(length) || !std::isfinite(origin.x()) ||
      !std::isfinite(origin.y()) || !std::isfinite(origin.z()))
    return IW_FAILURE;
  const IwExtent2d natural = GetNaturalUVDomain();
  const double u0 = std::max(domain.GetMin().x(), natural.GetMin().x());
  const double u1 = std::min(domain.GetMax().x(), natural.GetMax().x());
  const double v0 = std::max(domain.GetMin().y(), natural.GetMin().y());
  const double v1 = std::min(domain.GetMax().y(), natural.GetMax().y());
  const double slack = 1e-9 * (1.0 + std::fabs(u1 - u0) + std::fabs(v1 - v0));
  std::vector<IwSolution> hits;
  try {
    const Handle(Geom_Line) line = new Geom_Line(gp_Pnt(origin.x(), origin.y(), origin.z()),
                                                 gp_Dir(direction.x(), direction.y(), direction.z()));
    GeomAPI_IntCS intersection(line, occ_toGeomSurface(*m_record));
    if (!intersection.IsDone()) return IW_FAILURE;
    for (int i = 1; i <= intersection.NbPoints(); ++i) {
      double u = 0, v = 0, w = 0;
      intersection.Parameters(i, u, v, w);
      if (u < u0 - slack || u > u1 + slack || v < v0 - slack || v > v1 + slack) continue;
      // OpenCASCADE's line runs along the unit direction.
      const double t = w / length;
      if (interval && !interval->IsContaining(t)) continue;
      IwSolution hit;
      hit.start[0] = hit.end[0] = u;
      hit.start[1] = hit.end[1] = v;
      hit.distance = t;
      const gp_Pnt& p = intersection.Point(i);
      hit.point = IwVector3d(p.X(), p.Y(), p.Z());
      hits.push_back(hit);
    }
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::GlobalLineIntersect", 0, failure.GetMessageString());
    return IW_FAILURE;
  } catch (const std::exception&) {
    return IW_FAILURE;
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const IwSolution& a, const IwSolution& b) { return a.distance < b.distance; });
  for (const IwSolution& hit : hits) solutions.Add(hit);
  return IW_SUCCESS;
}


// The parameters of the points' nearest points on the surface; false when one has none.
bool occ_projectOntoSurface(const surface& s, const std::vector<IwVector3d>& points, std::vector<IwVector2d>& uv) {
  uv.clear();
  try {
    const Handle(Geom_BSplineSurface) g = occ_toGeomSurface(s);
    GeomAPI_ProjectPointOnSurf projector;
    for (const IwVector3d& p : points) {
      projector.Init(gp_Pnt(p.x(), p.y(), p.z()), g);
      if (projector.NbPoints() == 0) return false;
      double u = 0, v = 0;
      projector.LowerDistanceParameters(u, v);
      uv.emplace_back(u, v);
    }
    return true;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "occ_projectOntoSurface", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return false;
}
