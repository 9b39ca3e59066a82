/*
 * Tests the circle and ellipse builders, which turn points, tangents or a centre into an arc
 * record, a polyline or a NURBS curve. The arc records hold angles in radians, and the sense of
 * travel lies in their order: an end angle below the start runs clockwise. NURBS curves are
 * parametrised in degrees from 0 upwards, whichever way the arc runs. Refused input returns false,
 * and records filled by an earlier call are used to show that they stay as they were.
 */
#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Primitives/VxPrimitiveCircleBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using Circle = VxPrimitiveCircleBuilder;

namespace {

constexpr float kCirclePi = 3.14159265f;

// A NaN distance compares false, so points that are not numbers fail the check too.
bool near3(const Vector3f& a, const Vector3f& b, float tol = 1e-5f) { return (a - b).norm() < tol; }

}  // namespace

TEST(VxPrimitiveCircleBuilderTest, MoveAngleUsesTheSinglePrecisionTurn) {
  // This is the float nearest to two pi, slightly more than the exact value, so the wrapping limit
  // matches float arithmetic.
  const float turn = 6.2831854820251465f;
  struct Case {
    float in;
    float out;
  };
  // The range includes 0 but not the turn: 6.28318 stays, the turn itself becomes 0, -0.5 goes up
  // by one turn, and three turns plus 1 come down to 1.
  const Case cases[] = {{6.28318f, 6.28318f}, {-0.5f, turn - 0.5f}, {turn, 0.0f}, {3 * turn + 1, 1.0f}};
  for (const Case& c : cases) {
    float a = c.in;
    moveAngleIn2PI(a);
    EXPECT_NEAR(a, c.out, 1e-5f) << c.in;
  }
  // Values the stepping could never bring down end at once.
  for (float big : {1e30f, -1e30f, INFINITY, NAN}) {
    // Near 1e30 neighbouring floats lie much further apart than a turn, so subtracting one changes
    // nothing and a plain loop would not end. For infinity and NaN only the return itself is
    // required.
    float a = big;
    moveAngleIn2PI(a);
    if (std::isfinite(big)) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, turn);
    }
  }
}

TEST(VxPrimitiveCircleBuilderTest, ThreePlanePointsForceTheArcThroughTheMiddle) {
  Circle::ArcEllipseXY arc;
  // The argument order is first, last, through. Passing through (0, 1) sweeps from 0 up to pi.
  ASSERT_TRUE(Circle::makeArcCircleXYFrom3Pts(arc, Vector2f(1, 0), Vector2f(-1, 0), Vector2f(0, 1)));
  EXPECT_NEAR(arc.center.x(), 0, 1e-6f);
  EXPECT_NEAR(arc.center.y(), 0, 1e-6f);
  EXPECT_NEAR(arc.radiusX, 1, 1e-6f);
  EXPECT_NEAR(arc.startAngle, 0, 1e-6f);
  EXPECT_NEAR(arc.endAngle, kCirclePi, 1e-6f);
  // Going through (0, -1) instead gives an end angle of -pi. It is not wrapped into the positive
  // range, because its sign carries the direction.
  ASSERT_TRUE(Circle::makeArcCircleXYFrom3Pts(arc, Vector2f(1, 0), Vector2f(-1, 0), Vector2f(0, -1)));
  EXPECT_NEAR(arc.endAngle, -kCirclePi, 1e-5f);

  // Collinear or coincident points: false, record untouched.
  const Circle::ArcEllipseXY before = arc;
  EXPECT_FALSE(Circle::makeArcCircleXYFrom3Pts(arc, Vector2f(0, 0), Vector2f(2, 0), Vector2f(1, 0)));
  EXPECT_FALSE(Circle::makeArcCircleXYFrom3Pts(arc, Vector2f(0, 0), Vector2f(2, 0), Vector2f(0, 0)));
  EXPECT_EQ(arc.endAngle, before.endAngle);
}

TEST(VxPrimitiveCircleBuilderTest, PointTangentPointLeavesAlongTheTangent) {
  Circle::ArcEllipseXY arc;
  // Start point, tangent, end point: leaving (1, 0) upwards runs counter-clockwise, and leaving it
  // downwards runs clockwise to -pi.
  ASSERT_TRUE(Circle::makeArcCircleXYFromPtTgtPt(arc, Vector2f(1, 0), Vector2f(0, 1), Vector2f(-1, 0)));
  EXPECT_NEAR(arc.startAngle, 0, 1e-6f);
  EXPECT_NEAR(arc.endAngle, kCirclePi, 1e-6f);
  ASSERT_TRUE(Circle::makeArcCircleXYFromPtTgtPt(arc, Vector2f(1, 0), Vector2f(0, -1), Vector2f(-1, 0)));
  EXPECT_NEAR(arc.endAngle, -kCirclePi, 1e-5f);
  // The tangent points straight at the end point, so the path would be a line and no circle fits.
  EXPECT_FALSE(Circle::makeArcCircleXYFromPtTgtPt(arc, Vector2f(1, 0), Vector2f(-1, 0), Vector2f(-1, 0)));
}

TEST(VxPrimitiveCircleBuilderTest, ThreePointsInSpaceMapBackOntoThePoints) {
  const Vector3f first(1, 0, 2);
  const Vector3f through(0, 1, 2);
  const Vector3f last(0, 0, 3);
  Circle::ArcEllipse arc;
  Circle::ArcEllipseXY plane;
  MatRot4f toSpace;
  ASSERT_TRUE(Circle::makeArcCircleFrom3Pts(arc, first, last, through, &plane, &toSpace));
  // Every point is at the radius from the centre, in the plane of the normal.
  for (const Vector3f& p : {first, through, last}) {
    EXPECT_NEAR((p - arc.center).norm(), arc.radiusX, 1e-5f);
    EXPECT_NEAR((p - arc.center).dot(arc.normal), 0.0f, 1e-5f);
  }
  VxPolylineData line;
  // With a density of 0 the arc length adds nothing, and the base count of 9 is the number of
  // points.
  ASSERT_TRUE(Circle::makeArcCircleFrom3Pts(line, first, last, through, 9, 0.0f));
  ASSERT_EQ(line.getNumPoints(), 9);
  EXPECT_TRUE(near3(line.m_points[0], first));
  EXPECT_TRUE(near3(line.m_points[8], last));

  // No plane or no circle: false, record and outputs untouched (no default unit arc).
  const Circle::ArcEllipse before = arc;
  // The three points are multiples of one vector, so they lie on a line and span no plane. In the
  // next call the tangent points straight at the end, which fails the same way.
  EXPECT_FALSE(Circle::makeArcCircleFrom3Pts(arc, first, first * 2.0f, first * 3.0f, &plane, &toSpace));
  EXPECT_FALSE(Circle::makeArcCircleFromPtTgtPt(arc, first, last - first, last, &plane, &toSpace));
  EXPECT_TRUE(arc.center.equals(before.center));
  EXPECT_EQ(arc.radiusX, before.radiusX);
  // The polyline overload must also leave its nine points alone when there is no circle.
  EXPECT_FALSE(Circle::makeArcCircleFrom3Pts(line, first, first * 2.0f, first * 3.0f, 3, 4.0f));
  EXPECT_EQ(line.getNumPoints(), 9);
}

TEST(VxPrimitiveCircleBuilderTest, CentreAndTwoPointsTakeTheRadiusByMode) {
  Circle::ArcEllipse arc;
  const Vector3f first(1, 0, 0);
  const Vector3f last(0, 2, 0);
  // The two points are at distances 1 and 2 from the centre: mode 0 takes the radius from the last
  // point, mode 1 from the first.
  ASSERT_TRUE(Circle::makeArcCircleFromCenter2Pts(arc, first, last, Vector3f(0, 0, 0), true, 0, nullptr));
  EXPECT_NEAR(arc.radiusX, 2, 1e-6f);
  EXPECT_NEAR(arc.endAngle, kCirclePi / 2, 1e-6f);
  ASSERT_TRUE(Circle::makeArcCircleFromCenter2Pts(arc, first, last, Vector3f(0, 0, 0), true, 1, nullptr));
  EXPECT_NEAR(arc.radiusX, 1, 1e-6f);
  // Coincident ends give no cross product to serve as a normal, so +Z is used.
  ASSERT_TRUE(Circle::makeArcCircleFromCenter2Pts(arc, first, first, Vector3f(0, 0, 0), true, 1, nullptr));
  EXPECT_TRUE(arc.normal.equals(Vector3f(0, 0, 1)));

  // The long way still ends on the direction of last.
  VxPolylineData line;
  ASSERT_TRUE(Circle::makeArcCircleFromCenter2Pts(line, first, Vector3f(0, 1, 0), Vector3f(0, 0, 0), 3, 20.0f, false,
                                                  1, nullptr));
  EXPECT_TRUE(near3(line.m_points.back(), Vector3f(0, 1, 0)));
  // The long way from 0 to 90 degrees covers 270 degrees clockwise, so its middle lies at -135
  // degrees, where x is about -0.71. The short way would have a positive x there.
  EXPECT_LT(line.m_points[line.getNumPoints() / 2][0], -0.5f);

  // Mode 2: the centre is projected on the bisecting plane; coincident ends are refused.
  Vector3f used;
  // The ends lie at x = 1 and x = -1, so the bisecting plane is x = 0 and the centre (5, 1, 0)
  // moves to (0, 1, 0), equally far from both.
  ASSERT_TRUE(Circle::makeArcCircleFromCenter2Pts(arc, Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(5, 1, 0), true,
                                                  2, &used));
  EXPECT_TRUE(used.equals(Vector3f(0, 1, 0)));
  EXPECT_FALSE(Circle::makeArcCircleFromCenter2Pts(arc, first, first, Vector3f(0, 0, 0), true, 2, &used));

  // The reference normal is read and written. Taking the long way flips it to -Z, and seen from
  // there the sweep is a positive 270 degrees.
  Vector3f ref(0, 0, 1);
  ASSERT_TRUE(Circle::makeArcCircleFromCenter2Pts(arc, first, last, Vector3f(0, 0, 0), false, ref, 0, nullptr));
  EXPECT_TRUE(ref.equals(Vector3f(0, 0, -1)));
  EXPECT_NEAR(arc.endAngle, 3 * kCirclePi / 2, 1e-5f);
}

TEST(VxPrimitiveCircleBuilderTest, PolylineCountsAndPoints) {
  VxPolylineData line;
  const float centre[2] = {1, 1};
  // Three points over half a turn lie at 0, 90 and 180 degrees, at distance 2 from the centre (1,
  // 1).
  ASSERT_TRUE(Circle::makeArcEllipseXY(line, 2, 2, 3, 0, kCirclePi, centre));
  ASSERT_EQ(line.getNumPoints(), 3);
  EXPECT_TRUE(near3(line.m_points[0], Vector3f(3, 1, 0)));
  EXPECT_TRUE(near3(line.m_points[1], Vector3f(1, 3, 0)));
  EXPECT_TRUE(near3(line.m_points[2], Vector3f(-1, 1, 0)));
  // One point is the start point; none is refused.
  ASSERT_TRUE(Circle::makeArcEllipseXY(line, 2, 2, 1, 0, kCirclePi, centre));
  // A step of (end - start) / (count - 1) would divide by zero here, so a count of one is a case
  // of its own.
  ASSERT_EQ(line.getNumPoints(), 1);
  EXPECT_TRUE(near3(line.m_points[0], Vector3f(3, 1, 0)));
  EXPECT_FALSE(Circle::makeArcEllipseXY(line, 2, 2, 0, 0, kCirclePi, centre));

  // trunc(|end - start| density + base), the float density truncated first.
  ASSERT_TRUE(Circle::makeArcCircleXYFrom3Pts(line, Vector2f(1, 0), Vector2f(-1, 0), Vector2f(0, 1), 2, 4.9f));
  // The density 4.9 counts as 4: pi * 4 + 2 = 14.57 gives 14 points, where an untruncated density
  // would give 17.
  EXPECT_EQ(line.getNumPoints(), static_cast<int>(kCirclePi * 4 + 2));

  // Four points stand a quarter turn apart. The closed flag joins the last to the first, so the
  // start is not repeated.
  ASSERT_TRUE(Circle::makeEllipse(line, 2, 1, Vector3f(0, 0, 5), Vector3f(0, 0, 1), 4));
  ASSERT_EQ(line.getNumPoints(), 4);
  EXPECT_TRUE(line.m_closed);
  EXPECT_TRUE(near3(line.m_points[1], Vector3f(0, 1, 5)));
  EXPECT_TRUE(near3(line.m_points[2], Vector3f(-2, 0, 5)));
  EXPECT_FALSE(Circle::makeEllipse(line, 2, 1, Vector3f(0, 0, 5), Vector3f(0, 0, 1), -2));
  EXPECT_EQ(line.getNumPoints(), 4);

  const float a[2] = {1, 0};
  const float b[2] = {0, 1};
  const float o[2] = {0, 0};
  // The final 1 selects the three-quarter turn from a to b: 1.5 pi * 2 + 1 = 10.4 gives 10 points.
  ASSERT_TRUE(Circle::makeArcCircleXYFromCenter2Pts(line, a, b, o, 1, 2.0f, 1));
  EXPECT_EQ(line.getNumPoints(), static_cast<int>(1.5f * kCirclePi * 2 + 1));
  EXPECT_TRUE(near3(line.m_points.back(), Vector3f(0, 1, 0)));
  // The first point coincides with the centre, so it has neither a radius nor a direction.
  EXPECT_FALSE(Circle::makeArcCircleXYFromCenter2Pts(line, o, b, o, 1, 2.0f, 1));
}

TEST(VxPrimitiveCircleBuilderTest, NurbsArcsRunOverDegrees) {
  VxNurbsCurveData curve;
  // Only the angles are set below; the expected points show that the other defaults describe the
  // unit circle about the origin.
  Circle::ArcEllipse arc;
  arc.startAngle = 0;
  arc.endAngle = kCirclePi / 2;
  ASSERT_TRUE(Circle::makeNurbsArcEllipse(curve, arc, 1));
  float s = 0;
  float e = 0;
  curve.getStartEnd(s, e);
  EXPECT_NEAR(s, 0, 1e-5f);
  EXPECT_NEAR(e, 90, 1e-3f);
  EXPECT_FALSE(curve.getCVs()->m_closed);
  EXPECT_TRUE(near3(curve.getCVs()->m_points.back(), Vector3f(0, 1, 0)));

  // From 1 back to 0: clockwise, [0, one radian in degrees].
  arc.startAngle = 1;
  arc.endAngle = 0;
  ASSERT_TRUE(Circle::makeNurbsArcEllipse(curve, arc, 3));
  // One radian is 57.2958 degrees. The parameter still rises from 0 although the curve runs
  // clockwise, so its first point is the one at angle 1.
  curve.getStartEnd(s, e);
  EXPECT_NEAR(e, 57.2958f, 1e-3f);
  EXPECT_TRUE(near3(curve.getCVs()->m_points[0], Vector3f(std::cos(1.0f), std::sin(1.0f), 0)));
  EXPECT_TRUE(near3(curve.getCVs()->m_points.back(), Vector3f(1, 0, 0)));
  // Equal start and end angles mean a full turn, not an empty arc.
  arc.endAngle = 1;
  ASSERT_TRUE(Circle::makeNurbsArcEllipse(curve, arc, 3));
  curve.getStartEnd(s, e);
  EXPECT_NEAR(e, 360, 1e-3f);

  ASSERT_TRUE(Circle::makeNurbsEllipse(curve, 2, 1, Vector3f(0, 0, 0), 3));
  EXPECT_TRUE(curve.getCVs()->m_closed);
  curve.getStartEnd(s, e);
  EXPECT_NEAR(e, 360, 1e-3f);
  // Unlike the closed polyline, the closed curve does repeat its first control point at the end.
  EXPECT_TRUE(near3(curve.getCVs()->m_points[0], curve.getCVs()->m_points.back()));

  // The closed flag still comes from the ellipse built before, which shows that the refused arc
  // did not touch the curve.
  arc.endAngle = NAN;
  EXPECT_FALSE(Circle::makeNurbsArcEllipse(curve, arc, 3));
  EXPECT_TRUE(curve.getCVs()->m_closed);
}
