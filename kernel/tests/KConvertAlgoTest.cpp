/*
 * Checks the building and use of a map from elements A to elements B, held as two arrays:
 * starts[i] to starts[i + 1] bounds the entries of element i in list. Builds turn parallel arrays
 * of pairs into such a map. Conversions then carry a bit selection over A to one over B, taking
 * either each B touched by a selected A or, given the reverse map as well, just those B whose A
 * are all selected.
 */
#include "kernel/KConvertAlgo.h"

#include "core/QsBoolArray.h"
#include "kernel/DirIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QsArray<int> indexesSet(const QsBoolArray& bits) {
  QsArray<int> out;
  bits.getIndexesSet(out);
  return out;
}

TEST(ConvertAlgoTest, BuildA2BGroupsDistinctPairsByA) {
  const int a[] = {0, 2, 0, 0};
  const int b[] = {5, 1, 3, 5};
  QsArray<int> starts{7, 7};
  QsArray<int> list{9};
  // The pairs are (0,5), (2,1), (0,3), (0,5): element 0 keeps 5 and 3 in order of appearance with
  // the repeat dropped, element 1 has the empty range 2 to 2, and element 2 owns the 1. Earlier
  // contents of both arrays are replaced.
  KConvertAlgo::buildA2B(3, 6, 4, a, b, starts, list);
  EXPECT_EQ(starts, (QsArray<int>{0, 2, 2, 3}));
  EXPECT_EQ(list, (QsArray<int>{5, 3, 1}));
}

TEST(ConvertAlgoTest, BuildA2BWithoutPairsIsSingleStartOfOne) {
  const int a[] = {0};
  const int b[] = {1};
  struct Case {
    int n;
    const int* a;
    const int* b;
  } cases[] = {{0, a, b}, {1, nullptr, b}, {1, a, nullptr}};
  // No pairs or a null array give starts {1} rather than one entry per element, so code reading
  // the map must look at the empty list first.
  for (const Case& c : cases) {
    QsArray<int> starts{4, 5};
    QsArray<int> list{6};
    KConvertAlgo::buildA2B(2, 2, c.n, c.a, c.b, starts, list);
    EXPECT_EQ(starts, (QsArray<int>{1}));
    EXPECT_TRUE(list.empty());
  }
}

TEST(ConvertAlgoTest, BuildA2BFromDirectedIndicesDropsTheDirection) {
  // Raw values 6 and 7 both name element 3; 2 and 3 name element 1.
  const DirIndex a[] = {DirIndex::fromRaw(2), DirIndex::fromRaw(3), DirIndex::fromRaw(0)};
  const DirIndex b[] = {DirIndex::fromRaw(6), DirIndex::fromRaw(7), DirIndex::fromRaw(9)};
  QsArray<int> starts, list;
  // The A values reduce to 1, 1, 0 and the B values to 3, 3, 4, so the first two pairs collapse
  // into one.
  KConvertAlgo::buildA2B(2, 5, 3, a, b, starts, list);
  EXPECT_EQ(starts, (QsArray<int>{0, 1, 2}));
  EXPECT_EQ(list, (QsArray<int>{4, 3}));
  KConvertAlgo::buildA2B(2, 5, 0, a, b, starts, list);
  EXPECT_EQ(starts, (QsArray<int>{1}));
  EXPECT_TRUE(list.empty());
}

TEST(ConvertAlgoTest, ValidateNumElements) {
  const QsArray<int> values{4, 9, 2};
  int num = -1;
  // A count of -1 is replaced by the largest value plus one, 9 + 1 = 10; a given count of 5 is
  // kept although 9 exceeds it.
  EXPECT_EQ(KConvertAlgo::validateNumElements(values, num), 10);
  EXPECT_EQ(num, 10);
  num = 5;
  EXPECT_EQ(KConvertAlgo::validateNumElements(values, num), 5);
  EXPECT_EQ(num, 5);
  num = -1;
  EXPECT_EQ(KConvertAlgo::validateNumElements(QsArray<int>(), num), 0);
  EXPECT_EQ(num, 0);
}

// Points to edges of the edge list (0-1, 1-2): the edges of each point and the points of each edge.
class PointsToEdgesTest : public ::testing::Test {
protected:
  void SetUp() override {
    const int edgeOfCorner[] = {0, 0, 1, 1};
    const int pointOfCorner[] = {0, 1, 1, 2};
    KConvertAlgo::buildA2B(3, 2, 4, pointOfCorner, edgeOfCorner, m_pointStarts, m_pointEdges);
    KConvertAlgo::buildA2B(2, 3, 4, edgeOfCorner, pointOfCorner, m_edgeStarts, m_edgePoints);
  }

  QsArray<int> m_pointStarts, m_pointEdges, m_edgeStarts, m_edgePoints;
};

TEST_F(PointsToEdgesTest, AnyRelatedElement) {
  struct Case {
    std::vector<int> points;
    std::vector<int> edges;
  } cases[] = {{{0}, {0}}, {{1}, {0, 1}}, {{0, 2}, {0, 1}}, {{2}, {1}}, {{}, {}}};
  for (const Case& c : cases) {
    QsBoolArray selA(3, false);
    for (int p : c.points) selA.set(p);
    // Starts with the wrong size and all bits set, so stale bits would show; -1 sizes the result
    // from the largest edge index, 1 + 1 = 2.
    QsBoolArray selB(7, true);
    KConvertAlgo::convertA2B(selA, m_pointStarts, m_pointEdges, selB, -1);
    EXPECT_EQ(selB.size(), 2);
    EXPECT_EQ(indexesSet(selB), QsArray<int>(c.edges.data(), c.edges.data() + c.edges.size()));
  }
}

TEST_F(PointsToEdgesTest, AllRelatedElements) {
  // Point 0 alone selects nothing, because edge 0 also needs point 1.
  struct Case {
    std::vector<int> points;
    std::vector<int> edges;
  } cases[] = {{{0}, {}}, {{0, 1}, {0}}, {{1, 2}, {1}}, {{0, 1, 2}, {0, 1}}};
  for (const Case& c : cases) {
    QsBoolArray selA(3, false);
    for (int p : c.points) selA.set(p);
    QsBoolArray selB;
    KConvertAlgo::convertA2B(selA, m_pointStarts, m_pointEdges, m_edgeStarts, m_edgePoints, selB, -1);
    EXPECT_EQ(indexesSet(selB), QsArray<int>(c.edges.data(), c.edges.data() + c.edges.size()));
  }
}

TEST_F(PointsToEdgesTest, SelectionShorterThanTheMapCountsMissingBitsAsClear) {
  // Point 2's bit lies beyond selA: edge 1 is touched by point 1 but not wholly selected.
  QsBoolArray selA(2, true);
  m_pointStarts.resize(3);  // entries for the two bits of selA only
  QsBoolArray selB;
  KConvertAlgo::convertA2B(selA, m_pointStarts, m_pointEdges, m_edgeStarts, m_edgePoints, selB, 4);
  EXPECT_EQ(selB.size(), 4);
  EXPECT_EQ(indexesSet(selB), (QsArray<int>{0}));
}

TEST(ConvertAlgoTest, EmptyListLeavesSelectionUntouched) {
  // This is the map an empty build leaves behind; both conversions return without resizing selB to
  // 10 or clearing its bit.
  QsArray<int> starts{1};
  QsArray<int> list;
  QsBoolArray selA(1, true);
  QsBoolArray selB(5, false);
  selB.set(3);
  KConvertAlgo::convertA2B(selA, starts, list, selB, 10);
  EXPECT_EQ(selB.size(), 5);
  EXPECT_EQ(indexesSet(selB), (QsArray<int>{3}));
  KConvertAlgo::convertA2B(selA, starts, list, starts, list, selB, 10);
  EXPECT_EQ(selB.size(), 5);
  EXPECT_EQ(indexesSet(selB), (QsArray<int>{3}));
}

}  // namespace
