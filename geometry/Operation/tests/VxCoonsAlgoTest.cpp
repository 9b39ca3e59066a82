#include "geometry/Operation/Curves/VxCoonsAlgo.h"

#include <gtest/gtest.h>

namespace {

using Grid = QsArray<QsArray<Vector3f>>;

Grid sized(int rows, int columns) { return Grid(rows, QsArray<Vector3f>(columns, Vector3f(-7, -7, -7))); }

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
  EXPECT_NEAR(grid[1][2].z(), 0.0f, 1e-6f);
}

TEST(GeneralCoonsPtsTest, RowsWinAtTheCornersAndTwoRowsOnlyFillTheBorder) {
  Grid grid = sized(2, 3);
  ASSERT_TRUE(VxCoonsAlgo::GeneralCoonsPts(grid, {{9, 9, 9}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}},
                                           {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0.5f, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(grid[0][0], Vector3f(0, 0, 0));
  EXPECT_EQ(grid[1][1], Vector3f(0.5f, 1, 0));
}

TEST(GeneralCoonsPtsTest, RefusesGridsAndBoundariesOfTheWrongSize) {
  Grid small = sized(2, 2);
  const QsArray<Vector3f> three(3, Vector3f());
  EXPECT_FALSE(VxCoonsAlgo::GeneralCoonsPts(small, three, three, three, three));
  EXPECT_EQ(small[0][0], Vector3f(-7, -7, -7));
  Grid grid = sized(3, 3);
  EXPECT_FALSE(VxCoonsAlgo::GeneralCoonsPts(grid, three, QsArray<Vector3f>(2, Vector3f()), three, three));
  EXPECT_FALSE(VxCoonsAlgo::GeneralCoonsPts(grid, three, three, three, QsArray<Vector3f>(2, Vector3f())));
}

}  // namespace
