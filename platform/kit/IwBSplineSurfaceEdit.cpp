// In-place edits of a B-spline surface's record: reversal, exchange of u and v, placement and
// reparametrisation.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <cmath>
#include <utility>

namespace {

// Maps the knot vector linearly onto [a, b]; the ends are set exactly.
void mapKnots(knotvector& k, double a, double b) {
  // Both ends are read before the loop overwrites them, and k.m is the last index, not a count. k1
  // must exceed k0 for the division: knots 0, 0, 1, 2, 2 mapped onto [10, 14] send 1 to 10 + 1 * 4
  // / 2 = 12.
  const double k0 = k.U[0], k1 = k.U[k.m];
  for (int32_t i = 0; i <= k.m; ++i) k.U[i] = a + (k.U[i] - k0) * (b - a) / (k1 - k0);
  for (int32_t i = 0; i <= k.m && k.U[i] == k.U[0]; ++i) k.U[i] = a;
  for (int32_t i = k.m; i >= 0 && k.U[i] == k1; --i) k.U[i] = b;
}

}  // namespace

// Shape and interval stay; the point once found at t is now at a + b - t, so the net's rows or
// columns turn round together with the knots. A direction other than IW_SP_U is taken as v.
IwStatus IwBSplineSurface::Reverse(IwSurfParamType direction) {
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  surface& s = *m_record;
  knotvector& k = direction == IW_SP_U ? *s.knu : *s.knv;
  const double a = k.U[0], b = k.U[k.m];
  for (int32_t i = 0, j = k.m; i < j; ++i, --j) std::swap(k.U[i], k.U[j]);
  // The swap alone leaves the knots falling, and the mirroring makes them rise again: 0, 0, 1, 4,
  // 4 becomes 4, 4, 1, 0, 0 and then 0, 0, 3, 4, 4.
  for (int32_t i = 0; i <= k.m; ++i) k.U[i] = a + b - k.U[i];
  cnet& net = *s.net;
  if (direction == IW_SP_U) {
    for (int32_t i = 0, j = net.n; i < j; ++i, --j)
      for (int32_t c = 0; c <= net.m; ++c) std::swap(net.Pw[i][c], net.Pw[j][c]);
  } else {
    for (int32_t r = 0; r <= net.n; ++r)
      for (int32_t i = 0, j = net.m; i < j; ++i, --j) std::swap(net.Pw[r][i], net.Pw[r][j]);
  }
  m_given.clear();
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::SwapUV() {
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  const surface& s = *m_record;
  // Degrees, sizes and knots go in crosswise. The old record is freed only after the copy, so a
  // failed allocation leaves the surface unchanged; after success, record pointers taken earlier
  // are stale.
  surface* t = nlib_newSurface(s.net->m, s.net->n, s.q, s.p, s.knv->m, s.knu->m, m_pool);
  if (!t) return IW_FAILURE;
  for (int32_t i = 0; i <= s.knu->m; ++i) t->knv->U[i] = s.knu->U[i];
  for (int32_t i = 0; i <= s.knv->m; ++i) t->knu->U[i] = s.knv->U[i];
  for (int32_t i = 0; i <= s.net->n; ++i)
    for (int32_t j = 0; j <= s.net->m; ++j) t->net->Pw[j][i] = s.net->Pw[i][j];
  iwos_Free(m_record);
  m_record = t;
  m_given.clear();
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  const IwVector3d s = scale ? *scale : IwVector3d(1, 1, 1);
  // A zero factor would flatten the surface. The checks all precede the first write, so a refused
  // call changes nothing.
  for (const double f : {s.x(), s.y(), s.z()})
    if (!std::isfinite(f) || f == 0.0) return IW_FAILURE;
  const IwVector3d &O = placement.GetOrigin(), &X = placement.GetXAxis(), &Y = placement.GetYAxis(),
                   &Z = placement.GetZAxis();
  for (const IwVector3d* v : {&O, &X, &Y, &Z})
    if (!std::isfinite(v->x()) || !std::isfinite(v->y()) || !std::isfinite(v->z())) return IW_FAILURE;
  cnet& net = *m_record->net;
  for (int32_t i = 0; i <= net.n; ++i)
    for (int32_t j = 0; j <= net.m; ++j) {
      cpoint& P = net.Pw[i][j];
      const bool rational = P.w != NLIB_NONRATIONAL;
      // With w = 2, a stored x of 6 stands for 3; an origin at 10 gives 6 + 10 * 2 = 26, which is
      // 13 once divided by w.
      const double w = rational ? P.w : 1.0;
      // Homogeneous: the rotation and scale act on w·p, the origin is added w times.
      const IwVector3d q = X * (s.x() * P.x) + Y * (s.y() * P.y) + Z * (s.z() * P.z) + O * w;
      P.x = q.x(), P.y = q.y(), P.z = q.z();
    }
  m_given.clear();
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::Reparameterize(double u0, double u1, double v0, double v1) {
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  // The negated comparisons also refuse NaN, and both ranges are checked before either knot vector
  // changes.
  if (!(u0 < u1) || !(v0 < v1) || !std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) ||
      !std::isfinite(v1))
    return IW_FAILURE;
  mapKnots(*m_record->knu, u0, u1);
  mapKnots(*m_record->knv, v0, v1);
  return IW_SUCCESS;
}
