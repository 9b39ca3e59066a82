#pragma once

#include <cstdint>

// An undirected mesh edge: two point indices, the smaller first (when set through the
// constructor or set()). Edges are totally ordered (first, then second) so that arrays of them
// can be sorted and searched.
class KEdge {
public:
  KEdge() = default;
  KEdge(int a, int b) { set(a, b); }
  KEdge(const KEdge& other) { copy(other); }
  const KEdge& operator=(const KEdge& other) {
    copy(other);
    return *this;
  }

  void set(int a, int b) {
    if (a < b) {
      m_first = a;
      m_second = b;
    } else {
      m_first = b;
      m_second = a;
    }
  }
  // Keeps the given order, even when it is not ascending (an edge list in travel order).
  void setInOrder(int a, int b) {
    m_first = a;
    m_second = b;
  }
  // Keeps the source's order, even when it is not ascending.
  void copy(const KEdge& other) {
    m_first = other.m_first;
    m_second = other.m_second;
  }
  void swap(KEdge& other);

  int getFirst() const { return m_first; }
  int getSecond() const { return m_second; }
  // The second index when v is the first, otherwise the first (also when v is neither end).
  int otherIndex(int v) const { return v == m_first ? m_second : m_first; }

  int compare(const KEdge& other) const;
  bool operator==(const KEdge& other) const { return compare(other) == 0; }
  bool operator!=(const KEdge& other) const { return compare(other) != 0; }
  bool operator<(const KEdge& other) const { return compare(other) < 0; }
  bool operator<=(const KEdge& other) const { return compare(other) <= 0; }
  bool operator>(const KEdge& other) const { return compare(other) > 0; }
  bool operator>=(const KEdge& other) const { return compare(other) >= 0; }

private:
  int32_t m_first = 0;
  int32_t m_second = 0;
};
