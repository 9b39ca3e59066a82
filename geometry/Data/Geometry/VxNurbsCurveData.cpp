/*
 * Stores the parts of a NURBS curve and leaves knot layout, refinement and line intersection to
 * VxNurbsCurveAlgo. The canonical setters refuse a bad degree before touching anything, then store
 * the control points, then lay out the knots, because the layout is computed from the stored
 * points. Weights are settled last, either cleared or replaced.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include <algorithm>
#include <utility>

VX_DATA_TYPE_DEFINITIONS(VxNurbsCurveData, VxNurbsData, "NurbsCurveData")

namespace {

// Equal per coordinate within this (control points of a closed or degenerate curve).
constexpr float kPointTolerance = 1e-5f;

}  // namespace

bool VxNurbsCurveData::setDegree(int degree) {
  if (degree < 1) return false;
  m_degree = degree;
  return true;
}

bool VxNurbsCurveData::setStartEnd(float start, float end) {
  // Negated on purpose: comparisons with NaN are false, so testing end <= start would let NaN
  // through.
  if (!(end > start)) return false;
  m_start = start;
  m_end = end;
  return true;
}

bool VxNurbsCurveData::setCVs(const VxPolylineData& cvs, bool swap) {
  if (swap)
    m_CVs.swapData(const_cast<VxPolylineData&>(cvs));
  else
    m_CVs.copyData(cvs);
  return true;
}

// With swap the caller's arrays receive the previous knots and multiplicities; without it they
// stay unchanged.
bool VxNurbsCurveData::setKnots(QsArray<float>& knots, QsArray<int>& mults, bool swap) {
  if (swap) {
    m_knots.swap(knots);
    m_knotsMult.swap(mults);
  } else {
    m_knots = knots;
    m_knotsMult = mults;
  }
  return true;
}

bool VxNurbsCurveData::setWeights(const QsArray<float>& weights, bool swap) {
  if (swap)
    m_weights.swap(const_cast<QsArray<float>&>(weights));
  else
    m_weights = weights;
  return true;
}

// Call only once m_CVs holds the new points, since fillKnots reads them, and with a degree already
// checked, since the result of setDegree is ignored. Weights are left to the caller.
void VxNurbsCurveData::setCanonicalRest(int degree, VxFillKnotsMode::e_mode mode) {
  setDegree(degree);
  VxNurbsCurveAlgo::fillKnots(m_knots, m_knotsMult, mode, VxPolylineDataPtr(m_CVs), degree);
  m_start = 0.0f;
  m_end = 1.0f;
}

bool VxNurbsCurveData::setCanonical(const VxPolylineData& cvs, int degree, bool swap, VxFillKnotsMode::e_mode mode) {
  // A degree below 1 would leave knots laid out for a degree the curve does not have.
  if (degree < 1) return false;
  if (swap)
    m_CVs.swapData(const_cast<VxPolylineData&>(cvs));
  else
    m_CVs = cvs;
  setCanonicalRest(degree, mode);
  m_weights.clear();
  return true;
}

bool VxNurbsCurveData::setCanonical(const VxPolylineData& cvs, const QsArray<float>& weights, int degree, bool swap,
                                    VxFillKnotsMode::e_mode mode) {
  if (degree < 1) return false;
  // Copied first: weights may be this curve's own.
  QsArray<float> copied(weights);
  if (swap)
    m_CVs.swapData(const_cast<VxPolylineData&>(cvs));
  else
    m_CVs = cvs;
  setCanonicalRest(degree, mode);
  m_weights.swap(copied);
  return true;
}

bool VxNurbsCurveData::setCanonical(const VxPolylineDataPtr& cvs, int degree, VxFillKnotsMode::e_mode mode) {
  if (degree < 1) return false;
  m_CVs.copyData(cvs);
  setCanonicalRest(degree, mode);
  m_weights.clear();
  return true;
}

void VxNurbsCurveData::setCubicBezier(const Vector3f p[4]) { setCubicBezier(p, 4); }

void VxNurbsCurveData::setCubicBezier(const Vector3f* p, int count) {
  Vector3f points[4];
  // A null p counts as no points, and count is clamped to 0 ... 4: a count of 2 copies two points
  // and leaves the last two at their default, a count of -1 copies none. Going through the local
  // array also lets p point into this curve's own control points.
  const int n = p ? std::clamp(count, 0, 4) : 0;
  std::copy(p, p + n, points);
  m_CVs.m_points.assign(points, points + 4);
  setCanonicalRest(3, VxFillKnotsMode::e_clampedUniform);
  m_weights.clear();
}

// Restores the same values as the member initialisers, so a cleared curve matches a newly
// constructed one.
void VxNurbsCurveData::clearData(VxEntity*) {
  m_CVs.clearData();
  m_degree = 2;
  m_start = 0.0f;
  m_end = 1.0f;
  m_knots.clear();
  m_knotsMult.clear();
  m_weights.clear();
}

void VxNurbsCurveData::copyData(const VxNurbsCurveData& other, VxEntity*) {
  if (&other == this) return;
  m_CVs.copyData(other.m_CVs);
  m_degree = other.m_degree;
  m_start = other.m_start;
  m_end = other.m_end;
  m_knots = other.m_knots;
  m_knotsMult = other.m_knotsMult;
  m_weights = other.m_weights;
}

void VxNurbsCurveData::swapData(VxNurbsCurveData& other, VxEntity*) {
  m_CVs.swapData(other.m_CVs);
  std::swap(m_degree, other.m_degree);
  std::swap(m_start, other.m_start);
  std::swap(m_end, other.m_end);
  m_knots.swap(other.m_knots);
  m_knotsMult.swap(other.m_knotsMult);
  m_weights.swap(other.m_weights);
}

// An affine map of the control points maps the whole curve alike, which is why nothing else has to
// change.
void VxNurbsCurveData::transform(const MatAff4f& m) { m_CVs.transformPoints(m, -1); }

// Comparing with the first point keeps small steps from adding up: x values 0, 0.9e-5 and 1.8e-5
// are not degenerate, although each neighbouring pair is within tolerance.
bool VxNurbsCurveData::isDegenerate() const {
  const QsArray<Vector3f>& p = m_CVs.m_points;
  for (int i = 1; i < p.size(); ++i)
    if (!p[i].equalsEps(p[0], kPointTolerance)) return false;
  return true;
}

void VxNurbsCurveData::refine(float value) { VxNurbsCurveAlgo::refineCurve(*this, value); }

bool VxNurbsCurveData::getLineIntersection(Vector3f& point, float& param, const QsLine& line, float tolerance) const {
  return VxNurbsCurveAlgo::getLineIntersection(*this, point, param, line, tolerance);
}

// An empty curve is not closed, although isDegenerate holds for it; a single finite point is both,
// being compared with itself. End weights of 1 and 2 make the result false even where the end
// points coincide.
bool VxNurbsCurveData::isClosed() const {
  const QsArray<Vector3f>& p = m_CVs.m_points;
  if (p.size() == 0) return false;
  if (!p[0].equalsEps(p[p.size() - 1], kPointTolerance)) return false;
  if (m_weights.size() > 0 && m_weights[0] != m_weights[m_weights.size() - 1]) return false;
  return true;
}
