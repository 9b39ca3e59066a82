/*
 * Checks the cubic curve built through the points of a control polyline. Segment i takes poles 3i
 * to 3i + 3, so n segments give 3n + 1 poles: pole 3i is a polyline point and the poles beside it
 * are its handles, shaped by corner flags, segment flags and tensions. The helper build() returns
 * a reference into the fixture's curve, which the next build overwrites, so tests that compare two
 * builds copy the first result.
 */
#include "geometry/Operation/SmoothPatch/VxQuorlenCurveAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <initializer_list>

using OperationTests::expectNear;

namespace {

VxPolylineData polyline(std::initializer_list<Vector3f> points, bool closed = false) {
  VxPolylineData p;
  for (const Vector3f& v : points) p.m_points.push_back(v);
  p.m_closed = closed;
  return p;
}

class QuorlenCurveTest : public ::testing::Test {
protected:
  const QsArray<Vector3f>& build(VxPolylineData p) {
    // The algorithm is given the polyline's address, so it gets the member, which outlives this
    // call, and not the parameter.
    control = p;
    algo.setControlPolyline(&control);
    EXPECT_TRUE(algo.buildNurbs(curve));
    return curve.getCVs()->m_points;
  }
  VxPolylineData control;
  VxQuorlenCurveAlgo algo;
  VxNurbsCurveData curve;
};

TEST_F(QuorlenCurveTest, TwoOpenPointsGiveAStraightCubicAtThirds) {
  const QsArray<Vector3f>& poles = build(polyline({{0, 0, 0}, {3, 0, 0}}));
  ASSERT_EQ(poles.size(), 4);
  expectNear(poles[1], {1, 0, 0});
  expectNear(poles[2], {2, 0, 0});
  EXPECT_EQ(curve.getDegree(), 3);
}

TEST_F(QuorlenCurveTest, TwoClosedPointsGiveTwoSegments) {
  const QsArray<Vector3f>& poles = build(polyline({{0, 0, 0}, {3, 0, 0}}, true));
  EXPECT_EQ(poles.size(), 7);
  EXPECT_TRUE(curve.getCVs()->m_closed);
}

TEST_F(QuorlenCurveTest, CollinearPointsKeepTheirHandlesOnTheLine) {
  const QsArray<Vector3f>& poles = build(polyline({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
  ASSERT_EQ(poles.size(), 7);
  // A handle is a third of its own segment: at x = 1 it reaches 1/3 back, but 2/3 forward into the
  // segment of length 2.
  const float expected[] = {0, 1.0f / 3, 2.0f / 3, 1, 1 + 2.0f / 3, 3 - 2.0f / 3, 3};
  for (int i = 0; i < 7; ++i) expectNear(poles[i], {expected[i], 0, 0});
  // One Bezier segment per polyline segment: knots 0, 1/2, 1 of multiplicities 4, 3, 4.
  EXPECT_EQ(*curve.getKnotsMult(), (QsArray<int>{4, 3, 4}));
  EXPECT_EQ(curve.getCVs()->m_numAddedPoints, 7);
}

TEST_F(QuorlenCurveTest, RepeatedFirstPointClosesThePolyline) {
  // The last point equals the first, so it closes the curve instead of counting as a fourth point,
  // though the input's closed flag is not set.
  const QsArray<Vector3f>& poles = build(polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
  EXPECT_EQ(poles.size(), 10);  // three segments, closed
  EXPECT_TRUE(curve.getCVs()->m_closed);
  expectNear(poles[9], {0, 0, 0});
}

TEST_F(QuorlenCurveTest, CornersAndUnflaggedSegmentsAreStraightAtThirds) {
  const VxPolylineData square = polyline({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}});
  algo.m_cornerFlags.assign(4, true);
  const QsArray<Vector3f> allCorners = build(square);
  expectNear(allCorners[1], {1, 0, 0});
  expectNear(allCorners[2], {2, 0, 0});
  expectNear(allCorners[4], {3, 1, 0});

  algo.m_cornerFlags.clearArray();
  algo.m_segmentFlags.assign(3, false);
  algo.m_segmentFlags.set(1);
  const QsArray<Vector3f>& poles = build(square);
  expectNear(poles[1], {1, 0, 0});
  expectNear(poles[2], {2, 0, 0});
  expectNear(poles[7], {2, 3, 0});
  expectNear(poles[8], {1, 3, 0});
  // Segment 1 is smooth: its handles leave the straight line.
  EXPECT_GT(poles[4].x(), 3.0f + 1e-3f);
}

TEST_F(QuorlenCurveTest, TensionOneDoublesTheHandlesAtItsPoint) {
  const VxPolylineData p = polyline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 2, 0}});
  const QsArray<Vector3f> plain = build(p);
  algo.m_tensions = {0, 1, 0, 0};
  const QsArray<Vector3f>& tense = build(p);
  // A tension t scales the handles at its point by 1 + t. Point 1 is pole 3, so poles 2 and 4 move
  // twice as far out; poles 1 and 5 belong to points 0 and 2 and stay.
  expectNear(tense[2] - tense[3], (plain[2] - plain[3]) * 2.0f);
  expectNear(tense[4] - tense[3], (plain[4] - plain[3]) * 2.0f);
  expectNear(tense[1], plain[1]);
  expectNear(tense[5], plain[5]);
}

// Mended: between two corners the second inner pole was Pd + 2qh/3, past Pe once q > 1.5.
TEST_F(QuorlenCurveTest, TensionBetweenCornersNeverPushesAPolePastItsEnd) {
  algo.m_cornerFlags.assign(2, true);
  algo.m_tensions = {0.0f, 0.8f};
  const QsArray<Vector3f>& poles = build(polyline({{0, 0, 0}, {3, 0, 0}}, true));
  expectNear(poles[1], {1, 0, 0});
  // The handle is a third of 3, times 1 + 0.8, measured back from x = 3: the pole lands at 1.2.
  expectNear(poles[2], {3 - 1.8f, 0, 0});
  EXPECT_LT(poles[2].x(), 3.0f);
}

// Mended: tensions set for an earlier, shorter polyline were read past their end.
TEST_F(QuorlenCurveTest, MissingTensionsCountAsZero) {
  algo.m_tensions = {0.0f, 0.0f};
  // Points 2 to 4 have no entry among the two tensions.
  const QsArray<Vector3f> shortList = build(polyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 3, 0}, {5, 3, 0}}));
  algo.m_tensions.clear();
  const QsArray<Vector3f>& zeros = build(polyline({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 3, 0}, {5, 3, 0}}));
  ASSERT_EQ(shortList.size(), zeros.size());
  for (int i = 0; i < zeros.size(); ++i) expectNear(shortList[i], zeros[i]);
}

TEST_F(QuorlenCurveTest, MissingOrSinglePointPolylines) {
  VxNurbsCurveData out;
  VxQuorlenCurveAlgo none;
  EXPECT_FALSE(none.buildNurbs(out));
  // The second point repeats the first, which leaves no segment: the build succeeds with an empty
  // curve, while having no polyline at all fails.
  VxPolylineData single = polyline({{1, 1, 1}, {1, 1, 1}});
  none.setControlPolyline(&single);
  EXPECT_TRUE(none.buildNurbs(out));
  EXPECT_EQ(out.getCVs()->getNumPoints(), 0);
}

}  // namespace
