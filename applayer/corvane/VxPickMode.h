#pragma once

#include <cstdint>

// How the scene is picked under the cursor: the element kind (the kernel's selection bits 1
// point, 2 edge, 4 face, 8 object; none means the current selection mode's kind) and two
// restrictions the tools ask for: picking among the selected objects only (16; mode 18 picks
// the edges of the selected objects), and giving with every pick the picked object's vertex
// nearest the cursor as marked point (128).
class VxPickMode {
public:
  enum : int32_t {
    e_primitiveMask = 0xF,
    e_selectedOnly = 16,
    e_withNearestPoint = 128,
  };

  VxPickMode() = default;
  explicit VxPickMode(int32_t flags) : m_flags(flags) {}

  int32_t getFlags() const { return m_flags; }
  // The kind picked: the primitive bits when one is set (the highest when several are), else the
  // current selection mode (objects when that is not one of the four bits).
  int getPrimitive() const;
  bool isSelectedOnly() const { return (m_flags & e_selectedOnly) != 0; }
  bool withNearestPoint() const { return (m_flags & e_withNearestPoint) != 0; }

  bool operator==(const VxPickMode& other) const { return m_flags == other.m_flags; }

private:
  int32_t m_flags = 0;
};
