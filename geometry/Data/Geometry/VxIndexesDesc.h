#pragma once

#include <cstdint>

// A borrowed list of indices, with which callers address a subset of points. Owns nothing.
struct VxIndexesDesc {
  int32_t m_numIndices = 0;
  const int* m_indices = nullptr;
};
