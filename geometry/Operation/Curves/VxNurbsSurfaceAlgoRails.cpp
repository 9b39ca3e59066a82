// The surface from a centre curve and two rails.

#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using RailCurvePtr = std::unique_ptr<IwBSplineCurve>;

// The sampling parameters from the distinct knot values: thirds added to a single span, then the
// longest span (the first of equals) halved until there are four.
std::vector<double> railSamples(const IwTA<double>& knots) {
  std::vector<double> k(knots.begin(), knots.end());
  // Knots {0, 1} become {0, 1/3, 2/3, 1}. A list that already has four or more values passes
  // through unchanged.
  if (k.size() == 2) k = {k[0], k[0] + (k[1] - k[0]) / 3.0, k[0] + 2.0 * (k[1] - k[0]) / 3.0, k[1]};
  // For {0, 1, 4} the span from 1 to 4 is the longest, so 2.5 goes in and the result is {0, 1,
  // 2.5, 4}. Inserting right after the span's start keeps the list ascending.
  while (k.size() >= 2 && k.size() < 4) {
    size_t longest = 0;
    for (size_t i = 1; i + 1 < k.size(); ++i)
      if (k[i + 1] - k[i] > k[longest + 1] - k[longest]) longest = i;
    k.insert(k.begin() + std::ptrdiff_t(longest) + 1, (k[longest] + k[longest + 1]) / 2.0);
  }
  return k;
}

// The section at one parameter: a point where the rails meet, else the cubic from P2 to P3 with
// the end tangents of the arc about P1 (scaled).
IwStatus railSection(const IwPoint3d& P1, const IwPoint3d& P2, const IwPoint3d& P3, double tolerance,
                     double startScale, double endScale, RailCurvePtr& section) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwBSplineCurve* made = nullptr;
  // Rails closer than the tolerance leave no plane or angle to work with, so the section shrinks
  // to a point at P2.
  if (P2.DistanceBetween(P3) < tolerance) {
    const IwStatus status = IwBSplineCurve::CreatePointCurve(context, 2, P2, made);
    section.reset(made);
    return status;
  }
  IwVector3d u = P2 - P1, w = P3 - P1;
  // A rail point on the centre point gives no direction for the arc.
  if (u.Length() < 1e-12 || w.Length() < 1e-12) return IW_FAILURE;
  IwStatus status = u.Unitize();
  if (status == IW_SUCCESS) status = w.Unitize();
  // The cross product is the normal of the plane through the three points. When both rail points
  // lie on one line with P1 it vanishes and cannot be brought to unit length, so such a section
  // ends with a status.
  IwVector3d n = u.Cross(w);
  if (status == IW_SUCCESS) status = n.Unitize();
  if (status != IW_SUCCESS) return status;
  double angle = 0.0;
  if ((status = u.CCWAngleBetween(w, n, angle)) != IW_SUCCESS) return status;
  if (std::fabs(angle) < 1e-6 || std::fabs(angle) > 3.141591653589793) return IW_FAILURE;
  // A negative angle means the normal points the wrong way. Turning it over and measuring again
  // makes the sweep from P2 to P3 positive, as the arc below expects.
  if (angle < 0.0) {
    n = n * -1.0;
    if ((status = u.CCWAngleBetween(w, n, angle)) != IW_SUCCESS) return status;
    if (angle < 1e-12) return IW_FAILURE;
  }
  // With unit vectors at right angles, n × u × n is u again, so the x axis points from P1 to P2
  // and y lies on the side of P3. The arc therefore starts at angle 0 on P2.
  IwVector3d x = n.Cross(u).Cross(n), y = n.Cross(u);
  IwAxis2Placement placement;
  if ((status = x.Unitize()) != IW_SUCCESS || (status = y.Unitize()) != IW_SUCCESS ||
      (status = placement.SetCanonical(P1, x, y)) != IW_SUCCESS)
    return status;
  IwBSplineCurve* arc = nullptr;
  // The radius is the distance from P1 to P2, so the arc ends on P3 only if both rails are equally
  // far from the centre. That does no harm, because only its end tangents are used. The sweep is
  // handed over in degrees: an angle of π/2 becomes 90.
  status = IwBSplineCurve::ApproximateArc(context, 3, nullptr, placement, P2.DistanceBetween(P1), 0.0,
                                          angle * 180.0 / std::numbers::pi, 100.0 * tolerance, arc);
  const RailCurvePtr ownArc(arc);
  if (status != IW_SUCCESS) return status;
  const IwExtent1d interval = arc->GetNaturalInterval();
  // Index 0 holds the position and index 1 the first derivative, which is the part taken below.
  IwVector3d start[2], end[2];
  if ((status = arc->Evaluate(interval.GetMin(), 1, 1, start)) != IW_SUCCESS ||
      (status = arc->Evaluate(interval.GetMax(), 1, 0, end)) != IW_SUCCESS)
    return status;
  IwTA<IwVector3d> points, tangents;
  // Interpolating P2 and P3 themselves puts the section's ends on the rails even where the arc
  // misses P3. The two scales lengthen or shorten the tangents and so change how full the section
  // is.
  points.Add(P2), points.Add(P3);
  tangents.Add(start[1] * startScale), tangents.Add(end[1] * endScale);
  status = IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, points, &tangents, nullptr, 0, made);
  section.reset(made);
  return status;
}

// The end tangent surfaces: a copy of the first (last) section extruded along the centre's
// first derivative at the start (end) of its natural interval, over the section's interval × [0, 1].
IwStatus endTangentStrips(const IwBSplineCurve& centre, const IwBSplineCurve& first, const IwBSplineCurve& last,
                          std::unique_ptr<IwSurfOfExtrusion> strips[2]) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwExtent1d interval = centre.GetNaturalInterval();
  for (int k = 0; k < 2; ++k) {
    const IwBSplineCurve& section = k == 0 ? first : last;
    // The derivative in values[1] serves as the extrusion vector, so its length as well as its
    // direction shapes the strip.
    IwVector3d values[2];
    IwStatus status = centre.Evaluate(k == 0 ? interval.GetMin() : interval.GetMax(), 1, k == 0 ? 1 : 0, values);
    if (status != IW_SUCCESS) return status;
    IwCurve* copy = nullptr;
    if ((status = section.Copy(context, copy)) != IW_SUCCESS) return status;
    IwSurfOfExtrusion* extrusion = nullptr;
    status = IwSurfOfExtrusion::CreateCanonical(context, static_cast<IwBSplineCurve*>(copy), values[1], extrusion);
    if (status != IW_SUCCESS) return status;
    // Stored before the domain is adjusted, so the strip is freed by its owner if that step fails.
    strips[k].reset(extrusion);
    IwExtent2d domain;
    domain.SetMinMax(IwVector2d(section.GetNaturalInterval().GetMin(), 0.0),
                     IwVector2d(section.GetNaturalInterval().GetMax(), 1.0));
    if ((status = extrusion->AdjustSTEPUVDomain(domain)) != IW_SUCCESS) return status;
  }
  return IW_SUCCESS;
}

// One knot into both rails at the middle of the first and of the last span of rail1's distinct
// knot values.
IwStatus insertEndSpanKnots(const IwTA<double>& knots, IwBSplineCurve& rail1, IwBSplineCurve& rail2) {
  const uint32_t n = knots.GetSize();
  if (n < 2) return IW_FAILURE;
  // Distinct knots {0, 1, 2, 4} give 0.5 and 3. Both rails receive the same values, which keeps
  // their knot counts equal. With a single span the two values coincide and the knot goes in
  // twice.
  for (const double t : {(knots[0] + knots[1]) / 2.0, (knots[n - 2] + knots[n - 1]) / 2.0})
    for (IwBSplineCurve* rail : {&rail1, &rail2}) {
      const IwStatus status = rail->InsertOneKnot(t, 1);
      if (status != IW_SUCCESS) return status;
    }
  return IW_SUCCESS;
}

bool isLineCurve(const IwBSplineCurve& c, IwVector3d& direction) {
  IwPoint3d point;
  return c.IsLine(11, 1e-8, point, direction);
}

}  // namespace

// Builds one section per sample parameter and then tries three constructions in turn: a ruled
// surface for parallel straight lines, a surface of revolution for arcs, and otherwise a skin
// along the rails. The surface argument is written only on success and then belongs to the caller.
// With end tangents the skinning branch inserts knots into the caller's rails, so these can come
// back changed.
int32_t VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(IwBSplineCurve& centre, IwBSplineCurve& rail1,
                                                    IwBSplineCurve& rail2, double tolerance, int endTangents,
                                                    double startTangentScale, double endTangentScale,
                                                    IwBSplineSurface*& surface) {
  // The negated comparison also refuses a tolerance that is not a number.
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance) || !std::isfinite(startTangentScale) ||
      !std::isfinite(endTangentScale))
    return IW_FAILURE;
  IwTA<double> knots1, knots2;
  IwTA<uint32_t> mults1, mults2;
  IwStatus status = rail1.GetKnots(knots1, &mults1);
  if (status != IW_SUCCESS) return status;
  if ((status = rail2.GetKnots(knots2, &mults2)) != IW_SUCCESS) return status;
  // Only the number of distinct knots is compared, not their values. The samples come from rail1
  // and are used on all three curves, so the curves must share a parameter range.
  if (knots1.GetSize() != knots2.GetSize()) return IW_FAILURE;

  std::vector<RailCurvePtr> sections;
  IwTA<double> parameters;
  for (const double t : railSamples(knots1)) {
    IwVector3d centreValues[2];
    IwPoint3d P2, P3;
    if ((status = centre.Evaluate(t, 1, 1, centreValues)) != IW_SUCCESS ||
        (status = rail1.EvaluatePoint(t, P2)) != IW_SUCCESS || (status = rail2.EvaluatePoint(t, P3)) != IW_SUCCESS)
      return status;
    RailCurvePtr section;
    if ((status = railSection(centreValues[0], P2, P3, tolerance, startTangentScale, endTangentScale, section)) !=
        IW_SUCCESS)
      return status;
    // Entry i of the parameters belongs to section i; the skinning call relies on the two lists
    // staying in step.
    parameters.Add(t);
    sections.push_back(std::move(section));
  }

  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwBSplineSurface* made = nullptr;
  bool reparameterise = true;
  IwVector3d centreDirection, direction1, direction2;
  IwAxis2Placement arc, arc1, arc2;
  double radius = 0.0, startAngle = 0.0, sweep = 0.0, r = 0.0, a0 = 0.0, a1 = 0.0;
  if (isLineCurve(centre, centreDirection) && centre.GetDegree() == 1 && isLineCurve(rail1, direction1) &&
      isLineCurve(rail2, direction2)) {
    double angle1 = 0.0, angle2 = 0.0;
    if ((status = centreDirection.AngleBetween(direction1, angle1)) != IW_SUCCESS ||
        (status = centreDirection.AngleBetween(direction2, angle2)) != IW_SUCCESS)
      return status;
    // Both rails must run along the centre within 1e-6. Otherwise no surface is made while the
    // status stays successful, and the later constructions get their turn. Only the first and last
    // sections are used for the ruled surface.
    if (angle1 <= 1e-6 && angle2 <= 1e-6)
      status = IwBSplineSurface::CreateRuledSurface(context, *sections.front(), *sections.back(), IW_SP_U, made);
    else
      made = nullptr;
  }
  // The first section alone is turned about the axis of the centre's arc, through that arc's
  // sweep; the other sections play no part.
  if (!made && status == IW_SUCCESS && centre.IsArc(11, 1e-8, arc, radius, startAngle, sweep) &&
      rail1.IsArc(11, 1e-8, arc1, r, a0, a1) && rail2.IsArc(11, 1e-8, arc2, r, a0, a1))
    status = IwBSplineSurface::CreateSurfOfRevolution(context, *sections.front(), arc.GetOrigin(), arc.GetZAxis(),
                                                      sweep, 0, made);
  if (!made && status == IW_SUCCESS) {
    // The list only borrows the curves, which stay owned by sections until the function returns.
    IwTA<IwBSplineCurve*> list;
    for (const RailCurvePtr& s : sections) list.Add(s.get());
    std::unique_ptr<IwSurfOfExtrusion> strips[2];
    // Without end tangents both strips stay null and the rails are left alone. The knots go in
    // after the strips exist, at values taken from the knot list read at the start.
    if (endTangents != 0 && (status = endTangentStrips(centre, *sections.front(), *sections.back(), strips)) ==
                                IW_SUCCESS)
      status = insertEndSpanKnots(knots1, rail1, rail2);
    if (status != IW_SUCCESS) return status;
    IwBSplineSurface* const tangentSurfaces[2] = {strips[0].get(), strips[1].get()};
    status = IwBSplineSurface::CreateSkinnedSurface(context, list, 0, IW_SP_U, tolerance, &rail1, &rail2, 0,
                                                    &parameters, tangentSurfaces, made, 3, nullptr);
    // The skin was built on the sample parameters already, so the final parameter change is left
    // out for it.
    reparameterise = false;
  }
  std::unique_ptr<IwBSplineSurface> result(made);
  // A successful status without a surface is turned into a failure, so the caller never gets
  // success together with an unwritten pointer.
  if (status != IW_SUCCESS || !result) return status != IW_SUCCESS ? status : IW_FAILURE;
  if (reparameterise) {
    // The ruled and revolved surfaces come with parameters of their own. They are mapped to
    // rail1's interval in the first direction and 0 to 1 in the second.
    const IwExtent1d interval = rail1.GetNaturalInterval();
    if ((status = result->Reparameterize(interval.GetMin(), interval.GetMax(), 0.0, 1.0)) != IW_SUCCESS)
      return status;
  }
  surface = result.release();
  return IW_SUCCESS;
}
