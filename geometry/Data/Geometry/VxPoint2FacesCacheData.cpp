#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPoint2FacesCacheData, VxCacheData, "Point2FacesCacheData")

void VxPoint2FacesCacheData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  used += static_cast<unsigned>(m_offsets.size() * 4 + m_list.size() * 4);
  reserved += static_cast<unsigned>(m_offsets.capacity() * 4 + m_list.capacity() * 4);
}
