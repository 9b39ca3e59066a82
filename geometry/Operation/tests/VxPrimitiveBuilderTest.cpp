#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include <gtest/gtest.h>

TEST(VxPrimitiveBuilderTest, GridXYSpacesPointsByTheStepsAndOpensEverything) {
  VxQuadMeshData grid;
  grid.m_closure.setValue(0x7ff);
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 1, 2, 3, 2));
  EXPECT_EQ(grid.m_nbColumns, 3);
  EXPECT_EQ(grid.m_nbRows, 2);
  const float expected[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
  ASSERT_EQ(grid.getNumPoints(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(grid.m_points[i].equals(Vector3f(expected[i]))) << i;
  // Closed and filled flags are cleared; pole and reversed flags stay.
  EXPECT_EQ(grid.m_closure.getValue(), 0x7c0);
}

TEST(VxPrimitiveBuilderTest, GridXYResizesWithoutClearing) {
  VxQuadMeshData grid;
  grid.m_normals.push_back(Vector3f(0, 0, 1));
  grid.m_points.assign(10, Vector3f(5, 5, 5));
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 0.5f, 0.25f, 2, 2));
  EXPECT_EQ(grid.getNumPoints(), 4);
  EXPECT_TRUE(grid.m_points[3].equals(Vector3f(0.5f, 0.25f, 0)));
  EXPECT_EQ(grid.m_normals.size(), 1);

  // Negative counts make an empty grid.
  ASSERT_TRUE(VxPrimitiveBuilder::makeGridXY(grid, 1, 1, -3, 2));
  EXPECT_EQ(grid.getNumPoints(), 0);
  EXPECT_EQ(grid.m_nbColumns, 0);
}
