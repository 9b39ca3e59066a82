/*
 * Measures curves against each other and against lines, and reads points and tangents back from a
 * curve. The closest helper runs the distance search and gathers its five results, so a test can
 * check that distance, parameters and points describe the same pair. Unusable input shows as a
 * distance of -1, a false result or the code 1001, and the tests use marker values to prove that
 * the outputs then keep what they held.
 */
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using OperationTests::expectNear;

namespace {


// The value -7 lies outside the parameter intervals and the points used here, so an output still
// holding it was not written.
struct Closest {
  float distance = 0;
  double s = -7, t = -7;
  IwVector3d p{-7, -7, -7}, q{-7, -7, -7};
};

Closest closest(const VxNurbsCurveData& a, const VxNurbsCurveData& b) {
  Closest c;
  c.distance = VxNurbsCurveAlgo::minimalDistanceBtwCurves(a, b, c.s, c.t, &c.p, &c.q);
  return c;
}

}  // namespace

TEST(VxNurbsCurveDistanceTest, CrossingCurvesMeetAtDistanceZero) {
  // The diagonals (2s, 2s) and (2t, 2 - 2t) meet at (1, 1), which puts both parameters at 0.5.
  const Closest lines = closest(segmentRecord({0, 0, 0}, {2, 2, 0}), segmentRecord({0, 2, 0}, {2, 0, 0}));
  EXPECT_NEAR(lines.distance, 0.0f, 1e-6f);
  EXPECT_NEAR(lines.s, 0.5, 1e-9);
  EXPECT_NEAR(lines.t, 0.5, 1e-9);
  EXPECT_NEAR(lines.p.x(), 1.0, 1e-9);
  EXPECT_NEAR(lines.q.y(), 1.0, 1e-9);
  // Two cubics crossing away from their sample points.
  const VxNurbsCurveData a = curveRecord({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}}, 3, {0, 1}, {4, 4});
  const VxNurbsCurveData b = curveRecord({{0.3f, 2, 0}, {1, 1, 0}, {2.2f, -1, 0}, {2.5f, -2, 0}}, 3, {0, 1}, {4, 4});
  const Closest cubics = closest(a, b);
  EXPECT_NEAR(cubics.distance, 0.0f, 1e-5f);
  // The crossing has no simple parameter to expect, so the two curves are evaluated at the
  // returned parameters and must give the same point.
  expectNear(at(a, float(cubics.s)), at(b, float(cubics.t)), 1e-5f);
}

// Three equal control points make a curve that stays at (0, 0, 1). Its reported parameter is
// exactly 0, and the line from x = -1 to 1 passes below it halfway, at 0.5 and distance 1.
// Swapping the arguments must swap the parameters too.
TEST(VxNurbsCurveDistanceTest, ADegenerateCurveMeasuresFromItsPoint) {
  const VxNurbsCurveData point = curveRecord({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, 2, {0, 1}, {3, 3});
  const VxNurbsCurveData x = segmentRecord({-1, 0, 0}, {1, 0, 0});
  const Closest first = closest(point, x);
  EXPECT_NEAR(first.distance, 1.0f, 1e-6f);
  EXPECT_EQ(first.s, 0.0);
  EXPECT_NEAR(first.t, 0.5, 1e-9);
  EXPECT_EQ(first.p.z(), 1.0);
  const Closest second = closest(x, point);
  EXPECT_NEAR(second.distance, 1.0f, 1e-6f);
  EXPECT_NEAR(second.s, 0.5, 1e-9);
  EXPECT_EQ(second.t, 0.0);
}

TEST(VxNurbsCurveDistanceTest, BothParametersComeFromTheNearestSolution) {
  // The arc comes within 0.1 of the axis at its start (over x = 8) and within 1 at its end (over
  // x = 2): the smallest parameters of the two solutions (s = 0.2, t = 0) belong to no pair.
  const VxNurbsCurveData axis = segmentRecord({0, 0, 0}, {10, 0, 0});
  const VxNurbsCurveData arc = curveRecord({{8, 0.1f, 0}, {5, 5, 0}, {2, 1, 0}}, 2, {0, 1}, {3, 3});
  // The farther solution is s = 0.2 with t = 1. The nearest pair is s = 8 / 10 = 0.8 with t = 0,
  // so picking each parameter on its own would give a wrong s.
  const Closest c = closest(axis, arc);
  EXPECT_NEAR(c.distance, 0.1f, 1e-6f);
  EXPECT_NEAR(c.s, 0.8, 1e-6);
  EXPECT_NEAR(c.t, 0.0, 1e-9);
}

TEST(VxNurbsCurveDistanceTest, UnusableCurvesGiveMinusOneAndLeaveTheOutputs) {
  const QuietKit quiet;
  const VxNurbsCurveData x = segmentRecord({-1, 0, 0}, {1, 0, 0});
  // An empty record and one with a NaN coordinate are tried in either position, since each
  // argument needs its own check.
  for (const VxNurbsCurveData& bad : {VxNurbsCurveData(), segmentRecord({NAN, 0, 0}, {1, 1, 1})}) {
    Closest c = closest(bad, x);
    // No real distance is negative, so -1 cannot be mistaken for a result.
    EXPECT_EQ(c.distance, -1.0f);
    EXPECT_EQ(c.s, -7.0);
    EXPECT_EQ(c.t, -7.0);
    EXPECT_EQ(c.p.x(), -7.0);
    c = closest(x, bad);
    EXPECT_EQ(c.distance, -1.0f);
  }
  double s = -7, t = -7;
  EXPECT_EQ(VxNurbsCurveAlgo::minimalDistanceBtwCurves(nullptr, nullptr, s, t, nullptr, nullptr), -1.0f);
  EXPECT_EQ(s, -7.0);
}

// The point is both input and output: the search runs through it along the line's direction, and a
// hit replaces it with the point on the curve. Here it starts 5 above the curve's point at 0.3 and
// must drop back onto it.
TEST(VxNurbsCurveDistanceTest, LineIntersectionSearchesFromThePointAlongTheDirection) {
  const VxNurbsCurveData flat = curveRecord({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}}, 3, {0, 1}, {4, 4});
  const Vector3f under = at(flat, 0.3f);
  Vector3f point = under + Vector3f(0, 0, 5);
  float parameter = -1;
  // The line's origin lies elsewhere: only its direction is read.
  const QsLine line(Vector3f(40, 40, 40), Vector3f(0, 0, 1), true);
  ASSERT_TRUE(VxNurbsCurveAlgo::getLineIntersection(flat, point, parameter, line, 0.001f));
  EXPECT_NEAR(parameter, 0.3f, 1e-5f);
  expectNear(point, under, 1e-5f);
  for (Vector3f bad : {Vector3f(50, 50, 5), Vector3f(NAN, 0, 0)}) {
    const Vector3f before = bad;
    EXPECT_FALSE(VxNurbsCurveAlgo::getLineIntersection(flat, bad, parameter, line, 0.001f));
    // Only y is compared, because the NaN in the second point's x would not equal even itself.
    EXPECT_EQ(bad.y(), before.y());
    // Still the parameter of the successful call above: a miss does not write it.
    EXPECT_NEAR(parameter, 0.3f, 1e-5f);
  }
  Vector3f fine = under + Vector3f(0, 0, 5);
  // This start point would hit with a valid tolerance, so the refusal comes from the NaN tolerance
  // alone.
  EXPECT_FALSE(VxNurbsCurveAlgo::getLineIntersection(flat, fine, parameter, line, NAN));
}

TEST(VxNurbsCurveDistanceTest, TangentInfoFillsWhatTheConstraintKindAsksFor) {
  using C = VxNurbsCurveAlgo::ModifConstraint;
  const C none;
  EXPECT_EQ(none.m_type, -1);
  EXPECT_EQ(none.m_point, Vector3f(0, 0, 0));
  EXPECT_EQ(none.m_tangent, Vector3f(0, 0, 0));
  const VxNurbsCurveData c = wavyCubicRecord();
  Vector3f tangent;
  ASSERT_TRUE(VxNurbsCurveAlgo::getTangent(tangent, 0.4f, c));
  const Vector3f marker(9, 9, 9);
  // Type 0 has only its point filled in, type 1 its point and tangent, and the unknown type 5 is
  // skipped without making the call fail. The marker shows which fields were left alone.
  QsArray<C> list{C(0, 0.4, marker, marker), C(1, 0.4, marker, marker), C(5, 0.4, marker, marker)};
  ASSERT_EQ(VxNurbsCurveAlgo::getTangentCurveInfo(list, c), 1000);
  expectNear(list[0].m_point, at(c, 0.4f));
  EXPECT_EQ(list[0].m_tangent, marker);
  expectNear(list[1].m_point, at(c, 0.4f));
  expectNear(list[1].m_tangent, tangent, 1e-4f);
  EXPECT_EQ(list[2].m_point, marker);
  EXPECT_EQ(list[2].m_tangent, marker);
  C one(0, 0.4, marker);
  // A null kit curve and an empty record both give 1001, and the constraint keeps its marker
  // point.
  EXPECT_EQ(VxNurbsCurveAlgo::getTangentCurveInfo(one, static_cast<const IwBSplineCurve*>(nullptr)), 1001);
  EXPECT_EQ(VxNurbsCurveAlgo::getTangentCurveInfo(one, VxNurbsCurveData()), 1001);
  EXPECT_EQ(one.m_point, marker);
}
