/*
 * Checks an array of T that carries a std::vector inside but hands out plain pointers from begin()
 * and end(), int sizes, and tolerant insert and erase calls. Each test builds small arrays,
 * usually through make, runs one family of operations and compares the whole content through
 * items. A pattern runs through the tests: a position or index outside the array is refused with
 * null or an unchanged array, and an empty array has null bounds. The vector's own iterators
 * remain reachable through vbegin and vend, which select the vector's overloads.
 */
#include "core/QsArray.h"
#include "core/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using CoreTests::items;

namespace {


// The parameter is already an initializer_list, so make({9}) holds the single element 9 and not
// nine zeros, as the size constructor would give.
QsArray<int> make(std::initializer_list<int> values) { return QsArray<int>(values); }

// Counts its destructions, for deletePtrArray.
struct TrackedItem {
  explicit TrackedItem(int* deaths) : m_deaths(deaths) {}
  ~TrackedItem() { ++*m_deaths; }
  // Borrowed: the counter must outlive the item, because the destructor writes through it.
  int* m_deaths;
};

// A negative result puts a first, so larger values come first. Comparing instead of subtracting
// cannot overflow.
int descending(const int& a, const int& b) { return a > b ? -1 : (a < b ? 1 : 0); }

}  // namespace

TEST(QsArrayTest, ConstructorsAndSizes) {
  EXPECT_EQ(items(QsArray<int>(3)), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(items(QsArray<int>(2, 7)), (std::vector<int>{7, 7}));
  const int raw[] = {4, 5, 6};
  QsArray<int> a(raw, raw + 3);
  EXPECT_EQ(items(a), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(a.size(), 3);
  EXPECT_EQ(a.usize(), 3u);
  QsArray<int> b(a);
  // Writing to the copy must leave a[0] at 4, which shows that the two arrays do not share
  // storage.
  b[0] = 9;
  EXPECT_EQ(a[0], 4);
}

TEST(QsArrayTest, EmptyArrayHasNullBounds) {
  QsArray<int> a;
  // Reserved storage without elements still gives null bounds: they depend on the size, not on the
  // capacity.
  a.reserve(10);
  EXPECT_EQ(a.begin(), nullptr);
  EXPECT_EQ(a.end(), nullptr);
  int visited = 0;
  // Adding v + 1 makes a wrongly visited element count even if its value is 0.
  for (int v : a) visited += v + 1;
  EXPECT_EQ(visited, 0);

  a.push_back(1);
  a.push_back(2);
  int sum = 0;
  for (int v : a) sum += v;
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(a.end() - a.begin(), 2);
}

TEST(QsArrayTest, InsertByIndex) {
  QsArray<int> a = make({1, 2});
  a.insert(a.size(), 3);  // appends
  a.insert(0, 0);
  // The size is 4 here, so index 4 would still append and 5 is the first index refused.
  a.insert(a.size() + 1, 99);  // refused
  a.insert(-1, 99);            // refused
  EXPECT_EQ(items(a), (std::vector<int>{0, 1, 2, 3}));
}

TEST(QsArrayTest, InsertByPointer) {
  QsArray<int> a;
  int* inserted = a.insert(a.begin(), 5);  // null position is valid on an empty array
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(*inserted, 5);
  inserted = a.insert(a.end(), 6);
  EXPECT_EQ(inserted, a.begin() + 1);
  EXPECT_EQ(a.insert(static_cast<int*>(nullptr), 1), nullptr);  // null is not a position here
  EXPECT_EQ(a.insert(a.end() + 1, 1), nullptr);
  // The count form puts two zeros before the element at index 1, turning {5, 6} into {5, 0, 0, 6}.
  a.insert(a.begin() + 1, 2u, 0);
  EXPECT_EQ(items(a), (std::vector<int>{5, 0, 0, 6}));
}

TEST(QsArrayTest, InsertRanges) {
  const int outside[] = {7, 8};
  QsArray<int> a = make({1, 2, 3});
  a.insert(a.begin() + 1, outside, outside + 2);
  EXPECT_EQ(items(a), (std::vector<int>{1, 7, 8, 2, 3}));

  QsArray<int> self = make({1, 2, 3});
  // The source must be read as it was before the insertion: the old {1, 2, 3} lands whole between
  // 1 and 2, although making room moves 2 and 3.
  self.insert(self.begin() + 1, self.begin(), self.end());  // the array into itself
  EXPECT_EQ(items(self), (std::vector<int>{1, 1, 2, 3, 2, 3}));

  QsArray<int> mixed = make({1, 2, 3});
  mixed.insert(mixed.begin(), mixed.begin(), outside + 1);  // one end inside, one outside
  EXPECT_EQ(items(mixed), (std::vector<int>{1, 2, 3}));

  QsArray<int> iter = make({1, 4});
  const QsArray<int> middle = make({2, 3});
  // vbegin() and vend() give vector iterators, so this call reaches the range insert for iterators
  // and not the one for pointers.
  iter.insert(iter.vbegin() + 1, middle.vbegin(), middle.vend());
  EXPECT_EQ(items(iter), (std::vector<int>{1, 2, 3, 4}));
}

TEST(QsArrayTest, EraseByIndex) {
  QsArray<int> a = make({1, 2, 3});
  EXPECT_EQ(a.erase(-1), nullptr);
  EXPECT_EQ(a.erase(3), nullptr);
  EXPECT_EQ(a.size(), 3);
  // The result points at the element that moved into the gap, here 2 at index 0, so a loop can go
  // on from it.
  int* next = a.erase(0);
  EXPECT_EQ(next, a.begin());
  EXPECT_EQ(*next, 2);
  // Now {2, 3}: nothing follows the erased 3, so the result is end(). Once the last element goes,
  // end() itself is null.
  next = a.erase(1);  // the last of several
  EXPECT_EQ(next, a.end());
  EXPECT_EQ(a.erase(0), nullptr);  // the only one
  EXPECT_TRUE(a.empty());
}

TEST(QsArrayTest, EraseByPointerAndRange) {
  QsArray<int> a = make({1, 2, 3, 4, 5});
  EXPECT_EQ(a.erase(a.end()), nullptr);
  int* next = a.erase(a.begin() + 1);
  EXPECT_EQ(*next, 3);
  // A refused range changes nothing: {1, 3, 4, 5} is still whole for the next erase, which takes
  // out 3 and 4.
  EXPECT_EQ(a.erase(a.begin() + 2, a.begin() + 1), nullptr);  // last before first
  EXPECT_EQ(a.erase(a.begin(), a.end() + 1), nullptr);        // beyond the end
  next = a.erase(a.begin() + 1, a.begin() + 3);
  EXPECT_EQ(next, a.begin() + 1);
  EXPECT_EQ(items(a), (std::vector<int>{1, 5}));
  EXPECT_EQ(a.erase(a.begin(), a.end()), nullptr);  // array became empty
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.erase(static_cast<int*>(nullptr)), nullptr);

  QsArray<int> b = make({1, 2});
  b.erase(b.vbegin());  // the vector's own erase stays available
  EXPECT_EQ(items(b), (std::vector<int>{2}));
}

TEST(QsArrayTest, DestroyAndAdjustSpace) {
  QsArray<int> a(100);
  a.resize(10);
  // Shrinking a vector with resize keeps its capacity, so it takes adjustSpace to bring 100 down
  // to 10.
  a.adjustSpace();
  EXPECT_EQ(a.capacity(), 10u);
  EXPECT_EQ(a.size(), 10);
  // Gives back the storage as well as the elements; clearing a vector would leave the capacity at
  // 10.
  a.destroy();
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.capacity(), 0u);
}

TEST(QsArrayTest, AssignForms) {
  QsArray<int> a = make({9, 9, 9, 9, 9});
  // A count alone fills with zeros; none of the former 9s survives.
  a.assign(2);
  EXPECT_EQ(items(a), (std::vector<int>{0, 0}));
  a.assign(3, 4);
  EXPECT_EQ(items(a), (std::vector<int>{4, 4, 4}));
  const int raw[] = {1, 2};
  a.assign(raw, raw + 2);
  EXPECT_EQ(items(a), (std::vector<int>{1, 2}));
  QsArray<int> self = make({1, 2, 3, 4});
  // The source lies in the array being overwritten, so elements 2 and 3 have to be kept until they
  // are in place.
  self.assign(self.begin() + 1, self.begin() + 3);
  EXPECT_EQ(items(self), (std::vector<int>{2, 3}));
}

TEST(QsArrayTest, ArithmeticalSuites) {
  QsArray<int> a = make({1, 2});
  // Arguments are count, first value and step: four terms from 10 in steps of -2.
  a.assignArithmeticalSuite(4, 10, -2);
  EXPECT_EQ(items(a), (std::vector<int>{10, 8, 6, 4}));
  a.insertArithmeticalSuite(a.begin() + 1, 3, 0, 1);
  EXPECT_EQ(items(a), (std::vector<int>{10, 0, 1, 2, 8, 6, 4}));
  a.insertArithmeticalSuite(a.end() + 1, 3, 0, 1);  // invalid position
  EXPECT_EQ(a.size(), 7);
  QsArray<float> f;
  assignArithmeticalSuite(f, 3, 0.5f, 0.25f);
  // These values are exact in binary floating point, so comparing with == is sound.
  EXPECT_EQ(std::vector<float>(f.vbegin(), f.vend()), (std::vector<float>{0.5f, 0.75f, 1.0f}));
}

TEST(QsArrayTest, Find) {
  QsArray<int> a = make({4, 7, 4});
  EXPECT_EQ(a.find(4, 0), 0);
  // The result counts from the start of the array, not from the start index: 2 and not 1.
  EXPECT_EQ(a.find(4, 1), 2);
  EXPECT_EQ(a.find(5, 0), -1);
  EXPECT_EQ(a.find(4, 3), -1);
  EXPECT_EQ(a.find(4, -5), 0);  // a negative start reads nothing before the array
}

TEST(QsArrayTest, DichoSearchFindsFirstGreater) {
  // The search halves the range, so the array must be sorted in ascending order.
  const QsArray<int> a = make({1, 2, 2, 3});
  struct Case {
    int value;
    int expectedIndex;
  };
  // Searching 2 skips both equal elements and gives index 3; 3 and 5 have nothing greater after
  // them and give 4, the end.
  for (Case c : {Case{2, 3}, Case{0, 0}, Case{5, 4}, Case{1, 1}, Case{3, 4}}) {
    EXPECT_EQ(a.dichoSearch(c.value) - a.begin(), c.expectedIndex) << c.value;
  }
  QsArray<int> empty;
  EXPECT_EQ(empty.dichoSearch(1), nullptr);
}

TEST(QsArrayTest, Reverse) {
  QsArray<int> a = make({1, 2, 3});
  a.reverse();
  EXPECT_EQ(items(a), (std::vector<int>{3, 2, 1}));
  QsArray<int> out = make({9});
  // The former content of out is replaced, so its 9 is gone.
  a.reverseIn(out);
  EXPECT_EQ(items(out), (std::vector<int>{1, 2, 3}));
  int dst[3] = {0, 0, 0};
  // The destination must have room for the whole range, here three ints.
  QsArray<int>::reverse(dst, a.begin(), a.end());
  EXPECT_EQ(std::vector<int>(dst, dst + 3), (std::vector<int>{1, 2, 3}));
  QsArray<int>::reverse(dst, a.begin(), a.begin());  // empty range writes nothing
  EXPECT_EQ(dst[0], 1);
}

TEST(QsArrayTest, IndexedSortKeepsEqualsInIndexOrder) {
  QsArray<int> indices;
  // Both 1s come first, at indexes 1 and 3, then 2 at index 2 and 3 at index 0. The array itself
  // is not what gets reordered; indices receives the order.
  make({3, 1, 2, 1}).indexedSort(indices);
  EXPECT_EQ(items(indices), (std::vector<int>{1, 3, 2, 0}));
  // Reversing the order of values does not reverse ties: the 1s still come out as 1, then 3.
  make({3, 1, 2, 1}).indexedSort(indices, descending);
  EXPECT_EQ(items(indices), (std::vector<int>{0, 2, 1, 3}));
  QsArray<int>().indexedSort(indices);
  EXPECT_TRUE(indices.empty());
}

TEST(QsArrayTest, DeletePtrArraySkipsNullAndKeepsSize) {
  int deaths = 0;
  QsArray<TrackedItem*> a;
  a.push_back(new TrackedItem(&deaths));
  a.push_back(nullptr);
  a.push_back(new TrackedItem(&deaths));
  // Deletes the two objects but leaves three slots, so the elements must not be used as live
  // objects afterwards.
  deletePtrArray(a);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(a.size(), 3);
}

TEST(QsArrayTest, BoolArrayKeepsVectorMembers) {
  QsArray<bool> stack;
  stack.push_back(true);
  stack.push_back(false);
  int set = 0;
  // std::vector<bool> packs its elements and has no bool* to them, so the loop takes each one by
  // value.
  for (bool b : stack) set += b ? 1 : 0;
  EXPECT_EQ(set, 1);
  EXPECT_EQ(stack.size(), 2);
  EXPECT_EQ(stack.find(false, 0), 1);
}
