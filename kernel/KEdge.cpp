/*
 * Exchanges and orders edges by their stored indices, so (2,5) and a (5,2) kept by setInOrder
 * differ.
 */
#include "kernel/KEdge.h"

#include <utility>

void KEdge::swap(KEdge& other) {
  std::swap(m_first, other.m_first);
  std::swap(m_second, other.m_second);
}

int KEdge::compare(const KEdge& other) const {
  if (m_first != other.m_first) return m_first < other.m_first ? -1 : 1;
  if (m_second != other.m_second) return m_second < other.m_second ? -1 : 1;
  return 0;
}
