/*
 * Tests the polylines, face sets, polynomial rectangle and box grid of VxPrimitiveBuilder. Small
 * shapes are compared point by point through expectPoints, so the order of the points is part of
 * what is fixed. Larger meshes are checked by counts worked out from their subdivision, by isSolid
 * and by the distance of their points from the centre. Records are often reused from one call to
 * the next, so leftovers of an earlier shape would show. Refusals differ: a line keeps its points,
 * while a rectangle or a sphere is emptied.
 */
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectPoints(const QsArray<Vector3f>& points, std::initializer_list<Vector3f> expected) {
  // Guards the indexing below. A failed ASSERT returns from this helper only, so the calling test
  // carries on.
  ASSERT_EQ(points.size(), static_cast<int>(expected.size()));
  int i = 0;
  for (const Vector3f& e : expected) {
    EXPECT_LT((points[i] - e).norm(), 1e-6f) << i;
    ++i;
  }
}

}  // namespace

TEST(VxPrimitiveBuilderShapesTest, TessLineEndsExactlyOnBothPoints) {
  VxPolylineData line;
  // Set beforehand so that the check below proves the builder resets the flag.
  line.m_closed = true;
  // The count is of inner points: 2 of them cut the line into 3 segments, giving x = 0, 1, 2, 3.
  VxPrimitiveBuilder::makeTessLine(line, Vector3f(0, 0, 0), Vector3f(3, 0, 0), 2);
  expectPoints(line.m_points, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)});
  EXPECT_FALSE(line.m_closed);

  // One parameter, or a negative count, leaves the line as it was.
  VxPrimitiveBuilder::makeTessLine(line, Vector3f(0, 0, 0), Vector3f(1, 1, 1), QsArray<float>{0.5f});
  VxPrimitiveBuilder::makeTessLine(line, Vector3f(0, 0, 0), Vector3f(1, 1, 1), -3);
  EXPECT_EQ(line.getNumPoints(), 4);

  // Parameters are fractions of the way between the two points: 0.25 of a length of 4 gives z = 1.
  // The four old points are replaced.
  VxPrimitiveBuilder::makeTessLine(line, Vector3f(0, 0, 0), Vector3f(0, 0, 4), QsArray<float>{0, 0.25f, 1});
  expectPoints(line.m_points, {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 4)});
}

TEST(VxPrimitiveBuilderShapesTest, RectangleSidesStopShortOfTheNextCorner) {
  VxPolylineData rect;
  // The last two numbers are segments per side. A side gives its start and inner points and leaves
  // its end to the next side: 2 + 1 + 2 + 1 = 6 points.
  ASSERT_TRUE(VxPrimitiveBuilder::makeRectXY(rect, 2, 1, 2, 1));
  expectPoints(rect.m_points, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0),
                               Vector3f(1, 1, 0), Vector3f(0, 1, 0)});
  EXPECT_TRUE(rect.m_closed);

  // Here the lists hold both ends, yet a corner still appears once, so two abscissas per side give
  // 4 points and not 8.
  ASSERT_TRUE(VxPrimitiveBuilder::makeRectXY(rect, 2, 1, QsArray<float>{0, 1}, QsArray<float>{0, 1}));
  expectPoints(rect.m_points, {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0), Vector3f(0, 1, 0)});
  // The opposite side walks the same abscissas backwards: the cut at 0.25 * 4 = 1 is at x = 1 on
  // both sides, not at x = 3 on the way back.
  ASSERT_TRUE(VxPrimitiveBuilder::makeRectXY(rect, 4, 2, QsArray<float>{0, 0.25f, 1}, QsArray<float>{0, 1}));
  expectPoints(rect.m_points, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(4, 0, 0), Vector3f(4, 2, 0),
                               Vector3f(1, 2, 0), Vector3f(0, 2, 0)});

  EXPECT_FALSE(VxPrimitiveBuilder::makeRectXY(rect, 1, 1, -1, 2));
  EXPECT_EQ(rect.getNumPoints(), 0);
}

TEST(VxPrimitiveBuilderShapesTest, NurbsRectangleHasSharpCornersAtItsKnots) {
  VxNurbsCurveData curve;
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsRectXY(curve, 2, 2));
  EXPECT_EQ(curve.getDegree(), 2);
  // The multiplicities add up to 12, which is the 9 control points plus the degree plus 1, as a
  // NURBS curve requires. The 3 at both ends clamps the curve to its end control points.
  EXPECT_EQ(*curve.getKnotsMult(), (QsArray<int>{3, 2, 2, 2, 3}));
  EXPECT_EQ(curve.getCVs()->getNumPoints(), 9);
  EXPECT_TRUE(curve.getCVs()->m_closed);
  EXPECT_TRUE(curve.getWeights()->empty());
  // Double knots interpolate their control points: the corners at 0.25, 0.5 and 0.75.
  EXPECT_TRUE(curve.getCVs()->m_points[2].equals(Vector3f(2, 0, 0)));
  EXPECT_TRUE(curve.getCVs()->m_points[4].equals(Vector3f(2, 2, 0)));
}

TEST(VxPrimitiveBuilderShapesTest, HelicoidClimbsEvenly) {
  VxPolylineData helix;
  // The 4 is the whole climb, not the rise per turn: half a turn already reaches z = 4. One inner
  // point gives the angles 0, 90 and 180 degrees.
  ASSERT_TRUE(VxPrimitiveBuilder::makeHelicoid(helix, 2, 0, 3.14159265f, 4, 1));
  expectPoints(helix.m_points, {Vector3f(2, 0, 0), Vector3f(0, 2, 2), Vector3f(-2, 0, 4)});
}

TEST(VxPrimitiveBuilderShapesTest, TessCubeIsAClosedBoxOfSixFaces) {
  VxFaceSetData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeTessCube(box, Vector3f(1, 2, 3), 0));
  EXPECT_EQ(box.getNumPoints(), 8);
  EXPECT_EQ(box.getNumFaces(), 6);
  EXPECT_TRUE(box.isSolid());
  // The box starts at the origin instead of being centred on it, so a coordinate is 0 or the full
  // size, and the sizes 1, 2, 3 equal k + 1.
  for (const Vector3f& p : box.m_points)
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(p[k] == 0 || p[k] == (k + 1)) << k;

  // Two inner cuts split a face into 3 x 3 quads, 54 in all. A closed quad mesh has F + 2 points,
  // so 56 proves that faces share the points on their common edges.
  ASSERT_TRUE(VxPrimitiveBuilder::makeTessCube(box, Vector3f(1, 1, 1), 2));
  EXPECT_EQ(box.getNumFaces(), 6 * 9);
  EXPECT_EQ(box.getNumPoints(), 6 * 9 + 2);
  EXPECT_TRUE(box.isSolid());
}

TEST(VxPrimitiveBuilderShapesTest, CubeGridIsCappedAtBothEnds) {
  VxQuadMeshData grid;
  // The two rows of four corners make only the side walls; the filled closures supply the two
  // remaining faces, and the closed rows join the last column to the first.
  ASSERT_TRUE(VxPrimitiveBuilder::makeCube(grid, Vector3f(1, 2, 3)));
  EXPECT_EQ(grid.m_nbRows, 2);
  EXPECT_EQ(grid.m_nbColumns, 4);
  EXPECT_TRUE(grid.m_closure.isUpFilled());
  EXPECT_TRUE(grid.m_closure.isDownFilled());
  EXPECT_TRUE(grid.m_closure.areRowsClosed());
}

TEST(VxPrimitiveBuilderShapesTest, GeodesicSpherePointsLieOnTheSphere) {
  for (int level : {0, 1, 3}) {
    VxFaceSetData sphere;
    ASSERT_TRUE(VxPrimitiveBuilder::makeGeodesicSphere(sphere, 2, level, 2, 2));
    // The faces of a cube are cut into (level + 1) squared quads: 6 at level 0, 24 at level 1 and
    // 96 at level 3.
    EXPECT_EQ(sphere.getNumFaces(), 6 * (level + 1) * (level + 1)) << level;
    EXPECT_TRUE(sphere.isSolid()) << level;
    for (const Vector3f& p : sphere.m_points) EXPECT_NEAR(p.norm(), 2.0f, 1e-5f) << level;
  }
  VxFaceSetData sphere;
  EXPECT_FALSE(VxPrimitiveBuilder::makeGeodesicSphere(sphere, 1, -1, 2, 2));
}

// Each mid-edge pass splits every triangle into four; the pass count is floor(log2 level).
TEST(VxPrimitiveBuilderShapesTest, IcoAndOctaSpheresSplitFloorLog2LevelTimes) {
  using Builder = bool (*)(VxFaceSetData&, float, int, float, float);
  // Holds the face and point counts of the starting solid, before any pass.
  struct Solid {
    Builder make;
    int faces;
    int points;
    float radius;
  };
  const Solid solids[] = {{&VxPrimitiveBuilder::makeGeodesicSphereIco, 20, 12, 2.0f},
                          {&VxPrimitiveBuilder::makeGeodesicSphereOcta, 8, 6, 0.5f}};
  struct Case {
    int level;
    int passes;
  };
  // Levels 3 and 7 show the rounding down. Levels below 1, which have no usable logarithm, give no
  // pass at all.
  const Case cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}};
  for (const Solid& solid : solids) {
    for (const Case& c : cases) {
      EXPECT_EQ(VxPrimitiveBuilder::geodesicPassCount(c.level), c.passes) << c.level;
      // This is 4 to the power of passes: 3 passes give 64, so the icosahedron reaches 1280 faces
      // and 642 points.
      const int split = 1 << (2 * c.passes);
      VxFaceSetData sphere;
      ASSERT_TRUE(solid.make(sphere, solid.radius, c.level, 2, 2)) << c.level;
      EXPECT_EQ(sphere.getNumFaces(), solid.faces * split) << c.level;
      // Euler: V = F / 2 + 2 for a closed triangle mesh.
      EXPECT_EQ(sphere.getNumPoints(), solid.faces * split / 2 + 2) << c.level;
      EXPECT_TRUE(sphere.isSolid()) << c.level;
      for (const Vector3f& p : sphere.m_points) EXPECT_NEAR(p.norm(), solid.radius, 1e-5f) << c.level;
    }
    // A level the cube sphere refuses too: false, the sphere emptied.
    VxFaceSetData sphere;
    // Filled first; otherwise an empty sphere after the refusal would prove nothing.
    VxPrimitiveBuilder::icosaedre(sphere, Vector3f(1, 1, 1), Vector3f(0, 0, 0));
    EXPECT_FALSE(solid.make(sphere, 1, 2048, 2, 2));
    EXPECT_EQ(sphere.getNumFaces(), 0);
  }
}

TEST(VxPrimitiveBuilderShapesTest, SpherisedCentreStaysANumber) {
  // The first point is the source centre itself. It has no direction, and dividing by its zero
  // length would give NaN, so it must land on the target centre. The second lies along +X and goes
  // 4 away from that centre.
  QsArray<Vector3f> points = {Vector3f(1, 1, 1), Vector3f(3, 1, 1)};
  VxPrimitiveBuilder::spherisePoints(points, 4, 2, 2, Vector3f(1, 1, 1), Vector3f(0, 0, 5));
  expectPoints(points, {Vector3f(0, 0, 5), Vector3f(4, 0, 5)});
  points = {Vector3f(1, 1, 1)};
  VxPrimitiveBuilder::spherisePoints(points, 4, 3, 3, Vector3f(1, 1, 1), Vector3f(0, 0, 0));
  expectPoints(points, {Vector3f(0, 0, 0)});
}

TEST(VxPrimitiveBuilderShapesTest, PlatonicSolidsAreClosedAndPlacedByTheirSize) {
  struct Case {
    int type;
    int points;
    int faces;
  };
  // Types 1 to 4 select a solid; other values, here 0 and 7, fall back to the tetrahedron with 4
  // points and 4 faces.
  const Case cases[] = {{1, 8, 6}, {2, 6, 8}, {3, 20, 12}, {4, 12, 20}, {0, 4, 4}, {7, 4, 4}};
  for (const Case& c : cases) {
    VxFaceSetData solid;
    VxPrimitiveBuilder::platonicSolid(solid, c.type, Vector3f(1, 1, 1), Vector3f(0, 0, 0));
    EXPECT_EQ(solid.getNumPoints(), c.points) << c.type;
    EXPECT_EQ(solid.getNumFaces(), c.faces) << c.type;
    EXPECT_TRUE(solid.isSolid()) << c.type;
  }
  VxFaceSetData ico;
  VxPrimitiveBuilder::icosaedre(ico, Vector3f(1, 1, 1), Vector3f(0, 0, 0));
  for (const Vector3f& p : ico.m_points) EXPECT_NEAR(p.norm(), 1.0f, 1e-5f);
  // The centre is scaled with the solid: k o (p + centre).
  VxFaceSetData cube;
  // With p = (0, 1, 1), adding the centre gives (1, 1, 1), and scaling by (1, 2, 1) gives the
  // expected point.
  VxPrimitiveBuilder::hexaedre(cube, Vector3f(1, 2, 1), Vector3f(1, 0, 0));
  EXPECT_TRUE(cube.m_points[0].equals(Vector3f(1, 2, 1)));
}
