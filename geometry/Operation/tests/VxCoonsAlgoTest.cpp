/*
 * Checks Coons surfaces spanned between boundary polylines, mostly on squares, triangles and
 * circles whose nodes can be worked out by hand. The tests on GeneralCoonsPts fill a plain grid
 * from two columns and two rows. The others put polylines into a Boundaries store and hand an
 * algorithm object views of them, so the store has to outlive the algorithm. From there a test
 * either calls buildSurface, or runs makeGoodCoons and then an evaluator on the prepared object.
 * Evaluators called directly get the boundaries as they stand, which is how mismatched corners and
 * counts are reached.
 */
#include "geometry/Operation/Curves/VxCoonsAlgo.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

using Grid = QsArray<QsArray<Vector3f>>;

// The fill value -7 lies on none of the boundaries used here, so a node that still holds it was
// not written.
Grid sized(int rows, int columns) { return Grid(rows, QsArray<Vector3f>(columns, Vector3f(-7, -7, -7))); }

// With opposite sides straight and evenly spaced, the blend has to return node (i, j) at (0.5 j,
// 0.5 i, 0). The arguments are the first column, last column, first row and last row.
TEST(GeneralCoonsPtsTest, StraightUnitSquareGivesTheRegularGrid) {
  Grid grid = sized(3, 3);
  // Columns run down the rows (y), rows across the columns (x).
  ASSERT_TRUE(VxCoonsAlgo::GeneralCoonsPts(grid, {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}},
                                           {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0.5f, 1, 0}, {1, 1, 0}}));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(grid[i][j].equalsEps(Vector3f(0.5f * j, 0.5f * i, 0), 1e-6f)) << i << j;
}

TEST(GeneralCoonsPtsTest, BulgingSideMovesTheInnerNodesByTheHermiteBlend) {
  Grid grid = sized(5, 5);
  QsArray<Vector3f> first, second, third, fourth;
  for (int k = 0; k < 5; ++k) {
    const float s = 0.25f * k;
    first.push_back({0, s, 0});
    second.push_back({1, s, k == 2 ? 1.0f : 0.0f});  // the last column bulges by 1 in its middle
    third.push_back({s, 0, 0});
    fourth.push_back({s, 1, 0});
  }
  ASSERT_TRUE(VxCoonsAlgo::GeneralCoonsPts(grid, first, second, third, fourth));
  EXPECT_NEAR(grid[2][2].z(), 0.5f, 1e-6f);
  EXPECT_NEAR(grid[2][1].z(), 0.15625f, 1e-6f);
  // Row 1 meets the last column at a point of height 0, so the bulge in row 2 must not leak into
  // it.
  EXPECT_NEAR(grid[1][2].z(), 0.0f, 1e-6f);
}

// The first column starts at (9, 9, 9) and the first row at (0, 0, 0), both for node [0][0]; the
// row's value has to remain. With two rows there is no inner row, so node [1][1] is simply the
// middle of the last row.
TEST(GeneralCoonsPtsTest, RowsWinAtTheCornersAndTwoRowsOnlyFillTheBorder) {
  Grid grid = sized(2, 3);
  ASSERT_TRUE(VxCoonsAlgo::GeneralCoonsPts(grid, {{9, 9, 9}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}},
                                           {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0.5f, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(grid[0][0], Vector3f(0, 0, 0));
  EXPECT_EQ(grid[1][1], Vector3f(0.5f, 1, 0));
}

TEST(GeneralCoonsPtsTest, RefusesGridsAndBoundariesOfTheWrongSize) {
  // A 2 x 2 grid cannot take boundaries of three points. The call has to fail before it writes,
  // which the surviving -7 shows.
  Grid small = sized(2, 2);
  const QsArray<Vector3f> three(3, Vector3f());
  EXPECT_FALSE(VxCoonsAlgo::GeneralCoonsPts(small, three, three, three, three));
  EXPECT_EQ(small[0][0], Vector3f(-7, -7, -7));
  Grid grid = sized(3, 3);
  // One wrong boundary is enough for a refusal: first a last column of 2 points for 3 rows, then a
  // last row of 2 points for 3 columns.
  EXPECT_FALSE(VxCoonsAlgo::GeneralCoonsPts(grid, three, QsArray<Vector3f>(2, Vector3f()), three, three));
  EXPECT_FALSE(VxCoonsAlgo::GeneralCoonsPts(grid, three, three, three, QsArray<Vector3f>(2, Vector3f())));
}

// Stands for an empty tangent list in the calls to bicubicCoons4Sided.
const QsArray<Vector3f> none;

// Polylines that outlive the views a test hands to the algorithm.
struct Boundaries {
  // A deque keeps references to its elements valid while it grows at the end. A vector could move
  // the polylines and leave earlier views pointing at freed storage.
  std::deque<VxPolylineData> lines;

  VxPolylineDataPtr add(std::vector<Vector3f> points, bool closed = false) {
    VxPolylineData& line = lines.emplace_back();
    for (const Vector3f& p : points) line.m_points.push_back(p);
    line.m_closed = closed;
    // The view is taken last, once the points and the flag are in place, because a later push_back
    // could move the points away from under it.
    return VxPolylineDataPtr(line);
  }
  // n points evenly from a to b.
  VxPolylineDataPtr segment(const Vector3f& a, const Vector3f& b, int n) {
    std::vector<Vector3f> points;
    // Needs n of at least 2, since n - 1 is the divisor. For n = 3 the factors are 0, 0.5 and 1,
    // so both ends are hit. Single points go in through add instead.
    for (int k = 0; k < n; ++k) points.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n - 1)));
    return add(points);
  }
};

// The unit square as a loop of four boundaries of n points: B0 (0,0)->(1,0), B1 (1,0)->(1,1),
// B2 (1,1)->(0,1), B3 (0,1)->(0,0).
void unitSquare(VxCoonsAlgo& algo, Boundaries& store, int n) {
  // In a fresh store B0 to B3 become lines[0] to lines[3]. Tests rely on that to bend a side after
  // its view has been handed over.
  algo.boundaries.push_back(store.segment({0, 0, 0}, {1, 0, 0}, n));
  algo.boundaries.push_back(store.segment({1, 0, 0}, {1, 1, 0}, n));
  algo.boundaries.push_back(store.segment({1, 1, 0}, {0, 1, 0}, n));
  algo.boundaries.push_back(store.segment({0, 1, 0}, {0, 0, 0}, n));
}

// A regular pentagon of unit radius about the origin as five straight boundaries of n points;
// its corners.
std::vector<Vector3f> pentagon(VxCoonsAlgo& algo, Boundaries& store, int n) {
  std::vector<Vector3f> corner;
  // The angle step is a fifth of a full turn, 2π / 5, so corner 0 lies at (1, 0, 0) and the
  // corners run counterclockwise.
  for (int k = 0; k < 5; ++k) corner.push_back({std::cos(1.2566371f * k), std::sin(1.2566371f * k), 0});
  // The modulo leads the fifth side back to corner 0, which closes the loop.
  for (int k = 0; k < 5; ++k) algo.boundaries.push_back(store.segment(corner[k], corner[(k + 1) % 5], n));
  return corner;
}

// Catches the NaN or infinity that a division by zero in a blend would leave behind. It takes the
// common base, so quad meshes and face sets both fit.
bool allFinite(const VxPolyhedricData& data) {
  for (const Vector3f& p : data.m_points)
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return false;
  return true;
}

TEST(VxCoonsAlgoTest, UnitSquareGivesTheRegularGridWithBothFourSidedEvaluators) {
  for (bool bicubic : {false, true}) {
    Boundaries store;
    VxCoonsAlgo algo;
    unitSquare(algo, store, 3);
    VxQuadMeshData mesh;
    // The tangents given to the bicubic evaluator are arbitrary numbers on purpose: the flat grid
    // has to come out regardless of them.
    if (bicubic)
      algo.bicubicCoons4Sided(mesh, {{1, 2, 3}}, {{4, 5, 6}});
    else
      ASSERT_TRUE(algo.buildSurface(mesh));
    ASSERT_EQ(mesh.m_nbRows, 3);
    ASSERT_EQ(mesh.m_nbColumns, 3);
    // Note that getPoint takes the column first and the row second, the reverse of the grid
    // indexing in the GeneralCoonsPts tests.
    ASSERT_EQ(mesh.m_points.size(), 9);
    // Row r runs along x at y = r / 2: B0 along row 0, B1 down the last column.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(mesh.getPoint(c, r)->equalsEps(Vector3f(0.5f * c, 0.5f * r, 0), 1e-6f)) << bicubic << r << c;
  }
}

// Raising the middle of B1 by h = 0.8 lifts row 2 by h times the weight of the column. Column 2
// gets 0.4 from both evaluators. Column 1 gets 0.8 / 4 = 0.2 from the linear blend and 0.15625 *
// 0.8 = 0.125 from the Hermite blend.
TEST(VxCoonsAlgoTest, BulgingSideMovesRowTwoByTheLinearOrTheHermiteBlend) {
  struct Case {
    bool bicubic;
    float column2, column1;
  };
  const float h = 0.8f;
  for (const Case& c : {Case{false, h / 2, h / 4}, Case{true, h / 2, 0.15625f * h}}) {
    Boundaries store;
    VxCoonsAlgo algo;
    unitSquare(algo, store, 5);
    // The view already sits in the algorithm, but it refers to the stored points, so the change is
    // seen by the evaluator.
    store.lines[1].m_points[2].z() = h;  // B1's middle point
    VxQuadMeshData mesh;
    if (c.bicubic)
      algo.bicubicCoons4Sided(mesh, none);
    else
      algo.linearCoons4Sided(mesh);
    ASSERT_EQ(mesh.m_points.size(), 25);
    EXPECT_NEAR(mesh.getPoint(2, 2)->z(), c.column2, 1e-6f) << c.bicubic;
    EXPECT_NEAR(mesh.getPoint(1, 2)->z(), c.column1, 1e-6f) << c.bicubic;
    // Column 4 is B1 itself and keeps the full height, while row 1 meets B1 at height 0 and stays
    // flat.
    EXPECT_NEAR(mesh.getPoint(4, 2)->z(), h, 1e-6f) << c.bicubic;
    EXPECT_NEAR(mesh.getPoint(2, 1)->z(), 0.0f, 1e-6f) << c.bicubic;
  }
}

TEST(VxCoonsAlgoTest, BicubicIgnoresTangentsAndFillsOnlyTheBorderBelowThreeColumns) {
  Boundaries store;
  VxCoonsAlgo algo;
  unitSquare(algo, store, 4);
  // One raised point on B0 makes the surface uneven, so the comparison covers more than a flat
  // grid.
  store.lines[0].m_points[1].z() = 1;
  VxQuadMeshData plain, given;
  algo.bicubicCoons4Sided(plain, none, none);
  algo.bicubicCoons4Sided(given, {{1, 1, 1}, {2, 2, 2}}, {{3, 3, 3}});
  EXPECT_EQ(plain.m_points, given.m_points);

  Boundaries narrow;
  VxCoonsAlgo twoColumns;
  // B0 and B2 have two points and B1 and B3 have three, giving two columns and three rows. Both
  // columns are border, so there is no node left to blend.
  twoColumns.boundaries.push_back(narrow.segment({0, 0, 0}, {1, 0, 0}, 2));
  twoColumns.boundaries.push_back(narrow.segment({1, 0, 0}, {1, 1, 0}, 3));
  twoColumns.boundaries.push_back(narrow.segment({1, 1, 0}, {0, 1, 0}, 2));
  // B3 runs from y = 1 down to y = 0. Its middle point lands in column 0, row 1, and the height 7
  // would show up as changed if any blending touched it.
  twoColumns.boundaries.push_back(narrow.add({{0, 1, 0}, {0, 0.5f, 7}, {0, 0, 0}}));
  VxQuadMeshData mesh;
  twoColumns.bicubicCoons4Sided(mesh, none);
  ASSERT_EQ(mesh.m_points.size(), 6);
  EXPECT_EQ(*mesh.getPoint(0, 1), Vector3f(0, 0.5f, 7));  // B3 as given, nothing blended
}

TEST(VxCoonsAlgoTest, ComputeTwistGrowsToFourZerosAndKeepsWhatIsThere) {
  VxCoonsAlgo algo;
  QsArray<Vector3f> twists = {{1, 2, 3}};
  // The list grows from one entry to four: the entry already there stays, the last one added is
  // the zero vector, and the 9s of the second argument do not appear in either.
  algo.computeTwist(twists, {{9, 9, 9}});
  ASSERT_EQ(twists.size(), 4);
  EXPECT_EQ(twists[0], Vector3f(1, 2, 3));
  EXPECT_EQ(twists[3], Vector3f());
}

// The opposite of GeneralCoonsPts, where the row wins: here node (column 2, row 0) takes B1's
// start rather than B0's end.
TEST(VxCoonsAlgoTest, ColumnsWinAtCornersWhereTheBoundariesDisagree) {
  Boundaries store;
  VxCoonsAlgo algo;
  unitSquare(algo, store, 3);
  store.lines[0].m_points[2] = Vector3f(5, 5, 5);  // B0's end against B1's start (1, 0, 0)
  VxQuadMeshData mesh;
  // The evaluator is called directly because it does not check that the ends meet. A gap this
  // large would be refused when closing the loop.
  algo.bicubicCoons4Sided(mesh, none);
  EXPECT_EQ(*mesh.getPoint(2, 0), Vector3f(1, 0, 0));
}

TEST(VxCoonsAlgoTest, ClosedEightPointBoundaryGivesAThreeByThreeGridBorderedInOrder) {
  Boundaries store;
  const std::vector<Vector3f> ring = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                      {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};
  VxCoonsAlgo algo;
  algo.boundaries.push_back(store.add(ring, true));
  VxQuadMeshData mesh;
  // Eight points split into four sides of 8 / 4 = 2 steps, hence 3 points a side. Sides share
  // their corners, so the 8 points cover the 8 border nodes once each, and the centre is blended
  // to (1, 1, 0).
  ASSERT_TRUE(algo.buildSurface(mesh));
  ASSERT_EQ(mesh.m_nbRows, 3);
  ASSERT_EQ(mesh.m_nbColumns, 3);
  // Clockwise round the border from (row 0, column 0).
  const int border[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}};
  for (int k = 0; k < 8; ++k)
    EXPECT_TRUE(mesh.getPoint(border[k][1], border[k][0])->equalsEps(ring[k], 1e-6f)) << k;
  EXPECT_TRUE(mesh.getPoint(1, 1)->equalsEps(Vector3f(1, 1, 0), 1e-6f));
}

TEST(VxCoonsAlgoTest, ClosedBoundaryOfTenPointsGetsTwoMoreAndAFourByFourGrid) {
  Boundaries store;
  std::vector<Vector3f> ring;
  for (int k = 0; k < 10; ++k) {
    // Ten equal steps of 2π / 10 round the unit circle; the first point is not repeated, as the
    // closed flag joins the ends.
    const float a = 0.6283185f * k;
    ring.push_back({std::cos(a), std::sin(a), 0});
  }
  VxCoonsAlgo algo;
  algo.boundaries.push_back(store.add(ring, true));
  VxQuadMeshData mesh;
  mesh.setReversedFlag(true);
  ASSERT_TRUE(algo.buildSurface(mesh));
  // Ten is not divisible by four, so the boundary is brought up to 12 points: 12 / 4 = 3 steps a
  // side, which makes 4 nodes.
  EXPECT_EQ(mesh.m_nbRows, 4);
  EXPECT_EQ(mesh.m_nbColumns, 4);
  EXPECT_TRUE(mesh.getReversedFlag());  // the closure is the caller's
  EXPECT_TRUE(allFinite(mesh));
}

// With n = 3 points a side the triangular patch has n(n + 1) / 2 = 6 nodes and (n - 1)² = 4
// triangles.
TEST(VxCoonsAlgoTest, ThreeBoundariesGiveTheTriangulatedPatch) {
  Boundaries store;
  VxCoonsAlgo algo;
  algo.boundaries.push_back(store.segment({0, 0, 0}, {1, 0, 0}, 3));
  algo.boundaries.push_back(store.segment({1, 0, 0}, {0, 1, 0}, 3));
  algo.boundaries.push_back(store.segment({0, 1, 0}, {0, 0, 0}, 3));
  VxFaceSetData faceSet;
  ASSERT_TRUE(algo.buildSurface(faceSet));
  ASSERT_EQ(faceSet.m_points.size(), 6);
  EXPECT_EQ(faceSet.getNumFaces(), 4);
  // The node order is part of what is checked. Triangle 1, 0, 3 is (0, 0.5), (0, 0), (0.5, 0),
  // counterclockwise seen from +z like the boundary loop, and the other three turn the same way.
  EXPECT_EQ(OperationTests::list(faceSet.m_vertices), (std::vector<int>{1, 0, 3, 1, 3, 4, 2, 1, 4, 4, 3, 5}));
  // Both lists are offsets with a closing entry: each face has one loop, and each loop has three
  // vertices.
  EXPECT_EQ(OperationTests::list(faceSet.m_faces), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(OperationTests::list(faceSet.m_loops), (std::vector<int>{0, 3, 6, 9, 12}));
  // Nodes (0,0), (0,1), (0,2), (1,1), (1,2), (2,2): the corners and the edge middles.
  const Vector3f expected[6] = {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {1, 0, 0}};
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(faceSet.m_points[k].equalsEps(expected[k], 1e-6f)) << k;
}

// The smallest patch, n = 2: three nodes and a single triangle, in the same node order as the
// larger one, with B0's end last.
TEST(VxCoonsAlgoTest, ThreeTwoPointBoundariesGiveOneTriangle) {
  Boundaries store;
  VxCoonsAlgo algo;
  algo.boundaries.push_back(store.add({{0, 0, 0}, {1, 0, 0}}));
  algo.boundaries.push_back(store.add({{1, 0, 0}, {0, 1, 0}}));
  algo.boundaries.push_back(store.add({{0, 1, 0}, {0, 0, 0}}));
  VxFaceSetData faceSet;
  algo.linearCoons3Sided(faceSet);
  EXPECT_EQ(OperationTests::list(faceSet.m_vertices), (std::vector<int>{1, 0, 2}));
  ASSERT_EQ(faceSet.m_points.size(), 3);
  EXPECT_EQ(faceSet.m_points[0], Vector3f(0, 0, 0));
  EXPECT_EQ(faceSet.m_points[2], Vector3f(1, 0, 0));
}

// The second gap is 0.00009 in each coordinate, about 0.000156 long, so longer than the refused
// gap of 0.00015. It still closes, which shows that coordinates are compared one by one and not
// the distance.
TEST(VxCoonsAlgoTest, ClosingToleranceIsTenThousandthPerCoordinate) {
  struct Case {
    Vector3f gap;
    bool closes;
  };
  for (const Case& c : {Case{{0.00015f, 0, 0}, false}, Case{{0.00009f, 0.00009f, 0.00009f}, true}}) {
    Boundaries store;
    VxCoonsAlgo algo;
    unitSquare(algo, store, 3);
    store.lines[2].m_points[0] += c.gap;  // B2 starts off B1's end
    VxCoonsAlgo out;
    EXPECT_EQ(algo.tryToClose(out), c.closes);
    EXPECT_EQ(out.boundaries.size(), c.closes ? 4 : 0);
  }
}

TEST(VxCoonsAlgoTest, ClosingReordersAndReversesWithoutTouchingTheCallersBoundaries) {
  Boundaries store;
  VxCoonsAlgo ordered;
  unitSquare(ordered, store, 3);
  VxQuadMeshData expected;
  ASSERT_TRUE(ordered.buildSurface(expected));

  // Loop order 0, 2, 1, 3 with the third side running the same way as the first.
  VxCoonsAlgo shuffled;
  // The ordered square took lines[0] to lines[3], so these are lines[4] to lines[7]. The side that
  // has to be turned round is therefore lines[5].
  shuffled.boundaries.push_back(store.segment({0, 0, 0}, {1, 0, 0}, 3));
  shuffled.boundaries.push_back(store.segment({0, 1, 0}, {1, 1, 0}, 3));
  shuffled.boundaries.push_back(store.segment({1, 0, 0}, {1, 1, 0}, 3));
  shuffled.boundaries.push_back(store.segment({0, 1, 0}, {0, 0, 0}, 3));
  // A full copy of the points, to show afterwards that the reversal worked on a copy.
  const VxPolylineData before = store.lines[5];
  VxQuadMeshData mesh;
  {
    // The inner scope ends the prepared object before the checks below, so the mesh and the
    // caller's boundaries are shown to hold without it.
    VxCoonsAlgo prepared;
    ASSERT_TRUE(shuffled.makeGoodCoons(prepared));
    ASSERT_EQ(prepared.boundaries.size(), 4);
    // Equal pointers mean shared points: a side that already fits is not copied, so the caller's
    // polylines must outlive the prepared object.
    EXPECT_EQ(prepared.boundaries[1].m_begin, shuffled.boundaries[2].m_begin);  // the caller's own points
    EXPECT_EQ(*prepared.boundaries[2].m_begin, Vector3f(1, 1, 0));              // the reversed copy
    prepared.linearCoons4Sided(mesh);
  }
  // Exact equality is possible because the counts already agree and no side is resampled. It also
  // ties buildSurface to the linear evaluator for four sides.
  EXPECT_EQ(mesh.m_points, expected.m_points);
  EXPECT_TRUE(store.lines[5] == before);
  EXPECT_EQ(*shuffled.boundaries[1].m_begin, Vector3f(0, 1, 0));
}

// Counts of 5, 7, 9 and 9 all become 9. B2 already has 9 points and runs the right way, so it
// stays the caller's own storage.
TEST(VxCoonsAlgoTest, PreparationResamplesToTheLargestCount) {
  Boundaries store;
  VxCoonsAlgo algo;
  algo.boundaries.push_back(store.segment({0, 0, 0}, {1, 0, 0}, 5));
  algo.boundaries.push_back(store.segment({1, 0, 0}, {1, 1, 0}, 7));
  algo.boundaries.push_back(store.segment({1, 1, 0}, {0, 1, 0}, 9));
  algo.boundaries.push_back(store.segment({0, 0, 0}, {0, 1, 0}, 9));  // runs against the loop
  VxCoonsAlgo prepared;
  ASSERT_TRUE(algo.makeGoodCoons(prepared));
  for (const VxPolylineDataPtr& view : prepared.boundaries) EXPECT_EQ(view.size(), 9);
  EXPECT_EQ(prepared.boundaries[2].m_begin, algo.boundaries[2].m_begin);

  VxCoonsAlgo odd;
  Boundaries eights;
  unitSquare(odd, eights, 8);
  // Only the view is replaced; the earlier 8-point side stays in the store. The counts are now 8,
  // 5, 8 and 8.
  odd.boundaries[1] = eights.segment({1, 0, 0}, {1, 1, 0}, 5);
  VxCoonsAlgo resampled;
  // The largest count is 8, but the result is 9: an odd count has a middle point at which a side
  // can be split.
  odd.equalizeSizes(resampled, VxInterpolatedTypeEnum::e_unitBisector, true);
  for (const VxPolylineDataPtr& view : resampled.boundaries) EXPECT_EQ(view.size(), 9);
}

TEST(VxCoonsAlgoTest, TwoBoundariesGiveTwoQuadPatchesAroundTheCentre) {
  Boundaries store;
  VxCoonsAlgo algo;
  std::vector<Vector3f> upper, lower;
  for (int k = 0; k < 7; ++k) {
    // Two half circles of six steps each: the upper from (1, 0) to (-1, 0), the lower back again.
    const float a = 3.14159265f * k / 6;
    upper.push_back({std::cos(a), std::sin(a), 0});
    lower.push_back({-std::cos(a), -std::sin(a), 0});
  }
  algo.boundaries.push_back(store.add(upper));
  algo.boundaries.push_back(store.add(lower));
  VxQuadMeshData mesh;
  // Two sides do not make one quad grid, so the quad mesh overload refuses and leaves the mesh
  // empty; the face set overload below accepts them.
  EXPECT_FALSE(algo.buildSurface(mesh));
  EXPECT_TRUE(mesh.m_points.empty());

  VxCoonsAlgo prepared;
  ASSERT_TRUE(algo.makeGoodCoons(prepared));
  QsArray<VxQuadMeshData> meshes;
  prepared.linearCoonsNSided(meshes);
  ASSERT_EQ(meshes.size(), 2);
  for (const VxQuadMeshData& m : meshes) {
    // Each boundary is split at its middle, point 3 of 0 to 6, which leaves halves of 4 points.
    // Patch k starts at the centre, and its row 0 ends at the middle of boundary k.
    EXPECT_EQ(m.m_nbRows, 4);
    EXPECT_EQ(m.m_nbColumns, 4);
    EXPECT_TRUE(m.getPoint(0, 0)->equalsEps(Vector3f(0, 0, 0), 1e-6f));
  }
  EXPECT_TRUE(meshes[0].getPoint(3, 0)->equalsEps(upper[3], 1e-6f));  // the middle of boundary 0
  EXPECT_TRUE(meshes[1].getPoint(3, 0)->equalsEps(lower[3], 1e-6f));

  VxFaceSetData faceSet;
  ASSERT_TRUE(algo.buildSurface(faceSet));
  // Two patches of 3 x 3 quads make 18 faces.
  EXPECT_EQ(faceSet.getNumFaces(), 18);
}

TEST(VxCoonsAlgoTest, PentagonOfThreePointBoundariesGivesFiveQuads) {
  Boundaries store;
  VxCoonsAlgo algo;
  const std::vector<Vector3f> corner = pentagon(algo, store, 3);
  VxCoonsAlgo prepared;
  ASSERT_TRUE(algo.makeGoodCoons(prepared));
  QsArray<VxQuadMeshData> meshes;
  prepared.linearCoonsNSided(meshes);
  ASSERT_EQ(meshes.size(), 5);
  // Halves of 3-point sides have two points, so a patch is one quad: the centre, the middle of
  // side k, corner k + 1 and the middle of side k + 1. The modulo wraps the last patch round to
  // the first sides.
  for (int k = 0; k < 5; ++k) {
    const Vector3f middle = (corner[k] + corner[(k + 1) % 5]) * 0.5f;
    const Vector3f nextMiddle = (corner[(k + 1) % 5] + corner[(k + 2) % 5]) * 0.5f;
    ASSERT_EQ(meshes[k].m_points.size(), 4);
    EXPECT_TRUE(meshes[k].getPoint(0, 0)->equalsEps(Vector3f(), 1e-6f)) << k;
    EXPECT_TRUE(meshes[k].getPoint(1, 0)->equalsEps(middle, 1e-6f)) << k;
    EXPECT_TRUE(meshes[k].getPoint(1, 1)->equalsEps(corner[(k + 1) % 5], 1e-6f)) << k;
    EXPECT_TRUE(meshes[k].getPoint(0, 1)->equalsEps(nextMiddle, 1e-6f)) << k;
  }
  VxFaceSetData faceSet;
  ASSERT_TRUE(algo.buildSurface(faceSet));
  EXPECT_EQ(faceSet.getNumFaces(), 5);
}

TEST(VxCoonsAlgoTest, SplitLoopsOfEvenCountAreResampledSoTheCornersStayNodes) {
  // Five boundaries of 4 points: split as they are, the grids would miss the loop's corners.
  Boundaries store;
  VxCoonsAlgo algo;
  const std::vector<Vector3f> corner = pentagon(algo, store, 4);
  VxFaceSetData faceSet;
  ASSERT_TRUE(algo.buildSurface(faceSet));
  // Four points are raised to five, so point 2 is the middle and each half has 3 points, giving 2
  // x 2 quads a patch.
  EXPECT_EQ(faceSet.getNumFaces(), 5 * 4);  // five 3 x 3 grids
  for (const Vector3f& c : corner) {
    bool found = false;
    for (const Vector3f& p : faceSet.m_points) found = found || p.equalsEps(c, 1e-6f);
    EXPECT_TRUE(found);
  }
}

// Each case breaks one rule of a closed loop. The lists lines and closed run in parallel, one flag
// for each boundary.
TEST(VxCoonsAlgoTest, RefusedInputWritesNothing) {
  struct Case {
    const char* name;
    std::vector<std::vector<Vector3f>> lines;
    std::vector<bool> closed;
  };
  const std::vector<Vector3f> a = {{0, 0, 0}, {1, 0, 0}}, b = {{1, 0, 0}, {1, 1, 0}}, c = {{1, 1, 0}, {0, 1, 0}},
                              d = {{0, 1, 0}, {0, 0, 0}}, stray = {{5, 5, 5}, {6, 6, 6}};
  const std::vector<Case> cases = {
      {"no boundary", {}, {}},
      {"one open boundary", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {false}},
      {"a closed one among several", {a, b, c, d}, {false, true, false, false}},
      {"nobody continues", {a, b, stray, d}, {false, false, false, false}},
      {"the chain does not return", {a, b, c, {{0, 1, 0}, {0, 0.5f, 0}}}, {false, false, false, false}},
      {"an empty boundary", {a, b, c, {}}, {false, false, false, false}},
  };
  for (const Case& k : cases) {
    Boundaries store;
    VxCoonsAlgo algo;
    for (size_t i = 0; i < k.lines.size(); ++i) algo.boundaries.push_back(store.add(k.lines[i], k.closed[i]));
    VxQuadMeshData mesh;
    // A single marker point in both outputs; if it is still the only one afterwards, the refusal
    // came before any writing.
    mesh.m_points = {{7, 7, 7}};
    VxFaceSetData faceSet;
    faceSet.m_points = {{7, 7, 7}};
    VxCoonsAlgo out;
    EXPECT_FALSE(algo.tryToClose(out)) << k.name;
    EXPECT_TRUE(out.boundaries.empty()) << k.name;
    EXPECT_FALSE(algo.buildSurface(mesh)) << k.name;
    EXPECT_FALSE(algo.buildSurface(faceSet)) << k.name;
    EXPECT_EQ(mesh.m_points.size(), 1) << k.name;
    EXPECT_EQ(faceSet.m_points.size(), 1) << k.name;
  }

  // A loop of three for the quad mesh.
  Boundaries store;
  VxCoonsAlgo three;
  three.boundaries.push_back(store.add(a));
  three.boundaries.push_back(store.add(b));
  three.boundaries.push_back(store.add({{1, 1, 0}, {0, 0, 0}}));
  VxQuadMeshData mesh;
  // Three sides are a valid loop, but only the face set overload takes them; a quad mesh cannot
  // hold the triangular patch.
  EXPECT_FALSE(three.buildSurface(mesh));
  EXPECT_TRUE(mesh.m_points.empty());
}

TEST(VxCoonsAlgoTest, EvaluatorsRefuseBoundariesTheyCannotReadAndKeepSinglePoints) {
  Boundaries store;
  VxCoonsAlgo shortSide;
  unitSquare(shortSide, store, 3);
  // B1 has 2 points against 3 on B3. The evaluators do not resample, so both return without
  // touching the mesh, as linearCoons4Sided also does with fewer than four boundaries.
  shortSide.boundaries[1] = store.segment({1, 0, 0}, {1, 1, 0}, 2);
  VxQuadMeshData mesh;
  mesh.m_points = {{7, 7, 7}};
  shortSide.linearCoons4Sided(mesh);
  shortSide.bicubicCoons4Sided(mesh, none);
  EXPECT_EQ(mesh.m_points.size(), 1);
  VxCoonsAlgo threeOnly;
  for (int k = 0; k < 3; ++k) threeOnly.boundaries.push_back(shortSide.boundaries[k]);
  threeOnly.linearCoons4Sided(mesh);
  EXPECT_EQ(mesh.m_points.size(), 1);

  // N-sided split of two-point boundaries: no middle node.
  VxCoonsAlgo pairs;
  pairs.boundaries.push_back(store.add({{0, 0, 0}, {1, 0, 0}}));
  pairs.boundaries.push_back(store.add({{1, 0, 0}, {0, 0, 0}}));
  // The list starts with one mesh, so an unchanged size shows that nothing was resized or
  // appended.
  QsArray<VxQuadMeshData> meshes(1);
  pairs.linearCoonsNSided(meshes);
  EXPECT_EQ(meshes.size(), 1);

  // One-point boundaries: the points are kept, no 0 / 0.
  VxCoonsAlgo dots;
  for (int k = 0; k < 4; ++k) dots.boundaries.push_back(store.add({{2, 3, 4}}));
  VxQuadMeshData single;
  // One point a side leaves no step to divide by; the 1 x 1 grid has to hold the point itself.
  ASSERT_TRUE(dots.buildSurface(single));
  ASSERT_EQ(single.m_points.size(), 1);
  EXPECT_EQ(single.m_points[0], Vector3f(2, 3, 4));
  VxCoonsAlgo dot;
  dot.boundaries.push_back(store.add({{2, 3, 4}}, true));
  ASSERT_TRUE(dot.buildSurface(single));
  EXPECT_TRUE(allFinite(single));
  VxFaceSetData faceSet;
  VxCoonsAlgo triangleDots;
  for (int k = 0; k < 3; ++k) triangleDots.boundaries.push_back(store.add({{2, 3, 4}}));
  ASSERT_TRUE(triangleDots.buildSurface(faceSet));
  // The formula n(n + 1) / 2 gives one node for n = 1.
  EXPECT_EQ(faceSet.m_points.size(), 1);
  EXPECT_TRUE(allFinite(faceSet));
}

}  // namespace
