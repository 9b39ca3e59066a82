/*
 * Checks the geometry primitives: lines with an origin and a direction, segments with two end
 * points, planes, and a projector that moves a point along a line onto a plane. A plane holds a
 * normal n and a distance d with n · p + d = 0 for its points, so the plane z = 3 facing up has
 * distance -3. Much of the suite concerns degenerate input: constructors turn it into a zero
 * vector, while setters keep the former direction or normal.
 */
#include <gtest/gtest.h>

#include "core/Plane.h"
#include "core/PlaneProjector.h"
#include "core/QsLine.h"
#include "core/tests/TestHelpers.h"

using CoreTests::expectFloatVec;

TEST(QsLineTest, ConstructionAndDirection) {
  const QsLine zAxis;
  expectFloatVec(zAxis.origin, 0, 0, 0);
  expectFloatVec(zAxis.direction, 0, 0, 1);

  // The flag tells what the second vector is: false for another point on the line, true for a
  // direction.
  const QsLine through(Vector3f(1, 1, 1), Vector3f(1, 1, 4), false);
  expectFloatVec(through.origin, 1, 1, 1);
  expectFloatVec(through.direction, 0, 0, 1);

  // The direction is normalised: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
  const QsLine along(Vector3f(1, 2, 3), Vector3f(0, 3, 4), true);
  expectFloatVec(along.origin, 1, 2, 3);
  expectFloatVec(along.direction, 0, 0.6f, 0.8f);

  const Vector3f p(2, 3, 4);
  // Two equal points give no direction; the result is a zero vector and not a division by zero
  // length.
  expectFloatVec(QsLine(p, p, false).direction, 0, 0, 0);
}

TEST(QsLineTest, SetDirIgnoresShortVectors) {
  QsLine line;
  // Half the 0.0001 tolerance, so the default z direction stays instead of being replaced by zero.
  line.setDir(Vector3f(0, 0, 0.00005f));
  expectFloatVec(line.direction, 0, 0, 1);
  // 0.0001 itself is not longer than the tolerance.
  line.setDir(Vector3f(0.0001f, 0, 0));
  expectFloatVec(line.direction, 0, 0, 1);
  line.setDir(Vector3f(0, -2, 0));
  expectFloatVec(line.direction, 0, -1, 0);
}

TEST(QsSegmentTest, Construction) {
  const QsSegment s;
  expectFloatVec(s.start, 0, 0, 0);
  expectFloatVec(s.end, 0, 0, 1);
  // Both arguments are end points and are stored as given, without normalising.
  const QsSegment t(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
  expectFloatVec(t.start, 1, 2, 3);
  expectFloatVec(t.end, 4, 5, 6);
}

TEST(PlaneTest, ConstructionKeepsZeroNormal) {
  const Plane z0;
  expectFloatVec(z0.normal, 0, 0, 1);
  EXPECT_EQ(z0.distance, 0.0f);

  // The zero normal is kept, and the distance is then 0 whatever the point.
  const Plane degenerate(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
  expectFloatVec(degenerate.normal, 0, 0, 0);
  EXPECT_EQ(degenerate.distance, 0.0f);

  const Plane through(Vector3f(0, 3, 0), Vector3f(7, 2, 9));
  expectFloatVec(through.normal, 0, 1, 0);
  // With normal (0, 1, 0) only the point's y counts: d = -2.
  EXPECT_FLOAT_EQ(through.distance, -2.0f);
}

TEST(PlaneTest, NormalPointAndNearestPoint) {
  Plane plane;
  // The normal is brought to unit length before the distance is taken; with (0, 0, 2) as it
  // stands, the distance would be -6.
  plane.setFromNormalPoint(Vector3f(0, 0, 2), Vector3f(5, 5, 3));
  expectFloatVec(plane.normal, 0, 0, 1);
  EXPECT_FLOAT_EQ(plane.distance, -3.0f);
  Vector3f p;
  // Gives the plane's point nearest the origin, -d · n = (0, 0, 3), and not the point it was built
  // from.
  plane.findPoint(p);
  expectFloatVec(p, 0, 0, 3);

  // A too short normal keeps the former one and still moves the plane through the point.
  plane.setFromNormalPoint(Vector3f(0.00001f, 0, 0), Vector3f(1, 1, 7));
  expectFloatVec(plane.normal, 0, 0, 1);
  EXPECT_FLOAT_EQ(plane.distance, -7.0f);

  // setNormal leaves the distance alone.
  plane.setNormal(Vector3f(4, 0, 0));
  expectFloatVec(plane.normal, 1, 0, 0);
  // The same distance with a new normal describes another plane, now x = 7.
  EXPECT_FLOAT_EQ(plane.distance, -7.0f);
}

TEST(PlaneTest, MediatorAndThreePoints) {
  Plane plane;
  // The plane halfway between the points, through (1, 0, 0), with its normal pointing from the
  // first to the second.
  plane.setMediator(Vector3f(0, 0, 0), Vector3f(2, 0, 0));
  expectFloatVec(plane.normal, 1, 0, 0);
  EXPECT_FLOAT_EQ(plane.distance, -1.0f);

  // The normal follows the order of the points: counterclockwise seen from +z points up.
  plane.setFrom3Pts(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0));
  expectFloatVec(plane.normal, 0, 0, 1);
  EXPECT_FLOAT_EQ(plane.distance, 0.0f);

  // Clockwise seen from +z: the normal points down; the plane lies at z = 2.
  plane.setFrom3Pts(Vector3f(0, 0, 2), Vector3f(0, 1, 2), Vector3f(1, 0, 2));
  expectFloatVec(plane.normal, 0, 0, -1);
  // With the normal pointing down, d = -(-1 · 2) = 2, so the sign differs from an upward plane at
  // the same height.
  EXPECT_FLOAT_EQ(plane.distance, 2.0f);

  // Collinear points keep the former normal.
  plane.setFrom3Pts(Vector3f(0, 0, 5), Vector3f(1, 1, 5), Vector3f(2, 2, 5));
  expectFloatVec(plane.normal, 0, 0, -1);
  // The distance is still updated from the points: with the kept normal (0, 0, -1), z = 5 gives 5.
  EXPECT_FLOAT_EQ(plane.distance, 5.0f);
}

TEST(PlaneTest, FindUVAxisIsRightHanded) {
  const Plane z0;
  QsLine u;
  QsLine v;
  z0.findUVAxis(u, v);
  expectFloatVec(u.origin, 0, 0, 0);
  expectFloatVec(u.direction, 0, -1, 0);
  expectFloatVec(v.origin, 0, 0, 0);
  expectFloatVec(v.direction, 1, 0, 0);

  // A tilted plane away from the origin: both lines start at its nearest point and span it.
  Plane tilted;
  // The unit normal is (1, 2, 2) / 3 and the distance -1, so the nearest point is (1/3, 2/3, 2/3).
  tilted.setFromNormalPoint(Vector3f(1, 2, 2), Vector3f(3, 0, 0));
  tilted.findUVAxis(u, v);
  Vector3f p;
  tilted.findPoint(p);
  expectFloatVec(u.origin, p.x(), p.y(), p.z());
  EXPECT_NEAR(u.direction.dot(tilted.normal), 0.0f, 1e-6f);
  EXPECT_NEAR(v.direction.dot(tilted.normal), 0.0f, 1e-6f);
  EXPECT_NEAR(u.direction.dot(v.direction), 0.0f, 1e-6f);
  EXPECT_NEAR(u.direction.norm(), 1.0f, 1e-6f);
  // The ^ operator is the cross product. A result of +1 means that u, v and the normal are
  // right-handed; -1 would mean that u and v are swapped.
  EXPECT_NEAR((u.direction ^ v.direction).dot(tilted.normal), 1.0f, 1e-6f);
}

TEST(PlaneProjectorTest, ProjectsOnlySingleCrossings) {
  PlaneProjector projector;
  Vector3f out(9, 9, 9);
  // A projector that has been given no plane projects onto z = 0.
  EXPECT_TRUE(projector.project(out, QsLine(Vector3f(2, 3, 5), Vector3f(0, 0, -1), true)));
  expectFloatVec(out, 2, 3, 0);

  Plane wall;
  wall.setFromNormalPoint(Vector3f(1, 0, 0), Vector3f(4, 0, 0));
  projector.setPlane(wall);
  // Calling through the base class must reach the plane version of project.
  Projector& base = projector;
  EXPECT_TRUE(base.project(out, QsLine(Vector3f(0, 1, 1), Vector3f(1, 0, 0), true)));
  expectFloatVec(out, 4, 1, 1);

  // Parallel beside the plane and lying in it: no single point, out untouched.
  out = Vector3f(9, 9, 9);
  EXPECT_FALSE(projector.project(out, QsLine(Vector3f(0, 0, 0), Vector3f(0, 1, 0), true)));
  // This line lies in the plane x = 4, so it meets it everywhere and still counts as a failure.
  EXPECT_FALSE(projector.project(out, QsLine(Vector3f(4, 0, 0), Vector3f(0, 1, 0), true)));
  expectFloatVec(out, 9, 9, 9);
}
