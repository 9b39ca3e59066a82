/*
 * Builds the geometry of rounded corners: vector steps, corner tests, arcs as sampled points, and
 * the faces that carry them. For a corner, half the angle between its edge directions gives the
 * tangent length, that gives the Bezier handle, and the four control points are then sampled or
 * cut down to a chord. Arcs between two given points first recover the apex where their tangents
 * meet and then use the same handle formula. The functions share no state; results go into arrays
 * and face sets owned by the caller.
 */
#include "geometry/Operation/Fillets/VxFilletGeometry.h"

#include "core/Intersection.h"
#include "core/LUDecomp.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Fillets/VxFilletCurveAlgo.h"

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

bool allWithin(const Vector3f& v, float eps) {
  return std::fabs(v.x()) <= eps && std::fabs(v.y()) <= eps && std::fabs(v.z()) <= eps;
}

void sampleBezier(const Vector3f bezier[4], int n, QsArray<Vector3f>& out) {
  VxSMLibDataConvertor::TessBezierCurve(bezier, n, out);
}

}  // namespace

// A zero vector comes back unchanged instead of being divided by its length, so a caller that
// scales the result adds nothing.
Vector3f filletUnit(const Vector3f& v) {
  const float len = v.norm();
  return len > 0.0f ? v / len : v;
}

float filletHalfAngle(const Vector3f& a, const Vector3f& b) {
  // A missing direction counts as a straight corner, for which filletTangentLength answers 0.
  if (a.norm2() == 0.0f || b.norm2() == 0.0f) return kHalfPi;
  return static_cast<float>(std::acos(a.cos(b)) / 2.0);
}

// Distance from a corner to the points where a circle of radius r touches its edges, h being half
// the angle between them: r = 2 with h at 45 degrees gives 2, at 30 degrees about 3.46. Nearly
// straight or folded-back corners give 0, which keeps the quotient bounded.
float filletTangentLength(float r, float h) {
  const float t = std::tan(h);
  if (std::fabs(h - kHalfPi) <= 0.01f || std::fabs(t) <= 0.01f) return 0.0f;
  return r / t;
}

Vector3f pointAlong(const Vector3f& c, const Vector3f& dir, float r) { return c + filletUnit(dir) * r; }

Vector3f pointTowards(const Vector3f& a, const Vector3f& b, float d) {
  Vector3f v = b - a;
  const float len = v.norm();
  // Closer than this the difference stays unnormalised, so the result remains near a for moderate
  // d.
  if (len > 0.0001f) v /= len;
  return a + v * d;
}

// The side follows n: with n = (0,0,1), a at the origin and b = (1,0,0) the result is (1,d,0). A
// negative d steps to the other side.
Vector3f stepAcross(const Vector3f& a, const Vector3f& b, const Vector3f& n, float d) {
  return b + filletUnit(n ^ filletUnit(b - a)) * d;
}

// Opposite directions count as parallel, near-zero vectors do not. The tolerance applies to the
// products, so longer vectors are held to a tighter angle.
bool areParallel(const Vector3f& u, const Vector3f& v) {
  if (allWithin(u, 0.0001f) || allWithin(v, 0.0001f)) return false;
  return std::fabs(std::fabs(u.dotD(v)) - u.normD() * v.normD()) <= 0.0001;
}

// Only the first loop of the face is used; m_faces holds loop indices and m_loops holds vertex
// offsets, each range ending where the next begins.
Vector3f faceNormalOf(const VxFaceSetData& control, int f) {
  Vector3f n;
  const int loop = control.m_faces[f];
  const int* first = control.m_vertices.begin() + control.m_loops[loop];
  const int* last = control.m_vertices.begin() + control.m_loops[loop + 1];
  if (last - first >= 3) getNormal(n, first, last, control.m_points.begin(), false);
  return n;
}

// q must lie strictly on the inner side of both edge lines, so points on an edge fail. n must
// match the winding prev, v, next, or the sides swap.
bool isInCornerSector(const Vector3f& v, const Vector3f& q, const Vector3f& n, const Vector3f& prev,
                      const Vector3f& next) {
  const Vector3f d = q - v;
  return (n ^ (v - prev)) * d > 0.0f && (n ^ (next - v)) * d > 0.0f;
}

bool isInFaceCorner(const VxFaceSetData& control, int f, const Vector3f& q, int v) {
  for (int l = control.m_faces[f]; l < control.m_faces[f + 1]; ++l) {
    const int begin = control.m_loops[l];
    const int count = control.m_loops[l + 1] - begin;
    for (int i = 0; i < count; ++i) {
      if (control.m_vertices[begin + i] != v) continue;
      const Vector3f& prev = control.m_points[control.m_vertices[begin + (i + count - 1) % count]];
      const Vector3f& next = control.m_points[control.m_vertices[begin + (i + 1) % count]];
      // The first occurrence of v decides, even if another loop of the face uses it again.
      return isInCornerSector(control.m_points[v], q, faceNormalOf(control, f), prev, next);
    }
  }
  return false;
}

void addFilletFace(VxFaceSetData& out, int a, int b, int c, int d) {
  // The leading 0 lets entries i and i + 1 delimit item i, and back() below relies on it.
  if (out.m_faces.empty()) out.m_faces.push_back(0);
  if (out.m_loops.empty()) out.m_loops.push_back(0);
  out.m_vertices.push_back(a);
  out.m_vertices.push_back(b);
  out.m_vertices.push_back(c);
  if (d != -1) out.m_vertices.push_back(d);
  out.m_loops.push_back(out.m_loops.back() + (d != -1 ? 4 : 3));
  out.m_faces.push_back(out.m_faces.back() + 1);
}

void appendArcPoints(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int count, int start) {
  for (int i = 0; i < count; ++i) points.push_back(arcPoints[start + i]);
}

// For a right angle and r = 1, g is 1 and the handle b about 0.552, the usual cubic for a quarter
// circle. A straight corner has g = 0, so all four points fall on c.
void cornerBezierArc(Vector3f bezier[4], const Vector3f& e1, const Vector3f& e2, const Vector3f& c, float r) {
  const float h = filletHalfAngle(e1, e2);
  float g = filletTangentLength(r, h);
  float b = Norme_tg_arc(g, h);
  // Without a usable first edge the angle means nothing; equal g and b put both inner control
  // points on c.
  if (allWithin(e1, 0.00005f)) g = b = r;
  const Vector3f u1 = filletUnit(e1);
  const Vector3f u2 = filletUnit(e2);
  bezier[0] = c + u1 * g;
  bezier[1] = bezier[0] - u1 * b;
  bezier[3] = c + u2 * g;
  bezier[2] = bezier[3] - u2 * b;
}

// a and b lie on a circle of radius t about c; their tangents meet on the bisector at t / cos h.
// complement is the half angle at that apex, as Norme_tg_arc expects.
Vector3f tangentApex(const Vector3f& a, const Vector3f& c, const Vector3f& b, float t, float& complement) {
  const float h = filletHalfAngle(a - c, b - c);
  complement = kHalfPi - h;
  const float cosH = std::cos(h);
  return c + filletUnit((a - c) + (b - c)) * (cosH > 0.0f ? t / cosH : 0.0f);
}

void tessBezierOrChord(const Vector3f bezier[4], int range, QsArray<Vector3f>& out) {
  if (range > 0) {
    sampleBezier(bezier, 2 * range + 1, out);
  } else {
    out.assign(2);
    out[0] = bezier[0];
    out[1] = bezier[3];
  }
}

void cornerArcPoints(const Vector3f& e1, const Vector3f& e2, const Vector3f& c, float r, int range,
                     Vector3f bezier[4], QsArray<Vector3f>& out) {
  cornerBezierArc(bezier, e1, e2, c, r);
  tessBezierOrChord(bezier, range, out);
}

namespace {

// Inner points at the thirds make the cubic run along the chord at constant speed.
void chordBezier(const Vector3f& a, const Vector3f& b, Vector3f* bezier) {
  if (!bezier) return;
  bezier[0] = a;
  bezier[1] = a * (2.0f / 3.0f) + b * (1.0f / 3.0f);
  bezier[2] = a * (1.0f / 3.0f) + b * (2.0f / 3.0f);
  bezier[3] = b;
}

}  // namespace

void circleArcPoints(const Vector3f& c, const Vector3f& a, const Vector3f& b, float r, int n,
                     QsArray<Vector3f>& out, Vector3f* bezier) {
  if (n <= 1) {
    out.assign(2);
    out[0] = a;
    out[1] = b;
    chordBezier(a, b, bezier);
    return;
  }
  float o = 0.0f;
  const Vector3f x = tangentApex(a, c, b, r, o);
  const float t = (a - x).norm();
  const float handle = Norme_tg_arc(t, o);
  const Vector3f curve[4] = {a, a + filletUnit(x - a) * handle, b + filletUnit(x - b) * handle, b};
  if (bezier)
    for (int k = 0; k < 4; ++k) bezier[k] = curve[k];
  sampleBezier(curve, n, out);
}

void straightPoints(const Vector3f& a, const Vector3f& b, int n, QsArray<Vector3f>& out, Vector3f* bezier) {
  Vector3f curve[4];
  chordBezier(a, b, curve);
  if (bezier)
    for (int k = 0; k < 4; ++k) bezier[k] = curve[k];
  if (n <= 1) {
    out.assign(2);
    out[0] = a;
    out[1] = b;
    return;
  }
  sampleBezier(curve, n, out);
}

// Perpendiculars to the two legs, raised at a and b, cross at the circle's centre: c = (0,0), a =
// (1,0), b = (0,1) give (1,1) and radius 1. Collinear legs leave no plane, so a straight run
// replaces the arc.
void arcThroughCorner(const Vector3f& a, const Vector3f& b, const Vector3f& c, int range, QsArray<Vector3f>& out,
                      Vector3f* bezier) {
  const Vector3f va = a - c;
  const Vector3f vb = b - c;
  const Vector3f m = filletUnit(va ^ vb);
  Vector3f x;
  float s = 0.0f, t = 0.0f;
  const QsLine la(a, m ^ va, true);
  const QsLine lb(b, m ^ vb, true);
  if (la.direction.norm2() > 0.0f && lb.direction.norm2() > 0.0f && interLineLine(x, s, t, la, lb) == 2) {
    const float r = std::fmin((x - a).norm(), (x - b).norm());
    circleArcPoints(x, a, b, r, 2 * range + 1, out, bezier);
  } else {
    straightPoints(a, b, 2 * range + 1, out, bezier);
  }
}

void conicArcPoints(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, int n, QsArray<Vector3f>& out) {
  out.assign(2);
  out[0] = p0;
  out[1] = p2;
  if (n <= 0) return;
  // The middle weight of a circular arc on its tangent polygon (cos answers 1, no turn, for a
  // zero leg); the weight is never negative, so the denominator never vanishes.
  const Vector3f in = p0 - p1;
  const Vector3f away = p1 - p2;
  const double w = std::cos(std::acos(in.cos(away)) / 2.0);
  const int count = 2 * n;
  out.assign(count + 1);
  out[0] = p0;
  for (int k = 1; k < count; ++k) {
    // For (1,0), (1,1), (0,1) w is about 0.707, and t = 0.5 gives (0.707, 0.707), on the unit
    // circle.
    const double t = double(k) / count;
    const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
    const double sum = b0 + b1 + b2;
    for (int c = 0; c < 3; ++c) out[k][c] = float((b0 * p0[c] + b1 * p1[c] + b2 * p2[c]) / sum);
  }
  out[count] = p2;
}

void addFilletPolygon(VxFaceSetData& out, const QsArray<int>& loop) {
  if (loop.size() < 3) return;
  if (out.m_faces.empty()) out.m_faces.push_back(0);
  if (out.m_loops.empty()) out.m_loops.push_back(0);
  for (int v : loop) out.m_vertices.push_back(v);
  out.m_loops.push_back(out.m_loops.back() + loop.size());
  out.m_faces.push_back(out.m_faces.back() + 1);
}

// On success q[0] to q[2] are the contacts on the planes through p with normals n, and q[3] is the
// centre, r behind each plane for unit normals. With p = 0, r = 1 and the axes as normals, the
// centre is (-1,-1,-1) and q[0] is (0,-1,-1). Dependent normals have no unique solution.
bool solveCornerSphere(const Vector3f& p, float r, const Vector3f n[3], Vector3f q[4]) {
  // Unknowns Q0, Q1, Q2, M (x, y, z each): three plane rows, then Q_i - M = r N_i.
  double a[12 * 12] = {};
  double rhs[12] = {};
  for (int i = 0; i < 3; ++i) {
    for (int c = 0; c < 3; ++c) a[i * 12 + 3 * i + c] = n[i][c];
    rhs[i] = n[i].dotD(p);
    for (int c = 0; c < 3; ++c) {
      const int row = 3 + 3 * i + c;
      a[row * 12 + 3 * i + c] = 1.0;
      a[row * 12 + 9 + c] = -1.0;
      rhs[row] = double(r) * n[i][c];
    }
  }
  if (!LUDecomp::Triangularise_matrice(a, rhs, 12)) return false;
  bool ok = false;
  const double* x = LUDecomp::Resoud_matrice(a, rhs, 12, &ok);
  if (!ok || !x) return false;
  // q is written only once every component is known to be finite, so a failed solve leaves it
  // untouched.
  for (int k = 0; k < 12; ++k)
    if (!std::isfinite(x[k])) return false;
  for (int k = 0; k < 4; ++k) q[k] = Vector3f(float(x[3 * k]), float(x[3 * k + 1]), float(x[3 * k + 2]));
  return true;
}
