// A surface side made to follow a curve: curve and side made compatible, then the side's row of
// control points replaced and the next row moved with it.

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <cmath>
#include <memory>

IwStatus IwBSplineSurface::AdjustBoundaryCurve(const IwBSplineCurve* curve, IwSurfParamType direction,
                                               int32_t atMaximum, double) {
  if (!curve || !nlib_isValidCurve(curve->GetGwNurbPointer()) || curve->IsRational() ||
      !nlib_isValidSurface(m_record) || IsRational())
    return IW_FAILURE;
  IwContext context;
  IwCurve* copy = nullptr;
  if (curve->Copy(context, copy) != IW_SUCCESS || !copy) return IW_FAILURE;
  std::unique_ptr<IwBSplineCurve> c(static_cast<IwBSplineCurve*>(copy));
  const IwExtent1d side = GetNaturalUVDomain().GetInterval(direction == IW_SP_U ? 0 : 1);
  const IwExtent1d natural = c->GetNaturalInterval();
  // Two reversals map the curve's interval onto the side's, keeping its direction.
  if (c->ReverseParameterization(natural, natural) != IW_SUCCESS ||
      c->ReverseParameterization(natural, side) != IW_SUCCESS)
    return IW_FAILURE;
  // The surface is edited on a copy, so that a failure changes nothing.
  IwSurface* surfaceCopy = nullptr;
  if (Copy(context, surfaceCopy) != IW_SUCCESS || !surfaceCopy) return IW_FAILURE;
  std::unique_ptr<IwBSplineSurface> s(static_cast<IwBSplineSurface*>(surfaceCopy));
  const uint32_t sd = s->GetDegree(direction), cd = c->GetDegree();
  if (cd < sd && c->DegreeElevate(sd) != IW_SUCCESS) return IW_FAILURE;
  if (sd < cd && s->DegreeElevate(direction, cd) != IW_SUCCESS) return IW_FAILURE;
  // One knot vector: each side receives the other's missing knots (values within a relative
  // 1e-10 of the interval count as equal).
  const double same = 1e-10 * side.GetSize();
  IwTA<double> sk, ck;
  IwTA<uint32_t> sm, cm;
  if (s->GetKnots(direction, sk, &sm) != IW_SUCCESS || c->GetKnots(ck, &cm) != IW_SUCCESS) return IW_FAILURE;
  for (uint32_t i = 1; i + 1 < ck.GetSize(); ++i) {
    uint32_t have = 0;
    for (uint32_t j = 0; j < sk.GetSize(); ++j)
      if (std::fabs(sk[j] - ck[i]) <= same) have = sm[j];
    if (have < cm[i] && s->InsertOneKnot(direction, ck[i], cm[i] - have) != IW_SUCCESS) return IW_FAILURE;
  }
  for (uint32_t j = 1; j + 1 < sk.GetSize(); ++j) {
    uint32_t have = 0;
    for (uint32_t i = 0; i < ck.GetSize(); ++i)
      if (std::fabs(sk[j] - ck[i]) <= same) have = cm[i];
    if (have < sm[j] && c->InsertOneKnot(sk[j], sm[j] - have) != IW_SUCCESS) return IW_FAILURE;
  }
  IwTA<IwVector3d> points;
  c->GetControlPolygon(points);
  surface* record = s->GetGwNurbPointer();
  const bool alongU = direction == IW_SP_U;
  const int32_t count = alongU ? record->net->n + 1 : record->net->m + 1;
  const int32_t across = alongU ? record->net->m : record->net->n;
  if (int32_t(points.GetSize()) != count || across < 1) return IW_FAILURE;
  const int32_t edge = atMaximum ? across : 0, next = atMaximum ? across - 1 : 1;
  for (int32_t k = 0; k < count; ++k) {
    cpoint& P = alongU ? record->net->Pw[k][edge] : record->net->Pw[edge][k];
    cpoint& Q = alongU ? record->net->Pw[k][next] : record->net->Pw[next][k];
    const IwVector3d& target = points[uint32_t(k)];
    const double dx = target.x() - P.x, dy = target.y() - P.y, dz = target.z() - P.z;
    P.x = target.x(), P.y = target.y(), P.z = target.z();
    Q.x += dx, Q.y += dy, Q.z += dz;
  }
  return takeRecordOf(*s) ? IW_SUCCESS : IW_FAILURE;
}
