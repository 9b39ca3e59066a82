/*
 * Checks how cached parts are built on demand. Each part is one bit of a mask, and a builder is
 * registered with the bits it produces and the bits it needs. The table files it in the buckets of
 * the availability masks that cover its needs. A request walks the bucket of the parts already
 * valid, runs the builders whose products fit what is still wanted, and marks their bits valid
 * when they succeed. The tests go from the bare table, through the call of a type-erased builder,
 * to a cache of five parts, and end with an index and a direction packed into one integer.
 */
#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "kernel/DirIndex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builders of the table (produced, needed): data is the produced mask.
struct Entry {
  unsigned char produced;
  unsigned char needed;
};
// 19 is 1 | 2 | 16, so this one entry competes with the entries of 1, 2 and 16 for the same parts.
const Entry kTable[] = {{1, 0}, {2, 1}, {4, 0}, {8, 1}, {16, 1}, {19, 0}};

// The mask itself becomes the pointer value, so a callback can check which entry it was handed.
// The pointer is not dereferenced.
void* tag(unsigned char produced) { return reinterpret_cast<void*>(static_cast<uintptr_t>(produced)); }

void fill(VxAssoc8x8Manager& table) {
  for (const Entry& e : kTable) table.add(e.needed, e.produced, tag(e.produced));
}

std::vector<int> bucket(const VxAssoc8x8Manager& table, unsigned char mask) {
  std::vector<int> produced;
  for (int i = 0; i < table.getBucketSize(mask); ++i) produced.push_back(table.getBucketItem(mask, i)->m_produced);
  return produced;
}

void record(void* data, unsigned char produced, unsigned char, void* user) {
  EXPECT_EQ(data, tag(produced));
  static_cast<std::vector<int>*>(user)->push_back(produced);
}

// Returns the produced masks in the order in which find calls back; the vector travels through the
// user pointer.
std::vector<int> found(const VxAssoc8x8Manager& table, unsigned char request, unsigned char available) {
  std::vector<int> calls;
  table.find(request, available, record, &calls);
  return calls;
}

}  // namespace

TEST(VxAssoc8x8ManagerTest, BucketsHoldWhatTheirMaskCoversMostBitsFirst) {
  VxAssoc8x8Manager table;
  fill(table);
  EXPECT_EQ(bucket(table, 0), (std::vector<int>{19, 4, 1}));
  EXPECT_EQ(bucket(table, 19), (std::vector<int>{19, 16, 8, 4, 2, 1}));
  EXPECT_EQ(bucket(table, 1), (std::vector<int>{19, 16, 8, 4, 2, 1}));
  EXPECT_EQ(bucket(table, 2), (std::vector<int>{19, 4, 1}));
  // Items needing nothing sit in all 256 buckets, items needing bit 1 in 128.
  int total = 0;
  // The counter is an int because an unsigned char would wrap before reaching 256.
  for (int m = 0; m < 256; ++m) total += table.getBucketSize(static_cast<unsigned char>(m));
  EXPECT_EQ(total, 3 * 256 + 3 * 128);
}

// 6 and 3 both have two bits, yet the second 6 goes ahead of the 3 added before it. Order of
// addition decides between the two equal masks.
TEST(VxAssoc8x8ManagerTest, EqualProducedMasksKeepTheirOrderOfAddition) {
  VxAssoc8x8Manager table;
  int first = 0, second = 0;
  table.add(0, 6, &first);
  table.add(0, 3, &second);
  table.add(0, 6, &second);
  table.add(0, 1, &first);
  ASSERT_EQ(table.getBucketSize(0), 4);
  EXPECT_EQ(table.getBucketItem(0, 0)->m_data, &first);
  EXPECT_EQ(table.getBucketItem(0, 1)->m_data, &second);
  EXPECT_EQ(table.getBucketItem(0, 1)->m_produced, 6);
  EXPECT_EQ(table.getBucketItem(0, 2)->m_produced, 3);
  EXPECT_EQ(table.getBucketItem(0, 3)->m_produced, 1);
}

// An entry is called when its produced bits all lie in the request bits not yet handed out. For
// request 31 with 19 available, 19 is called and leaves 12, so 16 is skipped, 8 and 4 are called,
// and 2 and 1 are skipped. The available bits pick the bucket but are not taken off the request.
TEST(VxAssoc8x8ManagerTest, FindWalksOnlyTheBucketOfWhatIsAvailable) {
  VxAssoc8x8Manager table;
  fill(table);
  const struct {
    unsigned char request;
    unsigned char available;
    std::vector<int> calls;
  } cases[] = {
      {0, 0, {}},
      {0, 19, {}},
      // The builder of 2 needs 1, which is not available when the walk starts.
      {2, 0, {}},
      {3, 0, {1}},
      {8, 19, {8}},
      {31, 19, {19, 8, 4}},
      {31, 0, {19, 4}},
      {255, 255, {19, 8, 4}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(found(table, c.request, c.available), c.calls) << int(c.request) << " " << int(c.available);
}

namespace {

std::vector<std::vector<void*>> g_calls;

bool recordingBuilder(const void* source, void* const* parts, int n) {
  std::vector<void*> call{const_cast<void*>(source)};
  call.insert(call.end(), parts, parts + n);
  g_calls.push_back(call);
  return true;
}

}  // namespace

// The parts come as a begin and an end pointer. An empty range is valid and passes the source
// alone; nine parts, or an end before the begin, return false without a call, so two calls are
// logged.
TEST(VxMultiCacheBuilderManagerTest, CallBuilderPassesUpToEightParts) {
  int source = 0;
  int p[9];
  void* parts[9];
  for (int i = 0; i < 9; ++i) parts[i] = &p[i];
  void* builder = reinterpret_cast<void*>(&recordingBuilder);

  g_calls.clear();
  EXPECT_TRUE(VxMultiCacheBuilderManager::callBuilder(builder, &source, parts, parts));
  EXPECT_TRUE(VxMultiCacheBuilderManager::callBuilder(builder, &source, parts, parts + 8));
  EXPECT_FALSE(VxMultiCacheBuilderManager::callBuilder(builder, &source, parts, parts + 9));
  EXPECT_FALSE(VxMultiCacheBuilderManager::callBuilder(builder, &source, parts + 1, parts));
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], std::vector<void*>{&source});
  std::vector<void*> eight{&source};
  eight.insert(eight.end(), parts, parts + 8);
  EXPECT_EQ(g_calls[1], eight);
}

namespace {

// A cache of five parts (bits 1 to 16) over a source that says which builders fail; each builder
// logs itself and marks the parts it received.
struct Source {
  // A builder fails when its produced mask shares a bit with this one.
  unsigned char failing = 0;
  mutable std::vector<int> log;
};

struct Part {
  int builds = 0;
};

class FiveParts : public VxMultiCacheData {
public:
  static VxMultiCacheBuilderManager& builders() {
    static VxMultiCacheBuilderManager* table = [] {
      auto* t = new VxMultiCacheBuilderManager;
      t->addCacheBuilder<&build1>(1, 0);
      t->addCacheBuilder<&build2>(2, 1);
      t->addCacheBuilder<&build4>(4, 0);
      t->addCacheBuilder<&build8>(8, 1);
      t->addCacheBuilder<&build16>(16, 1);
      t->addCacheBuilder<&build19>(19, 0);
      return t;
    }();
    return *table;
  }

  // The callback writes one part pointer per set bit, lowest bit first, and returns the new end of
  // the list. Mask 19 gives parts 0, 1 and 4, which are e, f and e2f of build19.
  void buildCache(unsigned char mask, const Source& source) {
    buildParts(builders(), mask, &source, [](VxMultiCacheData* cache, void** out, unsigned char m) {
      auto* self = static_cast<FiveParts*>(cache);
      for (int bit = 0; bit < 5; ++bit)
        if (m & (1 << bit)) *out++ = &self->m_parts[bit];
      return out;
    });
  }

  Part m_parts[5];

private:
  // Logs and counts before the result is decided, so a failed attempt shows up in both.
  static bool done(const Source* s, int produced, std::initializer_list<Part*> parts) {
    s->log.push_back(produced);
    for (Part* p : parts) ++p->builds;
    return !(s->failing & produced);
  }
  static bool build1(const Source* s, Part* e) { return done(s, 1, {e}); }
  // Produced parts come before needed ones in the arguments; the unnamed second part is the needed
  // one and stays uncounted.
  static bool build2(const Source* s, Part* f, Part*) { return done(s, 2, {f}); }
  static bool build4(const Source* s, Part* p) { return done(s, 4, {p}); }
  static bool build8(const Source* s, Part* p, Part*) { return done(s, 8, {p}); }
  static bool build16(const Source* s, Part* p, Part*) { return done(s, 16, {p}); }
  static bool build19(const Source* s, Part* e, Part* f, Part* e2f) { return done(s, 19, {e, f, e2f}); }
};

}  // namespace

// With nothing valid the walk uses bucket 0, where 19 and 4 run and give 19 | 4 = 23. The builder
// of 8 needs bit 1, which becomes valid too late for that walk, so it takes a second request.
TEST(VxMultiCacheDataTest, BuildsExactlyTheRequestedPartsThatAreNotValid) {
  Source source;
  FiveParts cache;
  cache.buildCache(31, source);
  EXPECT_EQ(source.log, (std::vector<int>{19, 4}));
  EXPECT_EQ(cache.m_validMask, 23);

  // What needed the edges can now be built; valid parts are never rebuilt.
  source.log.clear();
  cache.buildCache(31, source);
  EXPECT_EQ(source.log, (std::vector<int>{8}));
  EXPECT_EQ(cache.m_validMask, 31);
  source.log.clear();
  cache.buildCache(31, source);
  EXPECT_TRUE(source.log.empty());
  for (const Part& p : cache.m_parts) EXPECT_EQ(p.builds, 1);

  FiveParts single;
  // 19 would yield bit 1 as well, but it also produces parts that were not requested, so the
  // builder of 1 runs.
  single.buildCache(1, source);
  EXPECT_EQ(source.log, (std::vector<int>{1}));
  EXPECT_EQ(single.m_validMask, 1);
}

TEST(VxMultiCacheDataTest, AFailingBuilderLeavesItsPartsUnbuiltAndIsAskedAgain) {
  Source source;
  source.failing = 19;
  FiveParts cache;
  cache.buildCache(5, source);
  // The builder of 1 failed: no other builder of that walk is tried for bit 1.
  EXPECT_EQ(source.log, (std::vector<int>{4, 1}));
  EXPECT_EQ(cache.m_validMask, 4);

  source.log.clear();
  source.failing = 0;
  cache.buildCache(5, source);
  EXPECT_EQ(source.log, (std::vector<int>{1}));
  EXPECT_EQ(cache.m_validMask, 5);
}

TEST(VxMultiCacheDataTest, CopyKeepsTheValidMask) {
  FiveParts cache;
  // 0x105 has a bit above the lowest eight, so a copy cut to one byte would give 5.
  cache.m_validMask = 0x105;
  VxMultiCacheData copy(cache);
  EXPECT_EQ(copy.m_validMask, 0x105);
  EXPECT_EQ(VxMultiCacheData::getDataClassType()->getParent(), VxCacheData::getDataClassType());
}

// The raw value is twice the index plus the direction: (5, 1) gives 11, (3, 1) gives 7 and (-1, 1)
// gives -2 + 1 = -1.
TEST(DirIndexTest, SettersKeepTheOtherHalf) {
  DirIndex d(5, 1);
  EXPECT_EQ(d.getRaw(), 11);
  d.setIndex(3);
  EXPECT_EQ(d.getRaw(), 7);
  d.invertDir();
  EXPECT_EQ(d.getRaw(), 6);
  d.setDir(DirIndex::e_reversed);
  EXPECT_EQ(d.getRaw(), 7);
  d.setDir(DirIndex::e_forward);
  EXPECT_EQ(d.getIndex(), 3);
  d.set(-1, 1);
  EXPECT_EQ(d.getRaw(), -1);
  EXPECT_EQ(d, DirIndex(-1, 1));
}
