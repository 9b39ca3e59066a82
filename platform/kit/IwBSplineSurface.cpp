/*
 * Holds a B-spline surface as an NLib record that each object owns, and converts it to and from
 * degrees, points, knots and weights. Input is checked in full and built into a new record before
 * the old one is freed, so a refused call leaves the surface as it was. Getters, evaluators and
 * the iso-curve extraction read that record and return a failure or an empty value when it is
 * null. Beside it, m_given keeps the caller's own points for weighted input, and must be replaced
 * or cleared whenever the record changes.
 */
#include "platform/kit/IwSurface.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/KitCanonical.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using NLibRecords::cartesian;

namespace {

// Deep copy through the row pointers of Pw, so the rows need not be adjacent in memory. Null means
// that the source was invalid or that allocation failed, and callers must test for it.
surface* copyRecord(const surface* record, const IwMemPool* pool) {
  if (!nlib_isValidSurface(record)) return nullptr;
  const cnet& net = *record->net;
  surface* s = nlib_newSurface(net.n, net.m, record->p, record->q, record->knu->m,
                               record->knv->m, pool);
  if (!s) return nullptr;
  std::memcpy(s->knu->U, record->knu->U, (size_t(record->knu->m) + 1) * sizeof(double));
  std::memcpy(s->knv->U, record->knv->U, (size_t(record->knv->m) + 1) * sizeof(double));
  for (int32_t i = 0; i <= net.n; ++i)
    std::memcpy(s->net->Pw[i], net.Pw[i], (size_t(net.m) + 1) * sizeof(cpoint));
  return s;
}

}  // namespace

// An invalid record leaves m_record null instead of reporting an error; the methods below test for
// that.
IwBSplineSurface::IwBSplineSurface(const void* record)
    : m_record(copyRecord(static_cast<const surface*>(record), nullptr)) {}

IwBSplineSurface::~IwBSplineSurface() { iwos_Free(m_record); }

IwStatus IwBSplineSurface::CreateCanonical(IwContext& context, uint32_t uDegree, uint32_t vDegree,
                                           const IwTA<IwVector3d>& points, int32_t form,
                                           const IwTA<uint32_t>& uMultiplicities,
                                           const IwTA<uint32_t>& vMultiplicities,
                                           const IwTA<double>& uKnots, const IwTA<double>& vKnots,
                                           int32_t knotType, const IwTA<double>* weights,
                                           IwBSplineSurface*& out) {
  auto* s = new (context) IwBSplineSurface;
  // The pool has to be set before SetCanonical, which allocates the record from m_pool.
  s->m_pool = context.GetMemPoolPointer();
  const IwStatus status = s->SetCanonical(uDegree, vDegree, points, form, uMultiplicities,
                                          vMultiplicities, uKnots, vKnots, knotType, weights);
  if (status != IW_SUCCESS) {
    delete s;
    return status;
  }
  // Written on success only, so a caller's pointer keeps its old value after a failure.
  out = s;
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::SetCanonical(uint32_t uDegree, uint32_t vDegree,
                                        const IwTA<IwVector3d>& points, int32_t form,
                                        const IwTA<uint32_t>& uMultiplicities,
                                        const IwTA<uint32_t>& vMultiplicities,
                                        const IwTA<double>& uKnots, const IwTA<double>& vKnots,
                                        int32_t knotType, const IwTA<double>* weights) {
  const IwStatus status = setCanonical(uDegree, vDegree, points, form, uMultiplicities,
                                       vMultiplicities, uKnots, vKnots, knotType, weights);
  if (status != IW_SUCCESS)
    iwos_ErrorMessage(status, "IwBSplineSurface::SetCanonical", __LINE__,
                      "input is not a canonical B-spline surface");
  return status;
}

// Does the work of SetCanonical without reporting an error. Nothing in the object changes until
// the new record has passed its last check.
IwStatus IwBSplineSurface::setCanonical(uint32_t uDegree, uint32_t vDegree,
                                        const IwTA<IwVector3d>& points, int32_t form,
                                        const IwTA<uint32_t>& uMultiplicities,
                                        const IwTA<uint32_t>& vMultiplicities,
                                        const IwTA<double>& uKnots, const IwTA<double>& vKnots,
                                        int32_t knotType, const IwTA<double>* weights) {
  if (form != 9 || knotType != 1) return IW_FAILURE;
  if (uDegree < 1 || vDegree < 1 || uDegree > uint32_t(NLIB_MAX_DEGREE) ||
      vDegree > uint32_t(NLIB_MAX_DEGREE))
    return IW_FAILURE;
  KitKnots u, v;
  if (!kit_distinctKnots(uKnots, uMultiplicities, u) || !kit_distinctKnots(vKnots, vMultiplicities, v))
    return IW_FAILURE;
  int64_t uSum = 0, vSum = 0;
  for (int64_t k : u.multiplicities) uSum += k;
  for (int64_t k : v.multiplicities) vSum += k;
  // A direction has as many control points as knots, less degree and one: degree 3 with
  // multiplicities 4, 1, 4 gives 9 - 3 - 1 = 5. The signed 64-bit sums let too few knots give a
  // negative count, which the next test refuses, instead of wrapping round.
  const int64_t nU = uSum - uDegree - 1, nV = vSum - vDegree - 1;
  // The upper bound keeps the later casts to int32_t in range and the product nU * nV within 64
  // bits.
  if (nU < int64_t(uDegree) + 1 || nV < int64_t(vDegree) + 1 || nU > INT32_MAX / 2 ||
      nV > INT32_MAX / 2 || int64_t(points.GetSize()) != nU * nV)
    return IW_FAILURE;
  if (!kit_validMultiplicities(u, uDegree, nU) || !kit_validMultiplicities(v, vDegree, nV))
    return IW_FAILURE;
  if (weights && weights->GetSize() != points.GetSize()) return IW_FAILURE;
  for (uint32_t k = 0; k < points.GetSize(); ++k) {
    const IwVector3d& P = points[k];
    if (!std::isfinite(P.x()) || !std::isfinite(P.y()) || !std::isfinite(P.z())) return IW_FAILURE;
    // Written as a negated condition so that NaN is refused together with zero, negative and
    // infinite weights.
    if (weights && !(std::isfinite((*weights)[k]) && (*weights)[k] > 0.0)) return IW_FAILURE;
  }
  // The record takes highest indices, not counts: 5 points and 9 knots are passed as 4 and 8.
  surface* s = nlib_newSurface(int32_t(nU - 1), int32_t(nV - 1), short(uDegree), short(vDegree),
                               int32_t(uSum - 1), int32_t(vSum - 1), m_pool);
  if (!s) return IW_FAILURE;
  kit_expandKnots(u, s->knu->U);
  kit_expandKnots(v, s->knv->U);
  for (int64_t i = 0; i < nU; ++i)
    for (int64_t j = 0; j < nV; ++j) {
      // The v index runs fastest in the flat list: with nV = 4, point i = 2, j = 1 is entry 9.
      // GetCanonical writes its points in the same order.
      const uint32_t k = uint32_t(i * nV + j);
      const IwVector3d& P = points[k];
      const double w = weights ? (*weights)[k] : NLIB_NONRATIONAL;
      // Weighted points are stored multiplied by their weight: (1, 2, 3) with weight 2 becomes (2,
      // 4, 6, 2). Without weights, w holds the marker NLIB_NONRATIONAL, which must not be used as
      // a number in sums.
      s->net->Pw[i][j] = weights ? cpoint{P.x() * w, P.y() * w, P.z() * w, w}
                                 : cpoint{P.x(), P.y(), P.z(), NLIB_NONRATIONAL};
    }
  // The new record does not belong to the object yet, so it has to be freed here on refusal.
  if (!nlib_isValidSurface(s)) {
    iwos_Free(s);
    return IW_FAILURE;
  }
  iwos_Free(m_record);
  m_record = s;
  m_given.clear();
  // Multiplying by a weight and dividing again can change the last bits of a coordinate, so the
  // points are kept as given for GetCanonical to return.
  if (weights) m_given.assign(points.begin(), points.end());
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::GetCanonical(uint32_t& uDegree, uint32_t& vDegree,
                                        IwTA<IwVector3d>& points, int32_t& form,
                                        IwTA<uint32_t>& uMultiplicities,
                                        IwTA<uint32_t>& vMultiplicities, IwTA<double>& uKnots,
                                        IwTA<double>& vKnots, int32_t& knotType,
                                        IwTA<double>& weights) const {
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  uDegree = uint32_t(m_record->p);
  vDegree = uint32_t(m_record->q);
  // The same two values that setCanonical insists on, so the output can be passed back in.
  form = 9, knotType = 1;
  GetKnots(IW_SP_U, uKnots, &uMultiplicities);
  GetKnots(IW_SP_V, vKnots, &vMultiplicities);
  const cnet& net = *m_record->net;
  const bool rational = IsRational();
  points.RemoveAll();
  weights.RemoveAll();
  for (int32_t i = 0; i <= net.n; ++i)
    for (int32_t j = 0; j <= net.m; ++j) {
      const cpoint& P = net.Pw[i][j];
      // The size before the addition is the index of the point being added, which matches the
      // order in which m_given was filled.
      points.Add(m_given.empty() ? cartesian(P) : m_given[points.GetSize()]);
      // The weights stay empty for a nonrational surface; in a rational one a point carrying the
      // marker counts as weight 1.
      if (rational) weights.Add(P.w == NLIB_NONRATIONAL ? 1.0 : P.w);
    }
  return IW_SUCCESS;
}

uint32_t IwBSplineSurface::GetNumberControlPoints(IwSurfParamType direction) const {
  if (!m_record) return 0;
  return uint32_t((direction == IW_SP_U ? m_record->net->n : m_record->net->m) + 1);
}

uint32_t IwBSplineSurface::GetDegree(IwSurfParamType direction) const {
  if (!m_record) return 0;
  return uint32_t(direction == IW_SP_U ? m_record->p : m_record->q);
}

// With multiplicities, equal neighbours are merged: 0, 0, 0, 0, 0.5, 1, 1, 1, 1 gives 0, 0.5, 1
// and 4, 1, 4. Without them the full vector is returned, repeats included. The comparison is
// exact, so knots that differ by rounding stay separate.
IwStatus IwBSplineSurface::GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                                    IwTA<uint32_t>* multiplicities) const {
  knots.RemoveAll();
  if (multiplicities) multiplicities->RemoveAll();
  if (!m_record) return IW_FAILURE;
  const knotvector& k = direction == IW_SP_U ? *m_record->knu : *m_record->knv;
  for (int32_t i = 0; i <= k.m; ++i) {
    if (multiplicities && knots.GetSize() > 0 && knots[knots.GetSize() - 1] == k.U[i]) {
      ++(*multiplicities)[multiplicities->GetSize() - 1];
      continue;
    }
    knots.Add(k.U[i]);
    if (multiplicities) multiplicities->Add(1);
  }
  return IW_SUCCESS;
}

// The domain runs from knot p to knot m - p, where a full set of basis functions is available. On
// clamped knots these are the end values; on the uniform knots 0 to 7 with degree 3 it is only 3
// to 4.
IwExtent2d IwBSplineSurface::GetNaturalUVDomain() const {
  if (!m_record) return IwExtent2d(IwExtent1d(0, 0), IwExtent1d(0, 0));
  const surface& s = *m_record;
  return IwExtent2d(IwExtent1d(s.knu->U[s.p], s.knu->U[s.knu->m - s.p]),
                    IwExtent1d(s.knv->U[s.q], s.knv->U[s.knv->m - s.q]));
}

IwStatus IwBSplineSurface::EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const {
  point = IwVector3d();
  // NaN has to be refused here, because std::clamp would let it through. Other parameters outside
  // the knot range are moved to its nearest end.
  if (!m_record || std::isnan(uv.x()) || std::isnan(uv.y())) return IW_FAILURE;
  const surface& s = *m_record;
  double P[3];
  nlib_surfacePoint(s, std::clamp(uv.x(), s.knu->U[0], s.knu->U[s.knu->m]),
                    std::clamp(uv.y(), s.knv->U[0], s.knv->U[s.knv->m]), P);
  point.Set(P[0], P[1], P[2]);
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::Evaluate(const IwVector2d& uv, IwVector3d& point, IwVector3d& du,
                                    IwVector3d& dv) const {
  point = du = dv = IwVector3d();
  if (!m_record || std::isnan(uv.x()) || std::isnan(uv.y())) return IW_FAILURE;
  const surface& s = *m_record;
  double P[3], Su[3], Sv[3];
  nlib_surfaceD1(s, std::clamp(uv.x(), s.knu->U[0], s.knu->U[s.knu->m]),
                 std::clamp(uv.y(), s.knv->U[0], s.knv->U[s.knv->m]), P, Su, Sv);
  point.Set(P[0], P[1], P[2]);
  du.Set(Su[0], Su[1], Su[2]);
  dv.Set(Sv[0], Sv[1], Sv[2]);
  return IW_SUCCESS;
}

// The normal is du cross dv, so exchanging u and v would flip it. The two unnamed arguments have
// no effect. On failure the normal stays zero.
IwStatus IwBSplineSurface::EvaluateNormal(const IwVector2d& uv, int32_t, int32_t,
                                          IwVector3d& normal) const {
  IwVector3d point, du, dv;
  normal = IwVector3d();
  if (Evaluate(uv, point, du, dv) != IW_SUCCESS) return IW_FAILURE;
  IwVector3d n = du.Cross(dv);
  // Where a side collapses to a point or du and dv are parallel, the cross product is zero and has
  // no direction to normalize.
  if (n.Unitize() != IW_SUCCESS) return IW_FAILURE;
  normal = n;
  return IW_SUCCESS;
}

// Blends the control points across the fixed direction with the basis functions at value; each row
// or column gives one control point of the curve, which keeps the running direction's knots and
// degree.
IwStatus IwBSplineSurface::CreateIsoParametricCurve(IwContext& context,
                                                    IwSurfParamType direction, double value,
                                                    double, const IwExtent2d*,
                                                    IwBSplineCurve*& out) const {
  if (!m_record) return IW_FAILURE;
  const surface& s = *m_record;
  // Constant u: the curve runs along v, and the other way round.
  const bool constantU = direction == IW_SP_U;
  const knotvector& fixed = constantU ? *s.knu : *s.knv;
  const knotvector& running = constantU ? *s.knv : *s.knu;
  const int fixedDegree = constantU ? s.p : s.q, runningDegree = constantU ? s.q : s.p;
  // Unlike the evaluators, this refuses values outside the knots instead of clamping them; the
  // negated form also catches NaN.
  if (!(fixed.U[0] <= value && value <= fixed.U[fixed.m])) return IW_FAILURE;
  const int32_t count = (constantU ? s.net->m : s.net->n) + 1;
  curve* c = nlib_newCurve(count - 1, short(runningDegree), running.m, nullptr);
  if (!c) return IW_FAILURE;
  std::memcpy(c->knt->U, running.U, (size_t(running.m) + 1) * sizeof(double));
  double N[NLIB_MAX_DEGREE + 1];
  const int32_t k = nlib_findSpan(fixed.U, fixed.m, fixedDegree, value, 1);
  nlib_basis(fixed.U, fixedDegree, k, value, N);
  const bool rational = IsRational();
  for (int32_t r = 0; r < count; ++r) {
    double h[4] = {0, 0, 0, 0};
    for (int b = 0; b <= fixedDegree; ++b) {
      // Only fixedDegree + 1 basis functions are nonzero on span k: for degree 3 and k = 5 they
      // belong to control points 2 to 5.
      const int32_t f = k - fixedDegree + b;
      const cpoint& P = constantU ? s.net->Pw[f][r] : s.net->Pw[r][f];
      h[0] += N[b] * P.x, h[1] += N[b] * P.y, h[2] += N[b] * P.z;
      h[3] += N[b] * (P.w == NLIB_NONRATIONAL ? 1.0 : P.w);
    }
    // The sums stay multiplied by the weight, as the record stores them, so no division is needed.
    // A nonrational curve gets the marker back in place of the summed weight.
    c->pol->Pw[r] = {h[0], h[1], h[2], rational ? h[3] : NLIB_NONRATIONAL};
  }
  auto* result = new (context) IwBSplineCurve(3, c);
  iwos_Free(c);
  if (!static_cast<const IwBSplineCurve*>(result)->GetGwNurbPointer()) {
    delete result;
    return IW_FAILURE;
  }
  out = result;
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::Copy(IwContext& context, IwSurface*& copy) const {
  if (!m_record) return IW_FAILURE;
  auto* result = new (context) IwBSplineSurface;
  result->m_pool = context.GetMemPoolPointer();
  result->m_record = copyRecord(m_record, result->m_pool);
  if (!result->m_record) {
    delete result;
    return IW_FAILURE;
  }
  result->m_given = m_given;
  copy = result;
  return IW_SUCCESS;
}

// The copy is made before the old record is freed, so a failure changes nothing. It comes from
// this object's own pool, so other may be destroyed afterwards. m_given is cleared because its
// points describe the replaced record.
bool IwBSplineSurface::takeRecordOf(const IwBSplineSurface& other) {
  surface* record = copyRecord(other.m_record, m_pool);
  if (!record) return false;
  iwos_Free(m_record);
  m_record = record;
  m_given.clear();
  return true;
}
