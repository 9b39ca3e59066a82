/*
 * Checks the operations that rework a curve's knots and control points: moving the seam of a
 * closed curve, turning doubled control points into knots, smoothing a G1 joint to C1, and
 * reapproximating a curve. The tests keep a copy of the input and compare positions by at() before
 * and after, since most of these steps may add or drop control points but must not move the curve.
 * Knot lists, multiplicities and point counts are then checked for the structure each step should
 * leave behind.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using OperationTests::list;

namespace {

// A closed clamped cubic over [0, 1] (first and last control points equal).
VxNurbsCurveData closedCubic() {
  // Seven points of degree 3 need multiplicities adding up to 11 = 4 + 1 + 1 + 1 + 4. The closure
  // flag is set by hand, as equal end points do not set it.
  VxNurbsCurveData c = curveRecord({{0, 0, 0}, {1, -1, 0}, {3, -1, 0}, {4, 1, 0}, {2, 3, 0}, {-1, 2, 0}, {0, 0, 0}}, 3,
                                   {0, 0.25f, 0.5f, 0.75f, 1}, {4, 1, 1, 1, 4});
  c.getCVs()->m_closed = true;
  return c;
}

// Two cubic pieces meeting G1 at knot 1 (multiplicity 3): the joint (2, 0, 0) between (1, 0, 0)
// and (4, 0, 0).
VxNurbsCurveData g1Cubic() {
  // Both knot spans have length 1 but the legs at the joint have lengths 1 and 2, so the direction
  // agrees across the joint while the speed doubles.
  return curveRecord({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {5, 2, 0}}, 3, {0, 1, 2},
                     {4, 3, 4});
}

}  // namespace

TEST(VxNurbsCurveSeamTest, ChangeClosureMovesTheSeam) {
  const VxNurbsCurveData before = closedCubic();
  VxNurbsCurveData c = before;
  QsArray<float> params{0.25f, 0.75f};
  VxNurbsCurveAlgo::changeClosure(c, 0.5f, &params);
  // The parameters are shifted where they stand and not sorted again: 0.25 becomes 0.75 and 0.75
  // becomes 0.25.
  EXPECT_EQ(list(params), (std::vector<float>{0.75f, 0.25f}));
  EXPECT_LT(distance(at(c, 0.0f), at(before, 0.5f)), 1e-5f);
  EXPECT_LT(distance(at(c, 0.5f), at(before, 0.0f)), 1e-5f);
  // The step 0.0625 is exact in binary, so v meets 0.5 and 1 exactly. At 0.5 the mapping switches
  // to v - 0.5 and gives the new start 0, while v = 1 gives the old seam at 0.5.
  for (float v = 0.0f; v <= 1.0f; v += 0.0625f) {
    const float mapped = v < 0.5f ? v + 0.5f : v - 0.5f;
    EXPECT_LT(distance(at(c, mapped), at(before, v)), 1e-5f) << v;
  }
  // The old seam is a knot of multiplicity equal to the degree.
  EXPECT_EQ(list(*c.getKnots()), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(list(*c.getKnotsMult()), (std::vector<int>{4, 1, 3, 1, 4}));
  // The multiplicities now add up to 13, which for degree 3 means 13 - 4 = 9 control points, two
  // more than before.
  EXPECT_EQ(c.getCVs()->getNumPoints(), 9);
  float s = 0, e = 0;
  c.getStartEnd(s, e);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(e, 1.0f);
}

TEST(VxNurbsCurveSeamTest, ChangeClosureNearAnEndChangesNothing) {
  // The first two values lie inside the range but too close to an end, the next two lie outside
  // it, and the last is not a number.
  for (float t0 : {0.00005f, 0.99995f, -0.5f, 1.5f, NAN}) {
    VxNurbsCurveData c = closedCubic();
    QsArray<float> params{0.25f, 0.75f};
    VxNurbsCurveAlgo::changeClosure(c, t0, &params);
    EXPECT_EQ(list(params), (std::vector<float>{0.25f, 0.75f})) << t0;
    EXPECT_EQ(list(*c.getKnotsMult()), (std::vector<int>{4, 1, 1, 1, 4})) << t0;
    EXPECT_EQ(c.getCVs()->m_points, closedCubic().getCVs()->m_points) << t0;
  }
}

TEST(VxNurbsCurveSeamTest, CoincidingControlPointsBecomeAKnot) {
  // Control points 3 and 4 coincide: u[6] = 0.6 gains one multiplicity.
  const VxNurbsCurveData before = curveRecord(
      {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 1, 0}, {6, 0, 0}}, 3,
      {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {4, 1, 1, 1, 1, 4});
  VxNurbsCurveData c = before;
  ASSERT_TRUE(VxNurbsCurveAlgo::transformCVsBreakToNodalBreak(c, 0.0));
  EXPECT_EQ(list(*c.getKnots()), list(*before.getKnots()));
  // Raising one multiplicity adds one control point, 8 to 9. With a blend of 0 this is plain knot
  // insertion, so the curve itself must stay where it was.
  EXPECT_EQ(list(*c.getKnotsMult()), (std::vector<int>{4, 1, 1, 2, 1, 4}));
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_LT(distance(at(c, t), at(before, t)), 1e-5f) << t;
  // With a blend the corner's neighbours move towards their neighbours; no weights appear.
  VxNurbsCurveData blended = before;
  ASSERT_TRUE(VxNurbsCurveAlgo::transformCVsBreakToNodalBreak(blended, 0.5));
  EXPECT_TRUE(blended.getWeights()->empty());
  EXPECT_EQ(blended.getCVs()->getNumPoints(), 9);
  // Degrees other than 2 and 3 are refused.
  VxNurbsCurveData line = curveRecord({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 1, {0, 1, 2, 3}, {2, 1, 1, 2});
  // The line has a doubled control point too, so it is the degree that causes the refusal, and the
  // knots must come back unchanged.
  EXPECT_FALSE(VxNurbsCurveAlgo::transformCVsBreakToNodalBreak(line, 0.0));
  EXPECT_EQ(list(*line.getKnotsMult()), (std::vector<int>{2, 1, 1, 2}));
}

TEST(VxNurbsCurveSeamTest, QuadraticCornerGetsKnotsAroundIt) {
  const VxNurbsCurveData before =
      curveRecord({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, 2, {0, 0.25f, 0.5f, 0.75f, 1},
                  {3, 1, 1, 1, 3});
  VxNurbsCurveData c = before;
  ASSERT_TRUE(VxNurbsCurveAlgo::transformCVsBreakToNodalBreak(c, 0.0));
  // How many knots are added is left open; what matters is that the structure grew while the curve
  // kept its shape.
  EXPECT_GT(c.getCVs()->getNumPoints(), 6);
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_LT(distance(at(c, t), at(before, t)), 1e-5f) << t;
}

TEST(VxNurbsCurveSeamTest, G1JointBecomesC1) {
  const VxNurbsCurveData in = g1Cubic();
  VxNurbsCurveData out;
  ASSERT_TRUE(VxNurbsCurveAlgo::G1_2_C1(in, out));
  ASSERT_EQ(out.getCVs()->getNumPoints(), 7);
  // The shorter side is mirrored onto the longer: (4, 0, 0) becomes (3, 0, 0).
  EXPECT_EQ(out.getCVs()->m_points[4], Vector3f(3, 0, 0));
  // The two parameters sit just either side of the joint at 1, where the input's tangent lengths
  // differ by a factor of 2.
  EXPECT_LT(distance(tangentAt(out, 0.999999f), tangentAt(out, 1.000001f)), 1e-3f);
  EXPECT_LT(distance(at(out, 1.0f), {2, 0, 0}), 1e-6f);
}

TEST(VxNurbsCurveSeamTest, G1_2_C1LeavesOtherCurvesAsTheyAre) {
  const VxNurbsCurveData in = wavyCubicRecord();
  VxNurbsCurveData out;
  ASSERT_TRUE(VxNurbsCurveAlgo::G1_2_C1(in, out));
  EXPECT_EQ(out.getCVs()->m_points, in.getCVs()->m_points);
  EXPECT_EQ(list(*out.getKnots()), list(*in.getKnots()));
  EXPECT_EQ(list(*out.getKnotsMult()), list(*in.getKnotsMult()));
  EXPECT_TRUE(out.getWeights()->empty());
  // A joint of full multiplicity at the first control point (knots unclamped at the start) has
  // no neighbour before it: it is left alone.
  const VxNurbsCurveData edge =
      curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, 3, {0, 1, 2, 3, 4, 5}, {1, 3, 1, 1, 1, 1});
  // Written out, the knots are 0, 1, 1, 1, 2, 3, 4, 5. The triple knot belongs to control point 0,
  // so reading the point before it would leave the array.
  VxNurbsCurveData edgeOut;
  ASSERT_TRUE(VxNurbsCurveAlgo::G1_2_C1(edge, edgeOut));
  EXPECT_EQ(edgeOut.getCVs()->m_points, edge.getCVs()->m_points);
}

TEST(VxNurbsCurveSeamTest, CleanCurveReapproximatesOntoTheUnitRange) {
  VxNurbsCurveData empty;
  EXPECT_TRUE(VxNurbsCurveAlgo::cleanCurve(empty, 0.1f));
  EXPECT_EQ(empty.getCVs()->getNumPoints(), 0);
  VxNurbsCurveData c = wavyCubicRecord();
  // Stretching the knots to [0, 2] makes the return to [0, 1] visible in the result.
  ASSERT_TRUE(VxNurbsCurveAlgo::normalizeKnotVector(c, 0.0f, 2.0f));
  // Two extra knots that change nothing go away again.
  ASSERT_TRUE(VxNurbsCurveAlgo::refineCurve(c, 1.5f));
  ASSERT_TRUE(VxNurbsCurveAlgo::refineCurve(c, 1.7f));
  const VxNurbsCurveData before = c;
  // The large second argument does not loosen the fit: the result must still stay within 1.2e-3 of
  // the input.
  ASSERT_TRUE(VxNurbsCurveAlgo::cleanCurve(c, 123.0f));
  EXPECT_EQ(c.getKnots()->front(), 0.0f);
  EXPECT_EQ(c.getKnots()->back(), 1.0f);
  EXPECT_EQ(c.getDegree(), 3);
  EXPECT_LT(c.getCVs()->getNumPoints(), before.getCVs()->getNumPoints());
  // The cleaned curve runs over [0, 1] and the input over [0, 2], so t is compared with 2t.
  for (float t = 0.0f; t <= 1.0f; t += 0.02f) EXPECT_LT(distance(at(c, t), at(before, 2.0f * t)), 1.2e-3f) << t;
}
