/*
 * A cache record around one int array, which getVertices() hands out by pointer.
 */
#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: one point index per vertex slot.
class VxVerticesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxVerticesCacheData() = default;
  // The base is default-constructed: only the array comes from other.
  VxVerticesCacheData(const VxVerticesCacheData& other) : VxCacheData(), m_vertices(other.m_vertices) {}
  // Base state is left as it was here too.
  VxVerticesCacheData& operator=(const VxVerticesCacheData& other) {
    m_vertices = other.m_vertices;
    return *this;
  }

  QsArray<int>* getVertices() { return &m_vertices; }
  void clear() { m_vertices.clear(); }

  QsArray<int> m_vertices;
};
