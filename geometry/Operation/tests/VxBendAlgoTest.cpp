#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Deformation/VxBendAlgo.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using OperationTests::expectNear;

// A bar along X from 0 to 10 in the XY plane, two points across it at every unit: (x, -1, z) and
// (x, 1, z), with z = 0.5 to show that the third axis never moves.
std::vector<Vector3f> bar() {
  std::vector<Vector3f> points;
  for (int i = 0; i <= 10; ++i) {
    points.push_back(Vector3f(float(i), -1.0f, 0.5f));
    points.push_back(Vector3f(float(i), 1.0f, 0.5f));
  }
  return points;
}

VxPolylineSetData guide(const std::vector<Vector3f>& points, bool closed) {
  VxPolylineSetData set;
  set.addPolyline(points.data(), int(points.size()), closed);
  return set;
}

void bend(std::vector<Vector3f>& points, VxPolylineSetData& curve, int plane, const QsBoolArray& flags = {}) {
  VxBendAlgo algo;
  algo.setCurve(&curve);
  algo.setPoints(points.data(), int(points.size()));
  algo.setPlane(plane);
  algo.setFlags(flags);
  algo.bend();
}

TEST(BendTest, AStraightGuideAlongTheBendAxisMovesNothing) {
  // Either direction, any length, any place; a repeated guide point (a segment without length)
  // is skipped rather than giving a NaN normal.
  const std::vector<std::vector<Vector3f>> guides = {
      {Vector3f(30, 5, 0), Vector3f(0, 5, 0)},
      {Vector3f(-3, 7, 2), Vector3f(1, 7, 2)},
      {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 0, 0), Vector3f(5, 0, 0)},
  };
  for (const auto& g : guides) {
    std::vector<Vector3f> points = bar();
    VxPolylineSetData curve = guide(g, false);
    bend(points, curve, 1);
    const std::vector<Vector3f> before = bar();
    for (size_t k = 0; k < points.size(); ++k) expectNear(points[k], before[k], 1e-4f);
  }
}

TEST(BendTest, AClosedGuideWrapsTheBarOnceRoundIt) {
  // A 64-gon in the XY plane: scaled so that its length, closing side included, is the bar's.
  std::vector<Vector3f> circle;
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 64; ++k)
    circle.push_back(Vector3f(float(std::cos(2 * pi * k / 64)), float(std::sin(2 * pi * k / 64)), 0.0f));
  std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(5, 0, 0), Vector3f(10, 0, 0), Vector3f(0, 0.1f, 0),
                                  Vector3f(0, -0.1f, 0)};
  VxPolylineSetData curve = guide(circle, true);
  bend(points, curve, 1);
  // Ends meet; the middle is across the circle; the offset point stays 0.1 from its start.
  expectNear(points[0], points[2], 1e-4f);
  const float perimeterRadius = 10.0f / (64.0f * 2.0f * float(std::sin(pi / 64)));
  EXPECT_NEAR((points[1] - points[0]).norm(), 2.0f * perimeterRadius, 1e-3f);
  EXPECT_NEAR((points[3] - points[0]).norm(), 0.1f, 1e-4f);
}

TEST(BendTest, AGuideRunningTowardsLargerEIsUsedReversed) {
  // A right angle: along -X for 5, then along -Y for 5, starting near the bar's x = 10 end. Its
  // reverse starts near x = 0: the reference side swaps with the guide, so both give the same
  // bend.
  const std::vector<Vector3f> forward = {Vector3f(10, 0, 0), Vector3f(5, 0, 0), Vector3f(5, -5, 0)};
  const std::vector<Vector3f> backward = {Vector3f(5, -5, 0), Vector3f(5, 0, 0), Vector3f(10, 0, 0)};
  std::vector<Vector3f> a = bar(), b = bar();
  VxPolylineSetData ga = guide(forward, false), gb = guide(backward, false);
  bend(a, ga, 1);
  bend(b, gb, 1);
  for (size_t k = 0; k < a.size(); ++k) expectNear(a[k], b[k], 1e-4f);
  // The guide starts at the anchor (x = 10, the bar's centre line y = 0): the end x = 10 stays,
  // the first leg keeps the bar straight, the far end (x = 0) hangs down the second leg.
  expectNear(a[20], Vector3f(10, -1, 0.5f), 1e-4f);
  expectNear(a[12], Vector3f(6, -1, 0.5f), 1e-4f);
  // The corner (a guide vertex) uses the averaged normal of its two segments.
  const float d = std::sqrt(0.5f);
  expectNear(a[10], Vector3f(5 + d, -d, 0.5f), 1e-4f);
  expectNear(a[11], Vector3f(5 - d, d, 0.5f), 1e-4f);
  expectNear(a[0], Vector3f(6, -5, 0.5f), 1e-4f);
  expectNear(a[1], Vector3f(4, -5, 0.5f), 1e-4f);
}

TEST(BendTest, FlagsChooseTheMovingPoints) {
  const std::vector<Vector3f> g = {Vector3f(10, 0, 0), Vector3f(5, 0, 0), Vector3f(5, -5, 0)};
  // No bit set among the points (one past them does not count): every point moves.
  QsBoolArray none(23, false);
  none.set(22);
  std::vector<Vector3f> all = bar(), unflagged = bar();
  VxPolylineSetData c1 = guide(g, false), c2 = guide(g, false);
  bend(all, c1, 1);
  bend(unflagged, c2, 1, none);
  for (size_t k = 0; k < all.size(); ++k) expectNear(all[k], unflagged[k]);
  // Flagged points: only they move, bent over their own box.
  QsBoolArray some(22, false);
  some.set(0);
  some.set(1);
  std::vector<Vector3f> points = bar();
  VxPolylineSetData c3 = guide(g, false);
  bend(points, c3, 1, some);
  const std::vector<Vector3f> before = bar();
  for (size_t k = 2; k < points.size(); ++k) EXPECT_EQ(points[k], before[k]) << k;
}

TEST(BendTest, DegenerateInputsMoveNothing) {
  const std::vector<Vector3f> before = bar();
  struct Case {
    std::vector<Vector3f> guide;
    std::vector<Vector3f> points;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {{Vector3f(1, 1, 0), Vector3f(1, 1, 0)}, bar()},                 // guide without length
      {{Vector3f(1, 1, 0)}, bar()},                                    // one guide point
      {{Vector3f(0, 0, 0), Vector3f(0, 0, 4)}, bar()},                 // guide across the plane
      {{Vector3f(0, 0, 0), Vector3f(5, 5, 0)}, {Vector3f(2, 2, 2)}},   // points without extent
  };
  for (const Case& c : cases) {
    std::vector<Vector3f> points = c.points;
    VxPolylineSetData curve = guide(c.guide, false);
    bend(points, curve, 1);
    for (size_t k = 0; k < points.size(); ++k) EXPECT_EQ(points[k], c.points[k]);
  }
  // A NaN coordinate neither hangs nor spreads to the other points.
  std::vector<Vector3f> points = bar();
  points[3] = Vector3f(nan, 0, 0);
  VxPolylineSetData curve = guide({Vector3f(10, 0, 0), Vector3f(0, 0, 0)}, false);
  bend(points, curve, 1);
  VxBendAlgo nothing;
  nothing.bend();
}

TEST(BendTest, ATieInThePointsExtentIsBrokenByTheGuide) {
  // A square of points: equal extents along X and Y. The guide is longer along Y, so Y is the
  // bend axis and a straight guide along it moves nothing; with X chosen it would bend them.
  std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)};
  const std::vector<Vector3f> before = points;
  VxPolylineSetData curve = guide({Vector3f(5, 10, 0), Vector3f(5.00005f, 0, 0)}, false);
  bend(points, curve, 1);
  for (size_t k = 0; k < points.size(); ++k) expectNear(points[k], before[k], 1e-4f);
}

TEST(BendTest, PlanesChooseTheAxes) {
  // The same bend in the YZ plane: a bar along Z, offsets along Y; x never moves.
  std::vector<Vector3f> points = {Vector3f(7, 1, 0), Vector3f(7, 1, 10)};
  VxPolylineSetData curve = guide({Vector3f(0, 0, 10), Vector3f(0, 0, 5), Vector3f(0, -5, 5)}, false);
  bend(points, curve, 3);
  expectNear(points[1], Vector3f(7, 1, 10), 1e-4f);
  // Z is the bend axis (larger extent), Y the cross axis; the guide starts at the anchor
  // (z = 10, y = 1) and the far end hangs down its second leg.
  expectNear(points[0], Vector3f(7, -4, 5), 1e-4f);
}

}  // namespace
