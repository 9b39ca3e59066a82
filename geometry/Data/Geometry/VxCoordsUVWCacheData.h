#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

class VxCoordsUVWData;

// Designates the texture coordinates a mesh's per-vertex coordinates were last built into. It
// owns nothing.
class VxCoordsUVWCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxCoordsUVWCacheData() = default;
  VxCoordsUVWCacheData(const VxCoordsUVWCacheData& other) : VxCacheData(), m_coords(other.m_coords) {}
  VxCoordsUVWCacheData& operator=(const VxCoordsUVWCacheData& other) {
    m_coords = other.m_coords;
    return *this;
  }
  ~VxCoordsUVWCacheData() { m_coords = nullptr; }

  VxCoordsUVWData* getCoords() const { return m_coords; }

  VxCoordsUVWData* m_coords = nullptr;
};
