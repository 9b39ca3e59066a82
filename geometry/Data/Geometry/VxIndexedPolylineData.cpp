/*
 * Copies and exchanges polylines, keeping the indices and the closed flag together.
 */
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"

#include <utility>

VX_DATA_TYPE_DEFINITIONS(VxIndexedPolylineData, VxData, "IndexedPolylineData")

void VxIndexedPolylineData::copy(const VxIndexedPolylineData& other) {
  // Self-copy stops here, before the index array is assigned to itself.
  if (&other == this) return;
  m_indices = other.m_indices;
  m_closed = other.m_closed;
}

void VxIndexedPolylineData::swap(VxIndexedPolylineData& other) {
  m_indices.swap(other.m_indices);
  std::swap(m_closed, other.m_closed);
}
