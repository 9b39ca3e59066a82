#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

// Refinement of every polyline of a polyline set, `range` times (at least once), for the smooth
// curve shapes: VxChaikinAlgo cuts corners (quadratic B-spline refinement), VxCubicCurveAlgo
// applies the cubic B-spline rule. Open polylines keep their end points. A polyline of fewer than
// two points is copied unchanged. Cost: linear in the output size.

// What both refiners share: the control set, the range and the step loop; Rule supplies the
// static buildFirstLevel and buildOneLevel of its scheme.
template <class Rule>
class VxCurveRefiner {
public:
  // Not copied: read at build time.
  void setControlPolyline(VxPolylineSetData* control) { m_control = control; }
  void setRange(int range) { m_range = range; }
  // Empties result, then one refined polyline per control polyline with its closed flag.
  bool buildSmoothing(VxPolylineSetData& result);
  // Points first ... last (end exclusive): the first step, then range - 1 more.
  static bool buildSmoothingPolyline(Vector3f* first, Vector3f* last, bool closed, int range, QsArray<float>& values,
                                     VxPolylineData& out);

private:
  QsArray<float> m_pointValues;
  VxPolylineSetData* m_control = nullptr;
  int m_range = 5;
};

// Chaikin: each segment of a closed polyline gives its quarter and three-quarter points; an open
// one keeps its ends and cuts its first and last segments at their midpoints. The first step of
// a two-point polyline gives the two ends and the midpoint.
class VxChaikinAlgo : public VxCurveRefiner<VxChaikinAlgo> {
public:
  static void buildFirstLevel(const Vector3f* first, const Vector3f* last, bool closed, QsArray<float>& values,
                              VxPolylineData& out);
  // One step into out (emptied first); out takes the closed flag.
  static void buildOneLevel(const Vector3f* first, const Vector3f* last, bool closed, VxPolylineData& out);
};

// Cubic B-spline refinement: edge points at the midpoints, inner points (P(i-1) + 6 P(i) +
// P(i+1)) / 8; an open polyline keeps its ends.
class VxCubicCurveAlgo : public VxCurveRefiner<VxCubicCurveAlgo> {
public:
  static void buildFirstLevel(const Vector3f* first, const Vector3f* last, bool closed, QsArray<float>& values,
                              VxPolylineData& out);
  static void buildOneLevel(const Vector3f* first, const Vector3f* last, bool closed, VxPolylineData& out);
};

extern template class VxCurveRefiner<VxChaikinAlgo>;
extern template class VxCurveRefiner<VxCubicCurveAlgo>;
