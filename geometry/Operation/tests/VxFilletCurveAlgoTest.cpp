#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Fillets/VxFilletCurveAlgo.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

VxPolylineSetData filletPolylineSet(const std::vector<Vector3f>& points, bool closed) {
  VxPolylineSetData set;
  set.addPolyline(points.data(), static_cast<int>(points.size()), closed);
  return set;
}

void expectFinitePolyline(const VxPolylineSetData& set) {
  for (int i = 0; i < set.getNumPoints(); ++i) {
    const Vector3f& p = set.getFirstPt(0)[i];
    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) << i;
  }
}

}  // namespace

TEST(VxFilletCurveAlgoTest, LimitRadiusVisitsSegmentsInOrder) {
  struct Case {
    std::vector<Vector3f> points;
    bool open;
    std::vector<float> radii;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      // |P1P2| = 5 < 3 + 4: the later end gives way to |5 - 3|, the earlier one keeps its radius.
      {{{-100, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 100, 0}}, true, {0, 3, 4, 0}, {0, 3, 2, 0}},
      // Radii missing past the end count as 0.
      {{{-100, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 100, 0}}, true, {0, 3}, {0, 3, 0, 0}},
      // Closed square of side 1: the closing segment first changes P3, then P1 against P0.
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, {0.8f, 0.8f, 0.8f, 0.8f}, {0.8f, 0.2f, 0.8f, 0.2f}},
      // One point has no segment: the radii are copied.
      {{{1, 2, 3}}, false, {4}, {4}},
  };
  for (const Case& c : cases) {
    QsArray<float> radii(c.radii.data(), c.radii.data() + c.radii.size());
    QsArray<float> limited;
    VxFilletCurveAlgo::limitRadius(radii, c.points.data(), c.points.data() + c.points.size() - 1, c.open,
                                   QsBoolArray(), limited, true);
    ASSERT_EQ(limited.size(), static_cast<int>(c.expected.size()));
    for (int i = 0; i < limited.size(); ++i) EXPECT_NEAR(limited[i], c.expected[i], 1e-5f) << i;
  }
}

TEST(VxFilletCurveAlgoTest, SquareCornersGetTheirTangentPoints) {
  VxPolylineSetData square = filletPolylineSet({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
  VxFilletCurveAlgo algo;
  algo.setControlPolyline(&square);
  algo.m_radii.assign(4, 1.0f);
  algo.m_cornerFlags.assign(4, true);
  algo.m_numSegments = 0;
  VxPolylineSetData out;
  ASSERT_TRUE(algo.buildFilletCurve(out));
  ASSERT_EQ(out.getNumPolylines(), 1);
  EXPECT_TRUE(out.getClosure(0));
  ASSERT_EQ(out.getNumPoints(), 8);
  const Vector3f* p = out.getFirstPt(0);
  EXPECT_TRUE(p[0].equalsEps(Vector3f(0, 1, 0), 1e-5f));
  EXPECT_TRUE(p[1].equalsEps(Vector3f(1, 0, 0), 1e-5f));
  EXPECT_TRUE(p[2].equalsEps(Vector3f(3, 0, 0), 1e-5f));
}

TEST(VxFilletCurveAlgoTest, ArcPointsLieOnTheCircle) {
  VxPolylineSetData corner = filletPolylineSet({{0, -10, 0}, {0, 0, 0}, {10, 0, 0}}, false);
  VxFilletCurveAlgo algo;
  algo.setControlPolyline(&corner);
  algo.m_radii = {0, 2, 0};
  algo.m_cornerFlags.assign(3, true);
  VxPolylineSetData out;
  ASSERT_TRUE(algo.buildFilletCurve(out));
  // Open ends stay, the corner becomes 6 points within the Bezier's error of the circle.
  ASSERT_EQ(out.getNumPoints(), 8);
  const Vector3f* p = out.getFirstPt(0);
  EXPECT_EQ(p[0], Vector3f(0, -10, 0));
  EXPECT_EQ(p[7], Vector3f(10, 0, 0));
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR((p[i] - Vector3f(2, -2, 0)).norm(), 2.0f, 2.0f * 0.0005f) << i;
}

TEST(VxFilletCurveAlgoTest, DegenerateCornersGiveFinitePoints) {
  // Collinear corner: the arc collapses onto the corner; coincident points: no NaN.
  VxPolylineSetData line = filletPolylineSet({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}}, false);
  VxFilletCurveAlgo algo;
  algo.setControlPolyline(&line);
  algo.m_radii.assign(5, 0.5f);
  algo.m_cornerFlags.assign(5, true);
  VxPolylineSetData out;
  ASSERT_TRUE(algo.buildFilletCurve(out));
  expectFinitePolyline(out);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(out.getFirstPt(0)[i], Vector3f(1, 0, 0));

  VxPolylineSetData single = filletPolylineSet({{1, 1, 1}}, true);
  VxFilletCurveAlgo one;
  one.setControlPolyline(&single);
  one.m_cornerFlags.assign(1, true);
  VxPolylineSetData copy;
  ASSERT_TRUE(one.buildFilletCurve(copy));
  ASSERT_EQ(copy.getNumPoints(), 1);
  EXPECT_EQ(copy.getFirstPt(0)[0], Vector3f(1, 1, 1));
}

TEST(VxFilletCurveAlgoTest, NoControlLeavesOutUnchanged) {
  VxFilletCurveAlgo algo;
  VxPolylineSetData out = filletPolylineSet({{1, 2, 3}, {4, 5, 6}}, false);
  EXPECT_FALSE(algo.buildFilletCurve(out));
  EXPECT_EQ(out.getNumPoints(), 2);
}

TEST(VxFilletCurveAlgoTest, NurbsCornerIsRoundedInThePlane) {
  // An L of two straight spans meeting at (0, 0) at the knot 0.5.
  const VxNurbsCurveData corner = curveRecord({{0, 10, 0}, {0, 0, 0}, {10, 0, 0}}, 1, {0, 0.5f, 1}, {2, 1, 2});
  const float r = 1.0f;
  VxNurbsCurveData arc;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(arc, corner, 0.5f, r, 0));
  float s = 0, e = 0;
  arc.getStartEnd(s, e);
  for (int k = 0; k <= 8; ++k) EXPECT_NEAR(distance(at(arc, s + (e - s) * k / 8), Vector3f(1, 1, 0)), r, 1e-3f) << k;
  // The arc joins the two legs where they touch the circle.
  const Vector3f a = at(arc, s), b = at(arc, e);
  EXPECT_TRUE((distance(a, Vector3f(0, 1, 0)) < 1e-3f && distance(b, Vector3f(1, 0, 0)) < 1e-3f) ||
              (distance(b, Vector3f(0, 1, 0)) < 1e-3f && distance(a, Vector3f(1, 0, 0)) < 1e-3f));

  VxNurbsCurveData whole;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(whole, corner, 0.5f, r, 1));
  whole.getStartEnd(s, e);
  EXPECT_LT(distance(at(whole, s), Vector3f(0, 10, 0)), 1e-3f);
  EXPECT_LT(distance(at(whole, e), Vector3f(10, 0, 0)), 1e-3f);
  // No point of the rounded curve comes nearer the old corner than the arc does.
  for (int k = 0; k <= 64; ++k) EXPECT_GT(distance(at(whole, s + (e - s) * k / 64), Vector3f()), 0.41f) << k;
}

TEST(VxFilletCurveAlgoTest, NurbsCornerThatCannotBeMadeLeavesOut) {
  QuietKit quiet;
  const VxNurbsCurveData corner = curveRecord({{0, 10, 0}, {0, 0, 0}, {10, 0, 0}}, 1, {0, 0.5f, 1}, {2, 1, 2});
  const VxNurbsCurveData smooth = wavyCubicRecord();
  VxNurbsCurveData out = segmentRecord(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
  // At an end of the curve (no split), with a radius of 0, and far tighter than a smooth curve.
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(out, corner, 0.0f, 1.0f, 1));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(out, corner, 0.5f, 0.0f, 1));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(out, smooth, 0.4f, 1e-4f, 1));
  EXPECT_EQ(at(out, 0), Vector3f(7, 7, 7));
}

TEST(VxFilletCurveAlgoTest, TwoCrossingLinesGetAnArcAboutEachOffsetCrossing) {
  // The lines x = 0 and y = 0: their offsets by +-1 cross at (+-1, +-1), and each of those
  // circles touches both lines.
  const VxNurbsCurveData a = segmentRecord(Vector3f(0, -10, 0), Vector3f(0, 10, 0));
  const VxNurbsCurveData b = segmentRecord(Vector3f(-10, 0, 0), Vector3f(10, 0, 0));
  QsArray<VxNurbsCurveData> arcs;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(arcs, a, b, 1.0f, 0));
  ASSERT_EQ(arcs.size(), 4);
  int quadrants = 0;
  for (int k = 0; k < arcs.size(); ++k) {
    float s = 0, e = 0;
    arcs[k].getStartEnd(s, e);
    const Vector3f p = at(arcs[k], s), q = at(arcs[k], e);
    // One end on each line; the centre is the corner of the unit square those ends span.
    const bool startOnA = std::fabs(p.x()) < 1e-3f;
    const Vector3f onA = startOnA ? p : q, onB = startOnA ? q : p;
    EXPECT_NEAR(onA.x(), 0.0f, 1e-3f) << k;
    EXPECT_NEAR(onB.y(), 0.0f, 1e-3f) << k;
    const Vector3f centre(onB.x(), onA.y(), 0);
    EXPECT_NEAR(std::fabs(centre.x()), 1.0f, 1e-3f) << k;
    EXPECT_NEAR(std::fabs(centre.y()), 1.0f, 1e-3f) << k;
    quadrants |= 1 << ((centre.x() > 0 ? 1 : 0) + (centre.y() > 0 ? 2 : 0));
    for (int i = 0; i <= 8; ++i) EXPECT_NEAR(distance(at(arcs[k], s + (e - s) * i / 8), centre), 1.0f, 1e-3f) << k;
  }
  EXPECT_EQ(quadrants, 15);
}

TEST(VxFilletCurveAlgoTest, TwoCurvesWhoseOffsetsNeverMeetGiveNoArc) {
  QuietKit quiet;
  const VxNurbsCurveData a = segmentRecord(Vector3f(0, -10, 0), Vector3f(0, 10, 0));
  const VxNurbsCurveData distant = segmentRecord(Vector3f(10, -10, 0), Vector3f(10, 10, 0));
  const VxNurbsCurveData b = segmentRecord(Vector3f(-10, 0, 0), Vector3f(10, 0, 0));
  QsArray<VxNurbsCurveData> arcs(1);
  arcs[0] = segmentRecord(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(arcs, a, distant, 1.0f, 0));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(arcs, a, b, 0.0f, 0));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(arcs, a, b, -1.0f, 0));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(arcs, a, VxNurbsCurveData(), 1.0f, 0));
  ASSERT_EQ(arcs.size(), 1);
  EXPECT_EQ(at(arcs[0], 0), Vector3f(7, 7, 7));
}

namespace {

// Samples of the whole curve, count + 1 of them.
std::vector<Vector3f> cornersSamples(const VxNurbsCurveData& c, int count) {
  float s = 0, e = 0;
  c.getStartEnd(s, e);
  std::vector<Vector3f> points;
  for (int k = 0; k <= count; ++k) points.push_back(at(c, s + (e - s) * float(k) / float(count)));
  return points;
}

float cornersLength(const std::vector<Vector3f>& points) {
  float length = 0;
  for (size_t k = 0; k + 1 < points.size(); ++k) length += distance(points[k], points[k + 1]);
  return length;
}

float cornersNearest(const std::vector<Vector3f>& points, const Vector3f& q) {
  float nearest = 1e30f;
  for (const Vector3f& p : points) nearest = std::min(nearest, distance(p, q));
  return nearest;
}

// A square of side 4 about (0, 0) ... (4, 4), degree 1, corners at the knots 0 ... 4 (the seam at
// (0, 0)).
VxNurbsCurveData cornersSquare() {
  return curveRecord({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, 1, {0, 1, 2, 3, 4}, {2, 1, 1, 1, 2});
}

}  // namespace

TEST(VxFilletCurveAlgoTest, SeveralCornersOfAnOpenCurveAreRounded) {
  // A step: (0, 0) to (10, 0) to (10, 10) to (20, 10), corners at the knots 1 and 2. A negative
  // radius counts by its size.
  const VxNurbsCurveData step =
      curveRecord({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, 1, {0, 1, 2, 3}, {2, 1, 1, 2});
  VxNurbsCurveData out;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(out, step, QsArray<float>{1.0f, 2.0f}, QsArray<float>{1.0f, -2.0f}));
  const std::vector<Vector3f> points = cornersSamples(out, 4000);
  EXPECT_LT(distance(points.front(), Vector3f(0, 0, 0)), 1e-3f);
  EXPECT_LT(distance(points.back(), Vector3f(20, 10, 0)), 1e-3f);
  // Each right angle is cut by a quarter circle: a straight length of 2r becomes pi r / 2, and
  // the curve passes the corner at r (sqrt 2 - 1).
  const float pi = 3.14159265f;
  EXPECT_NEAR(cornersLength(points), 30.0f - 2 * 1 - 2 * 2 + pi / 2 * (1 + 2), 0.01f);
  EXPECT_NEAR(cornersNearest(points, Vector3f(10, 0, 0)), 1.0f * (std::sqrt(2.0f) - 1), 0.005f);
  EXPECT_NEAR(cornersNearest(points, Vector3f(10, 10, 0)), 2.0f * (std::sqrt(2.0f) - 1), 0.005f);
  // The tangent points stay on the curve; the arcs lie on their circles.
  for (const Vector3f& touch : {Vector3f(9, 0, 0), Vector3f(10, 1, 0), Vector3f(10, 8, 0), Vector3f(12, 10, 0)})
    EXPECT_LT(cornersNearest(points, touch), 0.01f) << touch.x() << " " << touch.y();
  for (const Vector3f& p : points) {
    ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
    if (p.x() > 9.001f && p.x() < 10.0f && p.y() < 1.0f) {
      EXPECT_NEAR(distance(p, Vector3f(9, 1, 0)), 1.0f, 2e-3f) << p.x() << " " << p.y();
    }
    if (p.x() > 10.0f && p.x() < 11.999f && p.y() > 8.0f) {
      EXPECT_NEAR(distance(p, Vector3f(12, 8, 0)), 2.0f, 2e-3f) << p.x() << " " << p.y();
    }
  }
}

TEST(VxFilletCurveAlgoTest, CornersThatCannotBeMadeArePassedOver) {
  const VxNurbsCurveData step =
      curveRecord({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, 1, {0, 1, 2, 3}, {2, 1, 1, 2});
  struct Case {
    std::vector<float> params, radii;
  };
  // The curve's start (nothing before it), a radius of 0, a parameter past the end, a corner
  // before the end of the last round, and a round wider than the legs.
  const Case cases[] = {{{0.0f}, {1.0f}}, {{1.0f}, {0.0f}}, {{5.0f}, {1.0f}}, {{2.0f, 1.0f}, {1.0f, 1.0f}},
                        {{1.0f}, {50.0f}}};
  for (const Case& c : cases) {
    VxNurbsCurveData out;
    const QsArray<float> params(c.params.data(), c.params.data() + c.params.size());
    const QsArray<float> radii(c.radii.data(), c.radii.data() + c.radii.size());
    ASSERT_TRUE(VxFilletCurveAlgo::chamfer(out, step, params, radii));
    const std::vector<Vector3f> points = cornersSamples(out, 20000);
    // The corner at knot 2 of the fourth case is made, the one at knot 1 after it is not.
    const bool second = c.params.size() == 2;
    EXPECT_NEAR(cornersNearest(points, Vector3f(10, 0, 0)), 0.0f, 0.002f) << c.params[0];
    EXPECT_NEAR(cornersNearest(points, Vector3f(10, 10, 0)), second ? std::sqrt(2.0f) - 1 : 0.0f, 0.002f);
    EXPECT_NEAR(cornersLength(points), second ? 30.0f - 2 + 3.14159265f / 2 : 30.0f, 0.01f) << c.params[0];
  }
}

TEST(VxFilletCurveAlgoTest, ClosedCurveIsRoundedAcrossItsSeamOnce) {
  const VxNurbsCurveData square = cornersSquare();
  const float pi = 3.14159265f;
  // Every corner, the seam given at both ends of the interval: four quarter circles.
  VxNurbsCurveData all;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(all, square, QsArray<float>{0, 1, 2, 3, 4}, QsArray<float>(5, 1.0f)));
  std::vector<Vector3f> points = cornersSamples(all, 4000);
  EXPECT_LT(distance(points.front(), points.back()), 1e-3f);
  EXPECT_NEAR(cornersLength(points), 16.0f - 8.0f + 2 * pi, 0.01f);
  for (const Vector3f& corner : {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(4, 4, 0), Vector3f(0, 4, 0)})
    EXPECT_NEAR(cornersNearest(points, corner), std::sqrt(2.0f) - 1, 0.005f) << corner.x() << " " << corner.y();
  for (const Vector3f& p : points) {
    EXPECT_GT(p.x(), -1e-3f);
    EXPECT_LT(p.x(), 4.001f);
    EXPECT_GT(p.y(), -1e-3f);
    EXPECT_LT(p.y(), 4.001f);
  }

  // The seam alone: one quarter circle there, the other corners kept.
  VxNurbsCurveData seam;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(seam, square, QsArray<float>{0}, QsArray<float>{1.0f}));
  points = cornersSamples(seam, 4000);
  EXPECT_LT(distance(points.front(), points.back()), 1e-3f);
  EXPECT_NEAR(cornersLength(points), 16.0f - 2.0f + pi / 2, 0.01f);
  EXPECT_NEAR(cornersNearest(points, Vector3f(0, 0, 0)), std::sqrt(2.0f) - 1, 0.005f);
  EXPECT_LT(cornersNearest(points, Vector3f(4, 0, 0)), 0.005f);
  EXPECT_LT(cornersNearest(points, Vector3f(0, 4, 0)), 0.005f);

  // Two corners away from the seam: the curve then runs from the first round round the seam to
  // the second and on back to the first.
  VxNurbsCurveData inner;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(inner, square, QsArray<float>{1, 2}, QsArray<float>{1.0f, 1.0f}));
  points = cornersSamples(inner, 4000);
  EXPECT_LT(distance(points.front(), points.back()), 1e-3f);
  EXPECT_NEAR(cornersLength(points), 16.0f - 4.0f + pi, 0.01f);
  EXPECT_NEAR(cornersNearest(points, Vector3f(4, 0, 0)), std::sqrt(2.0f) - 1, 0.005f);
  EXPECT_NEAR(cornersNearest(points, Vector3f(4, 4, 0)), std::sqrt(2.0f) - 1, 0.005f);
  EXPECT_LT(cornersNearest(points, Vector3f(0, 0, 0)), 0.005f);
  EXPECT_LT(cornersNearest(points, Vector3f(0, 4, 0)), 0.005f);
}

TEST(VxFilletCurveAlgoTest, SeveralCornersWithoutParametersCopyOrRefused) {
  QuietKit quiet;
  const VxNurbsCurveData square = cornersSquare();
  VxNurbsCurveData copy;
  ASSERT_TRUE(VxFilletCurveAlgo::chamfer(copy, square, QsArray<float>{}, QsArray<float>{1.0f}));
  EXPECT_EQ(copy.getCVs()->m_points, square.getCVs()->m_points);
  // A curve the kit refuses: false, out as it was.
  VxNurbsCurveData out = segmentRecord(Vector3f(7, 7, 7), Vector3f(8, 8, 8));
  EXPECT_FALSE(VxFilletCurveAlgo::chamfer(out, VxNurbsCurveData(), QsArray<float>{0.5f}, QsArray<float>{1.0f}));
  EXPECT_EQ(at(out, 0), Vector3f(7, 7, 7));
}
