#pragma once

#include <array>
#include <memory>
#include <vector>

// One entry of an association table: what it needs, what it produces, and its data.
struct VxAssoc8x8Item {
  unsigned char m_needed = 0;
  unsigned char m_produced = 0;
  void* m_data = nullptr;
};

// Items keyed by two 8-bit masks, sorted once into 256 buckets so that a lookup is one walk.
// Bucket m holds every item whose needed mask is a subset of m, ordered by produced mask: more
// bits first, then the larger mask, then the order in which they were added. The buckets are
// one array of item references, bucket after bucket, with 257 start offsets.
class VxAssoc8x8Manager {
public:
  using Callback = void (*)(void* data, unsigned char produced, unsigned char needed, void* user);

  VxAssoc8x8Manager();
  VxAssoc8x8Manager(const VxAssoc8x8Manager&) = delete;
  VxAssoc8x8Manager& operator=(const VxAssoc8x8Manager&) = delete;
  ~VxAssoc8x8Manager();

  void add(unsigned char needed, unsigned char produced, void* data);

  // Walks bucket `available` and calls back every item that produces only requested bits,
  // removing its bits from the request after each call, until nothing is left to request.
  // Only the items that need no more than `available` take part: what an earlier item of the
  // walk produces does not make further items eligible.
  void find(unsigned char request, unsigned char available, Callback callback, void* user) const;

  int getBucketSize(unsigned char mask) const { return m_offsets[mask + 1] - m_offsets[mask]; }
  const VxAssoc8x8Item* getBucketItem(unsigned char mask, int i) const { return m_refs[m_offsets[mask] + i]; }

private:
  std::vector<std::unique_ptr<VxAssoc8x8Item>> m_items;
  std::vector<const VxAssoc8x8Item*> m_refs;
  std::array<int, 257> m_offsets;
};
