/*
 * Checks BOOLEEN_2D::booleanCurves on closed polylines in the plane z = 0, mostly through signed
 * areas and contour counts rather than exact point lists. Most tests build two sets from point
 * lists, combine them into a result that already holds a marker polyline, and then either measure
 * the contours or check that the marker is still there. The marker is how a call that produced
 * nothing is told from one that did. The last test drops the marker and checks area identities on
 * random star polygons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Boolean/BOOLEEN_2D.h"

namespace Booleen2DTests {

// These values go to booleanCurves as plain ints. RefusedInputsLeaveTheResult relies on 5, -1 and
// 1000 lying outside this range, so a new operation numbered 5 would need that list changed.
enum { kUnion = 0, kIntersection = 1, kDifference = 2, kExclusiveOr = 3, kCut = 4 };

using Points = std::vector<Vector3f>;

VxPolylineSetData setOf(const std::vector<Points>& polylines) {
  VxPolylineSetData set;
  for (const Points& p : polylines) set.addPolyline(p.data(), int(p.size()), true);
  return set;
}

// The corners run counter-clockwise from the lower left one. The clockwise form keeps the same
// first corner and reverses the other three.
Points square(float x, float y, float size, bool clockwise = false) {
  Points p = {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
  if (clockwise) p = {p[0], p[3], p[2], p[1]};
  return p;
}

// EXPECT is used because ASSERT cannot return from a function that yields a value. The points are
// copied out, so the returned list does not depend on the local polyline.
Points polylinePoints(const VxPolylineSetData& set, int i) {
  VxPolylineData polyline;
  EXPECT_TRUE(set.getPolylineData(i, polyline));
  return Points(polyline.getPoints(), polyline.getPoints() + polyline.getNumPoints());
}

// Shoelace sum, positive for counter-clockwise. For the unit square the four terms are 0, 1, 1 and
// 0, giving 2 / 2 = 1. The modulo closes the contour, and a repeated first point would only add a
// zero term.
double signedArea(const Points& p) {
  double sum = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector3f& a = p[i];
    const Vector3f& b = p[(i + 1) % p.size()];
    sum += double(a[0]) * b[1] - double(b[0]) * a[1];
  }
  return sum / 2.0;
}

// The area a result encloses: outer contours count positive, holes negative.
double areaOf(const VxPolylineSetData& set) {
  double total = 0.0;
  for (int i = 0; i < set.getNumPolylines(); ++i) total += signedArea(polylinePoints(set, i));
  return total;
}

// A set left untouched keeps its one marker polyline.
VxPolylineSetData marker() { return setOf({square(100, 100, 1)}); }

VxPolylineSetData run(const VxPolylineSetData& a, const VxPolylineSetData& b, int op) {
  VxPolylineSetData result = marker();
  BOOLEEN_2D::booleanCurves(result, a, b, op);
  return result;
}

// The count is tested first, so that polyline 0 is not asked of an empty set. The marker's
// coordinates, 100 and 101, are exact in float.
bool untouched(const VxPolylineSetData& result) {
  return result.getNumPolylines() == 1 && polylinePoints(result, 0) == square(100, 100, 1);
}

// Three corners of each square survive and two crossings are added, hence 8 points; the area is 1
// + 1 - 0.25 = 1.75. Its positive sign shows that the result is counter-clockwise although both
// inputs are clockwise.
TEST(Booleen2DTest, UnionOfTwoClockwiseSquaresIsOneCounterClockwiseOctagon) {
  const VxPolylineSetData result =
      run(setOf({square(0, 0, 1, true)}), setOf({square(0.5f, 0.5f, 1, true)}), kUnion);
  ASSERT_EQ(result.getNumPolylines(), 1);
  VxPolylineData polyline;
  ASSERT_TRUE(result.getPolylineData(0, polyline));
  EXPECT_TRUE(polyline.m_closed);
  const Points points = polylinePoints(result, 0);
  EXPECT_EQ(points.size(), 8u);
  EXPECT_NEAR(signedArea(points), 1.75, 1e-6);
  int crossings = 0;
  for (const Vector3f& p : points)
    crossings += (p - Vector3f(1, 0.5f, 0)).norm() < 1e-5f || (p - Vector3f(0.5f, 1, 0)).norm() < 1e-5f;
  EXPECT_EQ(crossings, 2);
}

TEST(Booleen2DTest, OperationsOnOverlappingSquares) {
  const VxPolylineSetData a = setOf({square(0, 0, 2)});
  const VxPolylineSetData b = setOf({square(1, 1, 2)});
  // The squares have area 4 each and share 1: the union is 4 + 4 - 1 = 7, the difference 4 - 1 =
  // 3, the exclusive or 7 - 1 = 6. The last consists of two L shapes of area 3 that touch at the
  // crossings and must stay separate contours.
  const struct {
    int op;
    int polylines;
    double area;
  } cases[] = {
      {kUnion, 1, 7.0}, {kIntersection, 1, 1.0}, {kDifference, 1, 3.0}, {kExclusiveOr, 2, 6.0},
  };
  for (const auto& k : cases) {
    const VxPolylineSetData result = run(a, b, k.op);
    EXPECT_EQ(result.getNumPolylines(), k.polylines) << "operation " << k.op;
    EXPECT_NEAR(areaOf(result), k.area, 1e-5) << "operation " << k.op;
    for (int i = 0; i < result.getNumPolylines(); ++i)
      EXPECT_GT(signedArea(polylinePoints(result, i)), 0.0) << "operation " << k.op;
  }
}

// The order matters here too: the outer contour is expected at index 0 and the hole at index 1.
TEST(Booleen2DTest, DifferenceOfAnInnerSquareMakesAHole) {
  const VxPolylineSetData result =
      run(setOf({square(0, 0, 10)}), setOf({square(2, 2, 1)}), kDifference);
  ASSERT_EQ(result.getNumPolylines(), 2);
  EXPECT_NEAR(signedArea(polylinePoints(result, 0)), 100.0, 1e-5);
  EXPECT_NEAR(signedArea(polylinePoints(result, 1)), -1.0, 1e-5) << "the hole is clockwise";
  // The inner square united with the outer is the outer one alone.
  const VxPolylineSetData united = run(setOf({square(0, 0, 10)}), setOf({square(2, 2, 1)}), kUnion);
  ASSERT_EQ(united.getNumPolylines(), 1);
  EXPECT_NEAR(areaOf(united), 100.0, 1e-5);
}

TEST(Booleen2DTest, DisjointSquares) {
  const VxPolylineSetData a = setOf({square(0, 0, 1)});
  const VxPolylineSetData b = setOf({square(5, 0, 1)});
  EXPECT_TRUE(untouched(run(a, b, kIntersection))) << "nothing results";
  const VxPolylineSetData united = run(a, b, kUnion);
  EXPECT_EQ(united.getNumPolylines(), 2);
  EXPECT_NEAR(areaOf(united), 2.0, 1e-6);
}

// Every edge coincides with its twin, so there are no proper crossings to work from. Operations
// with an empty outcome must leave the marker in place, not clear the result.
TEST(Booleen2DTest, IdenticalInputs) {
  const VxPolylineSetData a = setOf({square(0, 0, 1)});
  for (int op : {kUnion, kIntersection}) {
    const VxPolylineSetData result = run(a, a, op);
    ASSERT_EQ(result.getNumPolylines(), 1) << op;
    EXPECT_NEAR(areaOf(result), 1.0, 1e-6) << op;
  }
  for (int op : {kDifference, kExclusiveOr, kCut})
    EXPECT_TRUE(untouched(run(a, a, op))) << op;
}

// Each outline is broken at the two crossings into two pieces, so two outlines give 4.
TEST(Booleen2DTest, CutGivesOpenPiecesMeetingAtTheCrossings) {
  const VxPolylineSetData result =
      run(setOf({square(0, 0, 2)}), setOf({square(1, 1, 2)}), kCut);
  ASSERT_EQ(result.getNumPolylines(), 4);
  const Vector3f crossings[] = {{2, 1, 0}, {1, 2, 0}};
  for (int i = 0; i < result.getNumPolylines(); ++i) {
    VxPolylineData piece;
    ASSERT_TRUE(result.getPolylineData(i, piece));
    EXPECT_FALSE(piece.m_closed);
    const Points p = polylinePoints(result, i);
    for (const Vector3f& end : {p.front(), p.back()}) {
      bool atCrossing = false;
      for (const Vector3f& c : crossings) atCrossing = atCrossing || (end - c).norm() < 1e-5f;
      EXPECT_TRUE(atCrossing) << "piece " << i;
    }
  }
}

// The figure eight crosses itself at (10.5, 0.5), the second has too few points and the third is
// collinear. They lie far from the squares, so the expected result is the same single contour of
// area 7 as without them.
TEST(Booleen2DTest, BadPolylinesAreDroppedAndTheOthersTakePart) {
  const Points figureEight = {{10, 0, 0}, {11, 1, 0}, {11, 0, 0}, {10, 1, 0}};
  const Points twoPoints = {{20, 0, 0}, {21, 0, 0}};
  const Points flat = {{30, 0, 0}, {31, 0, 0}, {32, 0, 0}};
  const VxPolylineSetData a = setOf({figureEight, square(0, 0, 2), twoPoints, flat});
  const VxPolylineSetData result = run(a, setOf({square(1, 1, 2)}), kUnion);
  ASSERT_EQ(result.getNumPolylines(), 1);
  EXPECT_NEAR(areaOf(result), 7.0, 1e-5);
  // Only bad polylines: nothing to combine.
  EXPECT_TRUE(untouched(run(setOf({figureEight, flat}), setOf({square(1, 1, 2)}), kUnion)));
}

TEST(Booleen2DTest, AClosedPolylineRepeatingItsFirstPointCounts) {
  Points closed = square(0, 0, 2);
  closed.push_back(closed.front());
  const VxPolylineSetData result = run(setOf({closed}), setOf({square(1, 1, 2)}), kUnion);
  ASSERT_EQ(result.getNumPolylines(), 1);
  EXPECT_NEAR(areaOf(result), 7.0, 1e-5);
}

// An empty operand is refused even for a union, which does not fall back to the other operand. A
// single NaN coordinate leaves the result alone as well.
TEST(Booleen2DTest, RefusedInputsLeaveTheResult) {
  const VxPolylineSetData a = setOf({square(0, 0, 2)});
  const VxPolylineSetData b = setOf({square(1, 1, 2)});
  EXPECT_TRUE(untouched(run(a, VxPolylineSetData(), kUnion)));
  EXPECT_TRUE(untouched(run(VxPolylineSetData(), b, kUnion)));
  for (int op : {5, -1, 1000}) EXPECT_TRUE(untouched(run(a, b, op))) << op;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Points broken = {{0, 0, 0}, {nan, 0, 0}, {1, 1, 0}};
  EXPECT_TRUE(untouched(run(setOf({broken}), b, kUnion)));
}

// Sets of random star polygons: the areas of the results must add up.
Points star(std::mt19937& random, float cx, float cy, int spikes) {
  // The angles increase evenly and the radius stays at 0.3 or more, so the polygon runs
  // counter-clockwise round its centre and cannot cross itself.
  std::uniform_real_distribution<float> radius(0.3f, 1.0f);
  Points p;
  for (int i = 0; i < spikes; ++i) {
    const double angle = 2.0 * M_PI * i / spikes;
    const float r = radius(random);
    p.push_back({cx + r * float(std::cos(angle)), cy + r * float(std::sin(angle)), 0});
  }
  return p;
}

// The least distance of a vertex of P from an edge of Q.
double clearance(const Points& P, const Points& Q) {
  double least = std::numeric_limits<double>::max();
  for (const Vector3f& v : P)
    for (size_t i = 0; i < Q.size(); ++i) {
      const Vector3f& a = Q[i];
      const Vector3f& b = Q[(i + 1) % Q.size()];
      const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
      // The projection onto the edge is clamped to its ends: for the edge (0, 0) to (2, 0) and the
      // vertex (3, 1), t = 1.5 becomes 1 and the distance is about 1.414. Neighbouring star
      // vertices never coincide, so the divisor is not zero.
      const double t = std::clamp(((v[0] - a[0]) * dx + (v[1] - a[1]) * dy) / (dx * dx + dy * dy),
                                  0.0, 1.0);
      least = std::min(least, std::hypot(a[0] + t * dx - v[0], a[1] + t * dy - v[1]));
    }
  return least;
}

// Inputs in general position: crossings closer than the boolean's tolerance (0.0001) to a
// vertex are snapped onto it, which the areas would show.
TEST(Booleen2DTest, AreasOfRandomStarsAddUp) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> offset(-0.6f, 0.6f);
  int tested = 0;
  // Only accepted pairs count towards the 40, while trial numbers every pair drawn and so
  // identifies a failing one.
  for (int trial = 0; tested < 40; ++trial) {
    const Points starA = star(random, 0, 0, 24);
    const Points starB = star(random, offset(random), offset(random), 31);
    // Clearance is measured both ways because each call looks only at the vertices of its first
    // polygon. The limit is twenty times the tolerance.
    if (std::min(clearance(starA, starB), clearance(starB, starA)) < 0.002) continue;
    ++tested;
    const VxPolylineSetData a = setOf({starA});
    const VxPolylineSetData b = setOf({starB});
    const double areaA = areaOf(a), areaB = areaOf(b);
    // Starts from an empty set instead of the marker, whose area of 1 would otherwise be counted
    // if nothing were produced.
    auto area = [&](int op) {
      VxPolylineSetData result;
      BOOLEEN_2D::booleanCurves(result, a, b, op);
      return areaOf(result);
    };
    // The union counts the shared part once, so adding the intersection restores the sum of both
    // areas; with the squares above, 7 + 1 = 4 + 4.
    const double united = area(kUnion), common = area(kIntersection);
    EXPECT_NEAR(united + common, areaA + areaB, 1e-4) << "trial " << trial;
    EXPECT_NEAR(area(kDifference), areaA - common, 1e-4) << "trial " << trial;
    EXPECT_NEAR(area(kExclusiveOr), united - common, 1e-4) << "trial " << trial;
  }
}

}  // namespace Booleen2DTests

