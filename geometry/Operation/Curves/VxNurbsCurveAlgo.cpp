#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include "geometry/Data/Geometry/VxPolylineDataPtr.h"

namespace {

// i / count in single precision; 0 for an empty count (a layout of no span).
float quotient(int i, int count) { return count != 0 ? static_cast<float>(i) / static_cast<float>(count) : 0.0f; }

}  // namespace

void VxNurbsCurveAlgo::fillKnots(QsArray<float>& knots, QsArray<int>& mults, VxFillKnotsMode::e_mode mode,
                                 const VxPolylineDataPtr& cvs, int degree) {
  const int n = cvs.size(), d = degree;
  knots.clear();
  mults.clear();
  if (n + d + 1 > 0) {
    knots.reserve(n + d + 1);
    mults.reserve(n + d + 1);
  }
  switch (mode) {
    case VxFillKnotsMode::e_clampedUniform:
      knots.push_back(0.0f);
      mults.push_back(d + 1);
      for (int i = 1; i < n - d; ++i) {
        knots.push_back(quotient(i, n - d));
        mults.push_back(1);
      }
      knots.push_back(1.0f);
      mults.push_back(d + 1);
      break;
    case VxFillKnotsMode::e_bezier: {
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
  if (d < 0 || n < d + 1) return false;
  const float step = span / static_cast<float>(n - d);
  knots.reserve(n - d + 1);
  mults.reserve(n - d + 1);
  for (int i = 0; i <= n - d; ++i) knots.push_back(first + static_cast<float>(i) * step);
  mults.push_back(d + 1);
  for (int i = 1; i < n - d; ++i) mults.push_back(1);
  mults.push_back(d + 1);
  return true;
}
