// New kit curves made from others: planar offsets, the curve midway between two curves and blends
// between two curves.
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/IwSurface.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Copies of both curves made compatible (one degree, one knot vector), or false.
bool compatibleCopies(const IwBSplineCurve* first, const IwBSplineCurve* second, VxKitCurvePtr& a, VxKitCurvePtr& b) {
  // Both inputs stay untouched, because MakeCurvesCompatible rewrites the curves it is given. The
  // array only lends it the copies' pointers; a and b keep ownership, so nothing is deleted here.
  if (!first || !second) return false;
  a = vxKitCopyOf(*first), b = vxKitCopyOf(*second);
  if (!a || !b) return false;
  IwTA<IwBSplineCurve*> both;
  both.Add(a.get()), both.Add(b.get());
  return IwBSplineCurve::MakeCurvesCompatible(both, 1e-8) == IW_SUCCESS;
}

// The surface's rung at u: S(u, 1) − S(u, 0) at the given length; zero without a surface.
IwVector3d rungAt(const IwBSplineSurface* surface, double u, float length) {
  // A zero result means "no tangent" to middleCurve. It also comes back when top and bottom
  // coincide, since Unitize then fails, and when length is 0. A negative length turns the rung
  // round.
  if (!surface) return IwVector3d();
  IwVector3d top, bottom;
  surface->EvaluatePoint(IwVector2d(u, 1.0), top);
  surface->EvaluatePoint(IwVector2d(u, 0.0), bottom);
  IwVector3d rung = top - bottom;
  if (rung.Unitize() != IW_SUCCESS) return IwVector3d();
  return rung * double(length);
}

// An exact comparison is enough, because rungAt marks a missing rung with an exactly zero vector.
bool isZeroVector(const IwVector3d& v) { return v.x() == 0.0 && v.y() == 0.0 && v.z() == 0.0; }

}  // namespace

bool VxNurbsCurveAlgo::intermediateCurves(QsArray<IwBSplineCurve*>& curves, const IwBSplineCurve* first,
                                          const IwBSplineCurve* second, int count) {
  if (count <= 0) return false;
  VxKitCurvePtr a, b;
  VxKitCanonical A, B;
  // Equal point counts are required because the loop below reads B.points with A's index. A
  // rejected input returns before curves is cleared.
  if (!compatibleCopies(first, second, a, b) || !A.read(*a) || !B.read(*b) || A.points.GetSize() != B.points.GetSize())
    return false;
  const bool rational = A.weights.GetSize() > 0 || B.weights.GetSize() > 0;
  curves.clear();
  for (int i = 0; i < count; ++i) {
    // The share of the first curve falls as 1/2, 1/3, 1/4 and so on. With count 2 and control
    // points at x = 0 on the first and x = 6 on the second, the blends have x = 3 and then x = 4.
    const double f = 1.0 / (i + 2);
    IwTA<IwVector3d> points;
    IwTA<double> weights;
    for (uint32_t k = 0; k < A.points.GetSize(); ++k) {
      points.Add(A.points[k] * f + B.points[k] * (1.0 - f));
      if (rational) {
        // When only one curve is rational, the other counts as having weight 1 at every point,
        // which leaves its shape as it is.
        const double wa = A.weights.GetSize() ? A.weights[k] : 1.0, wb = B.weights.GetSize() ? B.weights[k] : 1.0;
        weights.Add((1.0 - f) * wb + f * wa);
      }
    }
    // The degree and knots are taken from A alone; that serves both curves because the copies were
    // made compatible first.
    auto* blend = new (VxSolidaneGlobals::getIwContext()) IwBSplineCurve(3);
    if (blend->SetCanonical(A.dimension, A.degree, points, A.form, A.mults, A.knots, A.knotType,
                            rational ? &weights : nullptr, nullptr) != IW_SUCCESS) {
      // This blend has not reached the array yet, so nobody else would release it.
      delete blend;
      return false;
    }
    curves.push_back(blend);
  }
  return true;
}

// Works knot by knot: at each knot a short link curve is laid from the first curve to the second,
// bent by the surfaces' rungs where there are any, and the point at the middle of its parameter
// range is kept. A curve interpolated through those points is the result. The rungs are read at
// the same parameter as the curves, so each surface's u must run along with its curve.
bool VxNurbsCurveAlgo::middleCurve(IwBSplineCurve*& result, const IwBSplineCurve* first, const IwBSplineCurve* second,
                                   const IwBSplineSurface* firstSurface, const IwBSplineSurface* secondSurface,
                                   float firstLength, float secondLength) {
  VxKitCurvePtr a, b;
  VxKitCanonical A, B;
  if (!compatibleCopies(first, second, a, b) || !A.read(*a) || !B.read(*b)) return false;
  const bool closed = a->IsClosed(a->GetNaturalInterval(), 0.001);
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<IwVector3d> middles;
  for (double k : A.knots) {
    IwVector3d points[2];
    IwTA<IwVector3d> ends;
    a->EvaluatePoint(k, points[0]);
    b->EvaluatePoint(k, points[1]);
    ends.Add(points[0]), ends.Add(points[1]);
    const IwVector3d ta = rungAt(firstSurface, k, firstLength), tb = rungAt(secondSurface, k, secondLength);
    const bool bent = !isZeroVector(ta) || !isZeroVector(tb);
    // Without rungs the link is a straight line of degree 1, so ends (0,0,0) and (4,2,0) give the
    // middle (2,1,0). One rung is enough to ask for degree 3, and the end without a rung is passed
    // as null.
    IwBSplineCurve* link = nullptr;
    if (IwBSplineCurve::InterpolatePoints(context, ends, nullptr, bent ? 3 : 1, isZeroVector(ta) ? nullptr : &ta,
                                          isZeroVector(tb) ? nullptr : &tb, closed, 1, link) != IW_SUCCESS)
      return false;
    // Takes ownership at once, so the link is freed at the end of each pass.
    const VxKitCurvePtr owned(link);
    const IwExtent1d natural = link->GetNaturalInterval();
    IwVector3d middle;
    link->EvaluatePoint(0.5 * (natural.GetMin() + natural.GetMax()), middle);
    middles.Add(middle);
  }
  IwBSplineCurve* out = nullptr;
  if (IwBSplineCurve::InterpolatePoints(context, middles, nullptr, A.degree, nullptr, nullptr, closed, 1, out) !=
      IW_SUCCESS)
    return false;
  // The caller's pointer is written only on success, and the caller then owns the new curve.
  result = out;
  return true;
}

// Finds the plane's normal from the control polygon, then hands over to the overload that takes
// one. The side a positive distance leads to therefore depends on the direction in which the
// control points run.
bool VxNurbsCurveAlgo::offset(IwBSplineCurve*& result, const IwBSplineCurve* curve, float distance, float tolerance) {
  if (!curve || curve->GetNumberControlPoints() == 0) return false;
  // The plane's normal from the control polygon.
  IwTA<IwPoint3d> polygon;
  if (curve->GetPolygon(curve->GetNaturalInterval(), polygon) != IW_SUCCESS) return false;
  QsArray<Vector3f> points;
  for (const IwPoint3d& P : polygon) points.push_back(Vector3f(float(P.x()), float(P.y()), float(P.z())));
  Vector3f n(0.0f, 0.0f, 0.0f);
  getNormal(n, points, true);
  n.normalize();
  return offset(result, curve, n, distance, tolerance);
}

// Breaks the curve into a composite, offsets and trims that in the plane with normal n, then joins
// the resulting pieces back into one B-spline. The result is left alone on failure.
bool VxNurbsCurveAlgo::offset(IwBSplineCurve*& result, const IwBSplineCurve* curve, const Vector3f& n,
                              float distance, float tolerance) {
  if (!curve || curve->GetNumberControlPoints() == 0) return false;
  IwCompositeCurve* composite = nullptr;
  if (IwBSpline2IwCompositeCurve(curve, composite) != IW_SUCCESS) return false;
  const std::unique_ptr<IwCompositeCurve> ownedComposite(composite);
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<IwCurve*> pieces;
  // The sign of distance only picks the side, through the 0 or 1 flag; the kit gets the size as an
  // absolute value. So -2.5 becomes flag 1 with 2.5.
  if (composite->CreateTrimmedOffsets(context, tolerance, IwVector3d(n.x(), n.y(), n.z()), 0, distance > 0.0f ? 0 : 1, 1,
                                      std::fabs(double(distance)), pieces) != IW_SUCCESS) {
    // Pieces may have been handed out even though the call failed, so they are released here too.
    for (IwCurve* p : pieces) delete p;
    return false;
  }
  IwTA<IwCompositeCurve*> composites;
  IwStatus status =
      IwCompositeCurve::BuildCompositesFromCurves(context, pieces, 0, 0.0, 0.001, 0.0, 0.0, 0.001, 0.0, composites);
  IwBSplineCurve* joined = nullptr;
  // Only the first composite becomes the result. An empty list counts as failure, which keeps
  // composites[0] from being read when there is none.
  if (status == IW_SUCCESS && composites.GetSize() > 0) status = composites[0]->MakeCompositeNurb(context, joined);
  else status = IW_FAILURE;
  // Pieces and composites are needed until MakeCompositeNurb has run, so they are released only
  // now, on success and failure alike.
  for (IwCurve* p : pieces) delete p;
  for (IwCompositeCurve* c : composites) delete c;
  if (status != IW_SUCCESS) return false;
  result = joined;
  return true;
}
