#pragma once

#include "core/IntVector2.h"

// Pair of unsigned 32-bit integers (pixel positions and sizes, index pairs).
class Vector2ui : public IntVector2<uint32_t, Vector2ui> {
public:
  using IntVector2::IntVector2;

  // Integer division of both coordinates; s must not be 0.
  static void div(Vector2ui& out, const Vector2ui& v, uint32_t s) {
    out.setValue(static_cast<uint32_t>(v.m_v[0] / s), static_cast<uint32_t>(v.m_v[1] / s));
  }
  Vector2ui operator/(uint32_t s) const {
    Vector2ui out;
    div(out, *this, s);
    return out;
  }
  Vector2ui& operator/=(uint32_t s) {
    div(*this, *this, s);
    return *this;
  }

  static const Vector2ui m_zero;
};
