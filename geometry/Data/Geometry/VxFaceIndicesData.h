#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"

// A list of face indices, passed between algorithms, caches and the renderer.
class VxFaceIndicesData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceIndicesData() = default;
  VxFaceIndicesData(const VxFaceIndicesData& other) : VxData() { copy(other); }
  explicit VxFaceIndicesData(const QsArray<int>& indices) : m_indices(indices) {}
  VxFaceIndicesData(int n, const int* indices) : m_indices(indices, indices + n) {}
  VxFaceIndicesData& operator=(const VxFaceIndicesData& other) {
    copy(other);
    return *this;
  }

  void copy(const VxFaceIndicesData& other) {
    if (&other != this) m_indices = other.m_indices;
  }
  void swap(VxFaceIndicesData& other) { m_indices.swap(other.m_indices); }
  // Leaves the list as it is.
  void clear() {}

  QsArray<int> m_indices;
};
