#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"

// A polyline given as indices into a point array; when closed it also runs from its last point
// back to its first.
class VxIndexedPolylineData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxIndexedPolylineData() = default;
  VxIndexedPolylineData(const VxIndexedPolylineData& other) : VxData() { copy(other); }
  VxIndexedPolylineData& operator=(const VxIndexedPolylineData& other) {
    copy(other);
    return *this;
  }

  void copy(const VxIndexedPolylineData& other);
  void swap(VxIndexedPolylineData& other);
  // Empties and releases the indices; the closed flag keeps its value.
  void clear() { m_indices.destroy(); }

  QsArray<int> m_indices;
  bool m_closed = false;
};
