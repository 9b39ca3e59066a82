#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"
#include "kernel/DirIndex.h"

// A list of directed edges (edge index and direction), passed between algorithms, caches and
// the renderer.
class VxEdgeIndicesData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxEdgeIndicesData() = default;
  VxEdgeIndicesData(const VxEdgeIndicesData& other) : VxData() { copy(other); }
  explicit VxEdgeIndicesData(const QsArray<DirIndex>& indices) : m_indices(indices) {}
  VxEdgeIndicesData(int n, const DirIndex* indices) : m_indices(indices, indices + n) {}
  VxEdgeIndicesData& operator=(const VxEdgeIndicesData& other) {
    copy(other);
    return *this;
  }

  void copy(const VxEdgeIndicesData& other) {
    if (&other != this) m_indices = other.m_indices;
  }
  void swap(VxEdgeIndicesData& other) { m_indices.swap(other.m_indices); }
  // Leaves the list as it is.
  void clear() {}

  QsArray<DirIndex> m_indices;
};
