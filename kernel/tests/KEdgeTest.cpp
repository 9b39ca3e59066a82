/*
 * Checks two small value types: a DirIndex, which packs an index and a direction bit into one
 * integer, and a KEdge, which stores two indices in ascending order.
 */
#include "kernel/DirIndex.h"
#include "kernel/KEdge.h"

#include <gtest/gtest.h>

TEST(DirIndexTest, PacksIndexAndDirection) {
  // The raw value is index × 2 + direction: 5 × 2 + 1 = 11.
  const DirIndex d(5, 1);
  EXPECT_EQ(d.getRaw(), 11);
  EXPECT_EQ(d.getIndex(), 5);
  EXPECT_EQ(d.getDir(), 1);
  DirIndex flipped = d;
  flipped.invertDir();
  EXPECT_EQ(flipped.getIndex(), 5);
  EXPECT_EQ(flipped.getDir(), 0);
}

TEST(DirIndexTest, NegativeRawValuesShiftArithmetically) {
  // The fan build's markers -2 and -4 read as indices -1 and -2.
  EXPECT_EQ(DirIndex::fromRaw(-2).getIndex(), -1);
  // The shift rounds down, so -1 gives -1, where division by 2 would give 0.
  EXPECT_EQ(DirIndex::fromRaw(-1).getIndex(), -1);
  EXPECT_EQ(DirIndex::fromRaw(-4).getIndex(), -2);
  EXPECT_EQ(DirIndex(-1, 1).getRaw(), -1);
}

TEST(KEdgeTest, StoresSmallerIndexFirst) {
  const KEdge e(5, 2);
  EXPECT_EQ(e.getFirst(), 2);
  EXPECT_EQ(e.getSecond(), 5);
  const KEdge loop(3, 3);
  EXPECT_EQ(loop.getFirst(), 3);
  EXPECT_EQ(loop.getSecond(), 3);
  EXPECT_EQ(e.otherIndex(2), 5);
  EXPECT_EQ(e.otherIndex(5), 2);
  // The argument is not checked for membership: 7 differs from the first index, so the first is
  // returned.
  EXPECT_EQ(e.otherIndex(7), 2);
}

TEST(KEdgeTest, OrdersByFirstThenSecond) {
  EXPECT_TRUE(KEdge(1, 9) < KEdge(2, 3));
  EXPECT_TRUE(KEdge(2, 3) < KEdge(2, 4));
  EXPECT_EQ(KEdge(2, 3).compare(KEdge(3, 2)), 0);
  EXPECT_EQ(KEdge(2, 4).compare(KEdge(2, 3)), 1);
  EXPECT_TRUE(KEdge(2, 4) >= KEdge(2, 4));
  EXPECT_FALSE(KEdge(2, 4) != KEdge(4, 2));
}

TEST(KEdgeTest, SwapExchangesWithoutReversing) {
  KEdge a(1, 2), b(3, 7);
  a.swap(b);
  EXPECT_EQ(a, KEdge(3, 7));
  EXPECT_EQ(b, KEdge(1, 2));
  EXPECT_EQ(a.getFirst(), 3);
}
