#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A hash table from a key of one or two pointers to a pointer, in one flat array (open
// addressing, linear probing, deletion by shifting the followers back): the polygon merge's
// copying of faces looks up a vertex and a vertex pair for every corner it copies, where a
// table of one allocation per entry spent most of its time in the allocator. A null first
// pointer marks a free slot, so keys never have one. Kit-internal.
template <class Key, class Value>
class IwPolyMergeTable {
public:
  // The entry of key, or null.
  Value* Find(const Key& key) {
    if (m_slots.empty()) return nullptr;
    for (size_t s = home(key);; s = (s + 1) & mask()) {
      if (isFree(m_slots[s])) return nullptr;
      if (m_slots[s].first == key) return &m_slots[s].second;
    }
  }
  // The entry of key, made with value when absent; second tells whether it was made.
  std::pair<Value*, bool> Insert(const Key& key, const Value& value) {
    if (2 * (m_count + 1) > m_slots.size()) grow();
    size_t s = home(key);
    for (; !isFree(m_slots[s]); s = (s + 1) & mask())
      if (m_slots[s].first == key) return {&m_slots[s].second, false};
    m_slots[s] = {key, value};
    ++m_count;
    return {&m_slots[s].second, true};
  }
  // Asks the processor for key's home slot ahead of a Find or Insert.
  void Prefetch(const Key& key) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[home(key)]);
  }
  // Removes the entry of key, if any.
  void Erase(const Key& key) {
    if (m_slots.empty()) return;
    size_t s = home(key);
    for (; m_slots[s].first != key; s = (s + 1) & mask())
      if (isFree(m_slots[s])) return;
    // Followers that could not sit at their home because of this entry move back into its slot.
    for (size_t next = (s + 1) & mask(); !isFree(m_slots[next]); next = (next + 1) & mask()) {
      const size_t h = home(m_slots[next].first);
      // next may move to s when its home is not in the cyclic range (s, next].
      if (((next - h) & mask()) >= ((next - s) & mask())) {
        m_slots[s] = m_slots[next];
        s = next;
      }
    }
    m_slots[s] = Slot{};
    --m_count;
  }
  void Clear() {
    m_slots.assign(m_slots.size(), Slot{});
    m_count = 0;
  }
  // Room for count entries without growing.
  void Reserve(size_t count) {
    if (2 * count > m_slots.size()) rebuild(2 * count);
  }
  size_t Size() const { return m_count; }
  // Calls visit(key, value) for every entry.
  template <class Visit>
  void ForEach(const Visit& visit) const {
    for (const Slot& slot : m_slots)
      if (!isFree(slot)) visit(slot.first, slot.second);
  }

private:
  using Slot = std::pair<Key, Value>;
  static bool isFree(const Slot& slot) { return firstOf(slot.first) == nullptr; }
  template <class A, class B>
  static const void* firstOf(const std::pair<A, B>& key) {
    return key.first;
  }
  template <class A>
  static const void* firstOf(A* key) {
    return key;
  }
  template <class A, class B>
  static uint64_t bits(const std::pair<A, B>& key) {
    return reinterpret_cast<uintptr_t>(key.first) * 0x9e3779b97f4a7c15ULL ^ reinterpret_cast<uintptr_t>(key.second);
  }
  template <class A>
  static uint64_t bits(A* key) {
    return reinterpret_cast<uintptr_t>(key);
  }
  size_t mask() const { return m_slots.size() - 1; }
  size_t home(const Key& key) const {
    uint64_t h = bits(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h) & mask();
  }
  void grow() { rebuild(std::max<size_t>(64, 2 * m_slots.size())); }
  void rebuild(size_t atLeast) {
    size_t size = 64;
    while (size < atLeast) size *= 2;
    std::vector<Slot> old(size, Slot{});
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (!isFree(slot)) {
        size_t s = home(slot.first);
        while (!isFree(m_slots[s])) s = (s + 1) & mask();
        m_slots[s] = slot;
      }
  }

  std::vector<Slot> m_slots;
  size_t m_count = 0;
};
