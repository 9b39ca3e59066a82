#include "geometry/Data/Geometry/VxPointOrder.h"
#include "geometry/Data/Geometry/VxTolerantOrder.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using GeometryTests::A;

TEST(VxPointOrderTest, TolerantLexicographicComparison) {
  EXPECT_TRUE(Vector3f(1, 2, 3) < Vector3f(1.000001f, 2, 4));
  EXPECT_FALSE(Vector3f(1.000001f, 2, 4) < Vector3f(1, 2, 3));
  EXPECT_FALSE(Vector3f(1, 2, 3) < Vector3f(1, 2, 3.000001f));
  EXPECT_FALSE(Vector3f(1, 2, 3.000001f) < Vector3f(1, 2, 3));
  EXPECT_TRUE(Vector3f(0, 5, 5) < Vector3f(1, 0, 0));
}

TEST(VxPointOrderTest, SortGroupsCoincidentPointsInIndexOrder) {
  const QsArray<Vector3f> points{{1, 0, 0}, {0, 0, 0}, {1.000004f, 0, 0}, {0, 1, 0}, {0.000003f, 0, 0}};
  QsArray<int> order;
  points.indexedSort(order);
  EXPECT_EQ(order, A({1, 4, 3, 0, 2}));
  indexedSort(order, points, BasicComparator<Vector3f>());
  EXPECT_EQ(order, A({1, 4, 3, 0, 2}));
}

TEST(VxPointOrderTest, NearlyEqualFirstCoordinateLetsTheNextDecide) {
  // x differs within the tolerance for all three, so y orders them; p and q coincide.
  const QsArray<Vector3f> points{{1.0000005f, 0.5f, 0}, {1, 0, 0}, {1.000001f, 0, 0}};
  QsArray<int> order;
  points.indexedSort(order);
  EXPECT_EQ(order, A({1, 2, 0}));
}

// Chains of points each within the tolerance of the next make the tolerant comparison
// inconsistent (here a < c < b < a). The sort must still be a permutation, and reproducible.
TEST(VxPointOrderTest, InconsistentChainsSortSafely) {
  const QsArray<Vector3f> cycle{{0, 0, 0}, {0.000008f, -1, 0}, {0.000016f, -2, 0}};
  ASSERT_TRUE(cycle[0] < cycle[2]);
  ASSERT_TRUE(cycle[2] < cycle[1]);
  ASSERT_TRUE(cycle[1] < cycle[0]);
  QsArray<int> order;
  cycle.indexedSort(order);
  EXPECT_EQ(order, A({2, 1, 0}));

  // Enough points for the standard sort's insertion passes: x climbs in steps below the
  // tolerance while y zigzags, so nearly every triple is a cycle of the tolerant comparison.
  QsArray<Vector3f> chain;
  for (int i = 0; i < 2000; ++i)
    chain.push_back(Vector3f(i * 0.000006f, static_cast<float>((i * 7919) % 13), static_cast<float>(i % 3)));
  chain.indexedSort(order);
  ASSERT_EQ(order.size(), chain.size());
  QsArray<int> sorted = order;
  std::sort(sorted.vbegin(), sorted.vend());
  for (int i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);
  // All x values chain into one class, so y (then z, then the index) orders the points.
  for (int k = 1; k < order.size(); ++k) {
    const Vector3f& a = chain[order[k - 1]];
    const Vector3f& b = chain[order[k]];
    ASSERT_TRUE(a.y() < b.y() || (a.y() == b.y() && (a.z() < b.z() || (a.z() == b.z() && order[k - 1] < order[k]))));
  }
}

TEST(VxPointOrderTest, CoincidentPointsEndUpNeighbours) {
  // A grid with jitter below the tolerance: every point has a twin, both must be adjacent.
  QsArray<Vector3f> points;
  for (int i = 0; i < 300; ++i) {
    const Vector3f p(static_cast<float>(i % 7), static_cast<float>((i / 7) % 5), static_cast<float>(i / 35));
    points.push_back(p);
  }
  for (int i = 0; i < 300; ++i) points.push_back(points[i] + Vector3f(0.000004f, -0.000003f, 0.000002f));
  QsArray<int> order;
  QsArray<int> classes;
  tolerantLexOrder(order, points.size(), points.begin()->getValue(), 3, 3, 0.00001f, &classes);
  QsArray<int> position(points.size(), -1);
  for (int k = 0; k < order.size(); ++k) position[order[k]] = k;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(position[i + 300], position[i] + 1);
    EXPECT_EQ(classes[i], classes[i + 300]);
  }
  for (int k = 1; k < order.size(); ++k) EXPECT_FALSE(points[order[k]] < points[order[k - 1]]);
}

TEST(VxPointOrderTest, NotANumberSortsLastWithoutHarm) {
  const float nan = std::nanf("");
  const QsArray<Vector3f> points{{nan, 0, 0}, {1, 0, 0}, {0, nan, 0}, {0, 0, 0}};
  QsArray<int> order;
  points.indexedSort(order);
  EXPECT_EQ(order, A({3, 2, 1, 0}));
}

TEST(VxPointOrderTest, BisectionFindsTheUpperBound) {
  QsArray<Vector3f> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  EXPECT_EQ(points.dichoSearch(Vector3f(1.000001f, 0, 0)), points.begin() + 2);
  EXPECT_EQ(points.dichoSearch(Vector3f(-1, 0, 0)), points.begin());
  EXPECT_EQ(points.dichoSearch(Vector3f(3, 0, 0)), points.end());
  QsArray<Vector3f> empty;
  EXPECT_EQ(empty.dichoSearch(Vector3f(0, 0, 0)), nullptr);
}
