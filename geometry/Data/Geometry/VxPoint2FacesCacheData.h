#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the faces at every point. Point p's faces are m_list[m_offsets[p]] to
// m_list[m_offsets[p + 1] - 1], in increasing face order.
class VxPoint2FacesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxPoint2FacesCacheData() = default;
  VxPoint2FacesCacheData(const VxPoint2FacesCacheData& other)
      : VxCacheData(), m_offsets(other.m_offsets), m_list(other.m_list) {}
  VxPoint2FacesCacheData& operator=(const VxPoint2FacesCacheData& other) {
    m_offsets = other.m_offsets;
    m_list = other.m_list;
    return *this;
  }

  // Both arrays emptied (the offsets too).
  void clear() {
    m_offsets.clear();
    m_list.clear();
  }
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  QsArray<int>& getOffsets() { return m_offsets; }
  const QsArray<int>& getOffsets() const { return m_offsets; }
  QsArray<int>& getList() { return m_list; }
  const QsArray<int>& getList() const { return m_list; }

  QsArray<int> m_offsets;
  QsArray<int> m_list;
};
