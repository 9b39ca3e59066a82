/*
 * Tests the quad grid builders: planes, spheres, cones and the sculpt shapes. Points are stored
 * row by row and read with getPoint(column, row); in the solids of revolution and the sculpt box a
 * row is a ring and the first row is the top. The closure flags tell which directions wrap round
 * and which end rows collapse to a pole, so they are checked along with the points. Refused calls
 * are made on a filled grid because the outcome differs by builder: spheres and the sculpt box
 * empty it, while cones, the sculpt cylinder and the torus leave it alone.
 */
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VxPrimitiveBuilderTest, GridXYSpacesPointsByTheStepsAndOpensEverything) {
  VxQuadMeshData grid;
  // Sets all eleven low bits, so that both clearing and keeping a flag can be seen. Afterwards
  // 0x7c0 means the lowest six were cleared and the five above them kept.
  grid.m_closure.setValue(0x7ff);
  // The sizes are steps between points, not the total extent: 3 columns at step 1 end at x = 2.
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 1, 2, 3, 2));
  EXPECT_EQ(grid.m_nbColumns, 3);
  EXPECT_EQ(grid.m_nbRows, 2);
  // Columns run fastest, so index 4 is row 1, column 1, at (1, 2, 0).
  const float expected[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
  ASSERT_EQ(grid.getNumPoints(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(grid.m_points[i].equals(Vector3f(expected[i]))) << i;
  // Closed and filled flags are cleared; pole and reversed flags stay.
  EXPECT_EQ(grid.m_closure.getValue(), 0x7c0);
}

TEST(VxPrimitiveBuilderTest, GridXYResizesWithoutClearing) {
  VxQuadMeshData grid;
  grid.m_normals.push_back(Vector3f(0, 0, 1));
  // Ten old points must shrink to four, with the old values overwritten.
  grid.m_points.assign(10, Vector3f(5, 5, 5));
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 0.5f, 0.25f, 2, 2));
  EXPECT_EQ(grid.getNumPoints(), 4);
  EXPECT_TRUE(grid.m_points[3].equals(Vector3f(0.5f, 0.25f, 0)));
  // The old normal survives, so a caller who reuses a grid has to deal with its normals
  // separately.
  EXPECT_EQ(grid.m_normals.size(), 1);

  // Negative counts make an empty grid.
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 1, 1, -3, 2));
  // The negative count is taken as 0, and the call still succeeds; this is not a refusal.
  EXPECT_EQ(grid.getNumPoints(), 0);
  EXPECT_EQ(grid.m_nbColumns, 0);
}

namespace {

// Measures from the Z axis, so it suits only shapes centred on that axis.
float ringRadius(const Vector3f& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1]); }

}  // namespace

TEST(VxPrimitiveBuilderTest, SphereRingsAtEqualAnglesBetweenRepeatedPoles) {
  VxQuadMeshData grid;
  // Five rows include both poles, which leaves steps of 180 / 4 = 45 degrees between rings. A pole
  // is stored once per column, hence 5 x 8 = 40 points.
  ASSERT_TRUE(VxPrimitiveBuilder::makeSphere(grid, 2.0f, 5, 8, Vector3f(1, 0, 0)));
  ASSERT_EQ(grid.getNumPoints(), 40);
  EXPECT_EQ(grid.m_nbRows, 5);
  EXPECT_EQ(grid.m_nbColumns, 8);
  EXPECT_TRUE(grid.m_closure.areRowsClosed());
  EXPECT_FALSE(grid.m_closure.areColumnsClosed());
  EXPECT_TRUE(grid.m_closure.isUpAPole());
  EXPECT_TRUE(grid.m_closure.isDownAPole());
  for (int j = 0; j < 8; ++j) {
    EXPECT_TRUE(grid.getPoint(j, 0)->equals(Vector3f(1, 0, 2))) << j;
    EXPECT_TRUE(grid.getPoint(j, 4)->equals(Vector3f(1, 0, -2))) << j;
  }
  const float thetas[3] = {45, 90, 135};
  for (int s = 1; s <= 3; ++s) {
    const float theta = thetas[s - 1] * 3.14159265f / 180;
    for (int j = 0; j < 8; ++j) {
      // Eight columns stand 45 degrees apart, and the starting point is not repeated at 360
      // degrees; the closed rows flag joins the ends.
      const float phi = j * 3.14159265f / 4;
      // For s = 2 and j = 2 both angles are 90 degrees, which gives (1, 2, 0).
      const Vector3f expected(1 + 2 * std::sin(theta) * std::cos(phi), 2 * std::sin(theta) * std::sin(phi),
                              2 * std::cos(theta));
      EXPECT_LT((*grid.getPoint(j, s) - expected).norm(), 1e-5f) << s << " " << j;
    }
  }
}

TEST(VxPrimitiveBuilderTest, SpheresRefuseTooFewRowsOrColumnsWithAnEmptyGrid) {
  // At least two rows and two columns are needed. With a single row the angle step, 180 degrees
  // over rows - 1, would divide by zero.
  const int counts[][2] = {{1, 8}, {0, 8}, {-3, 8}, {5, 1}, {5, -2}};
  for (const auto& c : counts) {
    VxQuadMeshData grid;
    // The grid is refilled before each builder, since otherwise the emptiness could come from the
    // refusal before it.
    VxPrimitiveBuilder::makeGridXY(grid, 1, 1, 3, 3);
    EXPECT_FALSE(VxPrimitiveBuilder::makeSphere(grid, 1, c[0], c[1], Vector3f(0, 0, 0))) << c[0] << " " << c[1];
    EXPECT_EQ(grid.getNumPoints(), 0);
    VxPrimitiveBuilder::makeGridXY(grid, 1, 1, 3, 3);
    EXPECT_FALSE(VxPrimitiveBuilder::makeSuperSphere(grid, 1, c[0], c[1], 2, 2));
    EXPECT_EQ(grid.getNumPoints(), 0);
    VxPrimitiveBuilder::makeGridXY(grid, 1, 1, 3, 3);
    EXPECT_FALSE(VxPrimitiveBuilder::makeSculptSphere(grid, 1, c[0], c[1], Vector3f(0, 0, 0)));
    EXPECT_EQ(grid.getNumPoints(), 0);
  }
  VxQuadMeshData grid;
  EXPECT_FALSE(VxPrimitiveBuilder::makeSphere(grid, std::nanf(""), 5, 8, Vector3f(0, 0, 0)));
}

TEST(VxPrimitiveBuilderTest, SuperSphereOfUnitExponentsIsThePoleSphereAtTheOrigin) {
  VxQuadMeshData super;
  VxQuadMeshData pole;
  // An exponent of 1 leaves sine and cosine as they are, so both builders must agree point by
  // point, in the same order.
  ASSERT_TRUE(VxPrimitiveBuilder::makeSuperSphere(super, 1.5f, 6, 10, 1, 1));
  ASSERT_TRUE(VxPrimitiveBuilder::makeSphere(pole, 1.5f, 6, 10, Vector3f(0, 0, 0)));
  ASSERT_EQ(super.getNumPoints(), pole.getNumPoints());
  for (int i = 0; i < pole.getNumPoints(); ++i) EXPECT_TRUE(super.m_points[i].equals(pole.m_points[i])) << i;

  // Exponents 2: half-step offsets; sgn(0) = +1 keeps every point a number, exponent 0 too.
  for (float e : {2.0f, 0.0f, -1.0f}) {
    // A negative exponent turns a zero sine or cosine into infinity, and a negative base with a
    // fractional exponent gives NaN, so every coordinate is checked for being finite.
    ASSERT_TRUE(VxPrimitiveBuilder::makeSuperSphere(super, 1, 5, 4, e, e)) << e;
    for (int i = 0; i < super.getNumPoints(); ++i)
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(super.m_points[i][k])) << e << " " << i;
  }
  ASSERT_TRUE(VxPrimitiveBuilder::makeSuperSphere(super, 1, 5, 4, 2, 2));
  // Row 1: theta = 1.5 pi / 4, column 0: phi = pi / 4.
  const double theta = 1.5 * 3.141592653589793 / 4;
  // At 45 degrees sine and cosine are equal, so one factor, 0.5 after squaring, serves both x and
  // y. With theta = 67.5 degrees the point is about (0.427, 0.427, 0.146).
  const double c = std::pow(std::cos(3.141592653589793 / 4), 2);
  const Vector3f expected(static_cast<float>(std::pow(std::sin(theta), 2) * c),
                          static_cast<float>(std::pow(std::sin(theta), 2) * c),
                          static_cast<float>(std::pow(std::cos(theta), 2)));
  EXPECT_LT((*super.getPoint(0, 1) - expected).norm(), 1e-6f);
}

TEST(VxPrimitiveBuilderTest, ConeRowsRunFromTheTopAndNegativeHeightMirrorsColumns) {
  VxQuadMeshData up;
  // Radius 2 at the bottom, 0 at the top and height 3 over three rows: the radii are 0, 1, 2 at
  // heights 3, 1.5, 0. The (9, 9, 9) is not added to the points.
  ASSERT_TRUE(VxPrimitiveBuilder::makeConeCylinder(up, 2, 0, 3, 4, 3, Vector3f(9, 9, 9)));
  ASSERT_EQ(up.getNumPoints(), 12);
  EXPECT_TRUE(up.m_closure.areRowsClosed());
  // Only the top radius is 0, so only the upper end is a pole.
  EXPECT_TRUE(up.m_closure.isUpAPole());
  EXPECT_FALSE(up.m_closure.isDownAPole());
  EXPECT_LT((*up.getPoint(0, 0) - Vector3f(0, 0, 3)).norm(), 1e-6f);
  EXPECT_LT((*up.getPoint(1, 1) - Vector3f(0, 1, 1.5f)).norm(), 1e-6f);
  EXPECT_LT((*up.getPoint(0, 2) - Vector3f(2, 0, 0)).norm(), 1e-6f);

  VxQuadMeshData down;
  // The radius and both counts are used by magnitude, so this grid has the same 4 columns and 3
  // rows as the one above.
  ASSERT_TRUE(VxPrimitiveBuilder::makeConeCylinder(down, -2, 0, -3, -4, -3, Vector3f(0, 0, 0)));
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 4; ++j) {
      // Mirroring in z turns the winding of the quads round, and reversing the columns turns it
      // back. Column 0 here therefore matches column 3 of the upright cone.
      const Vector3f a = *up.getPoint(3 - j, r);
      const Vector3f b = *down.getPoint(j, r);
      EXPECT_LT((b - Vector3f(a[0], a[1], -a[2])).norm(), 1e-6f) << r << " " << j;
    }

  // A single row has no height to spread over: refused, grid untouched.
  EXPECT_FALSE(VxPrimitiveBuilder::makeConeCylinder(down, 1, 1, 1, 4, -1, Vector3f(0, 0, 0)));
  // The count of -1 is one row by magnitude, and the refusal keeps the 12 points of the previous
  // cone.
  EXPECT_EQ(down.getNumPoints(), 12);
}

TEST(VxPrimitiveBuilderTest, SculptCylinderRowsCapTheSideAtBothEnds) {
  VxQuadMeshData grid;
  ASSERT_TRUE(VxPrimitiveBuilder::makeSculptCylinder(grid, 2, 1, 1, 8, Vector3f(0, 0, 0)));
  ASSERT_EQ(grid.m_nbRows, 8);
  ASSERT_EQ(grid.m_nbColumns, 8);
  // Pairs of radius and height. With 8 divisions, two rows run from the top centre outwards, four
  // go down the side in thirds from radius 1 to 2, and two close the bottom.
  const float rows[8][2] = {{0, 1}, {0.5f, 1}, {1, 1}, {4.0f / 3, 2.0f / 3}, {5.0f / 3, 1.0f / 3},
                            {2, 0}, {1, 0},    {0, 0}};
  for (int r = 0; r < 8; ++r)
    for (int j = 0; j < 8; ++j) {
      EXPECT_NEAR(ringRadius(*grid.getPoint(j, r)), rows[r][0], 1e-5f) << r;
      EXPECT_NEAR((*grid.getPoint(j, r))[2], rows[r][1], 1e-6f) << r;
    }
  EXPECT_TRUE(grid.m_closure.areRowsClosed());
  // Row 0 has radius 0, yet it is not flagged as a pole, unlike in the sculpt box.
  EXPECT_FALSE(grid.m_closure.isUpAPole());
}

TEST(VxPrimitiveBuilderTest, SculptDivisionCountsMustBeMultiplesOfFour) {
  // 6, 10 and 2 are not multiples of four; 0 and -4 are, but are not positive.
  for (int divisions : {6, 10, 0, -4, 2}) {
    VxQuadMeshData grid;
    // The order of the calls matters: the cylinder and the cone must leave these four points, and
    // the box, which empties the grid, comes last.
    VxPrimitiveBuilder::makeGridXY(grid, 1, 1, 2, 2);
    EXPECT_FALSE(VxPrimitiveBuilder::makeSculptCylinder(grid, 1, 1, 1, divisions, Vector3f(0, 0, 0)));
    EXPECT_FALSE(VxPrimitiveBuilder::makeSculptCone(grid, 1, 1, 1, divisions, Vector3f(0, 0, 0)));
    EXPECT_EQ(grid.getNumPoints(), 4) << divisions;
    EXPECT_FALSE(VxPrimitiveBuilder::makeSculptHexaedre(grid, Vector3f(1, 1, 1), Vector3f(0, 0, 0), divisions));
    EXPECT_EQ(grid.getNumPoints(), 0) << divisions;
  }
  for (int divisions : {4, 8, 12}) {
    VxQuadMeshData grid;
    EXPECT_TRUE(VxPrimitiveBuilder::makeSculptCone(grid, 1, 0.5f, 1, divisions, Vector3f(0, 0, 0)));
    EXPECT_EQ(grid.getNumPoints(), divisions * divisions);
    // The cone's first row already lies on the rim of radius 0.5, with no centre row before it,
    // while its last row closes onto the axis.
    EXPECT_NEAR(ringRadius(*grid.getPoint(0, 0)), 0.5f, 1e-6f);
    EXPECT_NEAR(ringRadius(*grid.getPoint(0, divisions - 1)), 0.0f, 1e-6f);
  }
}

TEST(VxPrimitiveBuilderTest, SculptBoxRingsWalkTopFaceSidesAndBottomFace) {
  VxQuadMeshData grid;
  // The sizes are half extents and Y is the height. Eight columns put two points on each edge of a
  // ring, so the second one is an edge's middle.
  ASSERT_TRUE(VxPrimitiveBuilder::makeSculptHexaedre(grid, Vector3f(1, 3, 2), Vector3f(10, 0, 0), 8));
  ASSERT_EQ(grid.m_nbRows, 8);
  // Rows 0 to 2 widen across the top face, rows 2 to 5 go down the sides in steps of 2, and rows 5
  // to 7 narrow across the bottom. Row 1 starts at (10.5, 3, -1).
  const float heights[8] = {3, 3, 3, 1, -1, -3, -3, -3};
  const float extents[8] = {0, 0.5f, 1, 1, 1, 1, 0.5f, 0};
  for (int r = 0; r < 8; ++r) {
    for (int j = 0; j < 8; ++j) EXPECT_NEAR((*grid.getPoint(j, r))[1], heights[r], 1e-5f) << r;
    // The ring's first point is its (+X, -Z) corner.
    EXPECT_LT((*grid.getPoint(0, r) - Vector3f(10 + extents[r], heights[r], -2 * extents[r])).norm(), 1e-5f) << r;
  }
  // Second point of a full ring: halfway along the first edge.
  EXPECT_LT((*grid.getPoint(1, 2) - Vector3f(10, 3, -2)).norm(), 1e-5f);
  EXPECT_TRUE(grid.m_closure.isUpAPole());
  EXPECT_TRUE(grid.m_closure.isDownAPole());
}

TEST(VxPrimitiveBuilderTest, SculptTorusTurnsItsProfileAboutZ) {
  VxQuadMeshData grid;
  // The first profile point is 1 away from the axis. Six divisions give a single row and nine give
  // four, while five are refused.
  ASSERT_TRUE(VxPrimitiveBuilder::makeSculptTorus(grid, 1, 3, 6, Vector3f(0, 0, 0)));
  ASSERT_EQ(grid.m_nbRows, 1);
  ASSERT_EQ(grid.m_nbColumns, 6);
  EXPECT_NEAR(ringRadius(*grid.getPoint(0, 0)), 1.0f, 1e-6f);
  EXPECT_TRUE(grid.m_closure.areRowsClosed());
  EXPECT_TRUE(grid.m_closure.areColumnsClosed());
  ASSERT_TRUE(VxPrimitiveBuilder::makeSculptTorus(grid, 1, 3, 9, Vector3f(0, 0, 0)));
  // Four rows share the full turn, which makes 90 degrees from one row to the next.
  ASSERT_EQ(grid.m_nbRows, 4);
  // Row 1 is turned a quarter: the profile's first point (-1, 0, 0) goes to (0, -1, 0).
  EXPECT_LT((*grid.getPoint(0, 1) - Vector3f(0, -1, 0)).norm(), 1e-6f);
  EXPECT_FALSE(VxPrimitiveBuilder::makeSculptTorus(grid, 1, 3, 5, Vector3f(0, 0, 0)));
  EXPECT_EQ(grid.m_nbRows, 4);
}

TEST(VxPrimitiveBuilderTest, GridAtAbscissasScalesEachCoordinate) {
  VxQuadMeshData grid;
  // Abscissas are fractions of the sizes: column 1 is at 0.25 * 4 = 1 and row 1 at 1 * 2 = 2.
  const QsArray<float> us = {0, 0.25f, 1};
  const QsArray<float> vs = {0, 1};
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 4, 2, us, vs));
  ASSERT_EQ(grid.getNumPoints(), 6);
  EXPECT_EQ(grid.m_nbColumns, 3);
  EXPECT_TRUE(grid.getPoint(1, 1)->equals(Vector3f(1, 2, 0)));
}

TEST(VxPrimitiveBuilderTest, CountsBeyondMemoryAreRefused) {
  VxQuadMeshData grid;
  VxPrimitiveBuilder::makeGridXY(grid, 1, 1, 2, 2);
  // The product 2^40 does not fit in a 32-bit int, so the size has to be judged before the grid is
  // touched.
  EXPECT_FALSE(VxPrimitiveBuilder::makeGridXY(grid, 1, 1, 1 << 20, 1 << 20));
  EXPECT_EQ(grid.getNumPoints(), 4);
  EXPECT_FALSE(VxPrimitiveBuilder::makeConeCylinder(grid, 1, 1, 1, 1 << 30, 1 << 30, Vector3f(0, 0, 0)));
  EXPECT_EQ(grid.getNumPoints(), 4);
  EXPECT_FALSE(VxPrimitiveBuilder::makeSculptTorus(grid, 1, 2, 1 << 30, Vector3f(0, 0, 0)));
  // 2^28 is a multiple of four and passes that rule; it is the square of it, 2^56 points, that
  // must be refused.
  EXPECT_FALSE(VxPrimitiveBuilder::makeSculptCylinder(grid, 1, 1, 1, 1 << 28, Vector3f(0, 0, 0)));
  EXPECT_EQ(grid.getNumPoints(), 4);
  EXPECT_FALSE(VxPrimitiveBuilder::makeSphere(grid, 1, 1 << 20, 1 << 20, Vector3f(0, 0, 0)));
}

TEST(VxPrimitiveBuilderTest, SculptSphereRingsIncludeThePoles) {
  VxQuadMeshData grid;
  // Three rows are the top pole, the equator and the bottom pole: z = 1 + 2, 1 and 1 - 2. Column 1
  // of 4 is a quarter turn, at (0, 2, 1).
  ASSERT_TRUE(VxPrimitiveBuilder::makeSculptSphere(grid, 2, 3, 4, Vector3f(0, 0, 1)));
  for (int j = 0; j < 4; ++j) {
    EXPECT_LT((*grid.getPoint(j, 0) - Vector3f(0, 0, 3)).norm(), 1e-6f);
    EXPECT_LT((*grid.getPoint(j, 2) - Vector3f(0, 0, -1)).norm(), 1e-6f);
  }
  EXPECT_LT((*grid.getPoint(1, 1) - Vector3f(0, 2, 1)).norm(), 1e-6f);
}
