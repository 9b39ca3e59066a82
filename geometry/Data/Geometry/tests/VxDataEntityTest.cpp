/*
 * Checks the class identifiers of data entities and the graph built from links between their
 * classes. Attachments and dependencies are declared per class through static functions; a
 * VxDataEntityGraph then receives concrete entities, and buildGraph() turns the declarations into
 * lists. The graph numbers item slots through all its entities in the order they were added, and
 * its lists name entities by that same order.
 */
#include "geometry/Data/Geometry/VxDataEntity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A user entity class: its identifier derives from the data entity's, its items are slots of
// given identifiers (the item objects themselves are not needed by the graph).
class TestEntity : public VxDataEntity {
public:
  // itemIds sets the number of slots. items may be shorter or left out, in which case
  // getDataItem() gives null for the slots without an object.
  TestEntity(int classId, std::vector<int> itemIds, std::vector<VxDataEntity*> items = {})
      : m_classId(classId), m_itemIds(std::move(itemIds)), m_items(std::move(items)) {}

  int getItemId() const override { return m_classId; }
  VxDataEntity* getDataItem(int index) const override {
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : nullptr;
  }
  int getNumDataItems() const override { return static_cast<int>(m_itemIds.size()); }

  static int newClass(int parent) { return createItemId("Test", parent); }
  static int parentOf(int id) { return getParentItemId(id); }
  static void attach(int classId, int target, int item) { attachTo(classId, target, item); }
  static void depend(int classId, int target, int mask) { dependOn(classId, target, mask); }
  static int dependencies(int classId) {
    // Starting from -1 lets a caller tell a count of 0 that was really written from a variable
    // left untouched.
    int count = -1;
    getDependancies(classId, count);
    return count;
  }
  static int add(int count, int* ids, int index, int id) { return addItemId(count, ids, index, id); }

protected:
  const int* getItemIds(int& count) const override {
    count = static_cast<int>(m_itemIds.size());
    return m_itemIds.data();
  }

private:
  int m_classId;
  std::vector<int> m_itemIds;
  std::vector<VxDataEntity*> m_items;
};

std::vector<int> slice(const QsArray<int>& list, const QsArray<int>& offsets, int slot) {
  // The entries of a slot run from offsets[slot] up to offsets[slot + 1], so offsets needs one
  // element more than there are slots.
  return {list.vbegin() + offsets[slot], list.vbegin() + offsets[slot + 1]};
}

}  // namespace

TEST(VxDataEntityTest, IdentifiersAndLookups) {
  const int base = VxDataEntity::getItemClassId();
  EXPECT_GT(base, 0);
  // Identifier 0 is the top of the hierarchy, and its parent reads as -1, the same answer an
  // unknown identifier gets.
  EXPECT_EQ(TestEntity::parentOf(0), -1);
  EXPECT_EQ(TestEntity::parentOf(base), 0);
  const int a = TestEntity::newClass(base);
  const int b = TestEntity::newClass(a);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(TestEntity::parentOf(b), a);
  EXPECT_EQ(TestEntity::parentOf(b + 100), -1);

  TestEntity e(a, {a, b, base});
  EXPECT_EQ(e.itemMask2Index(0), -1);
  // A mask with no bit set has no index. For 0x100 the set bit is bit 8, hence 8.
  EXPECT_EQ(e.itemMask2Index(0x100), 8);
  // The index wraps at 32 bits: 33 becomes bit 1, and the mask is 2.
  EXPECT_EQ(e.itemIndex2Mask(33), 2u);
  EXPECT_EQ(e.itemIndex2Id(1), b);
  EXPECT_EQ(e.itemIndex2Id(3), -1);
  EXPECT_EQ(e.itemId2Index(b), 1);
  EXPECT_EQ(e.itemId2Index(a), 0);
  // Slot 2 holds base exactly, but the first slot whose class is base or derives from it wins.
  EXPECT_EQ(e.itemId2Index(base), 0);  // a derives from the data entity class
  EXPECT_EQ(e.itemId2Index(0), 0);
  EXPECT_EQ(e.itemId2Index(b + 50), -1);

  int ids[8] = {};
  // Writing at index 5 raises the count from 3 to 6, while index 1 below lies inside the count and
  // leaves it at 3.
  EXPECT_EQ(TestEntity::add(3, ids, 5, 7), 6);
  EXPECT_EQ(ids[5], 7);
  EXPECT_EQ(TestEntity::add(3, ids, 1, 7), 3);

  TestEntity item(b, {});
  TestEntity holder(a, {b}, {&item});
  EXPECT_EQ(VxDataEntity::get(&holder), &item);
  TestEntity plain(a, {});
  EXPECT_EQ(VxDataEntity::get(&plain), nullptr);
  EXPECT_EQ(VxDataEntity::get(nullptr), nullptr);
  EXPECT_EQ(TestEntity::dependencies(b), 0);
}

TEST(VxDataEntityTest, GraphListsAttachedAndDependentEntities) {
  const int base = VxDataEntity::getItemClassId();
  // Links belong to classes and not to objects, so the test makes classes of its own to keep clear
  // of links declared elsewhere.
  const int owner = TestEntity::newClass(base);
  const int follower = TestEntity::newClass(base);
  const int dependent = TestEntity::newClass(base);
  TestEntity::attach(follower, owner, 1);
  // The mask 0x5 has bits 0 and 2 set, so the dependency covers the owner's items 0 and 2 but not
  // 1.
  TestEntity::depend(dependent, owner, 0x5);

  TestEntity x(owner, {0, 0, 0});
  TestEntity y(follower, {0});
  TestEntity z(dependent, {0, 0});
  VxDataEntityGraph graph;
  graph.addEntity(&x);
  graph.addEntity(&y);
  graph.addEntity(&z);
  graph.buildGraph();

  // The entities have 3, 1 and 2 slots, so they start at 0, 3 and 4, and the closing offset 6 is
  // the total.
  EXPECT_EQ(std::vector<int>(graph.m_itemOffsets.vbegin(), graph.m_itemOffsets.vend()),
            (std::vector<int>{0, 3, 4, 6}));
  ASSERT_EQ(graph.m_attachedOffsets.size(), 7);
  for (int slot = 0; slot < 6; ++slot) {
    // Slot 1 is item 1 of x, and the 1 in its list is y, the second entity added. Likewise the 2
    // listed for slots 0 and 2 below is z.
    EXPECT_EQ(slice(graph.m_attached, graph.m_attachedOffsets, slot),
              slot == 1 ? std::vector<int>{1} : std::vector<int>{})
        << slot;
    EXPECT_EQ(slice(graph.m_dependents, graph.m_dependentOffsets, slot),
              slot == 0 || slot == 2 ? std::vector<int>{2} : std::vector<int>{})
        << slot;
  }
  EXPECT_EQ(TestEntity::dependencies(dependent), 1);
}

TEST(VxDataEntityTest, GraphSkipsLinksItCannotResolve) {
  const int base = VxDataEntity::getItemClassId();
  const int absent = TestEntity::newClass(base);
  const int small = TestEntity::newClass(base);
  const int toAbsent = TestEntity::newClass(base);
  const int pastItems = TestEntity::newClass(base);
  const int pastMask = TestEntity::newClass(base);
  // The three links fail in different ways: a target class with no entity in the graph, item 7 of
  // an entity with two items, and a mask whose bit 7 lies past those items.
  TestEntity::attach(toAbsent, absent, 0);
  TestEntity::attach(pastItems, small, 7);
  TestEntity::depend(pastMask, small, 0x82);

  TestEntity s(small, {0, 0});
  TestEntity a(toAbsent, {0});
  TestEntity b(pastItems, {});
  TestEntity c(pastMask, {0});
  VxDataEntityGraph graph;
  for (TestEntity* e : {&s, &a, &b, &c}) graph.addEntity(e);
  graph.buildGraph();
  // Only bit 1 of the mask names an item of s.
  EXPECT_TRUE(graph.m_attached.empty());
  EXPECT_EQ(graph.m_dependents.size(), 1);
  EXPECT_EQ(slice(graph.m_dependents, graph.m_dependentOffsets, 1), std::vector<int>{3});

  VxDataEntityGraph empty;
  empty.buildGraph();
  // Even without entities the offset arrays hold their closing element.
  EXPECT_EQ(empty.m_itemOffsets.size(), 1);
  EXPECT_EQ(empty.m_attachedOffsets.size(), 1);
}
