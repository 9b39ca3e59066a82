/*
 * Checks two linked lists of pointers that remember a current element, the cursor: a typed list
 * and an untyped, doubly linked one. Typed tests run the shared behaviour against both; separate
 * tests cover sorted insertion in the first and indexed insertion, reversal and backward steps in
 * the second. The lists store addresses, so results are compared with the addresses of shared
 * ints. After a change the tests look at both the order and the cursor, since many calls move it,
 * even some that read data.
 */
#include "core/QsPtrDList.h"
#include "core/QsPtrList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each value equals its index, so a list can be written down as plain numbers; the ints outlive
// the lists that point to them.
int values[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

std::vector<int> items(const QsPtrList<int>& list) {
  std::vector<int> out;
  for (auto* node = list.getElement(0); node; node = node->next) out.push_back(*node->data);
  return out;
}

std::vector<int> items(QsPtrDList& list) {
  std::vector<int> out;
  // The untyped list stores void*, so the cast is right only because these tests put in nothing
  // but int*.
  for (auto* node = list.getElement(0); node; node = node->next) out.push_back(*static_cast<int*>(node->data));
  return out;
}

// Follows the prev links from the tail, which a forward walk does not check.
std::vector<int> backwards(QsPtrDList& list) {
  std::vector<int> out;
  for (auto* node = list.getElement(list.size() - 1); node; node = node->prev)
    out.push_back(*static_cast<int*>(node->data));
  return out;
}

// The sign gives the order. The subtraction cannot overflow with the small values used here.
int compareInts(void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); }

// A typed list and an untyped one behave alike on the common operations.
template <class List>
class PtrListCommonTest : public ::testing::Test {};
using ListTypes = ::testing::Types<QsPtrList<int>, QsPtrDList>;
// Every TYPED_TEST below is compiled and run once for each list type.
TYPED_TEST_SUITE(PtrListCommonTest, ListTypes);

}  // namespace

TYPED_TEST(PtrListCommonTest, AppendPrependAndCursor) {
  TypeParam list;
  // -1 means that there is no cursor, which holds as long as the list is empty.
  EXPECT_EQ(list.getCurrentPosition(), -1);
  EXPECT_TRUE(list.isEmpty());
  // The first element takes the cursor; the append after it leaves the cursor where it is.
  list.append(&values[1]);
  EXPECT_EQ(list.getCurrentPosition(), 0);
  EXPECT_EQ(list.getCurrentData(), &values[1]);
  list.append(&values[2]);
  // The cursor follows its element and not its index, so the position goes from 0 to 1.
  list.prepend(&values[0]);
  EXPECT_EQ(list.getCurrentPosition(), 1);  // still on values[1]
  EXPECT_EQ(list.getCurrentData(), &values[1]);
  EXPECT_EQ(list.size(), 3);
  EXPECT_EQ(list.getFirstData(), &values[0]);
  EXPECT_EQ(list.getLastData(), &values[2]);
  // Reading by index moves the cursor to that element, so a caller that needs its place must
  // restore it.
  EXPECT_EQ(list.getData(2), &values[2]);
  EXPECT_EQ(list.getCurrentPosition(), 2);
  EXPECT_EQ(list.getData(0), &values[0]);
  EXPECT_EQ(list.getCurrentPosition(), 0);
}

TYPED_TEST(PtrListCommonTest, Navigation) {
  TypeParam list;
  EXPECT_FALSE(list.goToStart());
  EXPECT_FALSE(list.goToEnd());
  EXPECT_EQ(list.getCurrentPosition(), -1);
  for (int i = 0; i < 4; ++i) list.append(&values[i]);
  EXPECT_TRUE(list.goToEnd());
  EXPECT_EQ(list.getCurrentPosition(), 3);
  EXPECT_FALSE(list.goToNext());
  EXPECT_TRUE(list.goToPosition(1));
  // A failed move returns false and leaves the cursor at 1.
  EXPECT_FALSE(list.goToPosition(4));
  EXPECT_FALSE(list.goToPosition(-1));
  EXPECT_EQ(list.getCurrentPosition(), 1);
  EXPECT_TRUE(list.goToNext());
  EXPECT_EQ(list.getCurrentData(), &values[2]);
  // Reading out of range gives null and, unlike a successful read, does not move the cursor.
  EXPECT_EQ(list.getData(7), nullptr);
  EXPECT_EQ(list.getCurrentPosition(), 2);
  EXPECT_TRUE(list.goToData(&values[3]));
  EXPECT_EQ(list.getCurrentPosition(), 3);
  EXPECT_FALSE(list.goToData(&values[9]));
  EXPECT_FALSE(list.goToData(nullptr));
  EXPECT_EQ(list.getCurrentPosition(), 3);
}

TYPED_TEST(PtrListCommonTest, RemoveEnds) {
  TypeParam list;
  EXPECT_FALSE(list.removeLastData());
  EXPECT_FALSE(list.removeFirstData());
  list.append(&values[0]);
  EXPECT_TRUE(list.removeLastData());
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.getCurrentPosition(), -1);
  list.append(&values[0]);
  EXPECT_TRUE(list.removeFirstData());
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.getFirstData(), nullptr);

  for (int i = 0; i < 4; ++i) list.append(&values[i]);
  list.goToPosition(2);
  // Removing an element before the cursor lowers its position from 2 to 1, but it stays on
  // values[2].
  EXPECT_TRUE(list.removeFirstData());
  EXPECT_EQ(list.getCurrentPosition(), 1);
  EXPECT_EQ(list.getCurrentData(), &values[2]);
  list.goToStart();
  EXPECT_TRUE(list.removeFirstData());  // the cursor's node: cursor to the new head
  EXPECT_EQ(list.getCurrentData(), &values[2]);
  EXPECT_EQ(list.getCurrentPosition(), 0);
  // The list is {2, 3} here, so the tail goes and the cursor's element remains alone.
  EXPECT_TRUE(list.removeLastData());
  EXPECT_EQ(list.getCurrentData(), &values[2]);
  EXPECT_EQ(list.getLastData(), &values[2]);
  EXPECT_EQ(list.size(), 1);
}

TYPED_TEST(PtrListCommonTest, RemoveByIndexAndData) {
  TypeParam list;
  for (int i = 0; i < 6; ++i) list.append(&values[i]);
  EXPECT_FALSE(list.removeData(6));
  EXPECT_FALSE(list.removeData(-1));
  // The cursor moves to the element before the removed one: index 2 goes, so the position is 1.
  EXPECT_TRUE(list.removeData(2));
  EXPECT_EQ(list.getCurrentPosition(), 1);
  EXPECT_EQ(items(list), (std::vector<int>{0, 1, 3, 4, 5}));
  // A pointer argument removes by address. The cursor again goes to the predecessor, values[3].
  EXPECT_TRUE(list.removeData(&values[4]));
  EXPECT_EQ(list.getCurrentData(), &values[3]);
  EXPECT_TRUE(list.removeData(&values[5]));  // the tail
  EXPECT_TRUE(list.removeData(&values[0]));  // the head
  EXPECT_FALSE(list.removeData(&values[9]));
  // Removing 5 put the cursor on 3, and removing the head left it there; {1, 3} remains.
  EXPECT_EQ(list.getCurrentData(), list.getLastData());
  EXPECT_FALSE(list.removeData(static_cast<int*>(nullptr)));
  EXPECT_EQ(items(list), (std::vector<int>{1, 3}));
  EXPECT_TRUE(list.removeAll());
  // Removing from an empty list reports false, as there was nothing to remove.
  EXPECT_FALSE(list.removeAll());
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.getCurrentPosition(), -1);
}

TYPED_TEST(PtrListCommonTest, CopyPutsCursorOnFirst) {
  TypeParam list;
  for (int i = 0; i < 3; ++i) list.append(&values[i]);
  // Puts the cursor of the source away from the start, so position 0 in the copy cannot come from
  // copying it.
  list.goToEnd();
  TypeParam copy(list);
  EXPECT_EQ(copy.getCurrentPosition(), 0);
  EXPECT_EQ(items(copy), (std::vector<int>{0, 1, 2}));
  TypeParam assigned;
  assigned.append(&values[9]);
  assigned = list;
  EXPECT_EQ(items(assigned), (std::vector<int>{0, 1, 2}));
  // Both names mean one list, so an assignment that empties the target before reading the source
  // would lose the elements.
  TypeParam& alias = assigned;
  assigned = alias;  // self-assignment keeps the elements
  EXPECT_EQ(assigned.size(), 3);
}

TEST(QsPtrListTest, InsertSortedKeepsOrder) {
  QsPtrList<int> list;
  // A null pointer is refused with -1; otherwise the result is the index of the new element.
  EXPECT_EQ(list.insertSorted(nullptr, compareInts), -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.insertSorted(&values[i], compareInts), i);  // ascending appends
  EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 3, 4}));

  QsPtrList<int> mixed;
  // The list grows as {5}, {1, 5}, {1, 5, 9}, {1, 3, 5, 9}, {1, 3, 5, 7, 9}, {1, 2, 3, 5, 7, 9}
  // and finally {1, 2, 3, 5, 7, 8, 9}.
  struct Case {
    int value;
    int expectedIndex;
  };
  // The inner cases walk from the head (below the cursor) and from the cursor; an inner
  // insertion moves the cursor to the new element.
  for (Case c : {Case{5, 0}, Case{1, 0}, Case{9, 2}, Case{3, 1}, Case{7, 3}, Case{2, 1}, Case{8, 5}}) {
    EXPECT_EQ(mixed.insertSorted(&values[c.value], compareInts), c.expectedIndex) << c.value;
    // 5, 1 and 9 land at an end of the list, so the cursor is checked only for the inner
    // insertions.
    if (c.value != 5 && c.value != 1 && c.value != 9) {
      EXPECT_EQ(mixed.getCurrentData(), &values[c.value]);
    }
  }
  EXPECT_EQ(items(mixed), (std::vector<int>{1, 2, 3, 5, 7, 8, 9}));
}

TEST(QsPtrListTest, InsertSortedKeepsElementEqualToCursor) {
  // Equal values at different addresses, so the checks below can tell the two elements apart.
  int first = 5, second = 5;
  QsPtrList<int> list;
  list.insertSorted(&values[1], compareInts);
  list.insertSorted(&values[9], compareInts);
  list.insertSorted(&first, compareInts);  // cursor on first, strictly inside
  // The equal element is neither dropped nor put in front: it goes after first, at index 2 and
  // before 9.
  EXPECT_EQ(list.insertSorted(&second, compareInts), 2);
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list.getData(1), &first);
  EXPECT_EQ(list.getData(2), &second);
}

TEST(QsPtrDListTest, InsertAtIndex) {
  QsPtrDList list;
  EXPECT_FALSE(list.insert(&values[0], 0));  // refused on an empty list
  EXPECT_EQ(list.size(), 0);
  list.append(&values[2]);
  EXPECT_TRUE(list.insert(&values[0], 0));
  // An index equal to the size appends; the list becomes {0, 2, 3}.
  EXPECT_TRUE(list.insert(&values[3], 2));
  EXPECT_TRUE(list.insert(&values[1], 1));
  EXPECT_EQ(list.getCurrentPosition(), 1);
  EXPECT_EQ(list.getCurrentData(), &values[1]);
  // The size is 4, so 5 lies past the append position.
  EXPECT_FALSE(list.insert(&values[9], 5));
  EXPECT_FALSE(list.insert(&values[9], -1));
  EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 3}));
  // Reading backwards shows that each insertion set the prev links too.
  EXPECT_EQ(backwards(list), (std::vector<int>{3, 2, 1, 0}));
}

TEST(QsPtrDListTest, ReverseListAndGoToPrev) {
  QsPtrDList list;
  list.append(&values[0]);
  // With fewer than two elements there is nothing to reverse, and the call reports false.
  EXPECT_FALSE(list.reverseList());
  list.append(&values[1]);
  list.append(&values[2]);
  EXPECT_TRUE(list.reverseList());
  // After the reversal the cursor is on the new head, formerly the tail.
  EXPECT_EQ(list.getCurrentData(), &values[2]);
  EXPECT_EQ(list.getCurrentPosition(), 0);
  EXPECT_EQ(items(list), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(backwards(list), (std::vector<int>{0, 1, 2}));
  list.goToEnd();
  EXPECT_TRUE(list.goToPrev());
  EXPECT_EQ(list.getCurrentData(), &values[1]);
  list.goToStart();
  EXPECT_FALSE(list.goToPrev());
  // Takes 1 out of the middle of {2, 1, 0}, after which the prev link of 0 must lead to 2.
  EXPECT_TRUE(list.removeData(1));
  EXPECT_EQ(backwards(list), (std::vector<int>{0, 2}));
}
