/*
 * Checks a set of indices held as a bit array, as an index list, or as both, where asking for the
 * form not yet valid builds it from the other and then both are valid. The cases start from each
 * form in turn and go on to replacing, clearing and swapping the content.
 */
#include "kernel/KFlagsOrIndices.h"

#include <gtest/gtest.h>

TEST(KFlagsOrIndicesTest, IndexListBuildsFlagsAndKeepsItsOrder) {
  const int list[] = {4, 1, 4};
  KFlagsOrIndices set(3, list);
  EXPECT_TRUE(set.indicesValid());
  EXPECT_FALSE(set.flagsValid());
  const QsBoolArray& flags = set.getFlags();
  // The highest index, 4, gives 4 + 1 bits; the repeated 4 sets a single bit, so two bits stand
  // for three list entries.
  EXPECT_EQ(flags.size(), 5);
  EXPECT_EQ(flags.getNumberOfBitSet(), 2);
  EXPECT_TRUE(flags.get(1));
  EXPECT_TRUE(flags.get(4));
  EXPECT_EQ(set.getIndices(), (QsArray<int>{4, 1, 4}));
  EXPECT_TRUE(set.flagsValid());
  EXPECT_TRUE(set.indicesValid());
}

TEST(KFlagsOrIndicesTest, EmptyForms) {
  const int list[] = {1};
  EXPECT_TRUE(KFlagsOrIndices(0, list).empty());
  KFlagsOrIndices nullList(3, nullptr);
  EXPECT_TRUE(nullList.empty());
  EXPECT_TRUE(nullList.flagsValid());
  EXPECT_TRUE(nullList.indicesValid());
}

TEST(KFlagsOrIndicesTest, SizedBitArrayWithoutBitsIsEmptyOnlyOnceListed) {
  KFlagsOrIndices set{QsBoolArray(8, false)};
  // Without a list, the eight unset bits still count as content.
  EXPECT_FALSE(set.empty());
  EXPECT_TRUE(set.getIndices().empty());
  EXPECT_TRUE(set.empty());
}

TEST(KFlagsOrIndicesTest, FlagsBuildAscendingList) {
  QsBoolArray bits(10, false);
  bits.set(7);
  bits.set(2);
  KFlagsOrIndices set(bits);
  EXPECT_EQ(set.getIndices(), (QsArray<int>{2, 7}));
  set.set(QsArray<int>{3});
  EXPECT_FALSE(set.flagsValid());
  EXPECT_EQ(set.getFlags().size(), 4);
  set.clear();
  EXPECT_TRUE(set.empty());
}

TEST(KFlagsOrIndicesTest, SwapWithList) {
  KFlagsOrIndices set{QsBoolArray(4, true)};
  QsArray<int> list{9, 8};
  set.swap(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(set.flagsValid());
  EXPECT_EQ(set.getIndices(), (QsArray<int>{9, 8}));
}
