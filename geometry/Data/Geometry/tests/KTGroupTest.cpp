/*
 * Checks that KTGroup gives the same groups whichever of its two forms was filled: a flat index
 * list with block offsets, or an array of arrays. A test fills a form through its Edit accessors
 * and then sets the matching Built flag. Reading the other form afterwards converts the data.
 */
#include "geometry/Data/Geometry/KTGroup.h"
#include "kernel/DirIndex.h"

#include <gtest/gtest.h>

TEST(KTGroupTest, EmptyGroupHasNothing) {
  KTGroup<int> group;
  EXPECT_EQ(group.getNumGroups(), 0);
  EXPECT_EQ(group.getGroupStart(0), nullptr);
  EXPECT_EQ(group.getGroupEnd(0), nullptr);
  group.getIndicesEdit() = {1, 2};
  group.getBlocksEdit() = {0, 2};
  group.setBlocksBuilt(true);
  // Offsets {0, 2} bound a single group, so the count is one less than the number of block
  // entries.
  EXPECT_EQ(group.getNumGroups(), 1);
  group.clear();
  EXPECT_EQ(group.getNumGroups(), 0);
  EXPECT_EQ(group.getGroupStart(0), nullptr);
  EXPECT_TRUE(group.getIndGroups().empty());
}

TEST(KTGroupTest, FlatFormReadsAsNested) {
  KTGroup<int> group;
  group.getIndicesEdit() = {5, 6, 7, 8};
  // Group i covers indices from blocks[i] up to but not including blocks[i + 1]: 0 to 3 gives {5,
  // 6, 7}, and 3 to 4 gives {8}.
  group.getBlocksEdit() = {0, 3, 4};
  group.setBlocksBuilt(true);
  ASSERT_EQ(group.getNumGroups(), 2);
  EXPECT_EQ(group.getGroupSize(0), 3);
  EXPECT_EQ(*group.getGroupStart(0), 5);
  EXPECT_EQ(group.getGroupSize(1), 1);
  // An index equal to the group count gives null, not a one-past-the-end pointer.
  EXPECT_EQ(group.getGroupStart(2), nullptr);
  EXPECT_EQ(group.getGroupEnd(2), nullptr);
  EXPECT_EQ(group.getIndGroups(), (QsArray<QsArray<int>>{{5, 6, 7}, {8}}));
}

TEST(KTGroupTest, RefilledFormReplacesTheOtherOnesEarlierRead) {
  KTGroup<int> group;
  group.getIndicesEdit() = {1, 2, 3};
  group.getBlocksEdit() = {0, 3};
  group.setBlocksBuilt(true);
  EXPECT_EQ(group.getIndGroups(), (QsArray<QsArray<int>>{{1, 2, 3}}));

  // A producer refills the flat form: the nested form read above must not be served again.
  group.getIndicesEdit() = {4, 5};
  group.getBlocksEdit() = {0, 1, 2};
  group.setBlocksBuilt(true);
  EXPECT_EQ(group.getIndGroups(), (QsArray<QsArray<int>>{{4}, {5}}));

  // And the other way round.
  group.getIndGroupsEdit() = {{7, 8, 9}};
  group.setIndGroupsBuilt(true);
  EXPECT_EQ(group.getNumGroups(), 1);
  EXPECT_EQ(group.getIndices(), (QsArray<int>{7, 8, 9}));
  EXPECT_EQ(group.getBlocks(), (QsArray<int>{0, 3}));
}

TEST(KTGroupTest, NestedFormReadsAsFlatKeepingEmptyGroups) {
  KTGroup<DirIndex> group;
  group.getIndGroupsEdit() = {{DirIndex(1, 0), DirIndex(2, 1)}, QsArray<DirIndex>(), {DirIndex(3, 0)}};
  group.setIndGroupsBuilt(true);
  EXPECT_EQ(group.getNumGroups(), 3);
  // An empty group has a null start just like an index out of range, so null alone does not tell
  // the two apart.
  EXPECT_EQ(group.getGroupStart(1), nullptr);
  EXPECT_EQ(group.getGroupSize(1), 0);
  EXPECT_EQ(group.getGroupStart(3), nullptr);
  // The repeated offset 2 keeps the empty middle group: its size is 2 - 2 = 0.
  EXPECT_EQ(group.getBlocks(), (QsArray<int>{0, 2, 2, 3}));
  EXPECT_EQ(group.getIndices(), (QsArray<DirIndex>{DirIndex(1, 0), DirIndex(2, 1), DirIndex(3, 0)}));
  // The flat form is now up to date and answers first.
  EXPECT_EQ(group.getGroupSize(0), 2);
  EXPECT_EQ(group.getGroupStart(2)->getIndex(), 3);
}

TEST(KTGroupTest, SingleBlockEntryMeansNoGroup) {
  KTGroup<int> group;
  // The leading 0 alone bounds nothing: 1 entry - 1 = 0 groups.
  group.getBlocksEdit() = {0};
  group.setBlocksBuilt(true);
  EXPECT_EQ(group.getNumGroups(), 0);
  EXPECT_TRUE(group.getIndGroups().empty());
  EXPECT_EQ(group.getGroupStart(0), nullptr);
}

TEST(KTGroupTest, SwapHandsOverTheFlatForm) {
  KTGroup<int> group;
  group.getIndGroupsEdit() = {{1, 2}, {3}};
  group.setIndGroupsBuilt(true);
  QsArray<int> indices, blocks;
  // The flat form does not exist yet, so it is built from the nested one before being handed over.
  group.swapIndicesAndBlocks(indices, blocks);
  EXPECT_EQ(indices, (QsArray<int>{1, 2, 3}));
  EXPECT_EQ(blocks, (QsArray<int>{0, 2, 3}));
  // Still answered from the nested form.
  EXPECT_EQ(group.getNumGroups(), 2);

  KTGroup<int> flat;
  flat.getIndicesEdit() = {4};
  flat.getBlocksEdit() = {0, 1};
  flat.setBlocksBuilt(true);
  QsArray<int> i2, b2;
  flat.swapIndicesAndBlocks(i2, b2);
  // This group had only its flat form, and the swap gave that away, so nothing is left to answer
  // from.
  EXPECT_EQ(flat.getNumGroups(), 0);
  EXPECT_EQ(b2, (QsArray<int>{0, 1}));
}
