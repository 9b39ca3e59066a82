/*
 * Checks the Chaikin and cubic curve refiners against points worked out by hand. The refine helper
 * builds a control set, runs a chosen algorithm for a given range and returns the result, which
 * expectPoints compares point by point. Besides the positions, the tests pin down point counts
 * over several steps, the handling of open and closed polylines, and what happens to short or
 * absent input.
 */
#include <gtest/gtest.h>

#include "geometry/Operation/Subdivision/VxCurveRefineAlgo.h"
#include "geometry/Operation/tests/SubdivisionTestMeshes.h"

#include <vector>

namespace {

using submesh::near;

// The algorithm gets the address of the control set, which therefore stays alive in this function
// until the build is done.
template <class Algo>
VxPolylineSetData refine(const std::vector<std::pair<std::vector<Vector3f>, bool>>& polylines, int range) {
  VxPolylineSetData control;
  for (const auto& [points, closed] : polylines) control.addPolyline(points.data(), int(points.size()), closed);
  Algo algo;
  algo.setControlPolyline(&control);
  algo.setRange(range);
  VxPolylineSetData result;
  result.addPolyline(std::vector<Vector3f>{Vector3f(9, 9, 9)}.data(), 1, false);  // emptied by the build
  // An EXPECT is needed here, since gtest's ASSERT macros return without a value and do not
  // compile in a function that returns one.
  EXPECT_TRUE(algo.buildSmoothing(result));
  return result;
}

// The count is asserted first, so that a short result ends the comparison instead of being read
// past its end.
void expectPoints(const VxPolylineSetData& set, int i, const std::vector<Vector3f>& expected) {
  ASSERT_EQ(set.getNumPoints(i), int(expected.size()));
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_TRUE(near(set.getPoints(i)[k], expected[k])) << k;
}

// A square of side 4, so quarter points of its edges have whole coordinates.
const Vector3f P0(0, 0, 0), P1(4, 0, 0), P2(4, 4, 0), P3(0, 4, 0);

TEST(ChaikinTest, OpenTriangleKeepsItsEndsAndCutsAtMidpoints) {
  const VxPolylineSetData r = refine<VxChaikinAlgo>({{{P0, P1, P2}, false}}, 1);
  expectPoints(r, 0, {P0, (P0 + P1) / 2, (P1 + P2) / 2, P2});
  EXPECT_FALSE(r.getClosure(0));
}

// Each edge is cut at 1/4 and 3/4: P0 to P1 gives x = 1 and x = 3. Four closed points become
// eight.
TEST(ChaikinTest, ClosedSquareGivesTheQuarterPoints) {
  const VxPolylineSetData r = refine<VxChaikinAlgo>({{{P0, P1, P2, P3}, true}}, 1);
  expectPoints(r, 0,
               {Vector3f(1, 0, 0), Vector3f(3, 0, 0), Vector3f(4, 1, 0), Vector3f(4, 3, 0), Vector3f(3, 4, 0),
                Vector3f(1, 4, 0), Vector3f(0, 3, 0), Vector3f(0, 1, 0)});
  EXPECT_TRUE(r.getClosure(0));
}

TEST(ChaikinTest, OpenPolylineLongerRuns) {
  // Only the inner edge P1 to P2 is cut at its quarters; the two end edges give their outer end
  // and their midpoint.
  const VxPolylineSetData r = refine<VxChaikinAlgo>({{{P0, P1, P2, P3}, false}}, 1);
  expectPoints(r, 0, {P0, (P0 + P1) / 2, Vector3f(4, 1, 0), Vector3f(4, 3, 0), (P2 + P3) / 2, P3});
  // 2n - 2 points at every further step.
  const VxPolylineSetData r3 = refine<VxChaikinAlgo>({{{P0, P1, P2, P3}, false}}, 3);
  // The counts run 4, 6, 10, 18.
  EXPECT_EQ(r3.getNumPoints(0), 2 * (2 * 6 - 2) - 2);
}

// The rule 2n - 2 would give only two points here, so a pair is treated apart: the midpoint goes
// in, whether closed or not.
TEST(ChaikinTest, FirstStepOfATwoPointPolylineGivesThreePoints) {
  for (bool closed : {false, true}) {
    const VxPolylineSetData r = refine<VxChaikinAlgo>({{{P0, P1}, closed}}, 1);
    expectPoints(r, 0, {P0, (P0 + P1) / 2, P1});
    EXPECT_EQ(r.getClosure(0), closed);
  }
}

TEST(CurveRefineTest, RangeZeroOrOneMakesOneStep) {
  const std::vector<std::pair<std::vector<Vector3f>, bool>> in = {{{P0, P1, P2, P3}, true}};
  EXPECT_EQ(refine<VxChaikinAlgo>(in, 0), refine<VxChaikinAlgo>(in, 1));
  EXPECT_EQ(refine<VxCubicCurveAlgo>(in, 0), refine<VxCubicCurveAlgo>(in, 1));
  EXPECT_EQ(refine<VxCubicCurveAlgo>(in, 1).getNumPoints(), 8);
}

TEST(CurveRefineTest, EveryPolylineInOrderWithItsFlagShortOnesCopied) {
  for (int which = 0; which < 2; ++which) {
    const std::vector<std::pair<std::vector<Vector3f>, bool>> in = {
        {{P0, P1, P2}, true}, {{P3}, false}, {{}, true}, {{P0, P2, P1}, false}};
    const VxPolylineSetData r = which ? refine<VxCubicCurveAlgo>(in, 2) : refine<VxChaikinAlgo>(in, 2);
    ASSERT_EQ(r.getNumPolylines(), 4);
    EXPECT_TRUE(r.getClosure(0));
    // Two steps double the closed triangle twice, 3 to 6 to 12, with either algorithm.
    EXPECT_EQ(r.getNumPoints(0), 12);
    // A single point and an empty polyline pass through as they are, so indices and flags still
    // match the control set.
    expectPoints(r, 1, {P3});
    EXPECT_EQ(r.getNumPoints(2), 0);
    EXPECT_TRUE(r.getClosure(2));
    EXPECT_FALSE(r.getClosure(3));
    EXPECT_TRUE(near(r.getPoints(3)[0], P0));
    EXPECT_TRUE(near(r.getPoints(3)[r.getNumPoints(3) - 1], P1));
  }
  VxChaikinAlgo noControl;
  VxPolylineSetData result;
  // No control set is not an error: the build succeeds with an empty result.
  EXPECT_TRUE(noControl.buildSmoothing(result));
  EXPECT_EQ(result.getNumPolylines(), 0);
}

TEST(CubicCurveTest, OpenTwoPointsGiveTheMidpoint) {
  expectPoints(refine<VxCubicCurveAlgo>({{{P0, P1}, false}}, 1), 0, {P0, (P0 + P1) / 2, P1});
}

TEST(CubicCurveTest, InnerPointsAndEdgePoints) {
  // Old inner points move to (previous + 6 * own + next) / 8: P1 goes from (4, 0, 0) to (3.5, 0.5,
  // 0). The ends stay, and n open points become 2n - 1 = 7.
  const VxPolylineSetData r = refine<VxCubicCurveAlgo>({{{P0, P1, P2, P3}, false}}, 1);
  expectPoints(r, 0,
               {P0, (P0 + P1) / 2, (P0 + P1 * 6 + P2) / 8, (P1 + P2) / 2, (P1 + P2 * 6 + P3) / 8, (P2 + P3) / 2, P3});
}

TEST(CubicCurveTest, ClosedDoublesThePointCountAtEveryStep) {
  // When closed, P0 is smoothed too, with P3 as its previous point. Three steps give 8, 16, 32.
  const VxPolylineSetData r = refine<VxCubicCurveAlgo>({{{P0, P1, P2, P3}, true}}, 1);
  expectPoints(r, 0,
               {(P3 + P0 * 6 + P1) / 8, (P0 + P1) / 2, (P0 + P1 * 6 + P2) / 8, (P1 + P2) / 2, (P1 + P2 * 6 + P3) / 8,
                (P2 + P3) / 2, (P2 + P3 * 6 + P0) / 8, (P3 + P0) / 2});
  EXPECT_EQ(refine<VxCubicCurveAlgo>({{{P0, P1, P2, P3}, true}}, 3).getNumPoints(0), 32);
}

TEST(CubicCurveTest, StaticRefinerCountsTheAddedPoints) {
  std::vector<Vector3f> pts = {P0, P1, P2};
  QsArray<float> values;
  VxPolylineData out;
  EXPECT_TRUE(VxCubicCurveAlgo::buildSmoothingPolyline(pts.data(), pts.data() + 3, false, 2, values, out));
  EXPECT_EQ(out.m_points.size(), 9);
  // Two steps give 3, 5, 9 points, and the added count covers all nine, the kept ends included.
  EXPECT_EQ(out.m_numAddedPoints, 9);
  EXPECT_FALSE(out.m_closed);
}

}  // namespace
