#pragma once

#include <cstdint>

#include "core/Vector2i.h"
#include "core/Vector2s.h"
#include "core/Vector2ui.h"

// Integer screen rectangle with inclusive bounds and an explicit empty flag: a rectangle made
// from one pixel has width and height 1. While empty, the coordinates keep their last values
// and mean nothing.
class KRect2D {
public:
  KRect2D() = default;

  void clear() { m_empty = true; }
  bool isEmpty() const { return m_empty; }

  void set(int x, int y);
  void set(const Vector2i& p) { set(p.x(), p.y()); }
  void set(const Vector2ui& p) { set(static_cast<int>(p.x()), static_cast<int>(p.y())); }
  void set(const Vector2s& p) { set(static_cast<int>(p.x()), static_cast<int>(p.y())); }
  void set(const KRect2D& r) { *this = r; }

  // Grows to include the point; an empty rectangle becomes that point.
  void add(int x, int y);
  void add(const Vector2i& p) { add(p.x(), p.y()); }
  void add(const Vector2ui& p) { add(static_cast<int>(p.x()), static_cast<int>(p.y())); }
  void add(const Vector2s& p) { add(static_cast<int>(p.x()), static_cast<int>(p.y())); }
  // Union; an empty r changes nothing, an empty this becomes a copy of r.
  void add(const KRect2D& r);

  // Grow without looking at the empty flags (both rectangles must hold something).
  void addNoEmptyTest(int x, int y);
  void addNoEmptyTest(const Vector2i& p) { addNoEmptyTest(p.x(), p.y()); }
  void addNoEmptyTest(const Vector2ui& p) {
    addNoEmptyTest(static_cast<int>(p.x()), static_cast<int>(p.y()));
  }
  void addNoEmptyTest(const Vector2s& p) {
    addNoEmptyTest(static_cast<int>(p.x()), static_cast<int>(p.y()));
  }
  void addNoEmptyTest(const KRect2D& r);

  int getWidth() const { return m_empty ? 0 : getWidthNoEmptyTest(); }
  int getHeight() const { return m_empty ? 0 : getHeightNoEmptyTest(); }
  int getWidthNoEmptyTest() const { return m_maxX - m_minX + 1; }
  int getHeightNoEmptyTest() const { return m_maxY - m_minY + 1; }

  bool m_empty = true;
  int32_t m_minX = 0;
  int32_t m_minY = 0;
  int32_t m_maxX = 0;
  int32_t m_maxY = 0;
};
