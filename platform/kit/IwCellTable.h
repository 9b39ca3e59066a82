#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The cells of a hashed uniform grid: an open-addressed table (a power of two of slots, at most
// half of them used) from a cell's key to the last of the cell's filings; the filings themselves
// live in the owner's array and chain back to the one filed before them in the same cell. One
// flat table rather than a list per cell, grown in one piece. IwTree files its boxes in one; the
// mesh conversion (VxSMLibDataConvertor) its vertices.
class IwCellTable {
public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The key of the cell at three coordinates of 21 bits each.
  static uint64_t Key(int32_t i, int32_t j, int32_t k) {
    return (static_cast<uint64_t>(i) << 42) | (static_cast<uint64_t>(j) << 21) | static_cast<uint64_t>(k);
  }

  // The cell's last filing, kNone for a cell with none.
  uint32_t Last(uint64_t key) const { return m_table.empty() ? kNone : m_table[slotOf(key)].last; }

  // Makes filing the cell's last; answers the filing that was last before it (kNone for the
  // cell's first).
  uint32_t File(uint64_t key, uint32_t filing) {
    if (2 * (m_used + 1) > m_table.size()) {
      std::vector<Cell> old(m_table.size() < 64 ? 64 : 2 * m_table.size(), Cell{kNoCell, kNone});
      old.swap(m_table);
      for (const Cell& cell : old)
        if (cell.key != kNoCell) m_table[slotOf(cell.key)] = cell;
    }
    Cell& cell = m_table[slotOf(key)];
    if (cell.key == kNoCell) {
      cell.key = key;
      ++m_used;
    }
    const uint32_t previous = cell.last;
    cell.last = filing;
    return previous;
  }

private:
  struct Cell {
    uint64_t key;
    uint32_t last;
  };
  static constexpr uint64_t kNoCell = UINT64_MAX;

  // The slot of the cell with key, or the free slot where it would go. The key's bits are mixed
  // (a 64-bit finaliser), so that neighbouring cells spread over the table.
  size_t slotOf(uint64_t key) const {
    uint64_t h = key;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    const size_t mask = m_table.size() - 1;
    size_t slot = static_cast<size_t>(h) & mask;
    while (m_table[slot].key != key && m_table[slot].key != kNoCell) slot = (slot + 1) & mask;
    return slot;
  }

  std::vector<Cell> m_table;
  size_t m_used = 0;
};
