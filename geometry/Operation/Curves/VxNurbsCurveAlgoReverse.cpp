// Reversal of a curve record's parametrization, done on the record itself: reflecting the knot
// vector about the middle of the interval and reversing the control points gives the same
// curve traversed backwards.
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include <algorithm>

void VxNurbsCurveAlgo::reverseParametrization(VxNurbsCurveData& curve) {
  VxPolylineData& cvs = *curve.getCVs();
  std::reverse(cvs.m_points.vbegin(), cvs.m_points.vend());
  if (cvs.m_normals.size() == cvs.m_points.size()) std::reverse(cvs.m_normals.vbegin(), cvs.m_normals.vend());
  QsArray<float>& weights = *curve.getWeights();
  std::reverse(weights.vbegin(), weights.vend());
  float start = 0.0f, end = 1.0f;
  curve.getStartEnd(start, end);
  QsArray<float>& knots = *curve.getKnots();
  for (float& k : knots) k = start + end - k;
  std::reverse(knots.vbegin(), knots.vend());
  QsArray<int>& mults = *curve.getKnotsMult();
  std::reverse(mults.vbegin(), mults.vend());
}
