#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"

// A list of point indices, passed between algorithms, caches and the renderer.
class VxPointIndicesData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxPointIndicesData() = default;
  VxPointIndicesData(const VxPointIndicesData& other) : VxData() { copy(other); }
  explicit VxPointIndicesData(const QsArray<int>& indices) : m_indices(indices) {}
  VxPointIndicesData(int n, const int* indices) : m_indices(indices, indices + n) {}
  VxPointIndicesData& operator=(const VxPointIndicesData& other) {
    copy(other);
    return *this;
  }

  void copy(const VxPointIndicesData& other) {
    if (&other != this) m_indices = other.m_indices;
  }
  void swap(VxPointIndicesData& other) { m_indices.swap(other.m_indices); }
  // Leaves the list as it is.
  void clear() {}

  QsArray<int> m_indices;
};
