/*
 * Grows a pixel rectangle; add settles the empty cases first, because stale bounds must not enter
 * the comparisons in addNoEmptyTest.
 */
#include "kernel/KRect2D.h"

#include <algorithm>

void KRect2D::set(int x, int y) {
  m_empty = false;
  m_minX = m_maxX = x;
  m_minY = m_maxY = y;
}

void KRect2D::add(int x, int y) {
  if (m_empty)
    set(x, y);
  else
    addNoEmptyTest(x, y);
}

void KRect2D::add(const KRect2D& r) {
  if (m_empty)
    *this = r;
  else if (!r.m_empty)
    addNoEmptyTest(r);
}

void KRect2D::addNoEmptyTest(int x, int y) {
  // While m_minX <= m_maxX, a value below the minimum cannot also exceed the maximum.
  if (x < m_minX)
    m_minX = x;
  else if (x > m_maxX)
    m_maxX = x;
  if (y < m_minY)
    m_minY = y;
  else if (y > m_maxY)
    m_maxY = y;
}

void KRect2D::addNoEmptyTest(const KRect2D& r) {
  m_minX = std::min(m_minX, r.m_minX);
  m_minY = std::min(m_minY, r.m_minY);
  m_maxX = std::max(m_maxX, r.m_maxX);
  m_maxY = std::max(m_maxY, r.m_maxY);
}
