#include <gtest/gtest.h>

#include "core/Intersection.h"
#include "core/tests/TestHelpers.h"

using CoreTests::expectSameVec;

namespace {

const Vector3f kX(1, 0, 0);
const Vector3f kY(0, 1, 0);
const Vector3f kZ(0, 0, 1);

QsLine line(const Vector3f& o, const Vector3f& d) { return QsLine(o, d, true); }

// A line whose direction is stored as given, without the rounding of normalization.
QsLine rawLine(const Vector3f& o, const Vector3f& d) {
  QsLine l;
  l.origin = o;
  l.direction = d;
  return l;
}


Plane planeFrom(const Vector3f& n, float distance) {
  Plane p;
  p.setNormal(n);
  p.distance = distance;
  return p;
}

}  // namespace

TEST(InterLineLineTest, CrossingSkewAndParallel) {
  Vector3f p(7, 7, 7);
  float t1 = 7;
  float t2 = 7;
  EXPECT_EQ(interLineLine(p, t1, t2, line(Vector3f(0, 0, 0), kX), line(Vector3f(0, 1, 0), kY)),
            e_intersection);
  expectSameVec(p, 0, 0, 0);
  EXPECT_EQ(t1, 0.0f);
  EXPECT_EQ(t2, -1.0f);

  // Skew: the solution in the z plane is still written.
  p = Vector3f(7, 7, 7);
  EXPECT_EQ(interLineLine(p, t1, t2, line(Vector3f(0, 0, 0), kX), line(Vector3f(0, 0, 1), kY)),
            e_noIntersection);
  expectSameVec(p, 0, 0, 0);

  p = Vector3f(7, 7, 7);
  t1 = t2 = 7;
  EXPECT_EQ(interLineLine(p, t1, t2, line(Vector3f(0, 0, 0), kX), line(Vector3f(0, 3, 0), kX)),
            e_parallel);
  expectSameVec(p, 7, 7, 7);
  EXPECT_EQ(t1, 7.0f);
  EXPECT_EQ(t2, 7.0f);
}

TEST(InterLineLineTest, SolvesInTheBestPlane) {
  // Lines in the plane x = 2 (cross product along x): the y, z coordinates carry the solution.
  Vector3f p;
  float t1 = 0;
  float t2 = 0;
  EXPECT_EQ(interLineLine(p, t1, t2, line(Vector3f(2, 0, 3), kY), line(Vector3f(2, 5, 0), kZ)),
            e_intersection);
  expectSameVec(p, 2, 5, 3);
  EXPECT_EQ(t1, 5.0f);
  EXPECT_EQ(t2, 3.0f);
  // Lines in the plane y = -1.
  EXPECT_EQ(interLineLine(p, t1, t2, line(Vector3f(4, -1, 0), kZ), line(Vector3f(0, -1, 2), kX)),
            e_intersection);
  expectSameVec(p, 4, -1, 2);
  EXPECT_EQ(t1, 2.0f);
  EXPECT_EQ(t2, 4.0f);
}

TEST(InterTwoCoplanarLinesTest, UsesXAndYOnly) {
  Vector3f p;
  float t = 9;
  EXPECT_EQ(interTwoCoplanarLines(p, t, line(Vector3f(-2, 1, 0), kX), line(Vector3f(3, -4, 0), kY)),
            e_intersection);
  EXPECT_EQ(t, 5.0f);
  expectSameVec(p, 3, 1, 0);
  t = 9;
  EXPECT_EQ(interTwoCoplanarLines(p, t, line(Vector3f(0, 0, 0), kX), line(Vector3f(0, 1, 0), kX)),
            e_parallel);
  EXPECT_EQ(t, 9.0f);
}

TEST(InterLinePlaneTest, AxisPlanes) {
  float t = 9;
  const QsLine diagonal = rawLine(Vector3f(1, 1, 1), Vector3f(0, 0.6f, 0.8f));
  EXPECT_EQ(interLinePlaneXY(t, diagonal, 5, 0.001f), e_intersection);
  EXPECT_EQ(t, static_cast<float>(4.0 / 0.8f));
  EXPECT_EQ(interLinePlaneXZ(t, diagonal, -2, 0.001f), e_intersection);
  EXPECT_EQ(t, static_cast<float>(-3.0 / 0.6f));
  // Along y and z only: parallel to every plane x = const.
  t = 9;
  EXPECT_EQ(interLinePlaneYZ(t, diagonal, 1.0005f, 0.001f), e_lineInPlane);
  EXPECT_EQ(interLinePlaneYZ(t, diagonal, 1.002f, 0.001f), e_parallel);
  EXPECT_EQ(t, 9.0f);
}

TEST(InterLinePlaneTest, CrossingInPlaneAndParallel) {
  const Plane z0;
  Vector3f p(7, 7, 7);
  float t = 9;
  EXPECT_EQ(interLinePlane(p, t, line(Vector3f(0, 0, 0), kZ), z0), e_intersection);
  EXPECT_EQ(t, 0.0f);
  expectSameVec(p, 0, 0, 0);
  EXPECT_EQ(interLinePlane(p, t, line(Vector3f(1, 2, 4), Vector3f(0, 0, -1)), z0), e_intersection);
  EXPECT_EQ(t, 4.0f);
  expectSameVec(p, 1, 2, 0);

  p = Vector3f(7, 7, 7);
  t = 9;
  EXPECT_EQ(interLinePlane(p, t, line(Vector3f(0, 0, 0), kX), z0), e_lineInPlane);
  EXPECT_EQ(interLinePlane(p, t, line(Vector3f(0, 0, 1), kX), z0), e_parallel);
  expectSameVec(p, 7, 7, 7);
  EXPECT_EQ(t, 9.0f);
}

TEST(InterSegmentPlaneTest, RangeAndPulledEnds) {
  const Plane z0;
  Vector3f p;
  float t = 9;
  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, -1), Vector3f(0, 0, 1)), z0, 0.0f),
            e_intersection);
  EXPECT_EQ(t, 0.5f);
  expectSameVec(p, 0, 0, 0);

  // A crossing just before the start, within eps, is pulled onto the start.
  EXPECT_EQ(
      interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 0.00005f), Vector3f(0, 0, 1)), z0, 0.001f),
      e_intersection);
  EXPECT_EQ(t, 0.0f);
  expectSameVec(p, 0, 0, 0.00005f);
  // ... and one just beyond the end onto the end.
  EXPECT_EQ(
      interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 1), Vector3f(0, 0, 0.00005f)), z0, 0.001f),
      e_intersection);
  EXPECT_EQ(t, 1.0f);
  expectSameVec(p, 0, 0, 0.00005f);

  // With eps 0 a crossing exactly at the start is out, one exactly at the end is in.
  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), z0, 0.0f),
            e_noIntersection);
  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 1), Vector3f(0, 0, 0)), z0, 0.0f),
            e_intersection);
  EXPECT_EQ(t, 1.0f);

  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 1), Vector3f(0, 0, 2)), z0, 0.001f),
            e_noIntersection);
}

TEST(InterSegmentPlaneTest, DegenerateAndParallel) {
  const Plane z0;
  Vector3f p(7, 7, 7);
  float t = 9;
  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(1, 1, 0), Vector3f(1, 1, 0)), z0, 0.1f),
            e_noIntersection);
  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 0), Vector3f(3, 0, 0)), z0, 0.1f),
            e_lineInPlane);
  EXPECT_EQ(interSegmentPlane(p, t, QsSegment(Vector3f(0, 0, 1), Vector3f(3, 0, 1)), z0, 0.1f),
            e_parallel);
  expectSameVec(p, 7, 7, 7);
  EXPECT_EQ(t, 9.0f);
}

TEST(InterSegmentSegmentTest, CrossingOutOfRangeAndParallel) {
  const QsSegment a(Vector3f(0, 0, 0), Vector3f(2, 0, 0));
  Vector3f p;
  float t = 9;
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(1, -1, 0), Vector3f(1, 1, 0))),
            e_intersection);
  expectSameVec(p, 1, 0, 0);
  EXPECT_EQ(t, 1.0f);  // a length along a, not a fraction
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(3, -1, 0), Vector3f(3, 1, 0))),
            e_noIntersection);
  // Touching at an end meets; the other segment's range counts too.
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(2, 0, 0), Vector3f(2, 1, 0))),
            e_intersection);
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(1, 1, 0), Vector3f(1, 2, 0))),
            e_noIntersection);
  // Collinear and zero-length segments report parallel.
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(1, 0, 0), Vector3f(3, 0, 0))),
            e_parallel);
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(1, 0, 0), Vector3f(1, 0, 0))),
            e_parallel);
  // Skew.
  EXPECT_EQ(interSegmentSegment(p, t, a, QsSegment(Vector3f(1, -1, 1), Vector3f(1, 1, 1))),
            e_noIntersection);
}

TEST(InterLineTriangleTest, BarycentricCoordinates) {
  Vector3f p;
  float u = 9;
  float v = 9;
  bool inside = false;
  const QsLine zAxis;
  EXPECT_EQ(interLineTriangle(p, u, v, inside, zAxis, Vector3f(0, 0, 0), Vector3f(1, 0, 0),
                              Vector3f(0, 1, 0)),
            e_intersection);
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(v, 0.0f);
  EXPECT_TRUE(inside);
  expectSameVec(p, 0, 0, 0);

  EXPECT_EQ(interLineTriangle(p, u, v, inside, zAxis, Vector3f(1, 1, 0), Vector3f(2, 1, 0),
                              Vector3f(1, 2, 0)),
            e_intersection);
  EXPECT_FALSE(inside);
  EXPECT_EQ(u, -1.0f);
  EXPECT_EQ(v, -1.0f);
  expectSameVec(p, 0, 0, 0);

  // On the hypotenuse (u + v = 1, edges included), from behind the origin.
  EXPECT_EQ(interLineTriangle(p, u, v, inside, line(Vector3f(0.5f, 0.5f, 3), kZ), Vector3f(0, 0, 0),
                              Vector3f(1, 0, 0), Vector3f(0, 1, 0)),
            e_intersection);
  EXPECT_EQ(u, 0.5f);
  EXPECT_EQ(v, 0.5f);
  EXPECT_TRUE(inside);

  // Parallel to the triangle's plane.
  u = v = 9;
  inside = true;
  EXPECT_EQ(interLineTriangle(p, u, v, inside, line(Vector3f(0, 0, 1), kX), Vector3f(0, 0, 0),
                              Vector3f(1, 0, 0), Vector3f(0, 1, 0)),
            e_noIntersection);
  EXPECT_FALSE(inside);
  EXPECT_EQ(u, 9.0f);
}

TEST(InterPlanePlaneTest, LineCoincidentAndParallel) {
  QsLine result;
  EXPECT_EQ(interPlanePlane(result, planeFrom(kZ, 0), planeFrom(kX, -1)), e_intersection);
  expectSameVec(result.origin, 1, 0, 0);
  expectSameVec(result.direction, 0, 1, 0);

  result = QsLine();
  EXPECT_EQ(interPlanePlane(result, planeFrom(kZ, -2), planeFrom(kZ, -2.00005f)), e_coincident);
  EXPECT_EQ(interPlanePlane(result, planeFrom(kZ, -2), planeFrom(kZ, -3)), e_parallel);
  // The same plane with its normal reversed has the opposite distance: parallel.
  EXPECT_EQ(interPlanePlane(result, planeFrom(kZ, -2), planeFrom(Vector3f(0, 0, -1), 2)),
            e_parallel);
  expectSameVec(result.origin, 0, 0, 0);
  expectSameVec(result.direction, 0, 0, 1);
}

TEST(InterLineBoundingBoxTest, EntryExitAndFace) {
  const BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  float tIn = 9;
  float tOut = 9;
  int fx = 9;
  int fy = 9;
  int fz = 9;
  EXPECT_TRUE(interLineBoundingBox(tIn, tOut, fx, fy, fz, line(Vector3f(-1, 0.5f, 0.5f), kX), box));
  EXPECT_EQ(tIn, 1.0f);
  EXPECT_EQ(tOut, 2.0f);
  EXPECT_EQ(fx, -1);
  EXPECT_EQ(fy, 0);
  EXPECT_EQ(fz, 0);

  EXPECT_FALSE(interLineBoundingBox(tIn, tOut, fx, fy, fz,
                                    line(Vector3f(2, 0, 0.5f), Vector3f(0.6f, 0.8f, 0)), box));
  EXPECT_EQ(tIn, 0.0f);
  EXPECT_EQ(tOut, 0.0f);
  // The face found before the miss was detected stays: tIn was the parameter at min.y.
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, -1);
  EXPECT_EQ(fz, 0);

  // Entering through the top face, going down.
  EXPECT_TRUE(interLineBoundingBox(tIn, tOut, fx, fy, fz,
                                   line(Vector3f(0.25f, 0.5f, 3), Vector3f(0, 0, -1)), box));
  EXPECT_EQ(tIn, 2.0f);
  EXPECT_EQ(tOut, 3.0f);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0);
  EXPECT_EQ(fz, 1);

  tIn = tOut = 9;
  interLineBoundingBox(tIn, tOut, line(Vector3f(0.5f, -2, 0.5f), kY), box);
  EXPECT_EQ(tIn, 2.0f);
  EXPECT_EQ(tOut, 3.0f);
}

TEST(InterLineBoundingBoxTest, ThroughAnEdgeOnlyIsNoCrossing) {
  const BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  float tIn = 9;
  float tOut = 9;
  int fx = 9;
  int fy = 9;
  int fz = 9;
  // Touches the edge x = 1, y = 0 only.
  QsLine diagonal(Vector3f(0, -1, 0.5f), Vector3f(2, 1, 0.5f), false);
  EXPECT_FALSE(interLineBoundingBox(tIn, tOut, fx, fy, fz, diagonal, box));
  EXPECT_NEAR(tIn, tOut, 1e-6f);
}

// A line parallel to a pair of faces and outside the slab between them misses the box, whatever
// the other slabs say: a pick ray in an orthographic view beside the box must not hit it.
TEST(InterLineBoundingBoxTest, ParallelLineBesideTheBoxMisses) {
  const BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  struct Case {
    Vector3f origin;
    Vector3f direction;
  };
  const Case beside[] = {
      {Vector3f(0.5f, 5, 0.5f), kX},                       // above in y, along x
      {Vector3f(0.5f, 0.5f, -0.01f), kY},                  // just below in z, along y
      {Vector3f(1.001f, 0.5f, 7), Vector3f(0, 0, -1)},     // front view ray right of the box
      {Vector3f(0.5f, 2, 0.5f), Vector3f(0.6f, 0, 0.8f)},  // x and z slabs overlap
  };
  for (const Case& c : beside) {
    float tIn = 9;
    float tOut = 9;
    int fx = 9;
    int fy = 9;
    int fz = 9;
    const QsLine l = line(c.origin, c.direction);
    EXPECT_FALSE(interLineBoundingBox(tIn, tOut, fx, fy, fz, l, box))
        << c.origin.x() << " " << c.origin.y() << " " << c.origin.z();
    EXPECT_EQ(tIn, 0.0f);
    EXPECT_EQ(tOut, 0.0f);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 0);
    EXPECT_EQ(fz, 0);
    tIn = tOut = 9;
    interLineBoundingBox(tIn, tOut, l, box);
    EXPECT_EQ(tIn, 0.0f);
    EXPECT_EQ(tOut, 0.0f);
  }

  // Parallel and inside the slab, or lying in a face plane: the slab does not bound the line.
  float tIn = 9;
  float tOut = 9;
  int fx = 9;
  int fy = 9;
  int fz = 9;
  EXPECT_TRUE(interLineBoundingBox(tIn, tOut, fx, fy, fz, line(Vector3f(0.5f, 1, 0.5f), kX), box));
  EXPECT_EQ(tIn, -0.5f);
  EXPECT_EQ(tOut, 0.5f);
  EXPECT_EQ(fx, -1);
  EXPECT_TRUE(interLineBoundingBox(tIn, tOut, fx, fy, fz, line(Vector3f(0.5f, 0.3f, 0), kX), box));
  EXPECT_EQ(tIn, -0.5f);
  EXPECT_EQ(tOut, 0.5f);
}

TEST(InterLineViewingVolumeTest, PairsOfPlanes) {
  // The unit cube as three pairs of inward planes.
  const Plane x0 = planeFrom(kX, 0);
  const Plane x1 = planeFrom(Vector3f(-1, 0, 0), 1);
  const Plane y0 = planeFrom(kY, 0);
  const Plane y1 = planeFrom(Vector3f(0, -1, 0), 1);
  const Plane z0 = planeFrom(kZ, 0);
  const Plane z1 = planeFrom(Vector3f(0, 0, -1), 1);
  Vector3f pIn;
  Vector3f pOut;
  float tIn = 9;
  float tOut = 9;
  interLineViewingVolume(pIn, pOut, tIn, tOut, line(Vector3f(0.5f, 0.5f, 4), Vector3f(0, 0, -1)),
                         x0, x1, y0, y1, z0, z1);
  EXPECT_EQ(tIn, 3.0f);
  EXPECT_EQ(tOut, 4.0f);
  expectSameVec(pIn, 0.5f, 0.5f, 1);
  expectSameVec(pOut, 0.5f, 0.5f, 0);

  // A miss is not detected: the interval is simply empty.
  interLineViewingVolume(pIn, pOut, tIn, tOut, line(Vector3f(2, 0, 0.5f), Vector3f(0.6f, 0.8f, 0)),
                         x0, x1, y0, y1, z0, z1);
  EXPECT_GT(tIn, tOut);
}

TEST(PointTestsTest, OnLineSegmentPlaneAndCoplanar) {
  const QsLine xAxis = line(Vector3f(0, 0, 0), kX);
  EXPECT_TRUE(pointOnLine(Vector3f(1, 0.005f, 0), xAxis, 0.0001f));
  EXPECT_FALSE(pointOnLine(Vector3f(1, 0.02f, 0), xAxis, 0.0001f));

  Plane z0;
  EXPECT_TRUE(pointOnPlane(Vector3f(3, 4, 0.0005f), z0, 0.001f));
  EXPECT_FALSE(pointOnPlane(Vector3f(3, 4, 0.002f), z0, 0.001f));
  EXPECT_TRUE(pointOnPlane(Vector3f(3, 4, -0.5f), z0, 0.5f));  // bound included

  // Coplanar: crossing or parallel lines; skew lines are not.
  EXPECT_TRUE(areCoplanar(xAxis, line(Vector3f(0, 1, 0), kY), 0.0001f));
  EXPECT_TRUE(areCoplanar(xAxis, line(Vector3f(0, 2, 0), kX), 0.0001f));
  EXPECT_FALSE(areCoplanar(xAxis, line(Vector3f(0, 0, 1), kY), 0.0001f));

  EXPECT_FALSE(pointInTriangle(Vector3f(0.1f, 0.1f, 0), Vector3f(0, 0, 0), kX, kY));
}

TEST(PointTestsTest, OnSegment) {
  const float eps = 0.0001f;
  const QsSegment s(Vector3f(1, 1, 0), Vector3f(3, 2, 0));
  EXPECT_TRUE(pointOnSegment(Vector3f(1, 1, 0), s, eps));
  EXPECT_TRUE(pointOnSegment(Vector3f(3, 2, 0), s, eps));
  EXPECT_TRUE(pointOnSegment(Vector3f(2, 1.5f, 0), s, eps));
  // Beside the segment, though projecting onto it.
  EXPECT_FALSE(pointOnSegment(Vector3f(2, 1.6f, 0), s, eps));
  EXPECT_FALSE(pointOnSegment(Vector3f(2, 1.5f, 0.1f), s, eps));
  // On the line, beyond either end.
  EXPECT_FALSE(pointOnSegment(Vector3f(5, 3, 0), s, eps));
  EXPECT_FALSE(pointOnSegment(Vector3f(-1, 0, 0), s, eps));

  // The end of one segment found on another through their crossing.
  const QsSegment a(Vector3f(0, 0, 0), Vector3f(3, 0.7f, 0));
  const QsSegment b(Vector3f(0.3f, 1, 0), Vector3f(2.1f, -1.1f, 0));
  Vector3f p;
  float t = 0;
  ASSERT_EQ(interSegmentSegment(p, t, a, b), e_intersection);
  EXPECT_TRUE(pointOnSegment(p, a, eps));
  EXPECT_TRUE(pointOnSegment(p, b, eps));

  // A zero-length segment holds its own point only.
  const QsSegment dot(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
  EXPECT_TRUE(pointOnSegment(Vector3f(1, 1, 1), dot, eps));
  EXPECT_FALSE(pointOnSegment(Vector3f(1, 2, 1), dot, eps));
}
