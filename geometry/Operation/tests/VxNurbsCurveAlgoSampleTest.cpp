/*
 * Checks how curve records become polylines and how points become interpolating curves. The
 * sampling tests run one record through buildCurve, buildNurbsCurve, buildCurveFromIwCache and
 * buildCurveWithSMLib and compare point counts and positions with direct evaluation by at(). The
 * interpolation tests go the other way: points get parameters, the parameters and points give a
 * curve, and that curve is sampled again. The calls that answer with a status use 1000 for success
 * and 1001 for refusal, and much of the checking is about what a refused call leaves in its
 * output.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Curves/VxInterpolatedCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwOs.h"

#include "NurbsCurveRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

VxNurbsCurveData bezier(bool closed) {
  // One cubic span, so the knots {0, 1} give a single interval to sample. The ends (0, 0, 0) and
  // (4, 0, 0) lie apart even when closed is true: the flag alone steers the closed sampling.
  VxNurbsCurveData c = curveRecord({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3, {0, 1}, {4, 4});
  c.getCVs()->m_closed = closed;
  return c;
}

VxPolylineData addedPolyline(std::initializer_list<Vector3f> points, bool closed) {
  VxPolylineData p;
  for (const Vector3f& q : points) p.m_points.push_back(q);
  // The added-point count is kept equal to the number of points, as for a polyline whose points
  // were all entered by hand.
  p.m_numAddedPoints = p.getNumPoints();
  p.m_closed = closed;
  return p;
}

}  // namespace

TEST(VxNurbsCurveSampleTest, BuildCurveSamplesEachSpan) {
  VxNurbsCurveData open = bezier(false), closed = bezier(true);
  VxNurbsCurveAlgo algo;
  VxPolylineData out;
  // Without a curve set, buildCurve has nothing to sample and answers false.
  EXPECT_FALSE(algo.buildCurve(out, 8, nullptr));
  algo.setNurbsData(&open);
  ASSERT_TRUE(algo.buildCurve(out, 8, nullptr));
  // One span of 8 steps gives 8 points plus the end, 9 in all, and index 4 falls on parameter 0.5.
  ASSERT_EQ(out.getNumPoints(), 9);
  EXPECT_EQ(out.m_numAddedPoints, 9);
  EXPECT_FALSE(out.m_closed);
  EXPECT_LT(distance(out.m_points[8], {4, 0, 0}), 1e-6f);
  EXPECT_LT(distance(out.m_points[4], at(open, 0.5f)), 1e-6f);
  // One parameter falls back to the knots.
  const QsArray<float> one{0.3f};
  VxPolylineData again;
  ASSERT_TRUE(algo.buildCurve(again, 8, &one));
  EXPECT_EQ(again.m_points, out.m_points);
  algo.setNurbsData(&closed);
  ASSERT_TRUE(algo.buildCurve(out, 8, nullptr));
  // On a closed curve the end point is left out, because the flag already joins the last point to
  // the first: 8 points instead of 9.
  EXPECT_EQ(out.getNumPoints(), 8);
  EXPECT_TRUE(out.m_closed);
  // Explicit parameters: perSpan points per span plus the end.
  const QsArray<float> params{0.0f, 0.5f, 1.0f};
  algo.setNurbsData(&open);
  ASSERT_TRUE(algo.buildCurve(out, 3, &params));
  // Two spans of 3 steps plus the end make 7 points, and index 3 is the first point of the second
  // span, at 0.5.
  ASSERT_EQ(out.getNumPoints(), 7);
  EXPECT_LT(distance(out.m_points[3], at(open, 0.5f)), 1e-6f);
}

TEST(VxNurbsCurveSampleTest, BadSamplingInputChangesNothing) {
  const QuietKit quiet;
  const VxNurbsCurveData c = bezier(false);
  VxPolylineData out = addedPolyline({{9, 9, 9}}, false);
  const QsArray<float> nan{0.0f, NAN, 1.0f}, empty, good{0.0f, 1.0f};
  // Zero steps, no parameters and a parameter that is not a number are each tried with an
  // otherwise good curve, so the refusal comes from the sampling input.
  EXPECT_FALSE(VxNurbsCurveAlgo::buildNurbsCurve(out, c, 0, good));
  EXPECT_FALSE(VxNurbsCurveAlgo::buildNurbsCurve(out, c, 4, empty));
  EXPECT_FALSE(VxNurbsCurveAlgo::buildNurbsCurve(out, c, 4, nan));
  const VxKitCurvePtr kit = vxKitCurveOf(c);
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveFromIwCache(out, kit.get(), 0, good, false), 1001);
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveFromIwCache(out, kit.get(), 4, empty, false), 1001);
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveFromIwCache(out, nullptr, 4, good, false), 1001);
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveFromIwCache(out, VxNurbsCurveData(), 4, false), 1001);
  // A single check after the seven refused calls is enough: had one of them cleared or extended
  // out, the point (9, 9, 9) would no longer stand alone.
  ASSERT_EQ(out.getNumPoints(), 1);
  EXPECT_EQ(out.m_points[0], Vector3f(9, 9, 9));
  // A record the kit refuses shows its control polygon.
  const VxNurbsCurveData refused = curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 3, {0, 1}, {4, 4});
  // Three points of degree 3 need multiplicities adding up to 7, and these add up to 8. Here false
  // does not mean an untouched output: the old point is replaced by the three control points.
  EXPECT_FALSE(VxNurbsCurveAlgo::buildNurbsCurve(out, refused, 4, good));
  EXPECT_EQ(out.getNumPoints(), 3);
}

TEST(VxNurbsCurveSampleTest, BuildCurveFromIwCacheComputesEachParameterAfresh) {
  const VxNurbsCurveData c = bezier(false);
  const VxKitCurvePtr kit = vxKitCurveOf(c);
  VxPolylineData out = addedPolyline({}, false);
  out.m_numAddedPoints = 5;
  // The last argument asks for closed sampling: 2 spans of 4 steps give 8 points without the end,
  // each a step of 0.125 further along.
  ASSERT_EQ(VxNurbsCurveAlgo::buildCurveFromIwCache(out, kit.get(), 4, QsArray<float>{0.0f, 0.5f, 1.0f}, true), 1000);
  ASSERT_EQ(out.getNumPoints(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_LT(distance(out.m_points[i], at(c, 0.125f * i)), 1e-6f) << i;
  EXPECT_EQ(out.m_numAddedPoints, 5);  // the count and flag are the caller's
  EXPECT_FALSE(out.m_closed);
  // The overload taking a record needs no parameters; the one span of the curve with 4 steps and
  // its end gives 5 points, replacing the earlier 8.
  ASSERT_EQ(VxNurbsCurveAlgo::buildCurveFromIwCache(out, c, 4, false), 1000);
  EXPECT_EQ(out.getNumPoints(), 5);
}

TEST(VxNurbsCurveSampleTest, BuildCurveWithSMLibUsesTheDriverGroups) {
  const VxNurbsCurveData c = wavyCubicRecord();
  VxTessDriver driver;
  VxPolylineData out = addedPolyline({{9, 9, 9}}, false);
  const IwExtent1d whole(0.0, 1.0);
  // Group 3 is refused before out is touched; groups 0, 1 and 2 are the ones used below.
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveWithSMLib(out, c, whole, driver, 3), 1001);
  EXPECT_EQ(out.getNumPoints(), 1);
  // Group 1 passes a chord of 0: the angle alone decides, which is not infinitely fine.
  ASSERT_EQ(VxNurbsCurveAlgo::buildCurveWithSMLib(out, c, whole, driver, 1), 1000);
  const int coarse = out.getNumPoints();
  EXPECT_GE(coarse, 3);
  EXPECT_LT(coarse, 200);
  EXPECT_LT(distance(out.m_points[0], at(c, 0.0f)), 1e-6f);
  EXPECT_LT(distance(out.m_points[coarse - 1], at(c, 1.0f)), 1e-6f);
  driver.m_curveCount2 = 100;
  ASSERT_EQ(VxNurbsCurveAlgo::buildCurveWithSMLib(out, c, whole, driver, 2), 1000);
  // A count of 100 in group 2 means at least 100 segments, hence 101 points or more.
  EXPECT_GE(out.getNumPoints(), 101);
  // A failed tessellation answers the kit's status and leaves out alone.
  VxPolylineData kept = addedPolyline({{9, 9, 9}}, false);
  // The range from 0.5 to 0.5 has no length, so there is nothing to tessellate.
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveWithSMLib(kept, c, IwExtent1d(0.5, 0.5), driver, 0), 1001);
  EXPECT_EQ(kept.getNumPoints(), 1);
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveWithSMLib(kept, nullptr, whole, driver, 0), 1001);
  EXPECT_EQ(VxNurbsCurveAlgo::buildCurveWithSMLib(kept, VxNurbsCurveData(), whole, driver, 0), 1001);
  EXPECT_EQ(kept.getNumPoints(), 1);
}

TEST(VxInterpolatedCurveTest, TwoOpenPointsGiveASegment) {
  const VxPolylineData points = addedPolyline({{0, 0, 0}, {2, 1, 0}}, false);
  VxNurbsCurveData curve;
  // The odd value 5 is a marker: for two open points the parameter list is not written, and the
  // marker must still be there afterwards.
  QsArray<float> params{5.0f};
  ASSERT_EQ(VxInterpolatedCurveAlgo::buildInterpolatedNurbsCVs(curve, params, points, 3, nullptr, nullptr), 1000);
  // Degree 3 was asked for, but two points carry no more than a straight segment, so the result
  // has degree 1 and the knots of one linear span.
  EXPECT_EQ(curve.getDegree(), 1);
  EXPECT_EQ(*curve.getKnots(), (QsArray<float>{0, 1}));
  EXPECT_EQ(*curve.getKnotsMult(), (QsArray<int>{2, 2}));
  EXPECT_EQ(params, QsArray<float>{5.0f});
  QsArray<float> none;
  VxPolylineData one = addedPolyline({{0, 0, 0}}, false);
  EXPECT_EQ(VxInterpolatedCurveAlgo::buildInterpolatedNurbsCVs(curve, none, one, 3, nullptr, nullptr), 1001);
}

TEST(VxInterpolatedCurveTest, CurvePassesThePointsAtTheirParameters) {
  const VxPolylineData points = addedPolyline({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}}, false);
  VxNurbsCurveData curve;
  QsArray<float> params;
  VxInterpolatedCurveAlgo algo;
  algo.setPoints(points);
  ASSERT_EQ(algo.buildNurbs(curve, params, 3, nullptr, nullptr), 1000);
  EXPECT_EQ(curve.getDegree(), 3);
  ASSERT_EQ(params.size(), 5);
  EXPECT_EQ(params.front(), 0.0f);
  EXPECT_EQ(params.back(), 1.0f);
  for (int i = 0; i < 5; ++i) EXPECT_LT(distance(at(curve, params[i]), points.m_points[i]), 1e-5f) << i;
  // Sampling between the points: 10 per span plus the last, the input points among them.
  VxPolylineData out;
  ASSERT_EQ(algo.buildCurve(out, 10, 3), 1000);
  // Five points bound four spans, and 4 * 10 + 1 = 41. Index 10 * i is the start of span i, which
  // is why the input points can be picked out by index.
  ASSERT_EQ(out.getNumPoints(), 41);
  for (int i = 0; i < 5; ++i) EXPECT_LT(distance(out.m_points[10 * i], points.m_points[i]), 1e-5f) << i;
  // Given end tangents are honoured.
  const Vector3f start(0, 10, 0), end(10, 0, 0);
  ASSERT_EQ(algo.buildNurbs(curve, params, 3, &start, &end), 1000);
  Vector3f t;
  // The length of the tangent counts as well as its direction: the derivative at 0 must be (0, 10,
  // 0) itself.
  ASSERT_TRUE(VxNurbsCurveAlgo::getTangent(t, 0.0f, curve));
  EXPECT_LT(distance(t, start), 1e-4f);
}

TEST(VxInterpolatedCurveTest, ClosedSquareUsesTheClosureTangentAtBothEnds) {
  const VxPolylineData square = addedPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  Vector3f tangent;
  VxInterpolatedCurveAlgo::computeTangentOnClosure(tangent, square);
  // The direction (1, -1, 0) is that from the last point (0, 1, 0) to the second point (1, 0, 0),
  // so the tangent at the first point looks across its two neighbours.
  EXPECT_NEAR(tangent.norm(), 3.0f, 1e-6f);
  EXPECT_LT(distance(tangent, Vector3f(1, -1, 0) * (3.0f / std::sqrt(2.0f))), 1e-6f);
  VxNurbsCurveData curve;
  QsArray<float> params;
  ASSERT_EQ(VxInterpolatedCurveAlgo::buildInterpolatedNurbsCVs(curve, params, square, 3, nullptr, nullptr), 1000);
  // Four points give five parameters, because a closed curve returns to its first point at 1; the
  // equal sides make the steps equal.
  EXPECT_EQ(params, (QsArray<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_TRUE(curve.getCVs()->m_closed);
  EXPECT_EQ(curve.getCVs()->m_numAddedPoints, 7);  // five points and two tangents
  Vector3f t0, t1;
  ASSERT_TRUE(VxNurbsCurveAlgo::getTangent(t0, 0.0f, curve));
  ASSERT_TRUE(VxNurbsCurveAlgo::getTangent(t1, 1.0f, curve));
  EXPECT_LT(distance(t0, tangent), 1e-4f);
  EXPECT_LT(distance(t1, tangent), 1e-4f);
  EXPECT_LT(distance(at(curve, 1.0f), {0, 0, 0}), 1e-6f);
  VxPolylineData out;
  ASSERT_EQ(VxInterpolatedCurveAlgo::buildInterpolatedNurbsCurve(out, square, 4, 3), 1000);
  // Four spans of 4 steps, with the repeated end left out because the result is closed.
  EXPECT_EQ(out.getNumPoints(), 16);
  EXPECT_TRUE(out.m_closed);
}

TEST(VxInterpolatedCurveTest, ParametersByMode) {
  const VxPolylineData points = addedPolyline({{0, 0, 0}, {1, 0, 0}, {1, 4, 0}}, false);
  QsArray<float> params;
  VxInterpolatedCurveAlgo::computeParameters(params, points, VxInterpolatedCurveAlgo::e_uniform);
  // The two segments have lengths 1 and 4. Uniform ignores them and puts the middle point at 1/2,
  // chord length gives 1/5, and centripetal uses square roots, 1 / (1 + 2) = 1/3.
  EXPECT_EQ(params, (QsArray<float>{0, 0.5f, 1}));
  VxInterpolatedCurveAlgo::computeParameters(params, points, VxInterpolatedCurveAlgo::e_chordLength);
  EXPECT_EQ(params, (QsArray<float>{0, 0.2f, 1}));
  VxInterpolatedCurveAlgo::computeParameters(params, points, VxInterpolatedCurveAlgo::e_centripetal);
  EXPECT_EQ(params, (QsArray<float>{0, 1.0f / 3, 1}));
  // Coinciding points: the list stays.
  const VxPolylineData same = addedPolyline({{1, 1, 1}, {1, 1, 1}}, false);
  // With a total length of 0 there is nothing to divide by, so the centripetal result from the
  // call before must survive.
  VxInterpolatedCurveAlgo::computeParameters(params, same, VxInterpolatedCurveAlgo::e_chordLength);
  EXPECT_EQ(params, (QsArray<float>{0, 1.0f / 3, 1}));
  VxNurbsCurveData curve;
  // One repeated neighbour is enough for a refusal, even though the total length is 1 here, and
  // the curve record is left without control points.
  EXPECT_EQ(VxInterpolatedCurveAlgo::buildInterpolatedNurbsCVs(curve, params, addedPolyline({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false), 3,
                                                               nullptr, nullptr),
            1001);
  EXPECT_EQ(curve.getCVs()->getNumPoints(), 0);
}
