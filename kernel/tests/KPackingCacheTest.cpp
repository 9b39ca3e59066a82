/*
 * Checks how KPackingCache turns several parallel index arrays into one. The calls go in a fixed
 * order: init() sets the number of corners, addArray() registers the arrays, and packIndices()
 * numbers the distinct index tuples. After that, buildOriginalToPacked() gives, for one registered
 * array, the map from its elements to the packed ones, and fillPackedElements() uses that map to
 * spread the original data. The tests also cover copying, clearing, and the short forms in which
 * an identity map is dropped.
 */
#include "kernel/KPackingCache.h"

#include "core/Vector2f.h"
#include "core/Vector3f.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Copies the numbers, so the result stays valid after the cache is cleared; null indices give an
// empty array.
QsArray<int> packedIndices(const KPackingCache& cache) {
  const int* p = cache.getIndices();
  return p ? QsArray<int>(p, p + cache.getNumIndices()) : QsArray<int>();
}

TEST(PackingArrayTest, AreSame) {
  const int a[] = {1, 2, 3};
  const int b[] = {1, 2, 4};
  EXPECT_TRUE(KPackingArray::areSame({3, a}, {3, a}, 3));
  EXPECT_TRUE(KPackingArray::areSame({3, nullptr}, {3, nullptr}, 3));
  EXPECT_FALSE(KPackingArray::areSame({3, a}, {4, a}, 3));
  EXPECT_FALSE(KPackingArray::areSame({3, a}, {3, nullptr}, 3));
  // The count in braces is compared as a number, while the last argument says how many ints to
  // look at. Three reach the difference of 3 against 4; two stop before it.
  EXPECT_FALSE(KPackingArray::areSame({5, a}, {5, b}, 3));
  EXPECT_TRUE(KPackingArray::areSame({5, a}, {5, b}, 2));
}

TEST(PackingCacheTest, AddArrayReusesEqualArraysAndRefusesEmptyOnes) {
  const int points[] = {0, 1, 2, 0};
  const int same[] = {0, 1, 2, 0};
  const int tex[] = {0, 1, 2, 3};
  KPackingCache cache;
  cache.init(4);
  EXPECT_EQ(cache.addArray(3, points), 0);
  // Another address with equal count and contents yields the number already given.
  EXPECT_EQ(cache.addArray(3, same), 0);
  EXPECT_EQ(cache.addArray(4, tex), 1);
  EXPECT_EQ(cache.addArray(4, points), 2);  // same contents, another count
  EXPECT_EQ(cache.addArray(0, tex), -1);
  EXPECT_EQ(cache.addArray(4, nullptr), -1);
  EXPECT_EQ(cache.addArray(KPackingArray()), -1);
  EXPECT_EQ(cache.addArray(3, points), 0);
}

TEST(PackingCacheTest, PacksTuplesInLexicographicOrder) {
  // Each corner takes one index from every array, which makes a tuple. In the first case the
  // tuples are (0,0), (1,1), (2,2), (0,3); sorted, (0,3) comes second, so the corners get 0, 2, 3,
  // 1. Equal tuples share a number, as corners 0 and 2 do in the second case.
  struct Case {
    std::vector<std::vector<int>> arrays;
    std::vector<int> counts;
    std::vector<int> packed;
    int numPacked;
  } cases[] = {
      {{{0, 1, 2, 0}, {0, 1, 2, 3}}, {3, 4}, {0, 2, 3, 1}, 4},
      {{{0, 1, 0}, {5, 6, 5}}, {2, 7}, {0, 1, 0}, 2},
      // Three arrays: the identity starts in the other buffer.
      {{{1, 1, 0, 1, 0}, {0, 2, 2, 0, 2}, {3, 3, 3, 1, 3}}, {2, 3, 4}, {2, 3, 0, 1, 0}, 4},
      {{{}, {}}, {1, 2}, {}, 0},
  };
  for (const Case& c : cases) {
    KPackingCache cache;
    const int n = static_cast<int>(c.arrays[0].size());
    cache.init(n);
    // Give empty arrays an address so that they register.
    int dummy = 0;
    // A null pointer would be refused, and an empty vector may return one. With no corners there
    // is nothing to read at these addresses, and the differing counts keep the two arrays apart.
    for (size_t r = 0; r < c.arrays.size(); ++r)
      cache.addArray(c.counts[r], c.arrays[r].empty() ? &dummy + r : c.arrays[r].data());
    bool packed = false;
    EXPECT_TRUE(cache.packIndices(packed));
    EXPECT_TRUE(packed);
    EXPECT_EQ(cache.getNumPackedElements(), c.numPacked);
    EXPECT_EQ(packedIndices(cache), QsArray<int>(c.packed.data(), c.packed.data() + c.packed.size()));
  }
}

TEST(PackingCacheTest, SingleArrayIsItsOwnPacking) {
  const int points[] = {2, 0, 1, 2};
  KPackingCache cache;
  cache.init(4);
  cache.addArray(5, points);
  bool packed = true;
  EXPECT_TRUE(cache.packIndices(packed));
  EXPECT_FALSE(packed);
  // No copy is made: the caller's own array comes back, so it must live as long as the indices are
  // used. The packed count is the 5 given on adding, although the values reach only 2.
  EXPECT_EQ(cache.getIndices(), points);
  EXPECT_EQ(cache.getNumPackedElements(), 5);
}

TEST(PackingCacheTest, NoArrayPacksNothing) {
  KPackingCache cache;
  cache.init(4);
  bool packed = true;
  EXPECT_FALSE(cache.packIndices(packed));
  EXPECT_FALSE(packed);
  EXPECT_EQ(cache.getIndices(), nullptr);
  EXPECT_EQ(cache.getNumIndices(), 0);
  EXPECT_EQ(cache.getNumPackedElements(), 0);
}

TEST(PackingCacheTest, ClearKeepsArraysForTheNextPacking) {
  const int points[] = {0, 1, 2, 0};
  const int tex[] = {0, 1, 2, 3};
  KPackingCache cache;
  cache.init(4);
  cache.addArray(3, points);
  cache.addArray(4, tex);
  ASSERT_TRUE(cache.packIndices());
  cache.clear();
  EXPECT_EQ(cache.getIndices(), nullptr);
  EXPECT_EQ(cache.getNumPackedElements(), 0);
  // Neither clear() nor init() forgets the two arrays, so packing works again without adding them.
  cache.init(4);
  ASSERT_TRUE(cache.packIndices());
  EXPECT_EQ(packedIndices(cache), (QsArray<int>{0, 2, 3, 1}));
}

// The copied packed numbers belong to the copy: they survive the source.
TEST(PackingCacheTest, CopyOwnsItsPackedIndices) {
  const int points[] = {0, 1, 2, 0};
  const int tex[] = {0, 1, 2, 3};
  // On the heap so that it can be destroyed while the copies are still in use.
  auto source = std::make_unique<KPackingCache>();
  source->init(4);
  source->addArray(3, points);
  source->addArray(4, tex);
  ASSERT_TRUE(source->packIndices());

  KPackingCache copy(*source);
  KPackingCache assigned;
  assigned = *source;
  EXPECT_NE(copy.getIndices(), source->getIndices());
  EXPECT_NE(assigned.getIndices(), source->getIndices());
  source.reset();
  for (const KPackingCache* cache : {&copy, &assigned}) {
    EXPECT_EQ(cache->getNumPackedElements(), 4);
    EXPECT_EQ(packedIndices(*cache), (QsArray<int>{0, 2, 3, 1}));
    QsArray<int> starts, list;
    // The method is not const, but neither are the cache objects behind these pointers, so the
    // cast is allowed.
    EXPECT_TRUE(const_cast<KPackingCache*>(cache)->buildOriginalToPacked(0, starts, list, false));
    EXPECT_EQ(list, (QsArray<int>{0, 1, 2, 3}));
  }

  // A copy of a single-array packing still reads the caller's array.
  KPackingCache single;
  single.init(4);
  single.addArray(3, points);
  single.packIndices();
  KPackingCache singleCopy(single);
  EXPECT_EQ(singleCopy.getIndices(), points);
}

TEST(PackingCacheTest, BuildOriginalToPacked) {
  const int points[] = {0, 1, 2, 0};
  const int tex[] = {0, 1, 2, 3};
  KPackingCache cache;
  // Filled beforehand to show that the call before any packing resets both: starts to a single 0,
  // list to empty.
  QsArray<int> starts{5}, list{5};
  EXPECT_FALSE(cache.buildOriginalToPacked(0, starts, list, false));
  EXPECT_EQ(starts, (QsArray<int>{0}));
  EXPECT_TRUE(list.empty());

  cache.init(4);
  cache.addArray(3, points);
  cache.addArray(4, tex);
  cache.packIndices();
  // Two arrays are registered, so 0 and 1 are the valid numbers.
  EXPECT_FALSE(cache.buildOriginalToPacked(2, starts, list, false));
  EXPECT_FALSE(cache.buildOriginalToPacked(-1, starts, list, false));

  // Point 0 became packed elements 0 and 1 (corners 0 and 3).
  EXPECT_TRUE(cache.buildOriginalToPacked(0, starts, list, false));
  // The packed elements of point i stand in list from starts[i] up to, but not including, starts[i
  // + 1]: point 0 has two, points 1 and 2 have one each.
  EXPECT_EQ(starts, (QsArray<int>{0, 2, 3, 4}));
  EXPECT_EQ(list, (QsArray<int>{0, 1, 2, 3}));
  // The list is the identity, so the runs of starts say it all.
  EXPECT_TRUE(cache.buildOriginalToPacked(0, starts, list, true));
  EXPECT_EQ(starts, (QsArray<int>{0, 2, 3, 4}));
  EXPECT_TRUE(list.empty());

  // Texture coordinates map one to one but not in order: only starts is dropped.
  EXPECT_TRUE(cache.buildOriginalToPacked(1, starts, list, true));
  EXPECT_TRUE(starts.empty());
  // Corner 3 packs to 1, ahead of corners 1 and 2, so list is still needed.
  EXPECT_EQ(list, (QsArray<int>{0, 2, 3, 1}));
}

TEST(PackingCacheTest, SimplifyDropsIdentityMaps) {
  const int points[] = {0, 1, 2};
  const int tex[] = {4, 5, 6};
  KPackingCache cache;
  cache.init(3);
  cache.addArray(3, points);
  cache.addArray(7, tex);
  // The tuples (0,4), (1,5), (2,6) are distinct and already sorted, so point i becomes packed
  // element i.
  cache.packIndices();
  QsArray<int> starts, list;
  EXPECT_TRUE(cache.buildOriginalToPacked(0, starts, list, true));
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(list.empty());
}

TEST(PackingCacheTest, FillPackedElements) {
  const int points[] = {0, 1, 2, 0};
  const int tex[] = {0, 1, 2, 3};
  KPackingCache cache;
  cache.init(4);
  cache.addArray(3, points);
  cache.addArray(4, tex);
  cache.packIndices();
  const Vector3f original[] = {Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0), Vector3f(4, 0, 0)};

  QsArray<int> starts, list;
  cache.buildOriginalToPacked(0, starts, list, false);
  Vector3f packed[4];
  // Point 0 fills places 0 and 1, points 1 and 2 fill places 2 and 3; original[3] is not used.
  cache.fillPackedElements(packed, original, &starts, &list);
  const float both[] = {1, 1, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(packed[k].x(), both[k]) << k;

  // Starts only: runs of packed elements per original element.
  const QsArray<int> runs{0, 1, 3, 4};
  Vector3f byRuns[4];
  cache.fillPackedElements(byRuns, original, &runs, nullptr);
  const float runValues[] = {1, 2, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(byRuns[k].x(), runValues[k]) << k;

  // List only: one packed element per original element.
  const QsArray<int> order{0, 2, 3, 1};
  const Vector2f uv[] = {Vector2f(1, 0), Vector2f(2, 0), Vector2f(3, 0), Vector2f(4, 0)};
  Vector2f byList[4];
  cache.fillPackedElements(byList, uv, nullptr, &order);
  const float listValues[] = {1, 4, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(byList[k].x(), listValues[k]) << k;

  // Neither: exactly the number of packed elements is copied.
  Vector3f copied[5] = {Vector3f(9, 9, 9), Vector3f(9, 9, 9), Vector3f(9, 9, 9), Vector3f(9, 9, 9),
                        Vector3f(9, 9, 9)};
  // The fifth value has x = 1, so copying one element too many would overwrite the 9 in copied[4].
  const Vector3f five[] = {original[0], original[1], original[2], original[3], original[0]};
  cache.fillPackedElements(copied, five, nullptr, nullptr);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(copied[k].x(), original[k].x()) << k;
  EXPECT_EQ(copied[4].x(), 9);

  // An empty starts list writes nothing.
  const QsArray<int> none;
  Vector3f untouched[1] = {Vector3f(7, 7, 7)};
  cache.fillPackedElements(untouched, original, &none, nullptr);
  cache.fillPackedElements(untouched, original, &none, &list);
  EXPECT_EQ(untouched[0].x(), 7);
}

}  // namespace

// Equal counts do not make the element-to-packed map the identity: A = {0, 0} became packed
// elements 0 and 1 while its element 1 became none, so filling must still put A's element 0 in
// both places.
TEST(PackingCacheTest, SimplifyKeepsMapsThatOnlyShareTheCount) {
  const int a[] = {0, 0};
  const int b[] = {0, 1};
  KPackingCache cache;
  cache.init(2);
  cache.addArray(2, a);
  cache.addArray(2, b);
  cache.packIndices();
  ASSERT_EQ(cache.getNumPackedElements(), 2);

  QsArray<int> starts, list;
  EXPECT_TRUE(cache.buildOriginalToPacked(0, starts, list, true));
  // The run of element 1 goes from 2 to 2 and is therefore empty.
  EXPECT_EQ(starts, (QsArray<int>{0, 2, 2}));
  EXPECT_TRUE(list.empty());  // the identity: the runs of starts say it all
  const Vector3f original[] = {Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  Vector3f packed[2];
  // A dropped map comes back as an empty array, but filling expects null for it; an empty starts
  // would write nothing.
  cache.fillPackedElements(packed, original, starts.empty() ? nullptr : &starts, list.empty() ? nullptr : &list);
  EXPECT_EQ(packed[0].x(), 1.0f);
  EXPECT_EQ(packed[1].x(), 1.0f);

  // B maps one to one in order: both lists go and a plain copy is right.
  EXPECT_TRUE(cache.buildOriginalToPacked(1, starts, list, true));
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(list.empty());
  const Vector2f uv[] = {Vector2f(5, 0), Vector2f(6, 0)};
  Vector2f packedUV[2];
  cache.fillPackedElements(packedUV, uv, nullptr, nullptr);
  EXPECT_EQ(packedUV[0].x(), 5.0f);
  EXPECT_EQ(packedUV[1].x(), 6.0f);
}
