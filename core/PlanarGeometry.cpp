/*
 * Answers planar questions about segments, lines, boxes and polygons. The vertical and horizontal
 * queries share one helper that takes the fixed coordinate as an index, the box test is built from
 * those queries, and the four polygon overloads feed one crossing count through a vertex accessor.
 * Intermediate products are mostly formed in double and narrowed to float at the end, which limits
 * cancellation error when nearly equal terms are subtracted.
 */
#include "core/PlanarGeometry.h"

#include <cmath>

namespace {

float toF(double v) { return static_cast<float>(v); }

// u x v of two planar vectors, in double.
double cross2(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

// Which side of the line of points with coordinate k = value the segment a..b crosses; the other
// coordinate of the crossing goes to other. The vertical and horizontal forms share it.
e_geomInfo segmentAxisLine(const float* a, const float* b, int k, float value, float& other) {
  const int o = 1 - k;
  const float dk = b[k] - a[k];
  // Handles the parallel case before the division by dk; other stays unwritten here.
  if (dk == 0.0f) return a[k] == value ? e_coincident : e_noIntersection;
  const bool between = (a[k] <= value && value <= b[k]) || (b[k] <= value && value <= a[k]);
  if (!between) return e_noIntersection;
  // For (0, 0)..(4, 2) and x = 1 this is 1 * 2 / 4 + 0 = 0.5.
  other = toF((static_cast<double>(value) - a[k]) * (static_cast<double>(b[o]) - a[o]) / dk + a[o]);
  return e_intersection;
}

e_geomInfo segmentAxisSegment(const float* a, const float* b, int k, float value, float lo,
                              float hi, float& other) {
  const e_geomInfo code = segmentAxisLine(a, b, k, value, other);
  if (code != e_intersection) return code;
  // other has already been written at this point, even when the answer is no intersection. The
  // test needs lo <= hi.
  return lo <= other && other <= hi ? e_intersection : e_noIntersection;
}

bool inRect(const float* p, const BoundingBox& box) {
  return box.min.x() <= p[0] && p[0] <= box.max.x() && box.min.y() <= p[1] && p[1] <= box.max.y();
}

// Crossing count upwards from p over the closed polygon vertex(0) .. vertex(n - 1). A vertex counts
// as right of p only when its x is strictly greater, for the carried flag and the new one alike,
// so that the two edges meeting at a vertex on the line x = p.x are counted consistently.
template <class VertexAt>
bool crossingParity(const float* p, int n, VertexAt vertex) {
  // Also keeps vertex(n - 1) from reading before the start of an empty range.
  if (n < 2) return false;
  const double px = p[0];
  // Starting from the last vertex makes the closing edge the first one tested, so the first vertex
  // need not be repeated at the end. The pointer is kept across iterations, so vertex must return
  // stored data, not a temporary.
  const float* prev = vertex(n - 1);
  bool prevRight = px < prev[0];
  bool inside = false;
  for (int i = 0; i < n; ++i) {
    const float* cur = vertex(i);
    const bool curRight = px < cur[0];
    // Differing flags mean the two x values differ, so the division below has a non-zero divisor.
    // Vertical edges and repeated vertices never get here.
    if (curRight != prevRight) {
      // In the square (0, 0)..(4, 4), p = (1, 1) lies below the top edge at 4 but not below the
      // bottom edge at 0: one toggle, inside. With p = (1, 0) both edges toggle, so the result is
      // outside.
      const float yc = toF((static_cast<double>(cur[1]) - prev[1]) * (px - prev[0]) /
                               (static_cast<double>(cur[0]) - prev[0]) +
                           prev[1]);
      // A NaN height fails the comparison and is not counted.
      if (p[1] <= yc) inside = !inside;
    }
    prev = cur;
    prevRight = curRight;
  }
  return inside;
}

template <class V>
bool pointInRange(const float* p, const V* begin, const V* end) {
  return crossingParity(p, static_cast<int>(end - begin),
                        [begin](int i) { return begin[i].getValue(); });
}

template <class V>
bool pointInIndexed(const float* p, const V* points, const int* begin, const int* end) {
  return crossingParity(p, static_cast<int>(end - begin),
                        [points, begin](int i) { return points[begin[i]].getValue(); });
}

}  // namespace

float det2(float a, float b, float c, float d) {
  // A product of two floats fits a double exactly, so rounding enters only at the subtraction and
  // the final narrowing.
  return toF(static_cast<double>(a) * d - static_cast<double>(b) * c);
}

float distance2PointSegment2D(float& t, Vector2f& closest, const float* a, const float* b,
                              const float* p) {
  const float dx = b[0] - a[0];
  const float dy = b[1] - a[1];
  const float wx = p[0] - a[0];
  const float wy = p[1] - a[1];
  const double dd = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  // A segment of zero length (an edge seen end-on) is its start point rather than 0 / 0.
  t = dd == 0.0 ? 0.0f : toF((static_cast<double>(wx) * dx + static_cast<double>(wy) * dy) / dd);
  // Clamping copies the end point itself instead of computing it. For (0, 0)..(4, 0) and p = (6,
  // 1), t = 24 / 16 = 1.5 becomes 1, closest is (4, 0) and the result is 4 + 1 = 5.
  if (t > 1.0f) {
    t = 1.0f;
    closest.setValue(b);
  } else if (t < 0.0f) {
    t = 0.0f;
    closest.setValue(a);
  } else {
    closest.setValue(toF(a[0] + static_cast<double>(t) * dx),
                     toF(a[1] + static_cast<double>(t) * dy));
  }
  const float ex = closest.x() - p[0];
  const float ey = closest.y() - p[1];
  return toF(static_cast<double>(ex) * ex + static_cast<double>(ey) * ey);
}

e_geomInfo inter2dLineLine(float* out, float& t1, float& t2, const float* p1, const float* d1,
                           const float* p2, const float* d2) {
  const float det = toF(static_cast<double>(d1[0]) * d2[1] - static_cast<double>(d1[1]) * d2[0]);
  if (std::fabs(det) <= 0.0001) return e_parallel;
  // With w = p2 - p1, crossing t1 * d1 - t2 * d2 = w with d2 removes t2, and crossing it with d1
  // removes t1. For p1 = (0, 0), d1 = (2, 0), p2 = (1, -1), d2 = (0, 2), det is 4, both parameters
  // are 2 / 4 = 0.5 and out is (1, 0).
  const double wx = static_cast<double>(p2[0]) - p1[0];
  const double wy = static_cast<double>(p2[1]) - p1[1];
  t1 = toF(cross2(wx, wy, d2[0], d2[1]) / det);
  t2 = toF(cross2(wx, wy, d1[0], d1[1]) / det);
  out[0] = toF(p1[0] + static_cast<double>(t1) * d1[0]);
  out[1] = toF(p1[1] + static_cast<double>(t1) * d1[1]);
  return e_intersection;
}

e_geomInfo inter2dSegmentSegment(const float* a, const float* b, const float* c, const float* d) {
  const double abx = static_cast<double>(b[0]) - a[0];
  const double aby = static_cast<double>(b[1]) - a[1];
  const double s1 =
      cross2(abx, aby, static_cast<double>(c[0]) - a[0], static_cast<double>(c[1]) - a[1]);
  const double s2 =
      cross2(abx, aby, static_cast<double>(d[0]) - a[0], static_cast<double>(d[1]) - a[1]);
  // c and d must lie on opposite sides of the line through a and b; a zero, meaning on the line,
  // suits either side.
  if (!((s1 >= 0.0 && s2 <= 0.0) || (s1 <= 0.0 && s2 >= 0.0))) return e_noIntersection;
  const double cdx = static_cast<double>(d[0]) - c[0];
  const double cdy = static_cast<double>(d[1]) - c[1];
  const double s3 =
      cross2(cdx, cdy, static_cast<double>(a[0]) - c[0], static_cast<double>(a[1]) - c[1]);
  const double s4 =
      cross2(cdx, cdy, static_cast<double>(b[0]) - c[0], static_cast<double>(b[1]) - c[1]);
  // The first test alone would accept a crossing beyond a or b. For (0, 0)..(1, 0) against (3,
  // -1)..(3, 1), s1 = -1 and s2 = 1 pass, but s3 = 6 and s4 = 4 share a sign.
  if (!((s3 >= 0.0 && s4 <= 0.0) || (s3 <= 0.0 && s4 >= 0.0))) return e_noIntersection;
  return e_intersection;
}

e_geomInfo inter2dSegmentSegment(float* out, float& t1, float& t2, const float* p1, const float* d1,
                                 const float* p2, const float* d2) {
  const e_geomInfo code = inter2dLineLine(out, t1, t2, p1, d1, p2, d2);
  if (code != e_intersection) return code;
  const bool within = 0.0f <= t1 && t1 <= 1.0f && 0.0f <= t2 && t2 <= 1.0f;
  return within ? e_intersection : e_noIntersection;
}

e_geomInfo inter2dSegmentVerticalLine(const float* a, const float* b, float x, float& y) {
  return segmentAxisLine(a, b, 0, x, y);
}

e_geomInfo inter2dSegmentHorizontalLine(const float* a, const float* b, float y, float& x) {
  return segmentAxisLine(a, b, 1, y, x);
}

e_geomInfo inter2dSegmentVerticalSegment(const float* a, const float* b, float x, float y0,
                                         float y1, float& y) {
  return segmentAxisSegment(a, b, 0, x, y0, y1, y);
}

e_geomInfo inter2dSegmentHorizontalSegment(const float* a, const float* b, float y, float x0,
                                           float x1, float& x) {
  return segmentAxisSegment(a, b, 1, y, x0, x1, x);
}

e_geomInfo inter2dSegmentBBox(const float* a, const float* b, const BoundingBox& box, bool& aInside,
                              bool& bInside) {
  aInside = inRect(a, box);
  bInside = inRect(b, box);
  if (aInside != bInside) return e_intersection;

  const Vector3f& lo = box.min;
  const Vector3f& hi = box.max;
  // Both ends beyond the same side rule out any contact, so the side tests can be skipped.
  if (a[0] < lo.x() && b[0] < lo.x()) return e_noIntersection;
  if (a[0] > hi.x() && b[0] > hi.x()) return e_noIntersection;
  if (a[1] < lo.y() && b[1] < lo.y()) return e_noIntersection;
  if (a[1] > hi.y() && b[1] > hi.y()) return e_noIntersection;

  // Two outside ends can still cut through or pass a corner. For the unit box, (-1, 0.5)..(2, 0.5)
  // meets x = 0 at 0.5, while (-1, 0.5)..(0.5, 2) reaches x = 0 only at 1.5 and misses. The value
  // of at is not used.
  float at = 0.0f;
  if (inter2dSegmentVerticalSegment(a, b, lo.x(), lo.y(), hi.y(), at) == e_intersection ||
      inter2dSegmentVerticalSegment(a, b, hi.x(), lo.y(), hi.y(), at) == e_intersection ||
      inter2dSegmentHorizontalSegment(a, b, lo.y(), lo.x(), hi.x(), at) == e_intersection ||
      inter2dSegmentHorizontalSegment(a, b, hi.y(), lo.x(), hi.x(), at) == e_intersection)
    return e_intersection;
  return e_noIntersection;
}

bool pointIn2DPolygon(const float* p, const Vector3f* begin, const Vector3f* end) {
  return pointInRange(p, begin, end);
}

// begin and end delimit the indices, with end excluded; each index must be valid in points, as
// none is checked.
bool pointIn2DPolygon(const float* p, const Vector3f* points, const int* begin, const int* end) {
  return pointInIndexed(p, points, begin, end);
}

bool pointIn2DPolygon(const float* p, const Vector2f* begin, const Vector2f* end) {
  return pointInRange(p, begin, end);
}

bool pointIn2DPolygon(const float* p, const Vector2f* points, const int* begin, const int* end) {
  return pointInIndexed(p, points, begin, end);
}
