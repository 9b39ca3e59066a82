/*
 * Implements a B-spline curve, rational or not, over a NURBS record that the object owns.
 * Operations that change the geometry build a complete new record, partly through OpenCASCADE, and
 * hand it to adopt at the end, so a failure leaves the curve as it was. adopt also resets what
 * depends on the record: the active interval, the control points as given, and the cached
 * OpenCASCADE curve. Callers that want to keep the interval therefore read it before adopt and set
 * it again afterwards. Once the raw record has been handed out, the cached state is no longer
 * relied on until the next adopt.
 */
#include "platform/kit/IwCurve.h"

#include "platform/kit/IwOs.h"
#include "platform/kit/KitCanonical.h"
#include "platform/kit/NLibDegree.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibRecords.h"
#include "platform/kit/occ_geom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using NLibRecords::cartesian;

namespace {

bool validWeight(double w) { return std::isfinite(w) && w > 0.0; }

// The record of canonical input, or null with the reason when the input is refused.
curve* canonicalRecord(int32_t dimension, uint32_t degree, const IwTA<IwVector3d>& points,
                       int32_t form, const IwTA<uint32_t>& mults, const IwTA<double>& knots,
                       int32_t knotType, const IwTA<double>* weights, const IwMemPool* pool,
                       const char*& reason) {
  reason = nullptr;
  if (dimension != 3 || form != 5 || knotType != 1)
    return reason = "dimension, form or knot type is not 3, 5, 1", nullptr;
  // The bound matters beyond this check: evaluation works in stack arrays of NLIB_MAX_DEGREE + 1
  // entries.
  if (degree < 1 || degree > uint32_t(NLIB_MAX_DEGREE)) return reason = "degree", nullptr;
  const uint32_t count = points.GetSize();
  // At least degree + 1 points are needed for one span. The upper bound keeps m = n + p + 1 within
  // int32_t, since p is at most n.
  if (count < degree + 1 || count > uint32_t(INT32_MAX / 2))
    return reason = "number of control points", nullptr;
  KitKnots distinct;
  if (!kit_distinctKnots(knots, mults, distinct) || !kit_validMultiplicities(distinct, degree, count))
    return reason = "knots or multiplicities", nullptr;
  if (weights && weights->GetSize() != count) return reason = "number of weights", nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    const IwVector3d& P = points[i];
    if (!std::isfinite(P.x()) || !std::isfinite(P.y()) || !std::isfinite(P.z()))
      return reason = "control point not finite", nullptr;
    if (weights && !validWeight((*weights)[i])) return reason = "weight not positive", nullptr;
  }
  // n and m are last indices, not counts: four points of degree 3 give n = 3 and m = 7, which is
  // eight knots.
  const int32_t n = int32_t(count) - 1, p = int32_t(degree), m = n + p + 1;
  curve* c = nlib_newCurve(n, short(p), m, pool);
  if (!c) return reason = "no memory", nullptr;
  kit_expandKnots(distinct, c->knt->U);
  for (uint32_t i = 0; i < count; ++i) {
    const IwVector3d& P = points[i];
    const double w = weights ? (*weights)[i] : NLIB_NONRATIONAL;
    // Rational points are stored multiplied by their weight: (2, 0, 0) with weight 0.5 becomes (1,
    // 0, 0, 0.5). Without weights, w holds the marker NLIB_NONRATIONAL and the coordinates stay as
    // they are.
    c->pol->Pw[i] = weights ? cpoint{P.x() * w, P.y() * w, P.z() * w, w}
                            : cpoint{P.x(), P.y(), P.z(), NLIB_NONRATIONAL};
  }
  // The remaining checks (an empty domain, points overflowing after weighting) on the record.
  if (!nlib_isValidCurve(c)) {
    iwos_Free(c);
    return reason = "empty domain, knot spans too narrow or weighted points overflow", nullptr;
  }
  return c;
}

// Deep copy into pool, or null when the record is invalid or memory runs out. Validity is checked
// first because the copied sizes are taken from the record's own n and m.
curve* copyRecord(const curve* record, const IwMemPool* pool) {
  if (!nlib_isValidCurve(record)) return nullptr;
  curve* c = nlib_newCurve(record->pol->n, record->p, record->knt->m, pool);
  if (!c) return nullptr;
  std::memcpy(c->knt->U, record->knt->U, (size_t(record->knt->m) + 1) * sizeof(double));
  std::memcpy(c->pol->Pw, record->pol->Pw, (size_t(record->pol->n) + 1) * sizeof(cpoint));
  return c;
}

// The domain runs from U[p] to U[m - p], which differs from the first and last knot when the ends
// are not clamped: degree 3 over the knots 0, 1, ... 7 has the domain [3, 4].
IwExtent1d naturalOf(const curve* c) {
  if (!c) return IwExtent1d(0.0, 0.0);
  return IwExtent1d(c->knt->U[c->p], c->knt->U[c->knt->m - c->p]);
}

// interval clipped to natural; the natural interval for a missing, reversed, empty or NaN one.
IwExtent1d clippedInterval(const IwExtent1d* interval, const IwExtent1d& natural) {
  // The comparison is negated so that a NaN end also falls back to natural. With natural [0, 1],
  // the interval [-1, 0.5] gives [0, 0.5], while [2, 3] has no overlap and gives [0, 1].
  if (!interval || !(interval->GetMin() < interval->GetMax())) return natural;
  const double a = std::max(interval->GetMin(), natural.GetMin());
  const double b = std::min(interval->GetMax(), natural.GetMax());
  return a < b ? IwExtent1d(a, b) : natural;
}

bool validTolerance(double tol) { return std::isfinite(tol) && tol >= 0.0; }

// Equal derivatives, relative to their size.
bool nearlyEqual(const IwVector3d& a, const IwVector3d& b) {
  // Written with <= so that two zero derivatives count as equal.
  return (a - b).Length() <= 1e-9 * (a.Length() + b.Length());
}

}  // namespace

IwBSplineCurve::IwBSplineCurve(int32_t) {}

// Copies the record, so the caller keeps its own. If the copy fails, the curve has no record and
// the interval [0, 0].
IwBSplineCurve::IwBSplineCurve(int32_t, const curve* record, int32_t) {
  m_record = copyRecord(record, nullptr);
  m_interval = naturalOf(m_record);
}

IwBSplineCurve::~IwBSplineCurve() {
  dropOcc();
  iwos_Free(m_record);
}

// out is written only on success. The pool is set before SetCanonical runs, because the record is
// allocated from it.
IwStatus IwBSplineCurve::CreateCanonical(IwContext& context, int32_t dimension, uint32_t degree,
                                         const IwTA<IwVector3d>& points, int32_t form,
                                         const IwTA<uint32_t>& multiplicities,
                                         const IwTA<double>& knots, int32_t knotType,
                                         const IwTA<double>* weights, const IwExtent1d* interval,
                                         IwBSplineCurve*& out) {
  auto* c = new (context) IwBSplineCurve(dimension);
  c->m_pool = context.GetMemPoolPointer();
  const IwStatus status = c->SetCanonical(dimension, degree, points, form, multiplicities, knots,
                                          knotType, weights, interval);
  if (status != IW_SUCCESS) {
    delete c;
    return status;
  }
  out = c;
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::SetCanonical(int32_t dimension, uint32_t degree,
                                      const IwTA<IwVector3d>& points, int32_t form,
                                      const IwTA<uint32_t>& multiplicities,
                                      const IwTA<double>& knots, int32_t knotType,
                                      const IwTA<double>* weights, const IwExtent1d* interval) {
  const char* reason = nullptr;
  curve* c = canonicalRecord(dimension, degree, points, form, multiplicities, knots, knotType,
                             weights, m_pool, reason);
  if (!c) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineCurve::SetCanonical", __LINE__, reason);
    return IW_FAILURE;
  }
  // adopt clears the interval and the given points, so both are set after it. The given points are
  // kept for rational curves because dividing a weighted point by its weight need not return the
  // exact input.
  adopt(c);
  m_interval = clippedInterval(interval, naturalOf(c));
  if (weights) m_given.assign(points.begin(), points.end());
  return IW_SUCCESS;
}

// Gives back what SetCanonical takes, with distinct knots and their multiplicities. weights comes
// back empty for a non-rational curve, and a point that carries the marker reads as weight 1.
IwStatus IwBSplineCurve::GetCanonical(int32_t& dimension, uint32_t& degree,
                                      IwTA<IwVector3d>& points, int32_t& form,
                                      IwTA<uint32_t>& multiplicities, IwTA<double>& knots,
                                      int32_t& knotType, IwTA<double>& weights) const {
  if (!nlib_isValidCurve(m_record)) return IW_FAILURE;
  dimension = 3, form = 5, knotType = 1;
  degree = uint32_t(m_record->p);
  GetControlPolygon(points);
  GetKnots(knots, &multiplicities);
  weights.RemoveAll();
  if (IsRational()) {
    weights.SetSize(GetNumberControlPoints());
    for (int32_t i = 0; i <= m_record->pol->n; ++i) {
      const double w = m_record->pol->Pw[i].w;
      weights[i] = w == NLIB_NONRATIONAL ? 1.0 : w;
    }
  }
  return IW_SUCCESS;
}

// The copy is made before adopt frees the old record, so passing this curve's own record works.
IwStatus IwBSplineCurve::SetFromGwNurb(int32_t, const curve* record) {
  curve* c = copyRecord(record, m_pool);
  if (!c) return IW_FAILURE;
  adopt(c);
  return IW_SUCCESS;
}

// The curve still owns the record, and the next adopt frees it, which ends the life of the
// returned pointer. As the caller can change the record through that pointer at any time, the
// given points are dropped, occ() rebuilds its curve on each call and GetInterval answers with the
// natural interval.
curve* IwBSplineCurve::GetGwNurbPointer() {
  m_exposed = true;
  m_given.clear();
  dropOcc();
  return m_record;
}

// Takes ownership of record and frees the old one. Whatever a caller still needs from the old
// state, such as its interval or its control points, must be read before this call.
void IwBSplineCurve::adopt(curve* record) {
  dropOcc();
  iwos_Free(m_record);
  m_record = record;
  m_exposed = false;
  m_given.clear();
  m_interval = naturalOf(record);
}

// Built on first use and owned by this object; the pointer holds until the next dropOcc. An
// exposed record may have changed since the last call, so its curve is made anew.
const OccCurve* IwBSplineCurve::occ() const {
  if (m_exposed) dropOcc();
  if (!m_occ) m_occ = occ_makeCurve(m_record);
  return m_occ;
}

void IwBSplineCurve::dropOcc() const {
  occ_freeCurve(m_occ);
  m_occ = nullptr;
}

// A curve without a record copies successfully into another one without a record. The interval is
// taken through GetInterval, so an exposed curve passes on its natural interval.
IwStatus IwBSplineCurve::Copy(IwContext& context, IwCurve*& copy) const {
  auto* c = new (context) IwBSplineCurve(3);
  c->m_pool = context.GetMemPoolPointer();
  if (m_record) {
    c->m_record = copyRecord(m_record, c->m_pool);
    if (!c->m_record) {
      delete c;
      return IW_FAILURE;
    }
    c->m_interval = GetInterval();
    c->m_given = m_given;
  }
  copy = c;
  return IW_SUCCESS;
}

IwExtent1d IwBSplineCurve::GetNaturalInterval() const { return naturalOf(m_record); }

IwExtent1d IwBSplineCurve::GetInterval() const {
  return m_exposed ? GetNaturalInterval() : m_interval;
}

IwStatus IwBSplineCurve::EvaluatePoint(double t, IwVector3d& value) const {
  IwVector3d values[1];
  const IwStatus status = Evaluate(t, 0, 1, values);
  value = values[0];
  return status;
}

// values must have room for derivatives + 1 vectors. fromRight picks the span used when t lies on
// a knot: 1 takes the span after it, other values the one before.
IwStatus IwBSplineCurve::Evaluate(double t, uint32_t derivatives, int fromRight,
                                  IwVector3d* values) const {
  for (uint32_t i = 0; i <= derivatives; ++i) values[i] = IwVector3d();
  if (!m_record || std::isnan(t)) return IW_FAILURE;
  const double* U = m_record->knt->U;
  // Clamps to the whole knot range rather than to the domain. NaN was refused above, since
  // clamping would let it through.
  const double clamped = std::clamp(t, U[0], U[m_record->knt->m]);
  double out[NLIB_MAX_DEGREE + 1][3];
  // Orders above NLIB_MAX_DEGREE are not computed and keep the value set by the first loop, which
  // also keeps out within its bounds.
  const int computed = int(std::min<uint32_t>(derivatives, NLIB_MAX_DEGREE));
  nlib_curveDerivs(*m_record, clamped, computed, fromRight == 1 ? 1 : 0, out);
  for (int i = 0; i <= computed; ++i) values[i].Set(out[i][0], out[i][1], out[i][2]);
  return IW_SUCCESS;
}

// A curve without a record counts as degenerate. The answer 0 means that some control point is
// farther than tol from the first, even if the curve itself stays closer.
int IwBSplineCurve::IsDegenerate(double tol) const {
  if (!m_record) return 1;
  // The curve lies in the hull of its control points (weights are positive).
  const IwVector3d first = cartesian(m_record->pol->Pw[0]);
  for (int32_t i = 1; i <= m_record->pol->n; ++i)
    if (cartesian(m_record->pol->Pw[i]).DistanceBetween(first) > tol) return 0;
  return 1;
}

// Appends the knots strictly inside interval, each value once, without clearing breaks, so
// GlobalPointSolve can put its start value in first. Comparing with the last entry is enough
// because the knots ascend: 0, 0, 0.5, 0.5, 1, 1 over [0, 1] adds just 0.5.
void IwBSplineCurve::BreakParameters(const IwExtent1d& interval, IwTA<double>& breaks) const {
  if (!m_record) return;
  for (int32_t i = 0; i <= m_record->knt->m; ++i) {
    const double u = m_record->knt->U[i];
    if (interval.GetMin() < u && u < interval.GetMax() &&
        (breaks.GetSize() == 0 || breaks[breaks.GetSize() - 1] != u))
      breaks.Add(u);
  }
}

// The result depends on multiplicities: the knots 0, 0, 1, 1 come back as 0, 1 with counts 2, 2
// when it is given, and as all four values when it is null.
IwStatus IwBSplineCurve::GetKnots(IwTA<double>& knots, IwTA<uint32_t>* multiplicities) const {
  knots.RemoveAll();
  if (multiplicities) multiplicities->RemoveAll();
  if (!m_record) return IW_FAILURE;
  for (int32_t i = 0; i <= m_record->knt->m; ++i) {
    const double u = m_record->knt->U[i];
    if (multiplicities && knots.GetSize() > 0 && knots[knots.GetSize() - 1] == u) {
      ++(*multiplicities)[multiplicities->GetSize() - 1];
      continue;
    }
    knots.Add(u);
    if (multiplicities) multiplicities->Add(1);
  }
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::GetControlPolygon(IwTA<IwVector3d>& points) const {
  points.RemoveAll();
  if (!m_record) return IW_FAILURE;
  points.SetSize(GetNumberControlPoints());
  for (int32_t i = 0; i <= m_record->pol->n; ++i)
    points[i] = m_given.empty() ? cartesian(m_record->pol->Pw[i]) : m_given[i];
  return IW_SUCCESS;
}

// A form other than 0 returns the coordinates as the record stores them, multiplied by the weight
// on a rational curve; form 0 returns the plain point.
IwStatus IwBSplineCurve::GetControlPoint(uint32_t i, int form, IwVector3d& point) const {
  point = IwVector3d();
  if (!m_record || i >= GetNumberControlPoints()) return IW_FAILURE;
  const cpoint& P = m_record->pol->Pw[i];
  point = form != 0 ? IwVector3d(P.x, P.y, P.z) : m_given.empty() ? cartesian(P) : m_given[i];
  return IW_SUCCESS;
}

// One code for each distinct knot: 0 at both ends and where the position jumps, 2 for equal
// position, 3 for the same tangent direction, 4 for equal first derivatives, and one more for each
// further order that agrees. A cubic whose second derivatives agree at a knot but whose third do
// not gets 5.
IwStatus IwBSplineCurve::CalculateContinuities(IwTA<double>& knots, IwTA<int32_t>& codes) const {
  codes.RemoveAll();
  knots.RemoveAll();
  if (!m_record) return IW_FAILURE;
  IwTA<uint32_t> multiplicities;
  GetKnots(knots, &multiplicities);
  const int orders = m_record->p;
  for (uint32_t k = 0; k < knots.GetSize(); ++k) {
    if (k == 0 || k + 1 == knots.GetSize()) {
      codes.Add(0);
      continue;
    }
    IwVector3d left[NLIB_MAX_DEGREE + 1], right[NLIB_MAX_DEGREE + 1];
    Evaluate(knots[k], uint32_t(orders), 0, left);
    Evaluate(knots[k], uint32_t(orders), 1, right);
    int32_t code = 0;
    if (left[0] == right[0]) {
      code = 2;
      if (nearlyEqual(left[1], right[1])) {
        code = 4;
        for (int d = 2; d <= orders && nearlyEqual(left[d], right[d]); ++d) ++code;
      } else {
        // The positive dot product rules out tangents that point in opposite directions, and the
        // cross product bounds the sine of the angle between them by 1e-9.
        const double lengths = left[1].Length() * right[1].Length();
        if (lengths > 0.0 && left[1].Dot(right[1]) > 0.0 &&
            left[1].Cross(right[1]).Length() <= 1e-9 * lengths)
          code = 3;
      }
    }
    codes.Add(code);
  }
  return IW_SUCCESS;
}

// An interval that is empty, NaN or reaches outside the domain is refused, not clipped. After a
// real cut the new record's domain becomes the interval.
IwStatus IwBSplineCurve::Trim(const IwExtent1d& interval) {
  if (!m_record) return IW_FAILURE;
  const IwExtent1d natural = GetNaturalInterval();
  const double a = interval.GetMin(), b = interval.GetMax();
  if (!(a < b) || a < natural.GetMin() || b > natural.GetMax()) return IW_FAILURE;
  // The whole natural interval of a curve clamped at both its ends: nothing to cut (callers trim
  // so to make sure of the clamping, and a segment costs a round trip through OpenCASCADE).
  if (a == natural.GetMin() && b == natural.GetMax() && nlib_isClampedCurve(*m_record)) {
    m_interval = natural;
    return IW_SUCCESS;
  }
  curve* c = occ_curveSegment(occ(), a, b, m_pool);
  if (!c) return IW_FAILURE;
  adopt(c);
  return IW_SUCCESS;
}

// Maps u to r0 + (c1 - u) * scale. With current [0, 2] and result [0, 1] the scale is 0.5, so knot
// 2 goes to 0, knot 0.5 to 0.75 and knot 0 to 1. Reading the knots from the back keeps them
// ascending, and the control points are turned round to match.
IwStatus IwBSplineCurve::ReverseParameterization(const IwExtent1d& current,
                                                 const IwExtent1d& result) {
  if (!m_record) return IW_FAILURE;
  const double c0 = current.GetMin(), c1 = current.GetMax();
  const double r0 = result.GetMin(), r1 = result.GetMax();
  if (!std::isfinite(c0) || !std::isfinite(c1) || !std::isfinite(r0) || !std::isfinite(r1) ||
      !(c0 < c1) || !(r0 < r1))
    return IW_FAILURE;
  const double scale = (r1 - r0) / (c1 - c0);
  curve* c = copyRecord(m_record, m_pool);
  if (!c) return IW_FAILURE;
  const int32_t m = c->knt->m, n = c->pol->n;
  for (int32_t i = 0; i <= m; ++i) c->knt->U[i] = r0 + (c1 - m_record->knt->U[m - i]) * scale;
  for (int32_t i = 0; i <= n; ++i) c->pol->Pw[i] = m_record->pol->Pw[n - i];
  if (!nlib_isValidCurve(c)) {
    iwos_Free(c);
    return IW_FAILURE;
  }
  const IwExtent1d old = GetInterval();
  // The points a rational curve was given, reversed with the record, still read back exactly.
  std::vector<IwVector3d> given(m_given.rbegin(), m_given.rend());
  adopt(c);
  m_given = std::move(given);
  // Reversal swaps the ends, so the old maximum gives the new minimum.
  const IwExtent1d mapped(r0 + (c1 - old.GetMax()) * scale, r0 + (c1 - old.GetMin()) * scale);
  m_interval = clippedInterval(&mapped, GetNaturalInterval());
  return IW_SUCCESS;
}

namespace {

// Current multiplicity of value u in the full vector.
int multiplicityOf(const curve& c, double u) {
  int count = 0;
  for (int32_t i = 0; i <= c.knt->m; ++i) count += c.knt->U[i] == u;
  return count;
}

}  // namespace

// Values must lie strictly inside the domain, and a repeated value asks for that many insertions.
// All requests are checked before any is carried out; an empty list succeeds without a change.
IwStatus IwBSplineCurve::InsertKnots(const IwTA<double>& values) {
  if (!m_record || values.GetSize() == 0) return m_record ? IW_SUCCESS : IW_FAILURE;
  const IwExtent1d natural = GetNaturalInterval();
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> distinct;
  std::vector<int> counts;
  for (double u : sorted) {
    if (!(natural.GetMin() < u && u < natural.GetMax())) return IW_FAILURE;
    if (!distinct.empty() && distinct.back() == u) {
      ++counts.back();
    } else {
      distinct.push_back(u);
      counts.push_back(1);
    }
  }
  // An inner knot may reach multiplicity p at most: a cubic that has 0.5 once accepts it twice
  // more, but not three times.
  for (size_t i = 0; i < distinct.size(); ++i)
    if (multiplicityOf(*m_record, distinct[i]) + counts[i] > m_record->p) return IW_FAILURE;
  const IwExtent1d interval = GetInterval();
  curve* c = occ_curveInsertKnots(occ(), distinct.data(), counts.data(), int(distinct.size()),
                                  m_pool);
  if (!c) return IW_FAILURE;
  adopt(c);
  // Insertion changes neither the shape nor the domain, so the old interval is put back without
  // clipping.
  m_interval = interval;
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::InsertOneKnot(double t, uint32_t count) {
  if (!m_record) return IW_FAILURE;
  // Caps the length of the list built below; more than NLIB_MAX_DEGREE copies could not fit any
  // curve. A count of 0 succeeds and changes nothing.
  if (count > uint32_t(NLIB_MAX_DEGREE)) return IW_FAILURE;
  IwTA<double> values;
  for (uint32_t i = 0; i < count; ++i) values.Add(t);
  // NaN is stopped before InsertKnots sorts the values, because std::sort needs a consistent
  // order.
  if (std::isnan(t)) return IW_FAILURE;
  return InsertKnots(values);
}

// Makes sure the values are there as knots, adding each at most once. Unlike InsertKnots it skips
// a value that already has multiplicity p or more, which includes the ends of a clamped curve.
IwStatus IwBSplineCurve::RefineCurve(const IwTA<double>& values) {
  if (!m_record) return IW_FAILURE;
  IwTA<double> needed;
  for (double u : values) {
    if (std::isnan(u)) return IW_FAILURE;
    uint32_t index = 0;
    if (multiplicityOf(*m_record, u) < m_record->p && !needed.FindElement(u, index)) needed.Add(u);
  }
  return InsertKnots(needed);
}

// Asking for the present degree succeeds without a change, and a lower one is refused.
IwStatus IwBSplineCurve::DegreeElevate(uint32_t newDegree) {
  if (!m_record || newDegree < uint32_t(m_record->p) || newDegree > uint32_t(NLIB_MAX_DEGREE))
    return IW_FAILURE;
  if (newDegree == uint32_t(m_record->p)) return IW_SUCCESS;
  const IwExtent1d interval = GetInterval();
  curve* c = occ_curveIncreaseDegree(occ(), int(newDegree), m_pool);
  if (!c) return IW_FAILURE;
  adopt(c);
  m_interval = interval;
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::DegreeReduction(double tol, int32_t) {
  if (!m_record || m_record->p < 2 || !validTolerance(tol)) return IW_FAILURE;
  // As many spans as the curve has: a reduction that needs more is not one within tol. A
  // rational curve is reduced in homogeneous space and stays rational.
  curve* c = IsRational() ? nlib_reduceDegreeHomogeneous(*m_record, m_pool)
                          : occ_curveApproximate(occ(), m_record->p - 1, nlib_spanCount(*m_record), tol, m_pool);
  if (!c) return IW_FAILURE;
  // The candidate is accepted only if it has exactly one degree less and passes its own comparison
  // with the old curve; otherwise it is freed here, as nothing else owns it yet.
  if (c->p != m_record->p - 1 || !nlib_curvesWithin(*m_record, *c, tol)) {
    iwos_Free(c);
    return IW_FAILURE;
  }
  const IwExtent1d interval = GetInterval();
  adopt(c);
  m_interval = clippedInterval(&interval, GetNaturalInterval());
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::RemoveExtraKnots(double tol) {
  if (!m_record || !validTolerance(tol)) return IW_FAILURE;
  curve* c = occ_curveRemoveKnots(m_record, tol, m_pool);
  if (!c) return IW_FAILURE;
  const IwExtent1d interval = GetInterval();
  adopt(c);
  m_interval = clippedInterval(&interval, GetNaturalInterval());
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::RemoveKnots(double tol, int32_t, int32_t) { return RemoveExtraKnots(tol); }

// Also succeeds when no knot is within tol; snapped then keeps the caller's value, so set it
// before the call. On a tie the later knot wins: 0.5 between knots 0 and 1 with tol 0.5 snaps to
// 1.
IwStatus IwBSplineCurve::SnapToKnots(double value, double tol, double& snapped) const {
  if (!m_record || std::isnan(value) || !(tol >= 0.0)) return IW_FAILURE;
  IwTA<double> values;
  GetKnots(values, nullptr);
  double best = tol;
  bool found = false;
  for (double knot : values) {
    const double gap = std::fabs(knot - value);
    if (gap <= best) best = gap, snapped = knot, found = true;
    if (found && gap == 0.0) break;
  }
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::AssertValid() const { return nlib_isValidCurve(m_record) ? IW_SUCCESS : IW_FAILURE; }

// Merges knots closer than tol by adding up their multiplicities, so the total number of knots
// still fits the control points. For a cubic, 0.5 and 0.5 + 1e-10 with tol 1e-6 become 0.5 with
// multiplicity 2. With tol 0 nothing merges.
IwStatus IwBSplineCurve::FixupKnotVector(double tol) {
  if (!m_record || !validTolerance(tol)) return IW_FAILURE;
  IwTA<double> values;
  IwTA<uint32_t> mults;
  GetKnots(values, &mults);
  const uint32_t p = uint32_t(m_record->p);
  IwTA<double> keptValues;
  IwTA<uint32_t> keptMults;
  for (uint32_t i = 0; i < values.GetSize(); ++i) {
    const uint32_t last = keptValues.GetSize();
    // Compares with the kept value, not with the previous knot, so a chain of close knots cannot
    // drift away from it step by step.
    if (last > 0 && values[i] - keptValues[last - 1] < tol) {
      const bool atStart = last == 1, atEnd = i + 1 == values.GetSize();
      // An end knot may have multiplicity p + 1 and an inner one p. A merge that would exceed
      // this, or join the start to the end, is skipped and the knot stays separate.
      const uint32_t limit = atStart || atEnd ? p + 1 : p;
      if (keptMults[last - 1] + mults[i] <= limit && !(atStart && atEnd)) {
        // The end value wins, so that the domain keeps its ends.
        if (atEnd) keptValues[last - 1] = values[i];
        keptMults[last - 1] += mults[i];
        continue;
      }
    }
    keptValues.Add(values[i]);
    keptMults.Add(mults[i]);
  }
  if (keptValues.GetSize() == values.GetSize()) return IW_SUCCESS;
  IwTA<IwVector3d> points;
  GetControlPolygon(points);
  IwTA<double> weights;
  int32_t dimension, form, knotType;
  uint32_t degree;
  IwTA<uint32_t> unusedMults;
  IwTA<double> unusedKnots;
  GetCanonical(dimension, degree, points, form, unusedMults, unusedKnots, knotType, weights);
  const char* reason = nullptr;
  // The same control points and weights go with the merged knots through the full input checks
  // again, so a vector they refuse leaves the curve unchanged.
  curve* c = canonicalRecord(3, degree, points, 5, keptMults, keptValues, 1,
                             IsRational() ? &weights : nullptr, m_pool, reason);
  if (!c) return IW_FAILURE;
  const IwExtent1d interval = GetInterval();
  adopt(c);
  m_interval = clippedInterval(&interval, GetNaturalInterval());
  return IW_SUCCESS;
}

// Gives a non-rational curve within tol of this one, or an exact copy when this one is already
// non-rational. out is written only on success.
IwStatus IwBSplineCurve::ApproximateRationalCurve(IwContext& context, double tol,
                                                  IwBSplineCurve*& out) const {
  if (!m_record || !validTolerance(tol)) return IW_FAILURE;
  if (!IsRational()) {
    IwCurve* copy = nullptr;
    if (Copy(context, copy) != IW_SUCCESS) return IW_FAILURE;
    out = static_cast<IwBSplineCurve*>(copy);
    return IW_SUCCESS;
  }
  // A degree of at least 3 and a span allowance that grows with the curve: one span may become up
  // to 20.
  const int degree = std::max<int>(m_record->p, 3);
  curve* c = occ_curveApproximate(occ(), degree, 4 * nlib_spanCount(*m_record) + 16, tol,
                                  context.GetMemPoolPointer());
  if (!c) return IW_FAILURE;
  if (!nlib_curvesWithin(*m_record, *c, tol)) {
    iwos_Free(c);
    return IW_FAILURE;
  }
  auto* result = new (context) IwBSplineCurve(3);
  result->m_pool = context.GetMemPoolPointer();
  result->adopt(c);
  result->m_interval = clippedInterval(&m_interval, result->GetNaturalInterval());
  out = result;
  return IW_SUCCESS;
}

// Operation 3 looks for the nearest points to point; operation 13 finds where the curve comes
// within tol of the line through point along direction, which must not be null. Other operations
// fail. Operation 13 succeeds with an empty list when nothing is close enough.
IwStatus IwBSplineCurve::GlobalPointSolve(const IwExtent1d& interval, int32_t operation,
                                          const IwVector3d& point, double tol, const double*,
                                          const IwVector3d* direction, int32_t,
                                          IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z())) return IW_FAILURE;
  if (operation == 3) {
    const IwExtent1d natural = GetNaturalInterval();
    const double a = std::max(interval.GetMin(), natural.GetMin());
    const double b = std::min(interval.GetMax(), natural.GetMax());
    if (!m_record || !validTolerance(tol) || !(a <= b)) return IW_FAILURE;
    return NearestPoints(a, b, point, solutions);
  }
  if (!m_record || operation != 13 || !direction || !validTolerance(tol)) return IW_FAILURE;
  IwVector3d axis = *direction;
  if (axis.Unitize() != IW_SUCCESS) return IW_FAILURE;
  const IwExtent1d natural = GetNaturalInterval();
  const double a = std::max(interval.GetMin(), natural.GetMin());
  const double b = std::min(interval.GetMax(), natural.GetMax());
  if (!(a <= b)) return IW_FAILURE;
  // Distance from the line, which holds because axis has unit length: with point at the origin and
  // axis z, the curve point (3, 4, 7) gives 5.
  auto distance = [&](double t) {
    IwVector3d P;
    EvaluatePoint(t, P);
    return (P - point).Cross(axis).Length();
  };
  // Samples span by span, then every sampled local minimum is refined by golden sections over
  // its bracket.
  std::vector<double> ts;
  IwTA<double> breaks;
  breaks.Add(a);
  BreakParameters(IwExtent1d(a, b), breaks);
  breaks.Add(b);
  constexpr int kPerSpan = 32;
  // Each span gives 32 samples starting at its first end, and b is added once at the end: two
  // spans make 65.
  for (uint32_t i = 0; i + 1 < breaks.GetSize(); ++i)
    for (int k = 0; k < kPerSpan; ++k)
      ts.push_back(breaks[i] + (breaks[i + 1] - breaks[i]) * k / kPerSpan);
  ts.push_back(b);
  std::vector<double> ds(ts.size());
  for (size_t i = 0; i < ts.size(); ++i) ds[i] = distance(ts[i]);
  std::vector<IwSolution> found;
  for (size_t i = 0; i < ts.size(); ++i) {
    // With <= on the left and < on the right, a run of equal distances yields just its last sample
    // instead of one candidate per sample.
    const bool lower = i == 0 || ds[i] <= ds[i - 1];
    const bool upper = i + 1 == ts.size() || ds[i] < ds[i + 1];
    if (!lower || !upper) continue;
    double lo = ts[i == 0 ? 0 : i - 1], hi = ts[i + 1 == ts.size() ? i : i + 1];
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    // The golden ratio lets each step reuse one of the two inner distances, so the bracket shrinks
    // to about 0.618 of its width for one new evaluation.
    double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    double f1 = distance(x1), f2 = distance(x2);
    for (int iteration = 0; iteration < 80 && hi - lo > 1e-15 * (std::fabs(hi) + 1.0); ++iteration) {
      if (f1 < f2) {
        hi = x2, x2 = x1, f2 = f1;
        x1 = hi - ratio * (hi - lo), f1 = distance(x1);
      } else {
        lo = x1, x1 = x2, f1 = f2;
        x2 = lo + ratio * (hi - lo), f2 = distance(x2);
      }
    }
    double t = 0.5 * (lo + hi), d = distance(t);
    // The middle of the bracket can be slightly worse than the sample itself, for example when the
    // minimum sits exactly at an end of the interval.
    if (ds[i] < d) t = ts[i], d = ds[i];
    if (d > tol) continue;
    bool duplicate = false;
    // Neighbouring brackets can close in on the same parameter; results within 1e-9 of the
    // interval's length count as one, and the first found stays.
    for (const IwSolution& s : found)
      duplicate |= std::fabs(s.start[0] - t) <= 1e-9 * (b - a);
    if (duplicate) continue;
    IwSolution solution;
    solution.start[0] = solution.end[0] = t;
    solution.distance = d;
    EvaluatePoint(t, solution.point);
    found.push_back(solution);
  }
  // The closest solution comes first.
  std::sort(found.begin(), found.end(),
            [](const IwSolution& x, const IwSolution& y) { return x.distance < y.distance; });
  for (const IwSolution& s : found) solutions.Add(s);
  return IW_SUCCESS;
}
