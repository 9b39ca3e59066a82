#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "kernel/DirIndex.h"

class VxEdgesCacheData;

// Cache part: the edges at every point, each directed so that it starts at the point. Point p's
// entries are m_list[m_offsets[p]] to m_list[m_offsets[p + 1] - 1], in increasing edge order.
class VxPoint2EdgesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxPoint2EdgesCacheData() = default;
  VxPoint2EdgesCacheData(const VxPoint2EdgesCacheData& other)
      : VxCacheData(), m_offsets(other.m_offsets), m_list(other.m_list) {}
  VxPoint2EdgesCacheData& operator=(const VxPoint2EdgesCacheData& other) {
    m_offsets = other.m_offsets;
    m_list = other.m_list;
    return *this;
  }

  // Fills the cache from an edge list whose points are all below numPoints (counting sort).
  void compute(int numPoints, const VxEdgesCacheData& edges);
  // Both arrays emptied (the offsets too).
  void clear() {
    m_offsets.clear();
    m_list.clear();
  }
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  QsArray<int>& getOffsets() { return m_offsets; }
  const QsArray<int>& getOffsets() const { return m_offsets; }
  QsArray<DirIndex>& getList() { return m_list; }
  const QsArray<DirIndex>& getList() const { return m_list; }

  QsArray<int> m_offsets;
  QsArray<DirIndex> m_list;
};
