/*
 * Checks small index, polyline and normal records by value: how they order indices, compare, copy,
 * swap and clear. Each test builds its own records, so tests share no state and can run in any
 * order. Within a test the steps depend on each other, since a swap, assignment or clear changes
 * what later expectations read.
 */
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxEdgeIndicesData.h"
#include "geometry/Data/Geometry/VxFaceIndicesData.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "geometry/Data/Geometry/VxNormalsData.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"

#include <gtest/gtest.h>

TEST(VxEdgeDataTest, StoresTheSmallerIndexFirstAndComparesLexicographically) {
  const VxEdgeData e(7, 3);
  EXPECT_EQ(e.getFirst(), 3);
  EXPECT_EQ(e.getSecond(), 7);
  VxEdgeData f;
  EXPECT_EQ(f.getFirst(), 0);
  EXPECT_EQ(f.getSecond(), 0);
  f = e;
  EXPECT_EQ(VxEdgeData::comp(f, e), 0);

  EXPECT_LT(VxEdgeData::comp(VxEdgeData(3, 7), VxEdgeData(3, 9)), 0);
  // The first indices decide before the second ones.
  EXPECT_GT(VxEdgeData::comp(VxEdgeData(4, 5), VxEdgeData(3, 9)), 0);
  // Both edges are stored as (3, 7), so the direction they were given in does not affect equality.
  EXPECT_EQ(VxEdgeData::comp(VxEdgeData(3, 7), VxEdgeData(7, 3)), 0);

  VxEdgeData g(1, 2);
  g.swap(f);
  EXPECT_EQ(g.getFirst(), 3);
  // f held (3, 7) from the assignment above, so reading 2 here shows that the swap wrote both
  // sides.
  EXPECT_EQ(f.getSecond(), 2);
}

TEST(VxTriangleDataTest, KeepsTheGivenOrderAndComparesInIt) {
  const VxTriangleData t(5, 1, 2);
  EXPECT_EQ(t[0], 5);
  EXPECT_EQ(t[1], 1);
  EXPECT_EQ(t[2], 2);
  EXPECT_EQ(VxTriangleData::comp(t, VxTriangleData(5, 1, 2)), 0);
  EXPECT_LT(VxTriangleData::comp(t, VxTriangleData(5, 1, 4)), 0);
  // The second index decides, 1 against 0, although the third would order them the other way, 2
  // against 9.
  EXPECT_GT(VxTriangleData::comp(t, VxTriangleData(5, 0, 9)), 0);
  EXPECT_EQ(VxTriangleData::comp(VxTriangleData(), VxTriangleData(0, 0, 0)), 0);
}

TEST(VxTrianglesDataTest, EmptyAndClearedHoldTheSingleOffsetZero) {
  VxTrianglesData triangles;
  EXPECT_EQ(triangles.m_triangles.size(), 0);
  EXPECT_EQ(triangles.m_faceOffsets, QsArray<int>{0});

  triangles.m_triangles.push_back(VxTriangleData(0, 1, 2));
  triangles.m_faceOffsets.push_back(1);
  VxTrianglesData copy;
  copy = triangles;
  EXPECT_EQ(copy.m_triangles.size(), 1);
  // The extra parentheses are needed because the preprocessor would split the macro argument at
  // the comma inside the braces.
  EXPECT_EQ(copy.m_faceOffsets, (QsArray<int>{0, 1}));
  // Self-assignment must not empty the arrays: both offsets, 0 and 1, have to survive.
  copy = copy;
  EXPECT_EQ(copy.m_faceOffsets.size(), 2);

  triangles.clear();
  EXPECT_EQ(triangles.m_triangles.size(), 0);
  EXPECT_EQ(triangles.m_faceOffsets, QsArray<int>{0});
}

TEST(VxIndexedPolylineDataTest, SwapExchangesIndicesAndClosure) {
  VxIndexedPolylineData open;
  open.m_indices = {1, 2, 3};
  VxIndexedPolylineData closed;
  closed.m_indices = {7, 8};
  closed.m_closed = true;
  open.swap(closed);
  EXPECT_TRUE(open.m_closed);
  EXPECT_EQ(open.m_indices, (QsArray<int>{7, 8}));
  EXPECT_FALSE(closed.m_closed);
  EXPECT_EQ(closed.m_indices, (QsArray<int>{1, 2, 3}));

  // Clearing keeps the closed flag.
  open.clear();
  // The swap left two indices here, so size 0 comes from the clear.
  EXPECT_EQ(open.m_indices.size(), 0);
  EXPECT_TRUE(open.m_closed);
  const VxIndexedPolylineData copy(closed);
  EXPECT_EQ(copy.m_indices, closed.m_indices);
}

TEST(VxIndexListsTest, BuildCopyAndSwap) {
  const int faces[] = {4, 2, 9};
  VxFaceIndicesData a(3, faces);
  EXPECT_EQ(a.m_indices, (QsArray<int>{4, 2, 9}));
  VxFaceIndicesData b(QsArray<int>{1});
  a.swap(b);
  EXPECT_EQ(a.m_indices, QsArray<int>{1});
  b.clear();  // leaves the list as it is
  // These are the three indices received from a in the swap; b was built with one.
  EXPECT_EQ(b.m_indices.size(), 3);

  VxEdgeIndicesData edges;
  edges.m_indices.push_back(DirIndex(3, 1));
  const VxEdgeIndicesData copy(edges);
  // Stops the test before element 0 of an empty list could be read.
  ASSERT_EQ(copy.m_indices.size(), 1);
  EXPECT_EQ(copy.m_indices[0].getRaw(), 7);

  VxNormalsData normals;
  normals.m_normals.push_back(Vector3f(0, 0, 1));
  VxNormalsData other;
  other = normals;
  EXPECT_EQ(other.m_normals.size(), 1);
}
