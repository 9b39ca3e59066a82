/*
 * Checks distances between points, lines, segments, point sets and planes, then projections,
 * radial mappings and small vector helpers. Most functions return a distance or a status and write
 * closest points or parameters through reference arguments, so the tests check both. Output
 * variables are often preset to an odd value, which shows whether a call wrote them or left them
 * alone. Degenerate input such as parallel lines, zero-length segments and empty sets has its own
 * expected result.
 */
#include "core/Distances.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QsLine kXAxis(Vector3f(0, 0, 0), Vector3f(1, 0, 0), true);

void expectVecNear(const Vector3f& v, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(v.x(), x, tol);
  EXPECT_NEAR(v.y(), y, tol);
  EXPECT_NEAR(v.z(), z, tol);
}

}  // namespace

TEST(DistancesTest, PointLineGivesFootAndSquaredForm) {
  Vector3f closest;
  EXPECT_FLOAT_EQ(distancePointLine(Vector3f(1, 2, 0), kXAxis, closest), 2.0f);
  expectVecNear(closest, 1, 0, 0);
  Vector3f closest2;
  EXPECT_FLOAT_EQ(distance2PointLine(Vector3f(1, 2, 0), kXAxis, closest2), 4.0f);
  expectVecNear(closest2, 1, 0, 0);
  float t = 0;
  // The overload taking a float reports the position along the line instead of the foot: (3, 0, 4)
  // drops onto the x axis at t = 3.
  EXPECT_FLOAT_EQ(distancePointLine(Vector3f(3, 0, 4), kXAxis, t), 4.0f);
  EXPECT_FLOAT_EQ(t, 3.0f);
  EXPECT_FLOAT_EQ(distance2PointLine(Vector3f(3, 0, 4), kXAxis, t), 16.0f);
}

TEST(DistancesTest, SquaredFormNormalizesDirectionButPlainFormDoesNot) {
  QsLine l;
  l.origin = Vector3f(0, 0, 0);
  // Used as it is, this direction gives a dot product of 2 with the point and a foot at 2 * (2, 0,
  // 0) = (4, 0, 0). Normalizing first gives the right foot, (1, 0, 0).
  l.direction = Vector3f(2, 0, 0);  // written directly: not unit
  Vector3f closest;
  EXPECT_FLOAT_EQ(distance2PointLine(Vector3f(1, 2, 0), l, closest), 4.0f);
  expectVecNear(closest, 1, 0, 0);
}

TEST(DistancesTest, PointSegmentClampsToEnds) {
  struct Case {
    Vector3f p;
    float distance;
    Vector3f closest;
  };
  // The three points fall past the end, before the start and within the segment. The first is
  // measured to the end (2, 0, 0), one unit away in x and in y, hence sqrt(2).
  const Case cases[] = {
      {Vector3f(3, 1, 0), std::sqrt(2.0f), Vector3f(2, 0, 0)},
      {Vector3f(-1, 0, 0), 1.0f, Vector3f(0, 0, 0)},
      {Vector3f(1, 1, 0), 1.0f, Vector3f(1, 0, 0)},
  };
  const QsSegment s(Vector3f(0, 0, 0), Vector3f(2, 0, 0));
  for (const Case& c : cases) {
    Vector3f closest;
    EXPECT_FLOAT_EQ(distancePointSegment(c.p, s, closest), c.distance);
    expectVecNear(closest, c.closest.x(), c.closest.y(), c.closest.z());
  }
  // A zero-length segment falls on its start.
  Vector3f closest;
  EXPECT_FLOAT_EQ(distancePointSegment(Vector3f(0, 3, 4), Vector3f(0, 0, 0), Vector3f(0, 0, 0),
                                       closest),
                  5.0f);
  expectVecNear(closest, 0, 0, 0);
}

TEST(DistancesTest, LineLineCrossingAndParallel) {
  const QsLine alongY(Vector3f(0, 0, 3), Vector3f(0, 1, 0), true);
  const QsLine alongX(Vector3f(0, 0, 3), Vector3f(1, 0, 0), true);
  float ta = 9, tb = 9;
  EXPECT_FLOAT_EQ(distanceLineLine(kXAxis, alongY), 3.0f);
  EXPECT_FLOAT_EQ(distanceLineLine(kXAxis, alongY, ta, tb), 3.0f);
  EXPECT_FLOAT_EQ(ta, 0.0f);
  EXPECT_FLOAT_EQ(tb, 0.0f);
  // Parallel lines have no single closest pair, so both parameters come back as 0, the line
  // origins. The preset 9 shows that they are written in this case too.
  ta = tb = 9;
  EXPECT_FLOAT_EQ(distanceLineLine(kXAxis, alongX), 3.0f);
  EXPECT_FLOAT_EQ(distanceLineLine(kXAxis, alongX, ta, tb), 3.0f);
  EXPECT_FLOAT_EQ(ta, 0.0f);
  EXPECT_FLOAT_EQ(tb, 0.0f);
  // Closest points of skew lines: (2, 0, 0) on the x axis, (2, 0, 3) on the other line.
  const QsLine skew(Vector3f(2, -5, 3), Vector3f(0, 1, 0), true);
  // The second line starts at y = -5 and has to run 5 units to reach y = 0, so tb is 5.
  EXPECT_FLOAT_EQ(distanceLineLine(kXAxis, skew, ta, tb), 3.0f);
  EXPECT_FLOAT_EQ(ta, 2.0f);
  EXPECT_FLOAT_EQ(tb, 5.0f);
}

TEST(DistancesTest, LineSegmentClampsSegmentParameter) {
  float tl = 0, ts = 9;
  // The line passes below the segment's start, so the segment parameter is held at 0 and the
  // distance is that of (5, 1, 1) from the axis, sqrt(1 + 1).
  const float d =
      distanceLineSegment(kXAxis, QsSegment(Vector3f(5, 1, 1), Vector3f(5, 3, 1)), tl, ts);
  EXPECT_FLOAT_EQ(d, std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(ts, 0.0f);
  EXPECT_FLOAT_EQ(tl, 5.0f);
  // Crossing inside the segment.
  EXPECT_FLOAT_EQ(
      distanceLineSegment(kXAxis, QsSegment(Vector3f(5, -1, 2), Vector3f(5, 3, 2)), tl, ts),
      2.0f);
  // The segment parameter is a fraction of the length, not a length: y runs from -1 to 3 and
  // crosses 0 after a quarter.
  EXPECT_FLOAT_EQ(ts, 0.25f);
  EXPECT_FLOAT_EQ(tl, 5.0f);
}

TEST(DistancesTest, ZeroLengthSegmentIsItsPoint) {
  float tl = 0, ts = 9;
  const float d =
      distanceLineSegment(kXAxis, QsSegment(Vector3f(4, 0, 3), Vector3f(4, 0, 3)), tl, ts);
  EXPECT_FLOAT_EQ(d, 3.0f);
  EXPECT_FLOAT_EQ(ts, 0.0f);
  EXPECT_FLOAT_EQ(tl, 4.0f);
}

TEST(DistancesTest, PointSetFindsFirstNearest) {
  const QsArray<Vector3f> points{Vector3f(5, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)};
  int index = -1;
  EXPECT_FLOAT_EQ(distancePointPointSet(Vector3f(0, 0, 0), points, index), 1.0f);
  EXPECT_EQ(index, 1);
  index = 7;
  // An empty set returns 0 and leaves the index alone. A result of 0 alone therefore doesn't tell
  // a hit from an empty set; the caller has to check the size.
  EXPECT_FLOAT_EQ(distancePointPointSet(Vector3f(0, 0, 0), QsArray<Vector3f>(), index), 0.0f);
  EXPECT_EQ(index, 7);
}

TEST(DistancesTest, PointPlaneIsUnsigned) {
  Plane plane;  // z = 0
  EXPECT_FLOAT_EQ(distancePointPlane(Vector3f(1, 2, 3), plane), 3.0f);
  EXPECT_FLOAT_EQ(distancePointPlane(Vector3f(1, 2, -3), plane), 3.0f);
  EXPECT_FLOAT_EQ(distancePointPlane(Vector3f(1, 2, 0), plane), 0.0f);
}

TEST(DistancesTest, Projections) {
  Vector3f out;
  float t = 0;
  EXPECT_EQ(projectionOrtho(out, t, Vector3f(3, 4, 0), kXAxis), e_projection);
  expectVecNear(out, 3, 0, 0);
  EXPECT_FLOAT_EQ(t, 3.0f);

  const Plane plane;
  EXPECT_EQ(projectionOrtho(out, Vector3f(1, 2, 5), plane), e_intersection);
  expectVecNear(out, 1, 2, 0);
  // Oblique: along (1, 0, -1) from (0, 0, 2) lands on (2, 0, 0).
  EXPECT_EQ(projection(out, Vector3f(0, 0, 2), plane, Vector3f(1, 0, -1)), e_intersection);
  expectVecNear(out, 2, 0, 0, 1e-5f);
  // Parallel direction: out untouched.
  out = Vector3f(7, 7, 7);
  EXPECT_EQ(projection(out, Vector3f(0, 0, 2), plane, Vector3f(1, 0, 0)), e_parallel);
  // Starting on the plane with a parallel direction is reported separately, since every point of
  // the line then lies in the plane. A zero direction off the plane counts as parallel.
  EXPECT_EQ(projection(out, Vector3f(0, 0, 0), plane, Vector3f(1, 0, 0)), e_lineInPlane);
  EXPECT_EQ(projection(out, Vector3f(0, 0, 2), plane, Vector3f(0, 0, 0)), e_parallel);
  expectVecNear(out, 7, 7, 7);
}

TEST(DistancesTest, CameraProjPointFlipsPointsBehindTheEye) {
  const Matrix4f identity;
  Vector3f out;
  // With the identity matrix w is 1, so depth is z itself. Depth 3 lies beyond the limit 0, so x
  // and y change sign while depth stays; -3 lies below it and passes unchanged.
  cameraProjPoint(out, Vector3f(1, 2, 3), identity, 0.0f);
  expectVecNear(out, -1, -2, 3);
  cameraProjPoint(out, Vector3f(1, 2, -3), identity, 0.0f);
  expectVecNear(out, 1, 2, -3);
  Vector2f out2;
  cameraProjPoint(out2, Vector3f(1, 2, 3), identity, 0.0f);
  EXPECT_FLOAT_EQ(out2.x(), -1.0f);
  EXPECT_FLOAT_EQ(out2.y(), -2.0f);
  // Division by w.
  Matrix4f halve;
  // Element 15 is the constant term of w, so w becomes 2 and halves each coordinate.
  halve.getValue()[15] = 2.0f;
  cameraProjPoint(out, Vector3f(2, 4, -6), halve, 0.0f);
  expectVecNear(out, 1, 2, -3);
}

TEST(DistancesTest, RadialMappings) {
  Vector3f out;
  spherisePoint(out, Vector3f(0, 0, 2), 5.0f);
  expectVecNear(out, 0, 0, 5);
  // Exponents (2, 2, 2): scale by r / (x² + y² + z²), no root.
  spherisePoint(out, Vector3f(0, 0, -2), 8.0f, Vector3f(2, 2, 2));
  expectVecNear(out, 0, 0, -4);
  // One exponent: coordinates raised with their signs; exponent 1 sums them.
  spherisePoint(out, Vector3f(1, 2, 1), 8.0f, 1.0f);
  expectVecNear(out, 2, 4, 2);
  // The root of 3² + 4² is 5, which gives the scale 10 / 5 = 2.
  spherisePoint(out, Vector3f(0, 3, 4), 10.0f, 2.0f);
  expectVecNear(out, 0, 6, 8, 1e-5f);
}

TEST(DistancesTest, Normal3PtsSumsEdges) {
  Vector3f out;
  normal3Pts(out, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), false, false);
  expectVecNear(out, 1, 1, 0);
  // With both flags set, the edges (2, 0, 0) and (0, 3, 0) are made unit before they are added,
  // and the sum (1, 1, 0) is made unit again. Otherwise the longer edge would pull the result
  // towards y.
  normal3Pts(out, Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 3, 0), true, true);
  expectVecNear(out, std::sqrt(0.5f), std::sqrt(0.5f), 0);
  const Vector3f pts[] = {Vector3f(9, 9, 9), Vector3f(0, 0, 0), Vector3f(1, 0, 0),
                          Vector3f(1, 1, 0)};
  // The indices skip the first point, so (9, 9, 9) must not influence the sum.
  normal3Pts(out, pts, 1, 2, 3, false, false);
  expectVecNear(out, 1, 1, 0);
}

TEST(DistancesTest, CoteOfHalfAngle) {
  float h = 0;
  // The angle between the vectors is 90 degrees, its half pi/4, and the cotangent of that is 1.
  EXPECT_NEAR(Cote(Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1.0f, h), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(h, static_cast<float>(M_PI / 4));
  EXPECT_EQ(Cote(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 1.0f, h), 0.0f);
  EXPECT_FLOAT_EQ(h, static_cast<float>(M_PI / 2));
  // Equal vectors have half angle 0, where the cotangent has no finite value; 0 is returned
  // instead.
  EXPECT_EQ(Cote(Vector3f(1, 0, 0), Vector3f(1, 0, 0), 1.0f, h), 0.0f);
  EXPECT_EQ(h, 0.0f);
}
