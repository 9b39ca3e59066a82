#pragma once

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// Cache of per-element flags, filled by its owner.
class VxFlagsCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxFlagsCacheData() = default;
  VxFlagsCacheData(const VxFlagsCacheData& other) : VxCacheData(), m_flags(other.m_flags) {}
  VxFlagsCacheData& operator=(const VxFlagsCacheData& other) {
    m_flags = other.m_flags;
    return *this;
  }

  // Size 0, storage freed.
  void clear() { m_flags.clearArray(); }

  QsBoolArray m_flags;
};
