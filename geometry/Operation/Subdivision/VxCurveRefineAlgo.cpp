/*
 * Refines polylines by repeated steps, each of which builds a longer polyline from the previous
 * one. The set-level build walks the control polylines and hands each point range to the step
 * loop, which calls the first step of its rule and then the ordinary step until the range is used
 * up. The rules keep no state of their own, and results pass through two buffers that swap after
 * each step.
 */
#include "geometry/Operation/Subdivision/VxCurveRefineAlgo.h"

namespace {

// Keeps the added-point count equal to the number of points; code that resizes the array instead
// must set the count itself.
void append(VxPolylineData& out, const Vector3f& p) {
  out.m_points.push_back(p);
  ++out.m_numAddedPoints;
}

void startLevel(VxPolylineData& out, bool closed, int reserve) {
  out.m_points.clear();
  out.m_normals.clear();
  out.m_numAddedPoints = 0;
  out.m_points.reserve(reserve);
  out.m_closed = closed;
}

}  // namespace

template <class Rule>
bool VxCurveRefiner<Rule>::buildSmoothingPolyline(Vector3f* first, Vector3f* last, bool closed, int range,
                                                  QsArray<float>& values, VxPolylineData& out) {
  // A polyline of fewer than two points is copied.
  if (last - first < 2) {
    startLevel(out, closed, static_cast<int>(last - first));
    for (const Vector3f* p = first; p < last; ++p) append(out, *p);
    return true;
  }
  Rule::buildFirstLevel(first, last, closed, values, out);
  VxPolylineData other;
  // A step empties its output before reading its input, so the two must be different buffers. A
  // range of 1 or less still gives the first step.
  for (int step = 1; step < range; ++step) {
    Rule::buildOneLevel(out.m_points.begin(), out.m_points.end(), closed, other);
    out.swapData(other);
  }
  out.m_closed = closed;
  return true;
}

template <class Rule>
bool VxCurveRefiner<Rule>::buildSmoothing(VxPolylineSetData& result) {
  result.clearData();
  // No control set counts as success with an empty result.
  if (!m_control) return true;
  if (m_pointValues.empty()) m_pointValues.assign(m_control->getNumPoints(), 0.0f);
  VxPolylineData work;
  Vector3f* points = m_control->m_points.begin();
  for (int i = 0; i < m_control->getNumPolylines(); ++i) {
    buildSmoothingPolyline(points + m_control->m_starts[i], points + m_control->m_starts[i + 1],
                           m_control->getClosure(i), m_range, m_pointValues, work);
    result.addPolyline(work);
  }
  return true;
}

// The template bodies live here, so a new rule needs its own instantiation line.
template class VxCurveRefiner<VxChaikinAlgo>;
template class VxCurveRefiner<VxCubicCurveAlgo>;

// Chaikin

void VxChaikinAlgo::buildFirstLevel(const Vector3f* first, const Vector3f* last, bool closed, QsArray<float>&,
                                    VxPolylineData& out) {
  if (last - first == 2) {
    startLevel(out, closed, 3);
    append(out, first[0]);
    append(out, (first[0] + first[1]) / 2.0f);
    append(out, first[1]);
    return;
  }
  buildOneLevel(first, last, closed, out);
}

// A closed polyline of n points gives 2n. An open one of three or more gives 2n - 2: four points
// give two ends, two midpoints and one cut pair, 6 in all.
void VxChaikinAlgo::buildOneLevel(const Vector3f* first, const Vector3f* last, bool closed, VxPolylineData& out) {
  const int n = static_cast<int>(last - first);
  startLevel(out, closed, 2 * n);
  auto cut = [&out](const Vector3f& a, const Vector3f& b) {
    append(out, a + (b - a) / 4.0f);
    append(out, b + (a - b) / 4.0f);
  };
  if (closed) {
    for (int i = 0; i < n; ++i) cut(first[i], first[(i + 1) % n]);
    return;
  }
  if (n < 2) {
    for (int i = 0; i < n; ++i) append(out, first[i]);
    return;
  }
  append(out, first[0]);
  append(out, (first[0] + first[1]) / 2.0f);
  for (int i = 1; i <= n - 3; ++i) cut(first[i], first[i + 1]);
  // A two-point polyline has one segment: its midpoint is already written.
  if (n >= 3) append(out, (first[n - 2] + first[n - 1]) / 2.0f);
  append(out, first[n - 1]);
}

// Cubic

void VxCubicCurveAlgo::buildFirstLevel(const Vector3f* first, const Vector3f* last, bool closed, QsArray<float>&,
                                       VxPolylineData& out) {
  buildOneLevel(first, last, closed, out);
}

void VxCubicCurveAlgo::buildOneLevel(const Vector3f* first, const Vector3f* last, bool closed, VxPolylineData& out) {
  const int n = static_cast<int>(last - first);
  // Old points go to even places and edge points to odd ones; an open polyline has one edge fewer.
  const int m = closed ? 2 * n : 2 * n - 1;
  startLevel(out, closed, m);
  if (n < 2) {
    for (int i = 0; i < n; ++i) append(out, first[i]);
    return;
  }
  out.m_points.resize(m);
  out.m_numAddedPoints = m;
  Vector3f* o = out.m_points.begin();
  // The weight 1/6 is the single-precision value the rule was always computed with.
  const float sixth = 1.0f / 6.0f;
  const int edges = closed ? n : n - 1;
  // Edge points come first because the even places are computed from them.
  for (int c = 0; c < edges; ++c) o[2 * c + 1] = (first[c] + first[(c + 1) % n]) * 3.0f * sixth;
  if (closed) {
    // For i = 0 the left edge point wraps to m - 1. With neighbours at 0 and the point at 8, both
    // midpoints are 4 and the result is (4 + 16 + 4) / 4 = 6.
    for (int i = 0; i < n; ++i) o[2 * i] = (o[(2 * i - 1 + m) % m] + first[i] * 2.0f + o[2 * i + 1]) / 4.0f;
  } else {
    for (int i = 1; i <= n - 2; ++i) o[2 * i] = (o[2 * i - 1] + first[i] * 2.0f + o[2 * i + 1]) / 4.0f;
    o[0] = first[0];
    o[m - 1] = first[n - 1];
  }
}
