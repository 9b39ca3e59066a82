#pragma once

#include <cstdint>

// A directed index: an element number and a direction bit packed into one signed 32-bit value,
// index * 2 + bit. Topology tables hold arrays of it (an edge and the side a corner runs along
// it, a face and its orientation along an edge). The index is recovered with an arithmetic
// shift, so the raw values -2 and -1 both read as index -1: callers use -2 and -4 as markers.
class DirIndex {
public:
  // For an edge stored as (first, second), forward runs from its first point to its second.
  enum Direction : int32_t { e_forward = 0, e_reversed = 1 };

  DirIndex() = default;
  DirIndex(int32_t index, int32_t dir) : m_value(index * 2 + dir) {}

  static DirIndex fromRaw(int32_t raw) {
    DirIndex d;
    d.m_value = raw;
    return d;
  }

  int32_t getIndex() const { return m_value >> 1; }
  int32_t getDir() const { return m_value & 1; }
  void set(int32_t index, int32_t dir) { m_value = index * 2 + dir; }
  // Keeps the direction.
  void setIndex(int32_t index) { m_value = index * 2 + getDir(); }
  // Keeps the index.
  void setDir(int32_t dir) { m_value = (m_value & ~1) | dir; }
  void invertDir() { m_value ^= 1; }
  int32_t getRaw() const { return m_value; }

  bool operator==(const DirIndex& other) const { return m_value == other.m_value; }
  bool operator!=(const DirIndex& other) const { return m_value != other.m_value; }

private:
  int32_t m_value = 0;
};
