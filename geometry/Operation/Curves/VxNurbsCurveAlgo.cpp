/*
 * Lays out knot vectors, checks them, converts them between compact and full form, and carries
 * records into the kit and back. The compact form pairs distinct values with multiplicities by
 * index, and the multiplicities of a valid curve add up to points + degree + 1, which is what the
 * record check tests. The kit helpers bracket an operation: a record becomes an owned kit curve,
 * and the result is written back into a record.
 */
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

namespace {

// i / count in single precision; 0 for an empty count (a layout of no span).
float quotient(int i, int count) { return count != 0 ? static_cast<float>(i) / static_cast<float>(count) : 0.0f; }

}  // namespace

void VxNurbsCurveAlgo::fillKnots(QsArray<float>& knots, QsArray<int>& mults, VxFillKnotsMode::e_mode mode,
                                 const VxPolylineDataPtr& cvs, int degree) {
  const int n = cvs.size(), d = degree;
  knots.clear();
  mults.clear();
  // The largest layout has n + d + 1 distinct knots; the test keeps a non-positive size away from
  // reserve.
  if (n + d + 1 > 0) {
    knots.reserve(n + d + 1);
    mults.reserve(n + d + 1);
  }
  switch (mode) {
    case VxFillKnotsMode::e_clampedUniform:
      knots.push_back(0.0f);
      mults.push_back(d + 1);
      // With 6 points and degree 3 this adds 1/3 and 2/3, so the multiplicities 4, 1, 1, 4 add up
      // to 10 = 6 + 3 + 1.
      for (int i = 1; i < n - d; ++i) {
        knots.push_back(quotient(i, n - d));
        mults.push_back(1);
      }
      knots.push_back(1.0f);
      mults.push_back(d + 1);
      break;
    case VxFillKnotsMode::e_bezier: {
      // Number of Bezier segments: 7 points of degree 3 give 3 / 3 + 1 = 2, hence one inner knot
      // at 0.5 with multiplicity 3. The test on d avoids a division by zero.
      const int k = d >= 1 ? (n - d - 1) / d + 1 : 1;
      knots.push_back(0.0f);
      mults.push_back(d + 1);
      for (int i = 1; i < k; ++i) {
        knots.push_back(quotient(i, k));
        mults.push_back(d);
      }
      knots.push_back(1.0f);
      mults.push_back(d + 1);
      break;
    }
    // Evenly spaced simple knots without clamping: 4 points of degree 3 give the 8 values 0, 1/7,
    // ..., 1.
    default:
      for (int i = 0; i <= n + d; ++i) {
        knots.push_back(quotient(i, n + d));
        mults.push_back(1);
      }
      break;
  }
}

bool VxNurbsCurveAlgo::makeExtremalKnots(QsArray<float>& knots, QsArray<int>& mults, int n, int degree, float first,
                                         float span) {
  const int d = degree;
  knots.clear();
  mults.clear();
  // Also guarantees n - d >= 1, the divisor of the step.
  if (d < 0 || n < d + 1) return false;
  const float step = span / static_cast<float>(n - d);
  knots.reserve(n - d + 1);
  mults.reserve(n - d + 1);
  // Multiplying, not accumulating, keeps rounding from adding up. With n = 6, degree 3, first = 2
  // and span = 6 the step is 2 and the knots are 2, 4, 6, 8.
  for (int i = 0; i <= n - d; ++i) knots.push_back(first + static_cast<float>(i) * step);
  mults.push_back(d + 1);
  for (int i = 1; i < n - d; ++i) mults.push_back(1);
  mults.push_back(d + 1);
  return true;
}

// ---- The object, record checks and knot vectors ----

VxKitCurvePtr vxKitCurveOf(const VxNurbsCurveData& record) {
  IwBSplineCurve* curve = nullptr;
  if (VxSMLibDataConvertor::createIwFromVx(curve, record, false, false) != 1000) {
    delete curve;
    return nullptr;
  }
  return VxKitCurvePtr(curve);
}

VxKitCurvePtr vxKitCopyOf(const IwBSplineCurve& curve) {
  IwCurve* copy = nullptr;
  if (curve.Copy(VxSolidaneGlobals::getIwContext(), copy) != IW_SUCCESS || !copy) return nullptr;
  // Copy hands back the base type; the cast relies on a copy having the kind of its source.
  return VxKitCurvePtr(static_cast<IwBSplineCurve*>(copy));
}

bool vxWriteBack(VxNurbsCurveData& record, const IwBSplineCurve& curve) {
  return VxSMLibDataConvertor::IwToVx(record, curve, -1.0f, -1.0f) == 1000;
}

bool VxNurbsCurveAlgo::computePoint(Vector3f& point, float t) const {
  return m_curve && computePoint(point, t, *m_curve);
}

bool VxNurbsCurveAlgo::makeGoodNurbsData(VxNurbsCurveData&, const VxNurbsCurveData&, bool) { return false; }

bool VxNurbsCurveAlgo::verifNurbsData(const VxNurbsCurveData& curve) {
  const int points = curve.getCVs()->getNumPoints();
  if (points < 3) return false;
  if (curve.getKnots()->size() != curve.getKnotsMult()->size()) return false;
  // For example, 6 points of degree 3 need multiplicities adding up to 10.
  if (computeNumKnots(*curve.getKnotsMult()) != points + curve.getDegree() + 1) return false;
  // A polynomial curve has no weights; a rational one a weight per control point.
  const int weights = curve.getWeights()->size();
  return weights == 0 || weights == points;
}

// Only neighbours are compared, and exactly, so equal values must lie side by side: 0, 0, 0, 0.5,
// 1, 1, 1 becomes 0, 0.5, 1 with 3, 1, 3. fullKnots must not be the same list as knots, which is
// cleared first.
void VxNurbsCurveAlgo::computeKnotsAndMult(QsArray<float>& knots, QsArray<int>& mults,
                                           const QsArray<float>& fullKnots) {
  knots.clear();
  mults.clear();
  for (unsigned i = 0; i < fullKnots.usize(); ++i) {
    if (i > 0 && fullKnots[i] == fullKnots[i - 1]) {
      ++mults.back();
      continue;
    }
    knots.push_back(fullKnots[i]);
    mults.push_back(1);
  }
}

void VxNurbsCurveAlgo::computeKnotsWithoutMult(QsArray<float>& fullKnots, const QsArray<float>& knots,
                                               const QsArray<int>& mults) {
  fullKnots.clear();
  fullKnots.reserve(2 * knots.size());
  // Stops at the shorter list, and a multiplicity of 0 or less adds nothing.
  for (unsigned i = 0; i < knots.usize() && i < mults.usize(); ++i)
    for (int k = 0; k < mults[i]; ++k) fullKnots.push_back(knots[i]);
}

int VxNurbsCurveAlgo::computeNumKnots(const QsArray<int>& mults) {
  int sum = 0;
  for (int m : mults) sum += m;
  return sum;
}
