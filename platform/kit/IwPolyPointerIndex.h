#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Positions of the objects of one b-rep by address, for copying it: a table with open
// addressing sized once for all entries (a node-based map spends most of a large copy
// allocating). Every address is entered at most once. Kit-internal.
class IwPolyPointerIndex {
public:
  explicit IwPolyPointerIndex(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    m_mask = size - 1;
    m_keys.assign(size, nullptr);
    m_values.resize(size);
  }

  void Enter(const void* key, uint32_t value) {
    size_t at = slot(key);
    while (m_keys[at]) at = (at + 1) & m_mask;
    m_keys[at] = key;
    m_values[at] = value;
  }

  static constexpr uint32_t kAbsent = UINT32_MAX;

  // The value entered for key; kAbsent for an address never entered.
  uint32_t Find(const void* key) const {
    for (size_t at = slot(key);; at = (at + 1) & m_mask) {
      if (m_keys[at] == key) return m_values[at];
      if (!m_keys[at]) return kAbsent;
    }
  }

private:
  size_t slot(const void* key) const {
    // Objects sit at least 8 bytes apart; the multiplier spreads neighbouring addresses.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) >> 3;
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & m_mask;
  }

  size_t m_mask;
  std::vector<const void*> m_keys;
  std::vector<uint32_t> m_values;
};
