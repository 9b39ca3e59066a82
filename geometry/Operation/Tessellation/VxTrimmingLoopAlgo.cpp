/*
 * Converts a borrowed trimming loop into an owned kit composite curve and samples its members into
 * one polyline. Setting a loop rebuilds that cached curve, and tracing then pairs the cached
 * members with the loop's UV curves by index, so the cache must be rebuilt after the loop's curves
 * change.
 */
#include "geometry/Operation/Tessellation/VxTrimmingLoopAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxTrimmingCurveData.h"
#include "geometry/Data/Geometry/VxTrimmingLoopData.h"
#include "platform/kit/IwCrvOnSurf.h"

#include <algorithm>
#include <cstdint>

namespace {

// Points per curve beyond which a trace is refused.
constexpr int64_t kMaxTracePoints = int64_t(1) << 24;

}  // namespace

VxTrimmingLoopAlgo::~VxTrimmingLoopAlgo() { releaseCache(); }

void VxTrimmingLoopAlgo::releaseCache() {
  // Clearing the pointer matters because updateCache may leave it unset, and the destructor
  // deletes it again.
  delete m_loopCurve;
  m_loopCurve = nullptr;
}

void VxTrimmingLoopAlgo::setTrimmingLoop(VxTrimmingLoopData* loop) {
  m_loop = loop;
  updateCache();
}

void VxTrimmingLoopAlgo::updateCache() {
  // Releasing first means a missing or refused loop leaves no curve from the previous one.
  releaseCache();
  if (!m_loop) return;
  IwCompositeCurve* made = nullptr;
  if (VxSMLibDataConvertor::createIwFromVx(made, *m_loop) == 1000) m_loopCurve = made;
}

void VxTrimmingLoopAlgo::buildCurve(VxPolylineData& out, int pointsPerControlPoint) {
  out.m_points.clear();
  if (!m_loop || !m_loop->m_UVCurves || !m_loopCurve) return;
  // The composite's canonical members are one curve on the surface per curve of the loop, in
  // loop order.
  IwTA<IwCurve*> members;
  if (m_loopCurve->GetCanonical(members) != IW_SUCCESS) return;
  // The smaller size bounds the index in both lists, should they differ in length.
  const int count = std::min(int(members.GetSize()), m_loop->m_UVCurves->size());
  for (int i = 0; i < count; ++i) {
    const auto* curve = dynamic_cast<const IwCrvOnSurf*>(members[uint32_t(i)]);
    const VxNurbsCurveData* uv = (*m_loop->m_UVCurves)[i];
    if (!curve || !uv) continue;
    // The product is formed in 64 bits so that it cannot overflow before the limit check; 5 points
    // per control point on a curve with 4 control points gives 20.
    const int64_t n = int64_t(pointsPerControlPoint) * uv->getCVs()->getNumPoints();
    if (n > kMaxTracePoints) continue;
    traceTrimmingCurve(out, *curve, int(n));
  }
}

void VxTrimmingLoopAlgo::traceTrimmingCurve(VxPolylineData& out, const IwCrvOnSurf& curve, int n) {
  if (n <= 0 || n > kMaxTracePoints) return;
  const IwExtent1d interval = curve.GetNaturalInterval();
  const double t0 = interval.GetMin(), t1 = interval.GetMax();
  for (int k = 0; k < n; ++k) {
    // The last sample takes t1 itself, free of rounding, and n = 1 divides by 1 instead of 0. Five
    // points over [0, 1] fall at 0, 0.25, 0.5, 0.75 and 1.
    const double t = k == n - 1 && n > 1 ? t1 : t0 + k * (t1 - t0) / (n > 1 ? n - 1 : 1);
    IwVector3d P;
    // A failed evaluation drops that point, so fewer than n may be appended.
    if (curve.EvaluatePoint(t, P) != 1000) continue;
    out.m_points.push_back(Vector3f(float(P.x()), float(P.y()), float(P.z())));
  }
}

void VxTrimmingLoopAlgo::traceTrimmingCurve(VxPolylineData& out, const VxTrimmingCurveData& curve, int n) {
  IwCrvOnSurf* made = nullptr;
  if (VxSMLibDataConvertor::createIwFromVx(made, curve) != 1000 || !made) return;
  traceTrimmingCurve(out, *made, n);
  // The converted curve is temporary and owned here; the points were already copied into out.
  delete made;
}
