/*
 * Pins how VxRuledSurfaceAlgo turns an ordered list of polyline sections into a quad grid, where a
 * row holds one section and a column joins matching points of neighbouring sections. Tests hand
 * over sections, call a build method and read the result with getPoint(column, row). They cover
 * sections with differing point counts, sections drawn the opposite way, and lists too poor to
 * build from. The closure flags are checked apart from the points, because they are set
 * separately.
 */
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxRuledSurfaceAlgo.h"

#include <gtest/gtest.h>

namespace {

VxPolylineData ruledSection(std::initializer_list<Vector3f> points, bool closed) {
  VxPolylineData p;
  p.m_points = points;
  p.m_closed = closed;
  return p;
}

}  // namespace

TEST(VxRuledSurfaceAlgoTest, ShortSectionGetsPointsOnItsEdges) {
  const VxPolylineData a = ruledSection({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(4, 0, 0)}, false);
  const VxPolylineData b = ruledSection(
      {Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(2, 1, 0), Vector3f(3, 1, 0), Vector3f(4, 1, 0)}, false);
  // The grid has as many columns as the largest section: b has 5 points and a only 3, so a needs 2
  // extra points while b goes through unchanged.
  VxRuledSurfaceAlgo algo;
  algo.sectionPushBack(VxPolylineDataPtr(a));
  algo.sectionPushBack(VxPolylineDataPtr(b), 7);
  VxQuadMeshData grid;
  algo.buildQMData(grid, false, false, false);
  ASSERT_EQ(grid.m_nbRows, 2);
  ASSERT_EQ(grid.m_nbColumns, 5);
  // The point spreading chooses a segment twice before a shorter one (the first of equal
  // lengths wins): both extra points go on the first edge.
  const float xs[5] = {0, 2.0f / 3, 4.0f / 3, 2, 4};
  for (int c = 0; c < 5; ++c) {
    // Row 0 holds computed thirds such as 2/3, so it needs a tolerance; row 1 must simply repeat
    // the points of b.
    EXPECT_LT((*grid.getPoint(c, 0) - Vector3f(xs[c], 0, 0)).norm(), 1e-6f) << c;
    EXPECT_TRUE(grid.getPoint(c, 1)->equals(b.m_points[c])) << c;
  }
  EXPECT_FALSE(grid.m_closure.areRowsClosed());
}

TEST(VxRuledSurfaceAlgoTest, OrientComparesWithTheSectionsAsSupplied) {
  // The middle section is drawn backwards; the last runs like the supplied middle one, so it
  // is flipped too.
  const VxPolylineData a = ruledSection({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, false);
  const VxPolylineData b = ruledSection({Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, false);
  const VxPolylineData c = ruledSection({Vector3f(1, 2, 0), Vector3f(0, 2, 0)}, false);
  VxRuledSurfaceAlgo algo;
  algo.setSections({VxPolylineDataPtr(a), VxPolylineDataPtr(b), VxPolylineDataPtr(c)});
  VxQuadMeshData grid;
  algo.buildQMData(grid, false, false, true);
  ASSERT_EQ(grid.getNumPoints(), 6);
  // As supplied, b and c would put x = 1 in column 0. Reversal only reorders points, so exact
  // comparison works.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ((*grid.getPoint(0, r))[0], 0.0f) << r;
    EXPECT_EQ((*grid.getPoint(1, r))[0], 1.0f) << r;
  }
}

TEST(VxRuledSurfaceAlgoTest, ClosedSectionOfOppositeWindingKeepsItsFirstPoint) {
  const VxPolylineData a =
      ruledSection({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, true);
  // Seen from the same side, b runs round the square the other way. A plain reversal would start
  // at (1, 0, 1) and twist the grid by one column; keeping (0, 0, 1) first and reversing the rest
  // puts each point straight above its partner in a.
  const VxPolylineData b =
      ruledSection({Vector3f(0, 0, 1), Vector3f(0, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 0, 1)}, true);
  VxRuledSurfaceAlgo algo;
  algo.setSections({VxPolylineDataPtr(a), VxPolylineDataPtr(b)});
  VxQuadMeshData grid;
  algo.buildQMData(grid, true, true, true);
  for (int c = 0; c < 4; ++c) {
    const Vector3f expected = a.m_points[c] + Vector3f(0, 0, 1);
    EXPECT_TRUE(grid.getPoint(c, 1)->equals(expected)) << c;
  }
  EXPECT_TRUE(grid.m_closure.areRowsClosed());
  EXPECT_TRUE(grid.m_closure.isUpFilled());
  EXPECT_TRUE(grid.m_closure.isDownFilled());
}

TEST(VxRuledSurfaceAlgoTest, BaseGridPutsTheLastSectionFirst) {
  const VxPolylineData a = ruledSection({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, false);
  const VxPolylineData b = ruledSection({Vector3f(0, 1, 0), Vector3f(1, 1, 0)}, false);
  const VxPolylineData c = ruledSection({Vector3f(0, 2, 0), Vector3f(1, 2, 0)}, false);
  VxRuledSurfaceAlgo algo;
  algo.setSections({VxPolylineDataPtr(a), VxPolylineDataPtr(b), VxPolylineDataPtr(c)});
  VxQuadMeshData grid;
  algo.buildBaseQMData(grid, true, false);
  ASSERT_EQ(grid.getNumPoints(), 6);
  // The sections lie at y = 0, 1 and 2 in the order supplied, so y = 2 in row 0 and y = 0 in row 2
  // show the reversal.
  EXPECT_EQ((*grid.getPoint(0, 0))[1], 2.0f);
  EXPECT_EQ((*grid.getPoint(0, 2))[1], 0.0f);
  EXPECT_TRUE(grid.m_closure.isUpFilled());

  // A section of another count would shift the rows after it: an empty grid instead.
  const VxPolylineData d = ruledSection({Vector3f(0, 3, 0)}, false);
  algo.sectionPushBack(VxPolylineDataPtr(d));
  algo.buildBaseQMData(grid, true, false);
  // The grid still held 6 points from the build above, so the zeros also show that a refused build
  // clears the old content.
  EXPECT_EQ(grid.getNumPoints(), 0);
  EXPECT_EQ(grid.m_nbRows, 0);
  EXPECT_EQ(grid.m_nbColumns, 0);
}

TEST(VxRuledSurfaceAlgoTest, FillTopBottomTakesTheDownFlagFirst) {
  VxQuadMeshData grid;
  // Set beforehand so that the last check shows the call clearing this flag, not merely leaving it
  // unset.
  grid.m_closure.setUpFilled();
  VxRuledSurfaceAlgo::fillTopBottom(grid, true, false);
  EXPECT_TRUE(grid.m_closure.isDownFilled());
  EXPECT_FALSE(grid.m_closure.isUpFilled());
}

TEST(VxRuledSurfaceAlgoTest, SingleOrEmptySectionWritesOnlyTheClosure) {
  VxQuadMeshData grid;
  grid.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
  grid.m_nbRows = grid.m_nbColumns = 2;
  VxRuledSurfaceAlgo algo;
  algo.buildQMData(grid, true, true, true);
  EXPECT_EQ(grid.getNumPoints(), 4);
  const VxPolylineData empty;
  const VxPolylineData a = ruledSection({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)}, false);
  algo.setSections({VxPolylineDataPtr(a), VxPolylineDataPtr(empty)});
  algo.buildQMData(grid, false, false, true);
  // Two rows of 3 columns: the empty section still takes a row.
  ASSERT_EQ(grid.getNumPoints(), 6);
  // An empty section has no length to spread points over; a division by that length would show up
  // here as NaN or infinity.
  for (const Vector3f& p : grid.m_points) EXPECT_TRUE(std::isfinite(p[0]));
}
