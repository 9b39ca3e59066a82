/*
 * Does the ordering work when an item is added, so that a lookup needs no sorting or searching.
 * Each add() rebuilds the whole reference array with its offsets, and find() then relies on the
 * order set by comesBefore().
 */
#include "geometry/Data/Geometry/VxAssoc8x8Manager.h"

#include <bit>

namespace {

// True when an item producing a must come before one producing b.
bool comesBefore(unsigned char a, unsigned char b) {
  const int bitsA = std::popcount(a);
  const int bitsB = std::popcount(b);
  return bitsA > bitsB || (bitsA == bitsB && a > b);
}

}  // namespace

VxAssoc8x8Manager::VxAssoc8x8Manager() { m_offsets.fill(0); }

VxAssoc8x8Manager::~VxAssoc8x8Manager() = default;

void VxAssoc8x8Manager::add(unsigned char needed, unsigned char produced, void* data) {
  // Held by pointer so that the raw references in m_refs stay valid when m_items grows.
  m_items.push_back(std::make_unique<VxAssoc8x8Item>(VxAssoc8x8Item{needed, produced, data}));
  const VxAssoc8x8Item* item = m_items.back().get();

  // The number of masks that contain needed: for 0x03, two bits are fixed and 1 << 6 = 64 buckets
  // receive the item.
  const int receivers = 1 << (8 - std::popcount(needed));
  std::vector<const VxAssoc8x8Item*> refs;
  refs.reserve(m_refs.size() + receivers);
  std::array<int, 257> offsets;
  for (int m = 0; m < 256; ++m) {
    offsets[m] = static_cast<int>(refs.size());
    auto first = m_refs.begin() + m_offsets[m];
    auto last = m_refs.begin() + m_offsets[m + 1];
    if ((m & needed) != needed) {
      refs.insert(refs.end(), first, last);
      continue;
    }
    // Before the first item that must come after it; equal produced masks keep the order of
    // addition.
    auto pos = first;
    while (pos != last && !comesBefore(produced, (*pos)->m_produced)) ++pos;
    refs.insert(refs.end(), first, pos);
    refs.push_back(item);
    refs.insert(refs.end(), pos, last);
  }
  offsets[256] = static_cast<int>(refs.size());
  m_refs.swap(refs);
  m_offsets = offsets;
}

void VxAssoc8x8Manager::find(unsigned char request, unsigned char available, Callback callback,
                             void* user) const {
  for (int i = m_offsets[available]; i < m_offsets[available + 1] && request != 0; ++i) {
    const VxAssoc8x8Item* item = m_refs[i];
    // One bit outside the remaining request rules an item out. With request 0x07, an item
    // producing 0x06 is called first and leaves 0x01, so one producing 0x03 is then skipped.
    if (item->m_produced & ~request) continue;
    callback(item->m_data, item->m_produced, item->m_needed, user);
    request &= ~item->m_produced;
  }
}
