// Sampling of curves into polylines: span by span at a fixed count per span (the display and
// the tessellations' iso, edge and trimming curves), or by the kit's adaptive tessellation.
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwCurveTessDriver.h"

#include <algorithm>
#include <cmath>

namespace {

// perSpan points in each of the spans between the parameters, plus the last parameter's point
// for an open curve; false for perSpan below 1, fewer than two or NaN parameters, or a count
// too large to hold.
bool samplingCount(int perSpan, const QsArray<float>& parameters, bool closed, int& count) {
  // With 4 parameters and perSpan 5 there are 3 spans, giving 15 points for a closed curve and 16
  // for an open one. On false, count is not written.
  if (perSpan < 1 || parameters.size() < 2) return false;
  for (float p : parameters)
    if (std::isnan(p)) return false;
  // The product is formed in 64 bits so that it cannot overflow before it is compared with the
  // limit.
  const int64_t total = int64_t(perSpan) * (int64_t(parameters.size()) - 1) + (closed ? 0 : 1);
  if (total > INT32_MAX / 2) return false;
  count = int(total);
  return true;
}

Vector3f pointAt(const IwBSplineCurve& curve, float t) {
  IwVector3d P;
  curve.EvaluatePoint(t, P);
  return {float(P.x()), float(P.y()), float(P.z())};
}

// Asking for multiplicities as well yields each knot once, so a repeated knot does not produce a
// span of zero length with perSpan equal points.
void distinctKnots(const IwBSplineCurve& curve, QsArray<float>& out) {
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  curve.GetKnots(knots, &mults);
  out.resize(knots.GetSize());
  for (uint32_t i = 0; i < knots.GetSize(); ++i) out[i] = float(knots[i]);
}

}  // namespace

bool VxNurbsCurveAlgo::buildCurve(VxPolylineData& out, int perSpan, const QsArray<float>* parameters) const {
  if (!m_curve) return false;
  // Fewer than two parameters make no span, so the record's own knots take their place.
  if (!parameters || parameters->size() < 2) return buildNurbsCurve(out, *m_curve, perSpan, *m_curve->getKnots());
  return buildNurbsCurve(out, *m_curve, perSpan, *parameters);
}

// A false return has two meanings for out: it is untouched when the parameters are refused, but
// holds the control polygon when the kit refuses the record.
bool VxNurbsCurveAlgo::buildNurbsCurve(VxPolylineData& out, const VxNurbsCurveData& record, int perSpan,
                                       const QsArray<float>& p) {
  const bool closed = record.getCVs()->m_closed;
  int count = 0;
  if (!samplingCount(perSpan, p, closed, count)) return false;
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) {
    // What can still be shown: the control polygon.
    out.copyData(*record.getCVs());
    return false;
  }
  out.m_points.resize(count);
  Vector3f* point = out.m_points.begin();
  for (unsigned i = 0; i + 1 < p.usize(); ++i) {
    const float step = (p[i + 1] - p[i]) / float(perSpan);
    // Each span restarts at its own parameter, so rounding from the repeated additions does not
    // carry into the next. A span from 2 to 3 with perSpan 4 gives 2, 2.25, 2.5 and 2.75; the
    // point at 3 belongs to the next span.
    float t = p[i];
    for (int k = 0; k < perSpan; ++k, t += step) *point++ = pointAt(*curve, t);
  }
  // A closed polyline leaves this point out, since it would repeat the first one. The extra place
  // exists only because samplingCount added 1 for open curves.
  if (!closed) *point = pointAt(*curve, p.back());
  out.m_closed = closed;
  out.m_numAddedPoints = count;
  return true;
}

// Returns 1000 on success and 1001 on refusal. Only m_points is written; m_closed and
// m_numAddedPoints stay as the caller left them, unlike in buildNurbsCurve.
int VxNurbsCurveAlgo::buildCurveFromIwCache(VxPolylineData& out, IwBSplineCurve* curve, int perSpan,
                                            const QsArray<float>& p, bool closed) {
  int count = 0;
  if (!curve || !samplingCount(perSpan, p, closed, count)) return 1001;
  out.m_points.resize(count);
  Vector3f* point = out.m_points.begin();
  // Each parameter is computed directly from k rather than by adding up steps, so the error does
  // not grow along a span.
  for (unsigned i = 0; i + 1 < p.usize(); ++i)
    for (int k = 0; k < perSpan; ++k)
      *point++ = pointAt(*curve, p[i] + (p[i + 1] - p[i]) * (float(k) / float(perSpan)));
  if (!closed) *point = pointAt(*curve, p.back());
  return 1000;
}

int VxNurbsCurveAlgo::buildCurveFromIwCache(VxPolylineData& out, IwBSplineCurve* curve, int perSpan, bool closed) {
  if (!curve) return 1001;
  QsArray<float> knots;
  distinctKnots(*curve, knots);
  return buildCurveFromIwCache(out, curve, perSpan, knots, closed);
}

// Whether the end point is added follows the closed argument, not the record's own flag.
int VxNurbsCurveAlgo::buildCurveFromIwCache(VxPolylineData& out, const VxNurbsCurveData& record, int perSpan,
                                            bool closed) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return 1001;
  return buildCurveFromIwCache(out, curve.get(), perSpan, closed);
}

int VxNurbsCurveAlgo::buildCurveWithSMLib(VxPolylineData& out, const IwCurve* curve, const IwExtent1d& interval,
                                          const VxTessDriver& driver, int settings) {
  if (!curve) return 1001;
  uint32_t count = 0;
  const double* values = nullptr;
  // Picks one of the driver's three tessellation settings; other numbers are refused. The chosen
  // parameter array must hold at least four values, as the constructor call below reads the first
  // four.
  switch (settings) {
    case 0:
      // This count can be negative, and converting it unclamped would make it a huge unsigned
      // number.
      count = uint32_t(std::max(driver.m_curveCount0, 0)), values = driver.m_curveParams0;
      break;
    case 1:
      count = driver.m_curveCount1, values = driver.m_curveParams1;
      break;
    case 2:
      count = driver.m_curveCount2, values = driver.m_curveParams2;
      break;
    default:
      return 1001;
  }
  const IwCurveTessDriver tessellator(count, values[0], values[1], values[2], values[3], 0);
  IwTA<double> parameters;
  IwTA<IwVector3d> points;
  const IwStatus status = tessellator.TessellateCurve(curve, interval, parameters, points);
  // The kit's own status is passed on here, so a failure is not always 1001.
  if (status != IW_SUCCESS) return status;
  return VxSMLibDataConvertor::IwToVx(out.m_points, points);
}

// The interval is in the record's own parameters, because the kit copy keeps the knots as they
// are. The copy lives until the sampling call has returned.
int VxNurbsCurveAlgo::buildCurveWithSMLib(VxPolylineData& out, const VxNurbsCurveData& record,
                                          const IwExtent1d& interval, const VxTessDriver& driver, int settings) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return 1001;
  return buildCurveWithSMLib(out, curve.get(), interval, driver, settings);
}
