#pragma once

#include "geometry/Data/Geometry/VxData.h"

#include <cstdint>

// A triangle as three point indices, kept in the order given.
class VxTriangleData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxTriangleData() = default;
  VxTriangleData(int a, int b, int c) { set(a, b, c); }
  VxTriangleData(const VxTriangleData& other) = default;
  VxTriangleData& operator=(const VxTriangleData& other) = default;

  void set(int a, int b, int c) {
    m_indices[0] = a;
    m_indices[1] = b;
    m_indices[2] = c;
  }
  int operator[](int i) const { return m_indices[i]; }

  // The first non-zero difference of the first, second and third indices; 0 when all are equal.
  static int comp(const VxTriangleData& t1, const VxTriangleData& t2);

  int32_t m_indices[3] = {0, 0, 0};
};
