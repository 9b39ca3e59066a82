// Line and curve queries on B-spline surfaces through OpenCASCADE's curve-surface intersection, and the
// projection of points onto them.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

// occ_topo.cpp, occ_geom.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);
Handle(Geom_BSplineCurve) occ_toGeomCurve(const curve& c);

namespace {

// The domain clipped to the surface's natural one: u0, u1, v0, v1.
struct ClippedDomain {
  // The slack is derived from the other four, which must therefore stay declared before it:
  // members are initialised in declaration order. For u in 0..2 and v in 0..1 it is 1e-9 * (1 + 2
  // + 1) = 4e-9.
  double u0, u1, v0, v1, slack;
  ClippedDomain(const IwExtent2d& domain, const IwExtent2d& natural)
      : u0(std::max(domain.GetMin().x(), natural.GetMin().x())),
        u1(std::min(domain.GetMax().x(), natural.GetMax().x())),
        v0(std::max(domain.GetMin().y(), natural.GetMin().y())),
        v1(std::min(domain.GetMax().y(), natural.GetMax().y())),
        slack(1e-9 * (1.0 + std::fabs(u1 - u0) + std::fabs(v1 - v0))) {}
  // When the requested domain and the natural one lie clearly apart, u0 exceeds u1 or v0 exceeds
  // v1 and no point passes. With u0 = 3 and u1 = 2, a u would have to be at least 3 and at most 2,
  // give or take the slack.
  bool contains(double u, double v) const {
    return u >= u0 - slack && u <= u1 + slack && v >= v0 - slack && v <= v1 + slack;
  }
};

// The points of a finished intersection inside the domain, their curve parameter mapped by
// parameter (NaN drops the point), in increasing parameter; 1001 when OpenCASCADE failed.
template <class Parameter>
IwStatus intersectionHits(GeomAPI_IntCS& intersection, const ClippedDomain& domain, Parameter parameter,
                          IwSolutionArray& solutions) {
  // Nothing has been added at this point, so solutions stays as the caller cleared it.
  if (!intersection.IsDone()) return IW_FAILURE;
  std::vector<IwSolution> hits;
  for (int i = 1; i <= intersection.NbPoints(); ++i) {
    double u = 0, v = 0, w = 0;
    intersection.Parameters(i, u, v, w);
    // The caller's function both converts the parameter and decides whether it is in range, which
    // lets lines and curves share this loop.
    const double t = parameter(w);
    // NaN has to be dropped before the sort, because comparing with it would break the ordering
    // that std::stable_sort requires.
    if (!domain.contains(u, v) || std::isnan(t)) continue;
    IwSolution hit;
    // A hit is a single point, so start and end hold the same surface parameters.
    hit.start[0] = hit.end[0] = u;
    hit.start[1] = hit.end[1] = v;
    hit.distance = t;
    const gp_Pnt& p = intersection.Point(i);
    hit.point = IwVector3d(p.X(), p.Y(), p.Z());
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const IwSolution& a, const IwSolution& b) { return a.distance < b.distance; });
  for (const IwSolution& hit : hits) solutions.Add(hit);
  return IW_SUCCESS;
}

}  // namespace

// Hits are reported in multiples of direction, not in length: origin + distance * direction is the
// point hit. A null interval accepts the whole line, on both sides of the origin.
IwStatus IwBSplineSurface::GlobalLineIntersect(const IwExtent2d& domain, const IwPoint3d& origin,
                                               const IwVector3d& direction, const IwExtent1d* interval, int32_t,
                                               double, IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  // The length serves twice: it rejects a direction that cannot be normalised, and it scales the
  // parameters back below. Writing the test as !(length > 0.0) also catches NaN.
  const double length = direction.Length();
  if (!m_record || !(length > 0.0) || !std::isfinite(length) || !std::isfinite(origin.x()) ||
      !std::isfinite(origin.y()) || !std::isfinite(origin.z()))
    return IW_FAILURE;
  const ClippedDomain clipped(domain, GetNaturalUVDomain());
  try {
    // gp_Dir normalises its vector and throws on a zero one, which the check above has already
    // turned away.
    const Handle(Geom_Line) line = new Geom_Line(gp_Pnt(origin.x(), origin.y(), origin.z()),
                                                 gp_Dir(direction.x(), direction.y(), direction.z()));
    GeomAPI_IntCS intersection(line, occ_toGeomSurface(*m_record));
    // OpenCASCADE's line runs along the unit direction.
    return intersectionHits(intersection, clipped, [&](double w) {
      // With a direction of length 2, a point 6 units along the line has w = 6 and is reported as
      // t = 3. The interval is compared with t, so it is in multiples of direction too.
      const double t = w / length;
      return interval && !interval->IsContaining(t) ? std::nan("") : t;
    }, solutions);
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::GlobalLineIntersect", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  // An exception while hits were being added could leave some of them behind, so a failure clears
  // the array again.
  solutions.RemoveAll();
  return IW_FAILURE;
}

// Follows the same path as the line query, except that the curve keeps its own parameters, so they
// are only range-checked and not scaled.
IwStatus IwBSplineSurface::GlobalCurveIntersect(const IwExtent2d& domain, const IwCurve& curve,
                                                const IwExtent1d& interval, double, IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  if (!m_record || !curve.IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
  const struct curve* record = static_cast<const IwBSplineCurve&>(curve).GetGwNurbPointer();
  if (!record) return IW_FAILURE;
  const ClippedDomain clipped(domain, GetNaturalUVDomain());
  const IwExtent1d own = curve.GetNaturalInterval();
  // The interval is clipped to the curve's own. If the two do not overlap, t0 exceeds t1 and the
  // filter below drops the points, which is still a success.
  const double t0 = std::max(interval.GetMin(), own.GetMin()), t1 = std::min(interval.GetMax(), own.GetMax());
  const double tSlack = 1e-9 * (1.0 + std::fabs(t1 - t0));
  try {
    GeomAPI_IntCS intersection(occ_toGeomCurve(*record), occ_toGeomSurface(*m_record));
    return intersectionHits(intersection, clipped, [&](double t) {
      // The slack keeps a hit at a curve end that rounding moved slightly outside: for t in 0..1
      // it is 2e-9, so t = 1.000000001 still counts.
      return t < t0 - tSlack || t > t1 + tSlack ? std::nan("") : t;
    }, solutions);
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::GlobalCurveIntersect", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  solutions.RemoveAll();
  return IW_FAILURE;
}

// The parameters of the points' nearest points on the surface; false when one has none.
bool occ_projectOntoSurface(const surface& s, const std::vector<IwVector3d>& points, std::vector<IwVector2d>& uv) {
  // On success uv[i] belongs to points[i]. After a false answer uv may hold only the leading
  // points, so it is to be read only when the answer is true.
  uv.clear();
  try {
    const Handle(Geom_BSplineSurface) g = occ_toGeomSurface(s);
    GeomAPI_ProjectPointOnSurf projector;
    for (const IwVector3d& p : points) {
      projector.Init(gp_Pnt(p.x(), p.y(), p.z()), g);
      // The projector looks for perpendicular feet, so a point lying beyond an edge can have none.
      // One such point fails the whole call.
      if (projector.NbPoints() == 0) return false;
      double u = 0, v = 0;
      // A point can have several feet on a curved surface; this takes the nearest.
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
