/*
 * Resets the edge-to-faces table and adds its size to memory counters.
 */
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxEdge2FacesCacheData, VxCacheData, "Edge2FacesCacheData")

void VxEdge2FacesCacheData::clear() {
  m_offsets.clear();
  m_faces.clear();
  // With this single 0, getNumEdges gives 1 - 1 = 0 and not -1.
  m_offsets.push_back(0);
}

void VxEdge2FacesCacheData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  used += static_cast<unsigned>(m_offsets.size() * sizeof(int) + m_faces.size() * sizeof(DirIndex));
  reserved += static_cast<unsigned>(m_offsets.capacity() * sizeof(int) + m_faces.capacity() * sizeof(DirIndex));
}
