/*
 * Fits a curve through polyline points with the kit and hands it back as NURBS data or as a
 * sampled polyline. The two member builds pass the held view of the points to the static
 * functions, which keep no state. Sampling goes through the NURBS build first, because it needs
 * both the curve and the parameters of the input points. Status 1000 means success, and any other
 * code is passed up unchanged.
 */
#include "geometry/Operation/Curves/VxInterpolatedCurveAlgo.h"

#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

int32_t VxInterpolatedCurveAlgo::buildCurve(VxPolylineData& out, int perSpan, int kitCount) const {
  return buildInterpolatedNurbsCurve(out, m_points, perSpan, kitCount);
}

int32_t VxInterpolatedCurveAlgo::buildNurbs(VxNurbsCurveData& curve, QsArray<float>& parameters, int kitCount,
                                            const Vector3f* startTangent, const Vector3f* endTangent) const {
  return buildInterpolatedNurbsCVs(curve, parameters, m_points, kitCount, startTangent, endTangent);
}

int32_t VxInterpolatedCurveAlgo::buildInterpolatedNurbsCVs(VxNurbsCurveData& curve, QsArray<float>& parameters,
                                                           const VxPolylineDataPtr& points, int kitCount,
                                                           const Vector3f* startTangent,
                                                           const Vector3f* endTangent) {
  // A view without a start pointer counts as empty, so its size is not read.
  const int n = points.m_begin ? points.size() : 0;
  if (n <= 1) return 1001;
  VxPolylineData working(points);
  // The straight segment ignores the degree and any tangents given, and it returns before
  // parameters are computed.
  if (n == 2 && !points.m_closed) {
    curve.setCanonical(working, 1, false, VxFillKnotsMode::e_clamped);
    return 1000;
  }
  IwTA<IwVector3d> kitPoints;
  VxSMLibDataConvertor::VxToIw(kitPoints, points, true);
  IwTA<IwVector3d> tangents;
  const IwTA<IwVector3d>* givenTangents = nullptr;
  auto widen = [](const Vector3f& v) { return IwVector3d(v.x(), v.y(), v.z()); };
  // A closed polyline overrides the caller's tangents. Using one vector at both ends makes the
  // curve leave its first point in the direction it arrives.
  if (points.m_closed) {
    Vector3f closure;
    computeTangentOnClosure(closure, points);
    tangents.Add(widen(closure)), tangents.Add(widen(closure));
    givenTangents = &tangents;
  } else if (startTangent && endTangent) {
    tangents.Add(widen(*startTangent)), tangents.Add(widen(*endTangent));
    givenTangents = &tangents;
  }
  IwBSplineCurve* made = nullptr;
  // A negative kitCount is raised to 0 first, since the unsigned cast would turn -1 into
  // 4294967295.
  const int32_t status = IwBSplineCurve::CreateInterpolatingCurve(
      VxSolidaneGlobals::getIwContext(), 1, 3, kitCount < 0 ? 0u : uint32_t(kitCount), kitPoints, givenTangents,
      nullptr, 0, made);
  if (status != 1000) return status;
  const VxKitCurvePtr owner(made);
  computeParameters(parameters, points, e_chordLength);
  vxWriteBack(curve, *made);
  VxPolylineData& cvs = *curve.getCVs();
  cvs.m_closed = points.m_closed;
  cvs.m_numAddedPoints = cvs.getNumPoints();
  return 1000;
}

int32_t VxInterpolatedCurveAlgo::buildInterpolatedNurbsCurve(VxPolylineData& out, const VxPolylineDataPtr& points,
                                                             int perSpan, int kitCount) {
  VxNurbsCurveData curve;
  QsArray<float> parameters;
  const int32_t status = buildInterpolatedNurbsCVs(curve, parameters, points, kitCount, nullptr, nullptr);
  if (status != 1000) return status;
  VxNurbsCurveAlgo sampler;
  sampler.setNurbsData(&curve);
  // The sampler works on the address of the local curve, so it must not outlive this call.
  return sampler.buildCurve(out, perSpan, &parameters) ? 1000 : 1001;
}

void VxInterpolatedCurveAlgo::computeParameters(QsArray<float>& parameters, const VxPolylineDataPtr& points,
                                                e_interpolatedMode mode) {
  const int n = points.m_begin ? points.size() : 0;
  // b is the last index, not the count: four open points give b = 3, four closed ones b = 4, where
  // i % n wraps to point 0.
  const int32_t b = points.m_closed ? n : n - 1;
  if (n < 1 || b < 1) return;
  // The work arrays come from this stack, so the results are copied out before it goes.
  VxNLibStack stack;
  point* P = S_getp1d(b, stack.getStack());
  double* t = S_getr1d(b, stack.getStack());
  if (!P || !t) return;
  for (int32_t i = 0; i <= b; ++i) {
    const Vector3f& Q = points.m_begin[i % n];
    P[i] = {Q.x(), Q.y(), Q.z()};
  }
  const int kind = mode == e_chordLength ? 2 : mode == e_centripetal ? 3 : 1;
  if (N_fitcpa(P, b, 1, kind, t) != 0) return;
  parameters.resize(b + 1);
  for (int32_t i = 0; i <= b; ++i) parameters[i] = float(t[i]);
}

void VxInterpolatedCurveAlgo::computeTangentOnClosure(Vector3f& tangent, const VxPolylineDataPtr& points) {
  const int n = points.m_begin ? points.size() : 0;
  if (n < 2) return;
  const Vector3f* P = points.m_begin;
  // closing runs from the first point back to the last, against the direction of travel, hence the
  // subtraction. For the closed square (0,0), (1,0), (1,1), (0,1), first is (1,0) and closing
  // (0,1), giving (1,-1).
  Vector3f closing = P[n - 1] - P[0], first = P[1] - P[0];
  closing.normalize();
  first.normalize();
  tangent = first - closing;
  // The closing segment is left out of the sum: that unit square gives 3, not 4.
  float length = 0.0f;
  for (int i = 0; i + 1 < n; ++i) length += (P[i + 1] - P[i]).norm();
  tangent.normalize(length);
}
