/*
 * Turns a few points, a tangent or a centre into a circular or elliptic arc and delivers it as an
 * arc record, a sampled polyline or a NURBS curve. Arcs in space given by three points or by a
 * tangent are turned parallel to the XY plane, solved there in 2D and carried back by a matrix,
 * while the centre forms work directly on vectors in space. Many polyline and NURBS builders keep
 * the solved record in two static members before sampling or converting it. The next such build
 * overwrites them, so builds must not run at the same time.
 */
#include "geometry/Operation/Primitives/VxPrimitiveCircleBuilder.h"

#include "core/GeomInfo.h"
#include "core/MatRot4f.h"
#include "core/PlanarGeometry.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwEllipse.h"
#include "platform/kit/IwOs.h"

#include <cmath>

// Arc in space of the latest build that went through it. The builders that work purely in the XY
// plane leave it as it was.
VxPrimitiveCircleBuilder::ArcEllipse VxPrimitiveCircleBuilder::m_arcEllipse;
// Arc in its own plane. The three-point and tangent polylines in space store both records
// together, so the two then describe the same arc; the centre and NURBS forms in space change only
// m_arcEllipse, after which the two can differ.
VxPrimitiveCircleBuilder::ArcEllipseXY VxPrimitiveCircleBuilder::m_arcEllipseXY;

namespace {

// 2 pi rounded to single precision: the turn by which arc angles are shifted.
constexpr float kArcTurn = 6.2831854820251465f;
// The threshold from which moveAngleIn2PI reduces, a little above 2 pi in double.
constexpr float kArcTurnLimit = 6.283185308f;

bool allFinite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// More points than an arc or ellipse polyline may hold: refused.
constexpr int kMaxArcPoints = 1 << 22;

// trunc(|end - start| density + base); false when that is not a number of points.
bool arcPointCount(int& count, float start, float end, float density, float base) {
  // Density counts points per radian: a quarter turn at density 10 with base 2 gives 1.5708 * 10 +
  // 2 = 17.7, hence 17 points.
  const float n = std::fabs(end - start) * density + base;
  // The test has to precede the cast, because converting a NaN, an infinity or a value beyond the
  // int range to int is undefined. On refusal count keeps its old value.
  if (!std::isfinite(n) || n > static_cast<float>(kMaxArcPoints)) return false;
  count = static_cast<int>(n);
  return true;
}

// The crossing of the perpendicular bisectors of a, b and of b, c: the centre of the circle
// through the three points. False for collinear or coincident points.
bool circleCentre(Vector2f& centre, const Vector2f& a, const Vector2f& b, const Vector2f& c) {
  Vector2f m1 = (a + b) * 0.5f;
  // The edge from a to b turned by a quarter, which is the direction of its bisector.
  Vector2f d1(b.y() - a.y(), a.x() - b.x());
  Vector2f m2 = (b + c) * 0.5f;
  Vector2f d2(c.y() - b.y(), b.x() - c.x());
  d1.normalize();
  d2.normalize();
  float t1 = 0.0f;
  float t2 = 0.0f;
  float out[2] = {0.0f, 0.0f};
  if (inter2dLineLine(out, t1, t2, m1.getValue(), d1.getValue(), m2.getValue(), d2.getValue()) != e_intersection)
    return false;
  // The bisectors decide whether there is a circle; the centre itself comes from the
  // circumcentre formula in double, which is exact for small integer coordinates where the
  // crossing of normalised single-precision lines is off by an ulp (and an angle measured from
  // the centre would then jump by a turn).
  const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y(), cx = c.x(), cy = c.y();
  // Four times the signed area of the triangle, so it is zero for collinear points. For (0,0),
  // (2,0), (0,2) it is 2 * 2 * 2 = 8, and both ux and uy become 4 * 2 / 8 = 1, giving the centre
  // (1,1).
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
  const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
  // The output is written before the final check and may hold infinities or NaN when the result is
  // false. Both callers pass a local and drop it on failure.
  centre = Vector2f(static_cast<float>(ux), static_cast<float>(uy));
  return d != 0.0 && allFinite({centre.x(), centre.y()});
}

Vector3f applyPoint(const MatRot4f& m, const Vector3f& p) {
  Vector3f out;
  m.multRightVec3f(out, p);
  return out;
}

// For tangents and axes, which turn with the frame. The matrices passed here all have a zero
// translation.
Vector3f applyDirection(const MatRot4f& m, const Vector3f& d) {
  Vector3f out;
  m.multRightVec3fAsDir(out, d);
  return out;
}

using Circle = VxPrimitiveCircleBuilder;

// The plane form of an arc in space: R turns normal onto Z; the plane builder runs on the
// turned points; the record is taken back by M = R^-1 T(0, 0, z), z the mean height of the
// turned first and last points.
template <class PlaneBuild>
bool arcInSpace(Circle::ArcEllipse& arc, const Vector3f& normal, const Vector3f& first, const Vector3f& last,
                Circle::ArcEllipseXY* planeArc, MatRot4f* toSpace, PlaneBuild build) {
  // This turns about the origin, so the arc's plane becomes parallel to XY but generally lies at
  // some height other than zero.
  const MatRot4f r(normal, Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, 0.0f));
  Circle::ArcEllipseXY plane;
  if (!build(r, plane)) return false;
  // The plane builder sees only x and y, so the height is recovered here. First and last have the
  // same turned height up to rounding, and the mean evens that out.
  const float z = (applyPoint(r, first)[2] + applyPoint(r, last)[2]) / 2.0f;
  MatRot4f back;
  bool ok = true;
  r.getInverse(back, ok);
  // Read from the right: the plane arc is lifted by z, then turned back. In the other order the
  // lift would follow the Z axis of space instead of the arc's normal.
  const MatRot4f m = back * MatRot4f(Vector3f(0.0f, 0.0f, 1.0f), 0.0f, Vector3f(0.0f, 0.0f, z));
  if (planeArc) *planeArc = plane;
  if (toSpace) *toSpace = m;
  // Only the radii and angles of this copy survive; the centre and axes it sets belong to the XY
  // plane and are replaced below.
  arc.setValues(plane);
  const Vector3f c(plane.center.x(), plane.center.y(), 0.0f);
  const Vector3f mc = applyPoint(m, c);
  // Subtracting two mapped points cancels the translation of m and leaves a direction.
  arc.xAxis = applyPoint(m, c + Vector3f(1.0f, 0.0f, 0.0f)) - mc;
  arc.normal = applyPoint(m, c + Vector3f(0.0f, 0.0f, 1.0f)) - mc;
  arc.center = mc;
  return true;
}

// Drops the height of the turned point; arcInSpace puts it back through its matrix.
Vector2f planePoint(const MatRot4f& r, const Vector3f& p) {
  const Vector3f q = applyPoint(r, p);
  return Vector2f(q[0], q[1]);
}

// What both centre-and-two-points forms share: the centre used, the radius, the X axis and the
// normal a x b. False for coincident points in mode 2 and for a first point at the centre.
bool arcAroundCentre(Circle::ArcEllipse& arc, Vector3f& a, Vector3f& b, const Vector3f& first, const Vector3f& last,
                     const Vector3f& centre, int centreMode, Vector3f* centreOut) {
  Vector3f c = centre;
  // Mode 2 slides the given centre along the chord direction until it is equally far from both
  // points. With first (-1,0,0), last (1,0,0) and centre (0.5,2,0), the offset along the chord is
  // 0.5 and the centre used is (0,2,0).
  if (centreMode == 2) {
    Vector3f n = last - first;
    if (n.norm() < 0.0001f) return false;
    n.normalize();
    const Vector3f middle = (first + last) * 0.5f;
    c = centre - n * (centre - middle).dot(n);
  }
  a = first - c;
  b = last - c;
  if (a.norm() < 0.0001f) return false;
  if (centreMode == 2 && centreOut) *centreOut = c;
  arc.center = c;
  // Mode 0 takes the radius from last, the other modes from first. The point that does not set the
  // radius gives only a direction, so the arc need not pass through it.
  arc.radiusX = arc.radiusY = centreMode == 0 ? b.norm() : a.norm();
  arc.xAxis = a;
  arc.xAxis.normalize();
  Vector3f n = a.cross(b);
  // Parallel or opposite a and b have a vanishing cross product that cannot be normalised, so Z is
  // taken instead.
  if (n.norm() < 0.0001f)
    n = Vector3f(0.0f, 0.0f, 1.0f);
  else
    n.normalize();
  arc.normal = n;
  // The X axis points at first, so angles are counted from there and only the end angle is left to
  // the caller.
  arc.startAngle = 0.0f;
  return true;
}

}  // namespace

// Shifts an angle by whole turns: 7 becomes 0.717 and -1 becomes 5.283. Infinite and NaN input
// stays as it is. The fmod step keeps the sign, so a large negative angle still needs the last
// loop.
void moveAngleIn2PI(float& angle) {
  if (!std::isfinite(angle)) return;
  // Far from the turn, single steps would make no progress in single precision.
  if (std::fabs(angle) > 1024.0f * kArcTurn) angle = std::fmod(angle, kArcTurn);
  while (angle >= kArcTurnLimit) angle -= kArcTurn;
  while (angle < 0.0f) angle += kArcTurn;
}

// Places the plane arc at z = 0 with its X axis along X, so the start and end angles can be copied
// unchanged.
void VxPrimitiveCircleBuilder::ArcEllipse::setValues(const ArcEllipseXY& xy) {
  radiusX = xy.radiusX;
  radiusY = xy.radiusY;
  startAngle = xy.startAngle;
  endAngle = xy.endAngle;
  center = Vector3f(xy.center.x(), xy.center.y(), 0.0f);
  xAxis = Vector3f(1.0f, 0.0f, 0.0f);
  normal = Vector3f(0.0f, 0.0f, 1.0f);
}

// Shifts one end by a turn so that middle lies between the two, which also decides the direction
// of travel. With start 1, end 3 and middle -2, end becomes -3.283 and the arc runs downwards
// through -2. If middle already lies between them, nothing changes.
void VxPrimitiveCircleBuilder::forceInterAngle(float* start, float* end, float middle) {
  if (*end > *start) {
    if (*start > middle)
      *end -= kArcTurn;
    else if (*end < middle)
      *start += kArcTurn;
  } else {
    if (*start < middle)
      *end += kArcTurn;
    else if (*end > middle)
      *start -= kArcTurn;
  }
}

// Each angle is measured from the centre on its own, so the raw pair may describe the arc that
// misses through; forceInterAngle picks the one that contains it. arc is written only once a
// centre is found.
bool VxPrimitiveCircleBuilder::makeArcCircleXYFrom3Pts(ArcEllipseXY& arc, const Vector2f& first, const Vector2f& last,
                                                       const Vector2f& through) {
  Vector2f centre;
  if (!circleCentre(centre, first, through, last)) return false;
  arc.center = centre;
  arc.radiusX = arc.radiusY = (first - centre).norm();
  arc.startAngle = (first - centre).angle();
  arc.endAngle = (last - centre).angle();
  forceInterAngle(&arc.startAngle, &arc.endAngle, (through - centre).angle());
  return true;
}

// The centre is where the bisector of the chord meets the line through first at right angles to
// the tangent. If those lines do not cross, as when the tangent runs along the chord, the result
// is false and arc stays unchanged.
bool VxPrimitiveCircleBuilder::makeArcCircleXYFromPtTgtPt(ArcEllipseXY& arc, const Vector2f& first,
                                                          const Vector2f& tangent, const Vector2f& last) {
  const Vector2f middle = (first + last) * 0.5f;
  const Vector2f bisector(first.y() - last.y(), last.x() - first.x());
  const Vector2f across(-tangent.y(), tangent.x());
  float t1 = 0.0f;
  float t2 = 0.0f;
  float out[2] = {0.0f, 0.0f};
  if (inter2dLineLine(out, t1, t2, middle.getValue(), bisector.getValue(), first.getValue(), across.getValue()) !=
          e_intersection ||
      !allFinite({out[0], out[1]}))
    return false;
  const Vector2f centre(out[0], out[1]);
  const Vector2f a = first - centre;
  float start = a.angle();
  float end = (last - centre).angle();
  // The cross product of the radius at first and the tangent: positive means the arc leaves
  // counter-clockwise, so end must not be below start. For first (1,0), tangent (0,1) and last
  // (0,-1) the centre is (0,0), s is 1 and the arc runs from 0 to 4.712.
  const float s = tangent.y() * a.x() - tangent.x() * a.y();
  if (s > 0.0f && end < start) end += kArcTurn;
  if (s < 0.0f && end > start) end -= kArcTurn;
  arc.center = centre;
  arc.radiusX = arc.radiusY = a.norm();
  arc.startAngle = start;
  arc.endAngle = end;
  return true;
}

bool VxPrimitiveCircleBuilder::makeArcCircleFrom3Pts(ArcEllipse& arc, const Vector3f& first, const Vector3f& last,
                                                     const Vector3f& through, ArcEllipseXY* planeArc,
                                                     MatRot4f* toSpace) {
  // This order of factors makes first, through, last run counter-clockwise about n, so the angles
  // rise in the turned plane.
  const Vector3f n = (through - first).cross(last - through);
  // Written as a negated comparison so that NaN coordinates are refused along with collinear
  // points.
  if (!(n.dot(n) >= 1e-8f)) return false;
  return arcInSpace(arc, n, first, last, planeArc, toSpace, [&](const MatRot4f& r, ArcEllipseXY& plane) {
    return makeArcCircleXYFrom3Pts(plane, planePoint(r, first), planePoint(r, last), planePoint(r, through));
  });
}

bool VxPrimitiveCircleBuilder::makeArcCircleFromPtTgtPt(ArcEllipse& arc, const Vector3f& first,
                                                        const Vector3f& tangent, const Vector3f& last,
                                                        ArcEllipseXY* planeArc, MatRot4f* toSpace) {
  // The normal lies on the side where the tangent turns towards last, so this arc too runs
  // counter-clockwise in its plane. A tangent parallel to the chord gives no normal and is
  // refused.
  Vector3f n = tangent.cross(last - first);
  if (!(n.normalize() >= 1e-8f)) return false;
  return arcInSpace(arc, n, first, last, planeArc, toSpace, [&](const MatRot4f& r, ArcEllipseXY& plane) {
    const Vector3f t = applyDirection(r, tangent);
    return makeArcCircleXYFromPtTgtPt(plane, planePoint(r, first), Vector2f(t[0], t[1]), planePoint(r, last));
  });
}

// Chooses between the two arcs from first to last around the centre. For directions a quarter turn
// apart the short way ends at 1.571, the other at 4.712 about the opposite normal; both finish in
// the direction of last.
bool VxPrimitiveCircleBuilder::makeArcCircleFromCenter2Pts(ArcEllipse& arc, const Vector3f& first,
                                                           const Vector3f& last, const Vector3f& centre, bool shortWay,
                                                           int centreMode, Vector3f* centreOut) {
  // Work goes on in a copy, so a refused input leaves the caller's record as it was. That matters
  // when the record is the shared static one.
  ArcEllipse result = arc;
  Vector3f a;
  Vector3f b;
  if (!arcAroundCentre(result, a, b, first, last, centre, centreMode, centreOut)) return false;
  const float angle = a.angle(b);
  if (shortWay) {
    result.endAngle = angle;
  } else {
    // The long way round to the direction of last: the other side of the same plane.
    result.endAngle = kArcTurn - angle;
    result.normal = -result.normal;
  }
  arc = result;
  return true;
}

// Here the side of the plane is ruled by a reference normal instead of a short or long way.
// refNormal is both input and output: it receives the normal used, so passing it on to the next
// call relates that arc to this one.
bool VxPrimitiveCircleBuilder::makeArcCircleFromCenter2Pts(ArcEllipse& arc, const Vector3f& first,
                                                           const Vector3f& last, const Vector3f& centre, bool sameSide,
                                                           Vector3f& refNormal, int centreMode, Vector3f* centreOut) {
  ArcEllipse result = arc;
  Vector3f a;
  Vector3f b;
  if (!arcAroundCentre(result, a, b, first, last, centre, centreMode, centreOut)) return false;
  const float side = refNormal.dot(result.normal);
  // With sameSide the normal is flipped when it opposes refNormal, without it when it agrees. A
  // perpendicular reference gives 0 and keeps the normal as computed.
  if ((!sameSide && side > 0.0f) || (sameSide && side < 0.0f)) result.normal = -result.normal;
  refNormal = result.normal;
  // Must follow the flip, because the angle is taken with respect to the final normal.
  result.endAngle = a.angleOrient(b, result.normal);
  arc = result;
  return true;
}

// Samples at equal angle steps with both ends included. Too large a count leaves line untouched,
// whereas a count below 1 empties it; both return false.
bool VxPrimitiveCircleBuilder::makeArcEllipseXY(VxPolylineData& line, float radiusX, float radiusY, int count,
                                                float startAngle, float endAngle, const float* center) {
  if (count > kMaxArcPoints) return false;
  if (count < 1) {
    line.m_points.clear();
    line.m_numAddedPoints = 0;
    line.m_closed = false;
    return false;
  }
  const float cx = center ? center[0] : 0.0f;
  const float cy = center ? center[1] : 0.0f;
  line.m_points.resize(count);
  line.m_numAddedPoints = count;
  // Count points span count - 1 steps: five points from 0 to 1.571 are 0.393 apart. A single point
  // has no step, which avoids a division by zero, and sits at the start angle.
  const float step = count > 1 ? (endAngle - startAngle) / static_cast<float>(count - 1) : 0.0f;
  for (int i = 0; i < count; ++i) {
    const float angle = startAngle + static_cast<float>(i) * step;
    line.m_points[i] = Vector3f(cx + radiusX * std::cos(angle), cy + radiusY * std::sin(angle), 0.0f);
  }
  line.m_closed = false;
  return true;
}

// Derives the count from the sweep, so longer arcs get more points. base is added whatever the
// sweep is.
bool VxPrimitiveCircleBuilder::makeArcEllipseXY(VxPolylineData& line, const ArcEllipseXY& arc, int base,
                                                int density) {
  int count = 0;
  if (!arcPointCount(count, arc.startAngle, arc.endAngle, static_cast<float>(density), static_cast<float>(base)))
    return false;
  return makeArcEllipseXY(line, arc.radiusX, arc.radiusY, count, arc.startAngle, arc.endAngle,
                          arc.center.getValue());
}

bool VxPrimitiveCircleBuilder::makeArcEllipse(VxPolylineData& line, const ArcEllipse& arc, int base, int density) {
  int count = 0;
  if (!arcPointCount(count, arc.startAngle, arc.endAngle, static_cast<float>(density), static_cast<float>(base)))
    return false;
  // No centre is passed because the matrix below already moves the points there; passing it would
  // shift them twice.
  if (!makeArcEllipseXY(line, arc.radiusX, arc.radiusY, count, arc.startAngle, arc.endAngle, nullptr)) return false;
  MatRot4f m;
  // normal x xAxis completes a right-handed frame, so rising angles turn counter-clockwise about
  // the normal.
  m.setFromXYZ2Axis(arc.xAxis, arc.normal.cross(arc.xAxis), arc.normal, arc.center);
  line.transformPoints(m, -1);
  return true;
}

// A refusal by the solver leaves both line and the shared record untouched.
bool VxPrimitiveCircleBuilder::makeArcCircleXYFrom3Pts(VxPolylineData& line, const Vector2f& first,
                                                       const Vector2f& last, const Vector2f& through, int base,
                                                       float density) {
  if (!makeArcCircleXYFrom3Pts(m_arcEllipseXY, first, last, through)) return false;
  // Density is cut to a whole number here: 2.9 counts as 2, and anything from 0 up to 1 leaves
  // base alone to set the count.
  return makeArcEllipseXY(line, m_arcEllipseXY, base, static_cast<int>(density));
}

bool VxPrimitiveCircleBuilder::makeArcCircleXYFromPtTgtPt(VxPolylineData& line, const Vector2f& first,
                                                          const Vector2f& tangent, const Vector2f& last, int base,
                                                          float density) {
  if (!makeArcCircleXYFromPtTgtPt(m_arcEllipseXY, first, tangent, last)) return false;
  return makeArcEllipseXY(line, m_arcEllipseXY, base, static_cast<int>(density));
}

// Takes the radius from first; last gives only a direction. Density is used here with its
// fraction, and neither shared record is touched.
bool VxPrimitiveCircleBuilder::makeArcCircleXYFromCenter2Pts(VxPolylineData& line, const float* first,
                                                             const float* last, const float* centre, int base,
                                                             float density, int direction) {
  const Vector2f c(centre);
  const Vector2f a = Vector2f(first) - c;
  const Vector2f b = Vector2f(last) - c;
  const float radius = a.norm();
  // The negated comparison also refuses a NaN radius.
  if (!(radius >= 0.0001f) || !std::isfinite(radius)) return false;
  float s = a.angle();
  float e = b.angle();
  const float halfTurn = kArcTurn / 2.0f;
  switch (direction) {
    case 0:
      // Counter-clockwise: the angles must rise, so s = 1 and e = -1 give e = 5.283.
      if (e < s) e += kArcTurn;
      break;
    case 1:
      // Clockwise: the angles must fall, so s = -1 and e = 1 give s = 5.283 and the points run
      // down to 1.
      if (e > s) s += kArcTurn;
      break;
    case 2:
      // The shorter way: s = -3 and e = 3 are 6 apart, so e becomes -3.283 and the sweep is 0.283.
      // The next test then does not fire, since the remaining sweep is below half a turn.
      if (e > s && e - s > halfTurn) e -= kArcTurn;
      if (e <= s && s - e > halfTurn) s -= kArcTurn;
      break;
    default:
      break;
  }
  int count = 0;
  if (!arcPointCount(count, s, e, density, static_cast<float>(base))) return false;
  return makeArcEllipseXY(line, radius, radius, count, s, e, centre);
}

bool VxPrimitiveCircleBuilder::makeArcCircleFrom3Pts(VxPolylineData& line, const Vector3f& first, const Vector3f& last,
                                                     const Vector3f& through, int base, float density) {
  MatRot4f toSpace;
  ArcEllipseXY plane;
  ArcEllipse arc;
  if (!makeArcCircleFrom3Pts(arc, first, last, through, &plane, &toSpace)) return false;
  // Both records are stored only after the solver succeeds, so a refused input keeps the previous
  // pair intact.
  m_arcEllipse = arc;
  m_arcEllipseXY = plane;
  if (!makeArcEllipseXY(line, m_arcEllipseXY, base, static_cast<int>(density))) return false;
  // The points were sampled in the turned plane around the plane centre; this matrix restores both
  // height and orientation.
  line.transformPoints(toSpace, -1);
  return true;
}

// Works like the three-point form: solve into locals, store both records, sample in the plane,
// then map into space.
bool VxPrimitiveCircleBuilder::makeArcCircleFromPtTgtPt(VxPolylineData& line, const Vector3f& first,
                                                        const Vector3f& tangent, const Vector3f& last, int base,
                                                        float density) {
  MatRot4f toSpace;
  ArcEllipseXY plane;
  ArcEllipse arc;
  if (!makeArcCircleFromPtTgtPt(arc, first, tangent, last, &plane, &toSpace)) return false;
  m_arcEllipse = arc;
  m_arcEllipseXY = plane;
  if (!makeArcEllipseXY(line, m_arcEllipseXY, base, static_cast<int>(density))) return false;
  line.transformPoints(toSpace, -1);
  return true;
}

// The solved record goes straight into m_arcEllipse and is sampled through its own axes, as no
// plane form exists for this input.
bool VxPrimitiveCircleBuilder::makeArcCircleFromCenter2Pts(VxPolylineData& line, const Vector3f& first,
                                                           const Vector3f& last, const Vector3f& centre, int base,
                                                           float density, bool shortWay, int centreMode,
                                                           Vector3f* centreOut) {
  if (!makeArcCircleFromCenter2Pts(m_arcEllipse, first, last, centre, shortWay, centreMode, centreOut)) return false;
  return makeArcEllipse(line, m_arcEllipse, base, static_cast<int>(density));
}

// refNormal and m_arcEllipse are already updated if sampling is then refused for its point count.
bool VxPrimitiveCircleBuilder::makeArcCircleFromCenter2Pts(VxPolylineData& line, const Vector3f& first,
                                                           const Vector3f& last, const Vector3f& centre, int base,
                                                           float density, bool sameSide, Vector3f& refNormal,
                                                           int centreMode, Vector3f* centreOut) {
  if (!makeArcCircleFromCenter2Pts(m_arcEllipse, first, last, centre, sameSide, refNormal, centreMode, centreOut))
    return false;
  return makeArcEllipse(line, m_arcEllipse, base, static_cast<int>(density));
}

bool VxPrimitiveCircleBuilder::makeEllipse(VxPolylineData& line, float radiusX, float radiusY, const Vector3f& centre,
                                           const Vector3f& normal, int count) {
  // The test on the normal refuses a zero vector, which has no direction, and NaN as well.
  if (count < 1 || count > kMaxArcPoints || !(normal.norm2() > 0.0f)) return false;
  line.m_points.resize(count);
  line.m_numAddedPoints = count;
  // Divides by count, not count - 1, because the closed flag joins the last point to the first and
  // no point is repeated. Four points lie at 0, 1.571, 3.142 and 4.712.
  const float step = kArcTurn / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float angle = static_cast<float>(i) * step;
    line.m_points[i] = Vector3f(radiusX * std::cos(angle), radiusY * std::sin(angle), 0.0f);
  }
  // Built around the origin in the XY plane, then turned so that Z falls on normal and moved to
  // centre in one matrix.
  line.transformPoints(MatRot4f(Vector3f(0.0f, 0.0f, 1.0f), normal, centre), -1);
  line.m_closed = true;
  return true;
}

// The unnamed last parameter has no effect on the result.
bool VxPrimitiveCircleBuilder::makeCircleXY(VxPolylineData& line, float radius, const Vector3f& centre, int count,
                                            float) {
  return makeEllipse(line, radius, radius, centre, Vector3f(0.0f, 0.0f, 1.0f), count);
}

// Builds the whole closed circle through the points, not the arc between them. Sampling starts at
// angle 0 of the circle, so the given points need not be among the vertices.
bool VxPrimitiveCircleBuilder::makeCircleXYFrom3Pts(VxPolylineData& line, const Vector2f& first, const Vector2f& last,
                                                    const Vector2f& through, int base, float density) {
  Vector2f centre;
  if (!circleCentre(centre, first, through, last)) return false;
  int count = 0;
  if (!arcPointCount(count, (first - centre).angle(), (last - centre).angle(), density, static_cast<float>(base)))
    return false;
  const float radius = (first - centre).norm();
  return makeEllipse(line, radius, radius, Vector3f(centre.x(), centre.y(), 0.0f), Vector3f(0.0f, 0.0f, 1.0f),
                     count);
}

// Converts a record into a NURBS curve by way of an IwEllipse. It expects xAxis and normal to be
// perpendicular, since the second axis is their cross product.
bool VxPrimitiveCircleBuilder::makeNurbsArcEllipse(VxNurbsCurveData& curve, const ArcEllipse& arc, int segments) {
  if (!allFinite({arc.radiusX, arc.radiusY, arc.startAngle, arc.endAngle})) return false;
  IwContext context(1000, 200, 200, 200);
  // The axes are turned by the start angle so that the interval handed to the ellipse can begin at
  // 0 degrees.
  const MatRot4f r(arc.normal, arc.startAngle, Vector3f(0.0f, 0.0f, 0.0f));
  Vector3f x = applyDirection(r, arc.xAxis);
  Vector3f y = applyDirection(r, arc.normal).cross(x);
  x.normalize();
  y.normalize();
  float sweep = arc.endAngle - arc.startAngle;
  moveAngleIn2PI(sweep);
  double degrees = sweep * 180.0 / 3.141592653589793;
  // A falling pair of angles means a clockwise arc, which is expressed by mirroring y and taking
  // the rest of the turn. Start 2 and end 1 give a sweep of -1, shifted to 5.283 or 302.7 degrees,
  // and finally 57.3 degrees. Equal angles end up as 360.
  if (arc.startAngle >= arc.endAngle) {
    y = -y;
    degrees = 360.0 - degrees;
  }
  IwExtent1d interval;
  if (degrees < 0.0)
    iwos_ErrorMessage(1001, __FILE__, __LINE__, "elliptic arc of negative sweep");
  else
    interval.SetMinMax(0.0, degrees);
  const IwEllipse ellipse(IwVector3d(arc.center[0], arc.center[1], arc.center[2]), IwVector3d(x[0], x[1], x[2]),
                          IwVector3d(y[0], y[1], y[2]), interval, arc.radiusX, arc.radiusY, segments);
  // A return value other than 1000 counts as failure, and the closed flag is then left alone.
  if (VxSMLibDataConvertor::IwToVx(curve, ellipse, -1.0f, -1.0f) != 1000) return false;
  curve.getCVs()->m_closed = false;
  return true;
}

// Fills m_arcEllipse before converting, so the shared record changes even when the conversion
// fails.
bool VxPrimitiveCircleBuilder::makeNurbsEllipse(VxNurbsCurveData& curve, float radiusX, float radiusY,
                                                const Vector3f& centre, int segments) {
  m_arcEllipse.radiusX = radiusX;
  m_arcEllipse.radiusY = radiusY;
  m_arcEllipse.center = centre;
  m_arcEllipse.xAxis = Vector3f(1.0f, 0.0f, 0.0f);
  m_arcEllipse.normal = Vector3f(0.0f, 0.0f, 1.0f);
  m_arcEllipse.startAngle = 0.0f;
  m_arcEllipse.endAngle = kArcTurn;
  if (!makeNurbsArcEllipse(curve, m_arcEllipse, segments)) return false;
  // Has to come after the conversion, because makeNurbsArcEllipse marks the curve as open.
  curve.getCVs()->m_closed = true;
  return true;
}

bool VxPrimitiveCircleBuilder::makeNurbsArcCircleFrom3Pts(VxNurbsCurveData& curve, const Vector3f& first,
                                                          const Vector3f& last, const Vector3f& through,
                                                          int segments) {
  // The plane arc and matrix are not requested, since the conversion needs only the record in
  // space.
  if (!makeArcCircleFrom3Pts(m_arcEllipse, first, last, through, nullptr, nullptr)) return false;
  return makeNurbsArcEllipse(curve, m_arcEllipse, segments);
}

bool VxPrimitiveCircleBuilder::makeNurbsArcCircleFromPtTgtPt(VxNurbsCurveData& curve, const Vector3f& first,
                                                             const Vector3f& tangent, const Vector3f& last,
                                                             int segments) {
  if (!makeArcCircleFromPtTgtPt(m_arcEllipse, first, tangent, last, nullptr, nullptr)) return false;
  return makeNurbsArcEllipse(curve, m_arcEllipse, segments);
}

// A refused centre input leaves curve untouched. centreOut is written only in mode 2, with the
// adjusted centre.
bool VxPrimitiveCircleBuilder::makeNurbsArcCircleFromCenter2Pts(VxNurbsCurveData& curve, const Vector3f& first,
                                                                const Vector3f& last, const Vector3f& centre,
                                                                int segments, bool shortWay, int centreMode,
                                                                Vector3f* centreOut) {
  if (!makeArcCircleFromCenter2Pts(m_arcEllipse, first, last, centre, shortWay, centreMode, centreOut)) return false;
  return makeNurbsArcEllipse(curve, m_arcEllipse, segments);
}

// As with the polyline form, refNormal already holds the new normal if the conversion fails
// afterwards.
bool VxPrimitiveCircleBuilder::makeNurbsArcCircleFromCenter2Pts(VxNurbsCurveData& curve, const Vector3f& first,
                                                                const Vector3f& last, const Vector3f& centre,
                                                                int segments, bool sameSide, Vector3f& refNormal,
                                                                int centreMode, Vector3f* centreOut) {
  if (!makeArcCircleFromCenter2Pts(m_arcEllipse, first, last, centre, sameSide, refNormal, centreMode, centreOut))
    return false;
  return makeNurbsArcEllipse(curve, m_arcEllipse, segments);
}
