/*
 * Checks the free geometry functions on small hand-computed shapes: polygon normals, signed areas,
 * convexity and planarity, bounding boxes and centres, polyline centres, and neighbour indices in
 * a sequence. Much of the attention goes to degenerate input, where functions differ in whether
 * they write a fallback value, write zero or leave the output alone. Output variables are
 * therefore often preset to an unlikely value such as 9 or 5 before a call, so that an untouched
 * result can be told from a written one.
 */
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxSequence.h"

#include <gtest/gtest.h>

namespace {

void expectVector(const Vector3f& v, float x, float y, float z, float eps = 1e-6f) {
  EXPECT_NEAR(v.x(), x, eps);
  EXPECT_NEAR(v.y(), y, eps);
  EXPECT_NEAR(v.z(), z, eps);
}

// Counter-clockwise seen from +z, with area 1, so the expected normal is (0, 0, 1) and reversed
// index lists give the opposite sign.
const Vector3f kSquare[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

}  // namespace

TEST(VxPolygonNormalTest, PolygonNormalsAndFallbacks) {
  Vector3f n;
  EXPECT_TRUE(getNormal(n, kSquare, 4, false));
  expectVector(n, 0, 0, 1);

  const Vector3f collinear[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // The last argument selects how a polygon without a normal is handled. With true the call
  // returns false and writes +z as a usable fallback; with false it returns true and leaves a zero
  // vector, so callers passing false must check the vector themselves.
  EXPECT_FALSE(getNormal(n, collinear, 4, true));
  expectVector(n, 0, 0, 1);
  EXPECT_TRUE(getNormal(n, collinear, 4, false));
  expectVector(n, 0, 0, 0);

  // The first side has zero length, so a normal taken from the first three points alone would
  // vanish; the later points must still supply it.
  const Vector3f repeated[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_TRUE(getNormal(n, repeated, 4, true));
  expectVector(n, 0, 0, 1);

  // Clockwise seen from +z.
  const int clockwise[] = {3, 2, 1, 0};
  EXPECT_TRUE(getNormal(n, clockwise, clockwise + 4, kSquare, true));
  expectVector(n, 0, 0, -1);

  // The array form; no points at all fall back like collinear ones.
  EXPECT_TRUE(getNormal(n, QsArray<Vector3f>{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, true));
  expectVector(n, 1, 0, 0);
  EXPECT_FALSE(getNormal(n, QsArray<Vector3f>{}, true));
  expectVector(n, 0, 0, 1);
}

TEST(VxPolygonNormalTest, TriangleNormalFlushesTinyCoordinates) {
  Vector3f n;
  // The cross product of (0, 2, 0.00005) and (0, 0, 3) is (6, 0, 0), which scales to (1, 0, 0).
  getNormal(n, Vector3f(0, 0, 0), Vector3f(0, 2, 0.00005f), Vector3f(0, 0, 3));
  expectVector(n, 1, 0, 0);
  // Collinear corners give the zero vector here; this overload has no +z fallback.
  getNormal(n, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0));
  expectVector(n, 0, 0, 0);
}

TEST(VxPolygonNormalTest, FaceNormalFromOffsets) {
  // Offsets: face f owns loops faces[f] up to but not including faces[f + 1]. Face 1 runs from 1
  // to 1 and is empty. The functions take a pointer to the face's own offset, so faces + 1 selects
  // face 1.
  const int faces[] = {0, 1, 1};  // face 1 has no loop
  const int loops[] = {0, 4};
  const int vertices[] = {0, 1, 2, 3};
  Vector3f n(5, 5, 5);
  EXPECT_TRUE(getNormal(n, faces, loops, vertices, kSquare));
  expectVector(n, 0, 0, 1);
  n = Vector3f(5, 5, 5);
  // The two failures differ: a face without a loop leaves n as it was, while a null loop array,
  // tested below, also returns false but writes +z.
  EXPECT_FALSE(getNormal(n, faces + 1, loops, vertices, kSquare));
  expectVector(n, 5, 5, 5);
  EXPECT_FALSE(getNormal(n, faces, nullptr, vertices, kSquare));
  expectVector(n, 0, 0, 1);
}

TEST(VxPolygonNormalTest, DirectionAndNullVectors) {
  const Vector3f prev(-1, 0, 0), cur(0, 0, 0), next(0, 1, 0);
  // The side coming in runs along (1, 0, 0) and the one going out along (0, 1, 0). Their sum (1,
  // 1, 0) at unit length is 0.7071 in x and y.
  expectVector(Direction(&prev, &cur, &next), 0.70710678f, 0.70710678f, 0);
  const Vector3f small[] = {{0.0001f, 0, 0}, {0, -0.0001f, 0}};
  // The tolerance is inclusive and ignores sign: coordinates of 0.0001 and -0.0001 both pass at
  // exactly 0.0001. An empty list counts as null vectors, even with a null pointer.
  EXPECT_TRUE(nullVectors(small, 2, 0.0001f));
  EXPECT_FALSE(nullVectors(small, 2, 0.00005f));
  EXPECT_TRUE(nullVectors(nullptr, 0, 0.0f));
}

TEST(VxPolygonMeasuresTest, SignedAreas) {
  const Vector3f up(0, 0, 1);
  EXPECT_FLOAT_EQ(computeSurfaceCurve(kSquare, 4, up), 1.0f);
  const int clockwise[] = {0, 3, 2, 1};
  // The sign follows the winding relative to the given normal, so running the same square the
  // other way gives -1.
  EXPECT_FLOAT_EQ(computeSurfaceFacet(kSquare, clockwise, clockwise + 4, up), -1.0f);
  // Away from the origin the area is unchanged.
  const Vector3f shifted[] = {{5, 5, 2}, {7, 5, 2}, {7, 6, 2}};
  EXPECT_FLOAT_EQ(computeSurfaceCurve(shifted, 3, up), 1.0f);
}

TEST(VxPolygonMeasuresTest, Convexity) {
  const Vector3f lShape[] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  const int six[] = {0, 1, 2, 3, 4, 5};
  // The turn at (1, 1, 0) goes right while the others go left; that one reflex corner makes the L
  // shape concave.
  EXPECT_FALSE(isConvexFacet(lShape, six, 6));
  // The repeated index makes a zero-length side, which has no direction and must not count as a
  // change of turn.
  const int withRepeat[] = {0, 1, 1, 2, 3};
  EXPECT_TRUE(isConvexFacet(kSquare, withRepeat, 5));
  // Clockwise is convex too: it turns one way only.
  const int clockwise[] = {3, 2, 1, 0};
  EXPECT_TRUE(isConvexFacet(kSquare, clockwise, 4, Vector3f(0, 0, 1)));
  // The corner at (1, 0, 0) does not turn at all, and a zero turn is compatible with either
  // direction.
  const Vector3f collinearMid[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  const int five[] = {0, 1, 2, 3, 4};
  EXPECT_TRUE(isConvexFacet(collinearMid, five, 5));
}

TEST(VxPolygonMeasuresTest, FacetTypes) {
  // One corner is lifted by 0.01, so the same quad is non-planar at tolerance 0.001 and planar at
  // 0.1.
  const Vector3f lifted[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.01f}, {0, 1, 0}};
  const int quad[] = {0, 1, 2, 3};
  Vector3f n;
  EXPECT_EQ(facetType(lifted, quad, 4, n, 0.001f), e_facetNonPlanar);
  EXPECT_EQ(facetType(lifted, quad, 4, n, 0.1f), e_facetPlanar);
  // Three indices but only two distinct points, so no plane is defined. The next check gets the
  // same answer from a count of 2.
  const int twice[] = {0, 1, 0};
  EXPECT_EQ(facetType(kSquare, twice, 3, n, 0.1f), e_facetDegenerate);
  EXPECT_EQ(facetType(kSquare, quad, 2, n, 0.1f), e_facetDegenerate);
  const int triangle[] = {0, 1, 2};
  EXPECT_EQ(facetType(kSquare, triangle, 3, n, 0.1f), e_facetPlanar);
  expectVector(n, 0, 0, 1);
}

TEST(VxPointBoundsTest, BoxesCentresAndDimension) {
  const QsArray<Vector3f> points{{0, 0, 0}, {2, -1, 5}, {-3, 4, 1}};
  Vector3f min, max;
  getBoundingBox(min, max, points);
  expectVector(min, -3, -1, 0);
  expectVector(max, 2, 4, 5);
  Vector3f keptMin(9, 9, 9), keptMax(9, 9, 9);
  // Empty input and an empty selection behave differently: without points the outputs keep their
  // old values, while with points but nothing selected both corners are set to the origin.
  getBoundingBox(keptMin, keptMax, QsArray<Vector3f>());
  expectVector(keptMin, 9, 9, 9);
  QsBoolArray selected(3, false);
  getBoundingBox(min, max, points, selected);
  expectVector(min, 0, 0, 0);
  expectVector(max, 0, 0, 0);
  selected.set(1);
  selected.set(2);
  getBoundingBox(min, max, points, selected);
  expectVector(min, -3, -1, 1);

  Vector3f c;
  getGeomCenter(c, points);
  // This is the centre of the bounding box, not the mean of the points: x is (-3 + 2) / 2 = -0.5,
  // where the mean would be -1/3.
  expectVector(c, -0.5f, 1.5f, 2.5f);
  getGeomCenter(c, QsArray<Vector3f>());
  expectVector(c, 0, 0, 0);
  const int some[] = {1, 2};
  getFaceCenter(c, some, 2, points.begin());
  expectVector(c, -0.5f, 1.5f, 3);
  getFaceCenter(c, some, 0, points.begin());
  expectVector(c, 0, 0, 0);

  const QsArray<Vector3f> line{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  const QsArray<Vector3f> plane{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const QsBoolArray all(3, true);
  EXPECT_EQ(dimension(line, all), 3);  // a diagonal line has a thick box on every axis
  // The result counts the axes along which the selected points' box has some extent; here only z
  // has any.
  EXPECT_EQ(dimension(QsArray<Vector3f>{{0, 0, 0}, {0, 0, 3}}, QsBoolArray(2, true)), 1);
  EXPECT_EQ(dimension(plane, all), 2);
  EXPECT_EQ(dimension(plane, QsBoolArray(3, false)), 0);
  QsBoolArray one(3, false);
  one.set(1);
  EXPECT_EQ(dimension(plane, one), 0);
}

TEST(VxPointBoundsTest, PolylineCentres) {
  const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0)};
  Vector3f c(9, 9, 9);
  const VxPolylineDataPtr open(points, points + 3, false);
  // Every point weighs the same: x is (0 + 2 + 2) / 3 and y is (0 + 0 + 2) / 3.
  getPointGravityCenter(c, open);
  EXPECT_FLOAT_EQ(c.x(), 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(c.y(), 2.0f / 3.0f);

  // Each segment weighs its length: (2·(1,0) + 2·(2,1)) / 4.
  getLineGravityCenter(c, open);
  EXPECT_FLOAT_EQ(c.x(), 1.5f);
  EXPECT_FLOAT_EQ(c.y(), 0.5f);
  EXPECT_FLOAT_EQ(c.z(), 0.0f);

  // Closed, the diagonal back to the start (length 2.83) joins in.
  getLineGravityCenter(c, VxPolylineDataPtr(points, points + 3, true));
  // With the diagonal's midpoint (1, 1) added, x is (2 + 4 + 2.83) / 6.83 = 1.29 and y is (0 + 2 +
  // 2.83) / 6.83 = 0.71.
  EXPECT_NEAR(c.x(), 1.29, 0.005);
  EXPECT_NEAR(c.y(), 0.71, 0.005);

  // No points, one point, or all points together: the origin.
  const Vector3f same[] = {Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
  for (const VxPolylineDataPtr& line : {VxPolylineDataPtr(), VxPolylineDataPtr(points, points + 1, true),
                                        VxPolylineDataPtr(same, same + 2, false)}) {
    c = Vector3f(9, 9, 9);
    // Each of these lines has zero total length, so there is nothing to divide by. Even two points
    // both at (1, 1, 1) give the origin, not their shared position.
    getLineGravityCenter(c, line);
    EXPECT_EQ(c.x(), 0.0f);
    EXPECT_EQ(c.y(), 0.0f);
    EXPECT_EQ(c.z(), 0.0f);
  }
  c = Vector3f(9, 9, 9);
  getPointGravityCenter(c, VxPolylineDataPtr());
  EXPECT_EQ(c.x(), 0.0f);
}

TEST(VxSequenceTest, Neighbours) {
  struct Case {
    int i;
    bool closed;
    int prev, next, count;
  };
  // The sequence has five elements. At an open end the missing neighbour is the element itself and
  // count drops to 1: index 4 gives next = 4. A closed sequence wraps, so index 0 has prev = 4 and
  // both neighbours count.
  const Case cases[] = {
      {0, false, 0, 1, 1}, {0, true, 4, 1, 2}, {4, false, 3, 4, 1},
      {4, true, 3, 0, 2},  {2, false, 1, 3, 2},
  };
  for (const Case& c : cases) {
    int prev = -9, next = -9, count = -9;
    prevNext(prev, next, c.i, 5, c.closed, count);
    EXPECT_EQ(prev, c.prev) << c.i << c.closed;
    EXPECT_EQ(next, c.next) << c.i << c.closed;
    EXPECT_EQ(count, c.count) << c.i << c.closed;
  }
}
