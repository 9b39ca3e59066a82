#pragma once

#include "core/IntVector2.h"

// Pair of signed 16-bit integers (pixel positions and sizes, index pairs).
class Vector2s : public IntVector2<int16_t, Vector2s> {
public:
  using IntVector2::IntVector2;

  // Integer division of both coordinates; s must not be 0.
  static void div(Vector2s& out, const Vector2s& v, int16_t s) {
    out.setValue(static_cast<int16_t>(v.m_v[0] / s), static_cast<int16_t>(v.m_v[1] / s));
  }
  Vector2s operator/(int16_t s) const {
    Vector2s out;
    div(out, *this, s);
    return out;
  }
  Vector2s& operator/=(int16_t s) {
    div(*this, *this, s);
    return *this;
  }

  static const Vector2s m_zero;
};
