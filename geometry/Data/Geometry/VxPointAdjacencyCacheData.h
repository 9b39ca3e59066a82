#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// The one-to-many layout of the point adjacency caches: point p's entries are
// m_list[m_offsets[p]] to m_list[m_offsets[p + 1] - 1]. A copy is a new, unbuilt cache over the
// same arrays.
template <class T>
class VxPointAdjacencyCacheData : public VxCacheData {
public:
  VxPointAdjacencyCacheData() = default;
  VxPointAdjacencyCacheData(const VxPointAdjacencyCacheData& other)
      : VxCacheData(), m_offsets(other.m_offsets), m_list(other.m_list) {}
  VxPointAdjacencyCacheData& operator=(const VxPointAdjacencyCacheData& other) {
    m_offsets = other.m_offsets;
    m_list = other.m_list;
    return *this;
  }

  // Both arrays emptied (the offsets too).
  void clear() {
    m_offsets.clear();
    m_list.clear();
  }
  // Four bytes per offset and per entry.
  void addMemoryUsed(unsigned& used, unsigned& reserved) const {
    used += static_cast<unsigned>(m_offsets.size() * 4 + m_list.size() * 4);
    reserved += static_cast<unsigned>(m_offsets.capacity() * 4 + m_list.capacity() * 4);
  }

  QsArray<int>& getOffsets() { return m_offsets; }
  const QsArray<int>& getOffsets() const { return m_offsets; }
  QsArray<T>& getList() { return m_list; }
  const QsArray<T>& getList() const { return m_list; }

  QsArray<int> m_offsets;
  QsArray<T> m_list;
};
