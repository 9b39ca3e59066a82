/*
 * Checks the free functions that measure, intersect, clean, convert and join polylines, using
 * small shapes whose answers can be worked out by hand. The distance and touch queries return a
 * value and write details such as the closest point through reference arguments, so several tests
 * also pin what those arguments hold for empty or invalid input. The closure tests move one shape
 * between its two forms: closed by flag alone, or closed by repeating the first point at the end.
 */
#include "core/Plane.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

using GeometryTests::kA;
using GeometryTests::kB;
using GeometryTests::kC;

namespace {

VxPolylineData polyline(std::initializer_list<Vector3f> points, bool closed) {
  VxPolylineData p;
  p.m_points = points;
  p.m_closed = closed;
  return p;
}

// Edges are numbered from their start corner: edge 1 runs up the side x = 1, and edge 3, back down
// the side x = 0, exists only when the square is closed.
VxPolylineData unitSquare(bool closed) {
  return polyline({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, closed);
}

}  // namespace

TEST(VxPolylineGeometry, PointDistance) {
  Vector3f closest(9, 9, 9);
  // An empty polyline gives distance 0 and leaves closest untouched, so a result of 0 alone does
  // not prove contact.
  EXPECT_EQ(distancePointPolyline(Vector3f(1, 1, 1), VxPolylineData(), closest), 0.0f);
  EXPECT_EQ(closest, Vector3f(9, 9, 9));
  EXPECT_FLOAT_EQ(distancePointPolyline(Vector3f(0, 3, 4), polyline({kA}, false), closest), 5.0f);
  EXPECT_EQ(closest, kA);

  // Nearest to the closing edge (0, 1) - (0, 0).
  const Vector3f p(-0.5f, 0.5f, 0);
  EXPECT_FLOAT_EQ(distancePointPolyline(p, unitSquare(true), closest), 0.5f);
  EXPECT_NEAR(closest.y(), 0.5f, 1e-6f);
  // Without the closing edge the nearest points are the corners (0, 0) and (0, 1), at about 0.707.
  EXPECT_GT(distancePointPolyline(p, unitSquare(false), closest), 0.5f);
}

TEST(VxPolylineGeometry, LineDistanceThroughTheClosingEdge) {
  const QsLine line(Vector3f(-1, 0.5f, 0), Vector3f(1, 0, 0), true);
  float t = 0, poly = 0, unit = 0;
  Vector3f closest;
  const VxPolylineData square = unitSquare(true);
  // The line crosses edges 1 and 3 at distance 0: the earlier edge wins.
  EXPECT_NEAR(distanceLinePolyline(line, square, t, poly, unit, closest), 0.0f, 1e-6f);
  // poly is the edge number plus the fraction along that edge. Edge 1 is hit halfway up, giving
  // 1.5; the equal hit on edge 3 would have given 3.5.
  EXPECT_NEAR(poly, 1.5f, 1e-5f);
  // A line through the middle of the closing edge, across the square's plane.
  const QsLine beside(Vector3f(0, 0.5f, -1), Vector3f(0, 0, 1), true);
  distanceLinePolyline(beside, square, t, poly, unit, closest);
  EXPECT_NEAR(poly, 3.5f, 1e-5f);
  // unit is the same position scaled to the whole polyline: 3.5 of 4 edges is 0.875.
  EXPECT_NEAR(unit, 0.875f, 1e-6f);
  EXPECT_NEAR(closest.x(), 0.0f, 1e-6f);
  EXPECT_NEAR(closest.y(), 0.5f, 1e-6f);

  VxIndexedPolylineData ip;
  ip.m_indices = {0, 1, 2, 3};
  ip.m_closed = true;
  distanceLineIndexedPolyline(beside, ip, square.m_points, t, poly, unit, closest);
  EXPECT_NEAR(poly, 3.5f, 1e-5f);
  // Index 7 lies outside the four points. One bad index makes the whole query return the largest
  // float, rather than skipping the edges that use it.
  ip.m_indices.push_back(7);
  EXPECT_EQ(distanceLineIndexedPolyline(beside, ip, square.m_points, t, poly, unit, closest),
            std::numeric_limits<float>::max());
  // An empty polyline also gives the largest float here, unlike the point distance, which gives 0.
  EXPECT_EQ(distanceLinePolyline(beside, VxPolylineData(), t, poly, unit, closest), std::numeric_limits<float>::max());
}

TEST(VxPolylineGeometry, CoincidenceTouchAndPlane) {
  int i = 0, j = 0;
  // The second points differ by 0.00005 and still count as coinciding. When no pair is found, as
  // below, i becomes -1 and must not be used as an index.
  EXPECT_TRUE(inter2Arrays(i, j, QsArray<Vector3f>{kA, kB}, QsArray<Vector3f>{kC, kB + Vector3f(0.00005f, 0, 0)}));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 1);
  EXPECT_FALSE(inter2Arrays(i, j, QsArray<Vector3f>{kA}, QsArray<Vector3f>{kC}));
  EXPECT_EQ(i, -1);

  int index = -1;
  Vector3f closest;
  const VxPolylineData ab = polyline({kA, kB}, false);
  EXPECT_TRUE(pointsTouchPolyline(VxPolylineDataPtr(ab), QsArray<Vector3f>{kC, Vector3f(0.5f, 0, 0)}, index, closest));
  // The index refers to the tested points, not to the polyline: C misses AB, and the second point
  // lies on it.
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(pointsTouchPolyline(VxPolylineDataPtr(ab), QsArray<Vector3f>{}, index, closest));
  // An empty polyline counts as touched by any point given, with closest set to a default vector,
  // so callers that care have to test for emptiness first.
  EXPECT_TRUE(pointsTouchPolyline(VxPolylineDataPtr(), QsArray<Vector3f>{kC}, index, closest));
  EXPECT_EQ(closest, Vector3f());

  QsArray<Vector3f> out;
  // Only the first edge, from z = -1 to z = 1, crosses the plane; the second stays at z = 1. Hence
  // one point.
  const VxPolylineData bent = polyline({Vector3f(0, 0, -1), Vector3f(0, 0, 1), Vector3f(1, 0, 1)}, false);
  const Plane z0(Vector3f(0, 0, 1), Vector3f(0, 0, 0));
  EXPECT_TRUE(interPlanePolyline(out, VxPolylineDataPtr(bent), z0));
  ASSERT_EQ(out.size(), 1);
  EXPECT_NEAR(out[0].z(), 0.0f, 1e-6f);
  EXPECT_TRUE(interPlanePolyline(out, VxPolylineDataPtr(ab), z0));
  EXPECT_EQ(out.size(), 2);
  EXPECT_FALSE(interPlanePolyline(out, VxPolylineDataPtr(), z0));
}

TEST(VxPolylineGeometry, LengthAndStepping) {
  EXPECT_FLOAT_EQ(lengthPts(unitSquare(false).m_points, false), 3.0f);
  // The length sees only the points, so the flag argument decides whether the closing edge is
  // counted.
  EXPECT_FLOAT_EQ(lengthPts(unitSquare(false).m_points, true), 4.0f);
  int j = -1;
  const VxPolylineData open = unitSquare(false);
  // At the last point of an open polyline next() stays where it is, while prev() on a closed one
  // wraps from 0 to the last point.
  EXPECT_EQ(next(j, open, 3), &open.m_points[3]);
  EXPECT_EQ(j, 3);
  VxPolylineData five = unitSquare(true);
  five.m_points.push_back(Vector3f(0, 2, 0));
  prev(j, five, 0);
  EXPECT_EQ(j, 4);
}

TEST(VxPolylineGeometry, ClosureCleaningAndForms) {
  VxPolylineData p = polyline({kA, kB, kC, kA}, false);
  cleanClosure(p);
  EXPECT_TRUE(p.m_closed);
  EXPECT_EQ(p.m_points.size(), 3);
  cleanClosure(p);
  EXPECT_EQ(p.m_points.size(), 3);
  // The control point form repeats the first point and keeps the flag set, so the count goes 3, 4,
  // 3. unCleanClosure() also repeats the point but clears the flag.
  formatPolylineAsCVs(p);
  EXPECT_EQ(p.m_points.size(), 4);
  EXPECT_TRUE(p.m_closed);
  formatCVsAsPolyline(p);
  EXPECT_EQ(p.m_points.size(), 3);
  unCleanClosure(p);
  EXPECT_FALSE(p.m_closed);
  EXPECT_EQ(p.m_points.size(), 4);

  VxPolylineData out;
  const VxPolylineData repeated = polyline({kA, kA, kB, kC}, true);
  cleanPolyline(out, VxPolylineDataPtr(repeated));
  EXPECT_EQ(out.m_points.size(), 3);
  EXPECT_TRUE(out.m_closed);

  VxPolylineSetData in, cleaned;
  in.addPolyline(polyline({kA, kB, kC, kA}, false));
  in.addPolyline(polyline({kA, kB}, false));
  cleanClosure(cleaned, in);
  ASSERT_EQ(cleaned.getNumPolylines(), 2);
  EXPECT_TRUE(cleaned.getClosure(0));
  // The first polyline shrank from four points to three, so the second one's start has to move
  // from 4 to 3.
  EXPECT_EQ(cleaned.m_starts[1], 3);
  EXPECT_FALSE(cleaned.getClosure(1));

  VxQuadMeshData q;
  q.makeGrid(Vector3f(), Vector3f(3, 1, 0), 4, 2);
  q.m_closure.clear();
  q.m_closure.closeRows();
  formatQuadAsCVs(q);
  EXPECT_EQ(q.m_nbColumns, 5);
  EXPECT_TRUE(q.m_closure.areRowsClosed());
  // With the flag cleared, only the repeated fifth column can tell formatCVsAsQuad() that the rows
  // are closed; it drops that column and sets the flag again.
  q.m_closure.clear();
  formatCVsAsQuad(q);
  EXPECT_EQ(q.m_nbColumns, 4);
  EXPECT_TRUE(q.m_closure.areRowsClosed());
}

TEST(VxPolylineGeometry, LoopExtraction) {
  const Vector3f points[4] = {kA, kB, kC, Vector3f(0, 1, 0)};
  const int vertices[5] = {3, 0, 1, 2, 3};
  // Consecutive entries bound a loop: loop 0 is vertices[0], loop 1 is vertices[1] to vertices[3].
  // The face bounds loops the same way, so {1, 2} means loop 1 alone, giving points 0, 1, 2.
  const int loops[3] = {0, 1, 4};
  const int face[2] = {1, 2};
  VxPolylineData out;
  extractFace(out, face, loops, vertices, points);
  EXPECT_TRUE(out.m_closed);
  ASSERT_EQ(out.m_points.size(), 3);
  EXPECT_EQ(out.m_points[0], kA);
  VxPolylineSetData set;
  // Uses the first two entries, 0 and 1, so the loop has the single vertex 3.
  extractLoop(set, loops, vertices, points);
  EXPECT_EQ(set.getNumPolylines(), 1);
  EXPECT_EQ(set.m_points.size(), 1);
}

TEST(VxPolylineGeometry, ConcatenationAlongAPath) {
  QsArray<VxPolylineData> polylines = {polyline({kA, kB}, false), polyline({kC, kB}, false), polyline({kC, kA}, false),
                                       polyline({kB, kC}, false), polyline({kA}, false)};
  VxPolylineData out;
  // The second number of a DirIndex is the direction. Polyline 1 is stored as C, B and walked
  // backwards, so the shared B is kept once and the result is A, B, C.
  ASSERT_TRUE(concatPolylines(polylines, QsArray<DirIndex>{DirIndex(0, 0), DirIndex(1, 1)}, out));
  ASSERT_EQ(out.m_points.size(), 3);
  EXPECT_EQ(out.m_points[2], kC);
  EXPECT_FALSE(out.m_closed);

  VxPolylineData single;
  // The one-point polyline adds nothing: the result is just AB reversed. A path holding only such
  // a polyline fails, as the last check shows.
  ASSERT_TRUE(concatPolylines(polylines, QsArray<DirIndex>{DirIndex(4, 0), DirIndex(0, 1)}, single));
  ASSERT_EQ(single.m_points.size(), 2);
  EXPECT_EQ(single.m_points[0], kB);

  VxPolylineData loop;
  // A-B, B-C, C-A returns to its start, so the final A is dropped and the flag set.
  ASSERT_TRUE(concatPolylines(polylines, QsArray<DirIndex>{DirIndex(0, 0), DirIndex(3, 0), DirIndex(2, 0)}, loop));
  EXPECT_EQ(loop.m_points.size(), 3);
  EXPECT_TRUE(loop.m_closed);

  VxPolylineData none;
  EXPECT_FALSE(concatPolylines(polylines, QsArray<DirIndex>{}, none));
  EXPECT_FALSE(concatPolylines(polylines, QsArray<DirIndex>{DirIndex(4, 0)}, none));
}
