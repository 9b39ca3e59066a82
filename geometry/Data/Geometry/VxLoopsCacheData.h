#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: loops as offsets into a vertex-slot array, in the layout of a face set (L + 1
// offsets for L loops, the first 0). New, it is empty; cleared, it holds the single 0.
class VxLoopsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxLoopsCacheData() = default;
  VxLoopsCacheData(const VxLoopsCacheData& other) : VxCacheData(), m_loops(other.m_loops) {}
  VxLoopsCacheData& operator=(const VxLoopsCacheData& other) {
    m_loops = other.m_loops;
    return *this;
  }

  QsArray<int>* getLoops() { return &m_loops; }
  void clear() { m_loops.assign(1, 0); }

  QsArray<int> m_loops;
};
