#include "core/IDGenerator.h"

#include <gtest/gtest.h>

TEST(IDGeneratorTest, HandsOutLowestFreeFirst) {
  IDGenerator ids;
  EXPECT_EQ(ids.generateID(), 1);
  EXPECT_EQ(ids.generateID(), 2);
  EXPECT_EQ(ids.generateID(), 3);
  EXPECT_TRUE(ids.freeID(2));
  EXPECT_EQ(ids.generateID(), 2);
  EXPECT_EQ(ids.generateID(), 4);
  ids.clear();
  EXPECT_EQ(ids.generateID(), 1);
}

TEST(IDGeneratorTest, WantedIdentifier) {
  IDGenerator ids;
  EXPECT_EQ(ids.generateID(10), 10);
  EXPECT_EQ(ids.generateID(10), 1);  // taken: the lowest free one
  for (int expected = 2; expected <= 9; ++expected) EXPECT_EQ(ids.generateID(), expected);
  EXPECT_EQ(ids.generateID(), 11);
  EXPECT_EQ(ids.generateID(12), 12);  // at an interval's start
  EXPECT_EQ(ids.generateID(-3), 13);  // before every interval
  EXPECT_EQ(ids.generateID(), 14);

  IDGenerator split;
  split.generateID(5);
  EXPECT_EQ(split.generateID(3), 3);  // inside the interval 1 ... 4
  EXPECT_EQ(split.generateID(4), 4);  // its last identifier
  EXPECT_EQ(split.generateID(), 1);
  EXPECT_EQ(split.generateID(), 2);
  EXPECT_EQ(split.generateID(), 6);
}

TEST(IDGeneratorTest, FreeRefusesNegativeAndAlreadyFree) {
  IDGenerator ids;
  EXPECT_FALSE(ids.freeID(5));
  EXPECT_FALSE(ids.freeID(-1));
  EXPECT_TRUE(ids.freeID(0));  // never handed out, but added to the pool
  EXPECT_EQ(ids.generateID(), 0);
  EXPECT_EQ(ids.generateID(), 1);
}

TEST(IDGeneratorTest, FreeingAnIdentifierTwiceNeverDuplicatesIt) {
  IDGenerator ids;
  for (int i = 1; i <= 3; ++i) ids.generateID();  // free: 4 ...
  EXPECT_TRUE(ids.freeID(2));                      // new interval {2}
  EXPECT_TRUE(ids.freeID(3));                      // extends it up to 2 ... 3, next to 4 ...
  EXPECT_FALSE(ids.freeID(4));                     // 4 is already free in the next interval
  EXPECT_FALSE(ids.freeID(3));
  EXPECT_TRUE(ids.freeID(1));                      // extends downwards
  for (int expected = 1; expected <= 6; ++expected) EXPECT_EQ(ids.generateID(), expected);
}

TEST(IDGeneratorTest, CopyHasItsOwnPool) {
  IDGenerator ids;
  ids.generateID();
  ids.generateID(5);
  IDGenerator copy(ids);
  EXPECT_EQ(copy.generateID(), 2);
  EXPECT_EQ(ids.generateID(), 2);
  IDGenerator assigned;
  assigned = copy;
  EXPECT_EQ(assigned.generateID(), 3);
  EXPECT_EQ(assigned.generateID(), 4);
  EXPECT_EQ(assigned.generateID(), 6);
}

// The pool ends at 2147483646: the largest int is never free, so no interval end and no
// successor overflows, whatever the order of calls.
TEST(IDGeneratorTest, IdentifiersAboveThePoolAreRefused) {
  constexpr int kLast = 2147483646;
  constexpr int kMax = 2147483647;
  IDGenerator ids;
  EXPECT_TRUE(ids.freeID(0));       // the pool now runs 0 ... kLast
  EXPECT_FALSE(ids.freeID(kMax));   // would have grown the count past the int range
  EXPECT_FALSE(ids.freeID(kLast));  // already free
  EXPECT_EQ(ids.generateID(), 0);

  IDGenerator top;
  EXPECT_FALSE(top.freeID(kMax));
  EXPECT_EQ(top.generateID(kLast), kLast);  // the last identifier of the pool
  EXPECT_EQ(top.generateID(kMax), 1);       // outside the pool: the lowest free one
  EXPECT_EQ(top.generateID(kLast), 2);      // taken: the lowest free one
  EXPECT_TRUE(top.freeID(kLast));
  EXPECT_EQ(top.generateID(kLast), kLast);
  EXPECT_FALSE(top.freeID(kMax));
}
