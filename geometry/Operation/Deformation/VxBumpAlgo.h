#pragma once

#include "core/Vector3f.h"

class QsBoolArray;

// Pushes points along their vertex normals by random amounts: point i moves by
// normal[i] * (low + (high - low) * coefficient[i]). Only selected points move; a missing
// selection, or one without a set bit among the points, moves every point. Bits past the
// selection's end count as unselected. Points move in place; cost linear in the points.
class VxBumpAlgo {
public:
  // None of the arrays is owned; each must hold count entries. Nothing moves while the points,
  // the normals or the coefficients are null, or the count is not positive.
  void setPoints(Vector3f* points, int count, const QsBoolArray* selection) {
    m_points = points;
    m_count = count;
    m_selection = selection;
  }
  void setVtxNorm(const Vector3f* normals) { m_normals = normals; }
  void setRandomCoeff(const float* coefficients) { m_coefficients = coefficients; }
  void setLow(float low) { m_low = low; }
  void setHigh(float high) { m_high = high; }
  void bump();

private:
  int m_count = 0;
  Vector3f* m_points = nullptr;
  const QsBoolArray* m_selection = nullptr;
  const Vector3f* m_normals = nullptr;
  const float* m_coefficients = nullptr;
  float m_low = 1.0f;
  float m_high = 0.0f;
};
