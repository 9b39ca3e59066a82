/*
 * Checks an allocator of integer ids that counts up from 0 and hands freed ids out again before it
 * extends the range. Freeing the top id lowers the maximum, other freed ids wait in a list whose
 * latest entry is taken first. Copies must carry that list along in the same order and then go
 * their own way.
 */
#include "kernel/KIdManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> generate(KIdManager& manager, int count) {
  std::vector<int32_t> ids;
  for (int i = 0; i < count; ++i) ids.push_back(manager.generateId());
  return ids;
}

}  // namespace

TEST(KIdManagerTest, IssuesInOrderAndReusesFreedIds) {
  KIdManager manager;
  EXPECT_EQ(manager.getIdMax(), -1);
  EXPECT_EQ(generate(manager, 3), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(manager.getIdMax(), 2);
  manager.freeId(2);  // the top id: the range shrinks
  EXPECT_EQ(manager.getIdMax(), 1);
  EXPECT_EQ(manager.generateId(), 2);
  manager.freeId(0);
  EXPECT_EQ(manager.generateId(), 0);
  // The freed 0 has been used up, so the range grows again past 2.
  EXPECT_EQ(manager.generateId(), 3);
}

TEST(KIdManagerTest, MostRecentlyFreedComesFirst) {
  KIdManager manager;
  generate(manager, 3);
  manager.freeId(1);
  manager.freeId(0);
  EXPECT_EQ(generate(manager, 3), (std::vector<int32_t>{0, 1, 3}));
}

// Freeing an id that is not issued must not let it be handed out twice.
TEST(KIdManagerTest, FreeingAFreeIdChangesNothing) {
  struct Case {
    const char* name;
    std::vector<int32_t> frees;
    std::vector<int32_t> expected;  // the next four ids after the frees
  };
  // Ids 0 to 3 are out before the frees. In the last case 2 is freed, then the top id 3, then 2
  // once more; 2 must still be issued just once, followed by 3.
  const Case cases[] = {
      {"listed id freed twice", {1, 1}, {1, 4, 5, 6}},
      {"top id freed twice", {3, 3}, {3, 4, 5, 6}},
      {"id never issued", {7}, {4, 5, 6, 7}},
      {"next id", {4}, {4, 5, 6, 7}},
      {"negative id", {-1}, {4, 5, 6, 7}},
      {"shrunk top freed again", {2, 3, 2}, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KIdManager manager;
    generate(manager, 4);
    for (int32_t id : c.frees) manager.freeId(id);
    EXPECT_EQ(generate(manager, 4), c.expected);
  }
}

TEST(KIdManagerTest, FreeingAtZeroOnANewManagerKeepsIt) {
  KIdManager manager;
  manager.freeId(0);
  manager.freeId(-1);
  EXPECT_EQ(manager.getIdMax(), -1);
  EXPECT_EQ(manager.generateId(), 0);
}

TEST(KIdManagerTest, CopiesKeepTheFreeListOrderIndependently) {
  KIdManager manager;
  generate(manager, 5);
  manager.freeId(1);
  manager.freeId(3);
  KIdManager copy(manager);
  KIdManager assigned;
  generate(assigned, 2);
  assigned = manager;
  // Assigning to itself must leave the free list intact.
  assigned = assigned;
  // 3 was freed last and comes first, then 1, then the next unused id 5. Draining one manager must
  // not change what the other two return.
  EXPECT_EQ(generate(copy, 3), (std::vector<int32_t>{3, 1, 5}));
  EXPECT_EQ(generate(assigned, 3), (std::vector<int32_t>{3, 1, 5}));
  EXPECT_EQ(generate(manager, 3), (std::vector<int32_t>{3, 1, 5}));
}

TEST(KIdManagerTest, ClearStartsAgainFromZero) {
  KIdManager manager;
  generate(manager, 3);
  manager.freeId(0);
  manager.clear();
  EXPECT_EQ(manager.getIdMax(), -1);
  EXPECT_EQ(manager.generateId(), 0);
  EXPECT_EQ(manager.generateId(), 1);
}
