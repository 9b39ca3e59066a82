/*
 * Measures distances between points, lines, segments and planes, and maps points by projection or
 * radial scaling. The segment functions first treat the segment as an infinite line and fall back
 * on an end point when the closest position lies outside it. Plane projections are handed to
 * interLinePlane, and the camera projection to the current EnhancedMathFunctions set. Closest
 * points, parameters and indices come back through reference arguments, which also select between
 * overloads of the same name.
 */
#include "core/Distances.h"

#include <cmath>

#include "core/EnhancedMathFunctions.h"
#include "core/Intersection.h"

namespace {

// Margin, in units of |segment| × length, under which a point counts as beyond an end.
constexpr float kEndMargin = 0.0001f;

}  // namespace

float distancePointPoint(const Vector3f& a, const Vector3f& b) { return (a - b).norm(); }

// Splits w into a part along the line and the perpendicular rest e, so that p - e is the foot.
// This holds only for a unit direction, since t is used both as a dot product and as a length.
float distancePointLine(const Vector3f& p, const QsLine& l, Vector3f& closest) {
  const Vector3f w = p - l.origin;
  const float t = l.direction.dot(w);
  const Vector3f e = w - l.direction * t;
  closest = p - e;
  return e.norm();
}

float distance2PointLine(const Vector3f& p, const QsLine& l, Vector3f& closest) {
  Vector3f d = l.direction;
  // Normalising the copy lets this form accept a direction of any non-zero length and leaves the
  // line itself unchanged.
  d.normalize();
  const Vector3f w = p - l.origin;
  const float t = d.dot(w);
  const Vector3f e = w - d * t;
  closest = p - e;
  return e.norm2();
}

float distancePointLine(const Vector3f& p, const QsLine& l, float& t) {
  const Vector3f w = p - l.origin;
  t = l.direction.dot(w);
  return (w - l.direction * t).norm();
}

float distance2PointLine(const Vector3f& p, const QsLine& l, float& t) {
  const Vector3f w = p - l.origin;
  t = l.direction.dot(w);
  return (w - l.direction * t).norm2();
}

float distancePointPlane(const Vector3f& p, const Plane& plane) {
  // The side of the point does not matter: a distance is never negative.
  const float s = plane.normal.dot(p) + plane.distance;
  // Dividing by the norm removes the scale of the normal, which must not be zero. For normal (0,
  // 0, 2), distance -4 and p at z = 5, s is 6 and the result 3, the height above the plane z = 2.
  return std::fabs(s) / plane.normal.norm();
}

float distancePointSegment(const Vector3f& p, const QsSegment& s, Vector3f& closest) {
  return distancePointSegment(p, s.start, s.end, closest);
}

float distancePointSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b,
                           Vector3f& closest) {
  const Vector3f u = b - a;
  const float s1 = u.dot(p - a);
  // s1 is |u| times the distance of p along the segment from a, so for a segment of length 2 the
  // margin is 0.00005. A zero-length segment gives s1 = 0 and ends here, before a line is built
  // from a null direction.
  if (s1 < kEndMargin) {
    closest = a;
    return (p - a).norm();
  }
  const float s2 = u.dot(b - p);
  if (s2 < kEndMargin) {
    closest = b;
    return (p - b).norm();
  }
  QsLine line;
  line.origin = a;
  line.setDir(u);
  return distancePointLine(p, line, closest);
}

float distanceLineLine(const QsLine& a, const QsLine& b) {
  const Vector3f w = b.origin - a.origin;
  Vector3f c;
  Vector3f::cross(c, a.direction, b.direction);
  const float m = c.norm();
  // For unit directions m is the sine of the angle between the lines. Near 0 the common normal c
  // is useless as a divisor, so the distance is taken from b's origin to line a instead.
  if (m <= 0.0001f) {
    Vector3f e;
    Vector3f::cross(e, a.direction, w);
    return e.norm();
  }
  return std::fabs(w.dot(c)) / m;
}

float distanceLineLine(const QsLine& a, const QsLine& b, float& ta, float& tb) {
  const Vector3f w = b.origin - a.origin;
  Vector3f c;
  Vector3f::cross(c, a.direction, b.direction);
  const float m = c.norm();
  if (m <= 0.0001f) {
    Vector3f e;
    Vector3f::cross(e, a.direction, w);
    ta = a.direction.dot(w);
    tb = 0.0f;
    return e.norm();
  }
  // The connection between the closest points is perpendicular to both lines, which gives two
  // linear equations in ta and tb. Their determinant den equals -m² for unit directions, so the
  // parallel test above keeps it away from 0. With a along x from the origin and b along y from
  // (3, -2, 5), k = 0, ea = 3 and eb = -2 give ta = 3, tb = 2 and distance 5.
  const float k = a.direction.dot(b.direction);
  const float ea = a.direction.dot(w);
  const float eb = b.direction.dot(w);
  const float den = k * k - 1.0f;
  ta = (k * eb - ea) / den;
  tb = (eb - k * ea) / den;
  return std::fabs(w.dot(c)) / m;
}

float distanceLineSegment(const QsLine& l, const QsSegment& s, float& tl, float& ts) {
  const Vector3f u = s.end - s.start;
  const float len = u.norm();
  QsLine segLine;
  segLine.origin = s.start;
  // A zero direction makes the cross product in distanceLineLine vanish, so its parallel branch
  // returns the distance from s.start to l.
  segLine.direction = len == 0.0f ? Vector3f(0.0f, 0.0f, 0.0f) : u * (1.0f / len);
  float tm = 0.0f;
  const float d = distanceLineLine(l, segLine, tl, tm);
  // A zero-length segment is its start point: parameter 0 rather than 0 / 0.
  ts = len == 0.0f ? 0.0f : tm / len;
  // When the closest position falls outside the segment, the nearer end replaces it, and tl must
  // be computed again for that end. A parallel segment arrives with tm = 0 and so reports its
  // start.
  if (ts < 0.0f) {
    ts = 0.0f;
    return distancePointLine(s.start, l, tl);
  }
  if (ts > 1.0f) {
    ts = 1.0f;
    return distancePointLine(s.end, l, tl);
  }
  return d;
}

float distancePointPointSet(const Vector3f& p, const QsArray<Vector3f>& points, int& index) {
  const int n = points.size();
  if (n == 0) return 0.0f;
  index = 0;
  float best = (p - points[0]).norm();
  for (int i = 1; i < n; ++i) {
    const float d = (p - points[i]).norm();
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return best;
}

e_geomInfo projectionOrtho(Vector3f& out, float& t, const Vector3f& p, const QsLine& l) {
  t = l.direction.dot(p - l.origin);
  out = l.origin + l.direction * t;
  return e_projection;
}

e_geomInfo projection(Vector3f& out, const Vector3f& p, const Plane& plane, const Vector3f& dir) {
  const QsLine line(p, dir, true);
  float t = 0.0f;
  return interLinePlane(out, t, line, plane);
}

e_geomInfo projectionOrtho(Vector3f& out, const Vector3f& p, const Plane& plane) {
  return projection(out, p, plane, plane.normal);
}

void cameraProjPoint(Vector3f& out, const Vector3f& p, const Matrix4f& m, float z) {
  // The transform returns (0, 0, 0) when w is 0, so such a point does not cause a division by
  // zero.
  EnhancedMathFunctions::getCurrent()->multMatrixVec3f(out.getValue(), m.getValue(),
                                                       p.getValue());
  if (out.z() > z) {
    out.x() = -out.x();
    out.y() = -out.y();
  }
}

void cameraProjPoint(Vector2f& out, const Vector3f& p, const Matrix4f& m, float z) {
  static Vector3f projected;
  cameraProjPoint(projected, p, m, z);
  out.setValue(projected.x(), projected.y());
}

void spherisePoint(Vector3f& out, const Vector3f& p, float radius) {
  const float k = radius / p.norm();
  out = p * k;
}

void spherisePoint(Vector3f& out, const Vector3f& p, float radius, const Vector3f& exponents) {
  // Absolute values keep pow defined for negative coordinates with fractional exponents, where it
  // would otherwise give NaN.
  const double s = std::pow(static_cast<double>(std::fabs(p.x())), exponents.x()) +
                   std::pow(static_cast<double>(std::fabs(p.y())), exponents.y()) +
                   std::pow(static_cast<double>(std::fabs(p.z())), exponents.z());
  const float k = static_cast<float>(radius / s);
  out = p * k;
}

void spherisePoint(Vector3f& out, const Vector3f& p, float radius, float exponent) {
  const float px = static_cast<float>(std::pow(static_cast<double>(p.x()), exponent));
  const float py = static_cast<float>(std::pow(static_cast<double>(p.y()), exponent));
  const float pz = static_cast<float>(std::pow(static_cast<double>(p.z()), exponent));
  const float s = px + py + pz;
  // The root turns the sum of powers back into a length: for exponent 2 and p = (3, 4, 0) the sum
  // is 25, the root 5 and the scale radius / 5.
  const float inv = 1.0f / exponent;
  const float root = static_cast<float>(std::pow(static_cast<double>(s), inv));
  const float k = radius / root;
  out = p * k;
}

void normal3Pts(Vector3f& out, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                bool normalizeEdges, bool normalizeResult) {
  Vector3f e1 = b - a;
  Vector3f e2 = c - b;
  if (normalizeEdges) {
    e1.normalize();
    e2.normalize();
  }
  // Without edge normalisation the sum is simply c - a, so the longer edge dominates; with it both
  // edges weigh the same. Edges (4, 0, 0) and (0, 1, 0) give (4, 1, 0) raw and (1, 1, 0)
  // normalised. Both edges are computed before out is written, so out may be one of the input
  // points.
  out = e1 + e2;
  if (normalizeResult) out.normalize();
}

void normal3Pts(Vector3f& out, const Vector3f* points, int i, int j, int k, bool normalizeEdges,
                bool normalizeResult) {
  normal3Pts(out, points[i], points[j], points[k], normalizeEdges, normalizeResult);
}

float Cote(const Vector3f& a, const Vector3f& b, float length, float& halfAngle) {
  const float h = a.angle(b) * 0.5f;
  // Stored before the early returns, so the caller gets the half angle even when the result is 0.
  halfAngle = h;
  constexpr float kHalfPi = 1.5707964f;
  if (std::fabs(h - kHalfPi) <= 0.01f) return 0.0f;
  const float t = static_cast<float>(std::tan(static_cast<double>(h)));
  // This cut-off keeps the magnitude of the result below 100 times length. Perpendicular vectors
  // have a half angle of pi/4 and a tangent of 1, so they return about length itself.
  if (std::fabs(t) <= 0.01f) return 0.0f;
  return length / t;
}
