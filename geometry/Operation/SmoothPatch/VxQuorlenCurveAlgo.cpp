/*
 * Turns a control polyline into the poles of a chain of cubic Bezier segments and hands them to a
 * NURBS curve. buildNurbs cleans the polyline, takes one tangent per remaining point, then appends
 * three poles per segment, so that neighbouring segments share their joint, and finishes with one
 * closing pole. Flags and tensions are looked up by cleaned point and segment numbers and have to
 * be set before the call.
 */
#include "geometry/Operation/SmoothPatch/VxQuorlenCurveAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"
#include "geometry/Operation/SmoothPatch/VxQuorlenHandles.h"

namespace {

// One third in single precision, as the straight segments have always been laid out.
constexpr float k_third = 0.33333334f;

}  // namespace

bool VxQuorlenCurveAlgo::buildNurbs(VxNurbsCurveData& out) {
  if (!m_controlPolyline) return false;
  VxPolylineData clean;
  cleanPolyline(clean, VxPolylineDataPtr(*m_controlPolyline));
  const int n = clean.getNumPoints();
  const bool closed = clean.m_closed;
  if (n <= 1) return true;
  const QsArray<Vector3f>& P = clean.m_points;
  if (n == 2 && !closed) {
    const Vector3f d = P[1] - P[0];
    const Vector3f poles[4] = {P[0], P[0] + d * k_third, P[1] - d * k_third, P[1]};
    out.setCubicBezier(poles);
    return true;
  }
  if (m_tensions.empty()) m_tensions.assign(n, 0.0f);

  QsArray<Vector3f> T;
  Tangentes(T, P.begin(), P.end() - 1, closed, true);
  const int segments = closed ? n : n - 1;
  const bool someSegmentFlagged = m_segmentFlags.findFirst(true) >= 0;
  VxPolylineData polygon;
  // Three poles per segment and one last point: four points give 3 segments and 10 poles when
  // open, 4 segments and 13 poles when closed.
  polygon.m_points.reserve(3 * segments + 1);
  for (int d = 0; d < segments; ++d) {
    const int e = (d + 1) % n;
    const Vector3f& Pd = P[d];
    const Vector3f& Pe = P[e];
    const Vector3f h = Pe - Pd;
    polygon.m_points.push_back(Pd);
    if (someSegmentFlagged && !m_segmentFlags.get(d)) {
      polygon.m_points.push_back(Pd + h * k_third);
      polygon.m_points.push_back(Pe - h * k_third);
      continue;
    }
    const float r = 1.0f + tension(d);
    const float q = 1.0f + tension(e);
    const bool cornerD = m_cornerFlags.get(d);
    const bool cornerE = m_cornerFlags.get(e);
    if (cornerD && cornerE) {
      // A straight segment whose inner poles the tensions move towards the other end, each
      // measured from its own end so that they never cross.
      polygon.m_points.push_back(Pd + h * (r / 3.0f));
      polygon.m_points.push_back(Pe - h * (q / 3.0f));
      continue;
    }
    const Vector3f u = quorlenUnit(h);
    Vector3f t0 = cornerD ? u : T[d];
    Vector3f t1 = -(cornerE ? u : T[e]);
    // The two ends of an open curve take their computed tangent even where one is flagged as a
    // corner, so these lines must follow the corner choice.
    if (!closed && d == 0) t0 = T[0];
    if (!closed && d == segments - 1) t1 = -T[e];
    // r is 1 without tension; a tension of 0.5 makes the handle half as long again, and -1 puts
    // the inner pole on the control point.
    polygon.m_points.push_back(Pd + t0 * (quorlenHandleLength(t0, Pd, Pe) * r));
    polygon.m_points.push_back(Pe + t1 * (quorlenHandleLength(t1, Pe, Pd) * q));
  }
  polygon.m_points.push_back(closed ? P[0] : P[n - 1]);
  out.setCanonical(polygon, 3, true, VxFillKnotsMode::e_bezier);
  VxPolylineData& cvs = *out.getCVs();
  cvs.m_closed = closed;
  cvs.m_numAddedPoints = cvs.getNumPoints();
  return true;
}
