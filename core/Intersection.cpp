#include "core/Intersection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Tolerance of parallelism, coincidence and segment range.
constexpr double kTol = 0.0001;
// Tolerance of a line running parallel to a box's faces and of a degenerate box crossing.
constexpr float kBoxEps = 1e-7f;

// Coordinate k of a x b, in double precision.
double crossCoord(const Vector3f& a, const Vector3f& b, int k) {
  const int i = (k + 1) % 3;
  const int j = (k + 2) % 3;
  return static_cast<double>(a[i]) * b[j] - static_cast<double>(a[j]) * b[i];
}

// a x b computed here rather than through the math-function set, each coordinate rounded once.
Vector3f crossDirect(const Vector3f& a, const Vector3f& b) {
  return Vector3f(static_cast<float>(crossCoord(a, b, 0)), static_cast<float>(crossCoord(a, b, 1)),
                  static_cast<float>(crossCoord(a, b, 2)));
}

// o + t * d, each coordinate rounded once.
Vector3f pointAt(const Vector3f& o, float t, const Vector3f& d) {
  return Vector3f(static_cast<float>(o.x() + static_cast<double>(t) * d.x()),
                  static_cast<float>(o.y() + static_cast<double>(t) * d.y()),
                  static_cast<float>(o.z() + static_cast<double>(t) * d.z()));
}

// The triple product a . (b x c) as the math-function set's det3 forms it: each 2x2 minor rounded
// to float, the sum in double.
double det3Direct(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
  const float m0 =
      static_cast<float>(static_cast<double>(b[1]) * c[2] - static_cast<double>(b[2]) * c[1]);
  const float m1 =
      static_cast<float>(static_cast<double>(b[0]) * c[2] - static_cast<double>(b[2]) * c[0]);
  const float m2 =
      static_cast<float>(static_cast<double>(b[0]) * c[1] - static_cast<double>(c[0]) * b[1]);
  return static_cast<double>(m0) * a[0] - static_cast<double>(m1) * a[1] +
         static_cast<double>(m2) * a[2];
}

// Crossing of a line with the plane where coordinate k equals value.
e_geomInfo interLineAxisPlane(float& t, const QsLine& l, int k, float value, float eps) {
  const float d = l.direction[k];
  if (std::fabs(d) > eps) {
    t = static_cast<float>((static_cast<double>(value) - l.origin[k]) / d);
    return e_intersection;
  }
  return std::fabs(l.origin[k] - value) <= eps ? e_lineInPlane : e_parallel;
}

// Slab method shared by both box crossings. faces receives the entry face per axis (or null).
void lineBoxSlabs(float& tIn, float& tOut, int* faces, const QsLine& l, const BoundingBox& box) {
  float tAtMin[3] = {0.0f, 0.0f, 0.0f};
  float tAtMax[3] = {0.0f, 0.0f, 0.0f};
  bool bounded[3] = {false, false, false};
  float lo = -FLT_MAX;
  float hi = FLT_MAX;
  for (int k = 0; k < 3; ++k) {
    const e_geomInfo atMin = interLineAxisPlane(tAtMin[k], l, k, box.min[k], kBoxEps);
    const e_geomInfo atMax = interLineAxisPlane(tAtMax[k], l, k, box.max[k], kBoxEps);
    if (atMin == e_intersection && atMax == e_intersection) {
      bounded[k] = true;
      lo = std::max(lo, std::min(tAtMin[k], tAtMax[k]));
      hi = std::min(hi, std::max(tAtMin[k], tAtMax[k]));
    } else if (atMin == e_parallel && atMax == e_parallel &&
               !(box.min[k] < l.origin[k] && l.origin[k] < box.max[k])) {
      // A line parallel to this pair of faces and outside the slab between them meets no point
      // of the box (think of a pick ray in an orthographic front, top or side view). A line on
      // a face plane (e_lineInPlane) or strictly between the faces is not bounded by the slab.
      lo = FLT_MAX;
      hi = -FLT_MAX;
    }
  }
  tIn = lo;
  tOut = hi;

  if (faces) {
    faces[0] = faces[1] = faces[2] = 0;
    for (int k = 0; k < 3; ++k) {
      if (!bounded[k]) continue;
      if (tIn == tAtMin[k]) {
        faces[k] = -1;
        break;
      }
      if (tIn == tAtMax[k]) {
        faces[k] = 1;
        break;
      }
    }
  }

  if (tOut < tIn) tIn = tOut = 0.0f;
}

}  // namespace

e_geomInfo interLineLine(Vector3f& p, float& t1, float& t2, const QsLine& a, const QsLine& b) {
  const Vector3f& o1 = a.origin;
  const Vector3f& d1 = a.direction;
  const Vector3f& o2 = b.origin;
  const Vector3f& d2 = b.direction;

  const Vector3f c = crossDirect(d1, d2);
  if (isZero(c)) return e_parallel;

  // Solve in the coordinate plane across which the lines are most skew (largest |c_k|); ties go
  // to z first, then x.
  const Vector3f w = o1 - o2;
  const float cx = std::fabs(c.x());
  const float cy = std::fabs(c.y());
  const float cz = std::fabs(c.z());
  int k = 1;
  if (cx <= cz && cy <= cz)
    k = 2;
  else if (cx >= cz && cx >= cy)
    k = 0;

  t1 = static_cast<float>(crossCoord(d2, w, k) / c[k]);
  t2 = static_cast<float>(crossCoord(d1, w, k) / c[k]);
  p = pointAt(o1, t1, d1);
  const Vector3f q = pointAt(o2, t2, d2);
  return isZero(q - p) ? e_intersection : e_noIntersection;
}

e_geomInfo interTwoCoplanarLines(Vector3f& p, float& t, const QsLine& a, const QsLine& b) {
  const Vector3f& d1 = a.direction;
  const Vector3f& d2 = b.direction;
  const Vector3f w = b.origin - a.origin;
  const float det = static_cast<float>(static_cast<double>(d1.x()) * d2.y() -
                                       static_cast<double>(d2.x()) * d1.y());
  if (std::fabs(det) <= kTol) return e_parallel;
  t = static_cast<float>(
      (static_cast<double>(w.x()) * d2.y() - static_cast<double>(d2.x()) * w.y()) / det);
  p = pointAt(a.origin, t, d1);
  return e_intersection;
}

e_geomInfo interLinePlaneYZ(float& t, const QsLine& l, float x, float eps) {
  return interLineAxisPlane(t, l, 0, x, eps);
}

e_geomInfo interLinePlaneXZ(float& t, const QsLine& l, float y, float eps) {
  return interLineAxisPlane(t, l, 1, y, eps);
}

e_geomInfo interLinePlaneXY(float& t, const QsLine& l, float z, float eps) {
  return interLineAxisPlane(t, l, 2, z, eps);
}

e_geomInfo interLinePlane(Vector3f& p, float& t, const QsLine& l, const Plane& plane) {
  const float dn = l.direction.dot(plane.normal);
  const double side = static_cast<double>(l.origin.dot(plane.normal)) + plane.distance;
  if (std::fabs(dn) > kTol) {
    t = static_cast<float>(-side / dn);
    p = pointAt(l.origin, t, l.direction);
    return e_intersection;
  }
  return std::fabs(static_cast<float>(side)) <= kTol ? e_lineInPlane : e_parallel;
}

e_geomInfo interSegmentPlane(Vector3f& p, float& t, const QsSegment& s, const Plane& plane,
                             float eps) {
  QsLine line;
  line.origin = s.start;
  line.direction = s.end - s.start;
  const float len = line.direction.normalize();
  if (len == 0.0f) return e_noIntersection;

  float tLine = 0.0f;
  const e_geomInfo code = interLinePlane(p, tLine, line, plane);
  if (code != e_intersection) return code;
  t = tLine / len;

  if (t <= -eps) return e_noIntersection;
  if (t > 1.0 + eps) return e_noIntersection;
  if (t < 0.0f) {
    t = 0.0f;
    p = s.start;
  } else if (t > 1.0f) {
    t = 1.0f;
    p = s.end;
  }
  return e_intersection;
}

e_geomInfo interSegmentSegment(Vector3f& p, float& t, const QsSegment& a, const QsSegment& b) {
  const QsLine lineA(a.start, a.end, false);
  const QsLine lineB(b.start, b.end, false);
  const float lenA = (a.end - a.start).norm();
  const float lenB = (b.end - b.start).norm();

  float tb = 0.0f;
  const e_geomInfo code = interLineLine(p, t, tb, lineA, lineB);
  if (code != e_intersection) return code;
  if (t < -kTol || t > lenA + kTol || tb < -kTol || tb > lenB + kTol) return e_noIntersection;
  return e_intersection;
}

e_geomInfo interLineTriangle(Vector3f& p, float& u, float& v, bool& inside, const QsLine& l,
                             const Vector3f& a, const Vector3f& b, const Vector3f& c) {
  const Vector3f& d = l.direction;
  const Vector3f e1 = b - a;
  const Vector3f e2 = c - a;
  const Vector3f w = l.origin - a;
  const double det = det3Direct(e1, e2, d);
  if (det == 0.0) {
    inside = false;
    return e_noIntersection;
  }
  u = static_cast<float>(det3Direct(w, e2, d) / det);
  v = static_cast<float>(det3Direct(e1, w, d) / det);
  for (int i = 0; i < 3; ++i)
    p[i] =
        static_cast<float>(a[i] + static_cast<double>(u) * e1[i] + static_cast<double>(v) * e2[i]);
  inside = u >= 0.0f && v >= 0.0f && static_cast<double>(u) + v <= 1.0;
  return e_intersection;
}

e_geomInfo interPlanePlane(QsLine& line, const Plane& a, const Plane& b) {
  const Vector3f& na = a.normal;
  const Vector3f& nb = b.normal;
  Vector3f c;
  Vector3f::cross(c, na, nb);
  if (c.dot(c) <= kTol) {
    // The distances are compared as they are: the same plane with opposite normals counts as
    // parallel unless it passes through the origin.
    return std::fabs(a.distance - b.distance) <= kTol ? e_coincident : e_parallel;
  }

  const float k = na.dot(nb);
  const float na2 = na.norm2();
  const float nb2 = nb.norm2();
  const float ha = -a.distance;
  const float hb = -b.distance;
  const float det = static_cast<float>(static_cast<double>(na2) * nb2 - static_cast<double>(k) * k);
  const float ca =
      static_cast<float>((static_cast<double>(nb2) * ha - static_cast<double>(hb) * k) / det);
  const float cb =
      static_cast<float>((static_cast<double>(na2) * hb - static_cast<double>(k) * ha) / det);
  for (int i = 0; i < 3; ++i)
    line.origin[i] =
        static_cast<float>(static_cast<double>(ca) * na[i] + static_cast<double>(cb) * nb[i]);
  // Not normalized: its length is the sine of the angle between the planes.
  line.direction = c;
  return e_intersection;
}

void interLineBoundingBox(float& tIn, float& tOut, const QsLine& l, const BoundingBox& box) {
  lineBoxSlabs(tIn, tOut, nullptr, l, box);
}

bool interLineBoundingBox(float& tIn, float& tOut, int& faceX, int& faceY, int& faceZ,
                          const QsLine& l, const BoundingBox& box) {
  int faces[3];
  lineBoxSlabs(tIn, tOut, faces, l, box);
  faceX = faces[0];
  faceY = faces[1];
  faceZ = faces[2];
  return std::fabs(static_cast<double>(tIn) - tOut) >= kBoxEps;
}

void interLineViewingVolume(Vector3f& pIn, Vector3f& pOut, float& tIn, float& tOut, const QsLine& l,
                            const Plane& p1, const Plane& p2, const Plane& p3, const Plane& p4,
                            const Plane& p5, const Plane& p6) {
  const Plane* planes[6] = {&p1, &p2, &p3, &p4, &p5, &p6};
  float lo = -FLT_MAX;
  float hi = FLT_MAX;
  for (int pair = 0; pair < 3; ++pair) {
    Vector3f scratch;
    float ta = 0.0f;
    float tb = 0.0f;
    const e_geomInfo ca = interLinePlane(scratch, ta, l, *planes[2 * pair]);
    const e_geomInfo cb = interLinePlane(scratch, tb, l, *planes[2 * pair + 1]);
    if (ca == e_intersection && cb == e_intersection) {
      lo = std::max(lo, std::min(ta, tb));
      hi = std::min(hi, std::max(ta, tb));
    }
  }
  tIn = lo;
  tOut = hi;
  pIn = pointAt(l.origin, tIn, l.direction);
  pOut = pointAt(l.origin, tOut, l.direction);
}

bool areCoplanar(const QsLine& a, const QsLine& b, float eps) {
  const Vector3f w = a.origin - b.origin;
  Vector3f wd2;
  Vector3f wd1;
  Vector3f c;
  Vector3f::cross(wd2, w, b.direction);
  Vector3f::cross(wd1, w, a.direction);
  Vector3f::cross(c, wd2, wd1);
  return isZero(c, eps);
}

bool pointOnLine(const Vector3f& p, const QsLine& l, float eps) {
  Vector3f c;
  Vector3f::cross(c, l.origin - p, l.direction);
  return c.dot(c) <= eps;
}

bool pointOnSegment(const Vector3f& p, const QsSegment& s, float eps) {
  const Vector3f u = s.end - s.start;
  const Vector3f w = p - s.start;
  const float t = u.dot(w);
  const float uu = u.dot(u);
  if (t < -eps || t > uu) return false;
  // On the segment's line: the squared distance |u x w|^2 / |u|^2 bounded by eps, as pointOnLine
  // bounds it for a unit direction. A zero-length segment holds only the points near its start.
  if (uu == 0.0f) return w.dot(w) <= eps;
  Vector3f c;
  Vector3f::cross(c, u, w);
  return static_cast<double>(c.dot(c)) <= static_cast<double>(eps) * uu;
}

bool pointOnPlane(const Vector3f& p, const Plane& plane, float eps) {
  const float side = static_cast<float>(static_cast<double>(plane.normal.dot(p)) + plane.distance);
  return std::fabs(side) <= eps;
}

bool pointInTriangle(const Vector3f&, const Vector3f&, const Vector3f&, const Vector3f&) {
  return false;
}
