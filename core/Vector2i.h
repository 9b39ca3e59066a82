#pragma once

#include "core/IntVector2.h"

// Pair of signed 32-bit integers (pixel positions and sizes, index pairs).
class Vector2i : public IntVector2<int32_t, Vector2i> {
public:
  using IntVector2::IntVector2;

  static const Vector2i m_zero;
};
