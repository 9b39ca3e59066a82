#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"

// Builders travel through the table's untyped data pointer; POSIX guarantees that a function
// pointer survives the round trip through void*.
void VxMultiCacheBuilderManager::addCacheBuilder(unsigned char produced, unsigned char needed,
                                                 VxCacheBuilder builder) {
  add(needed, produced, reinterpret_cast<void*>(builder));
}

bool VxMultiCacheBuilderManager::callBuilder(void* builder, const void* source, void* const* first,
                                             void* const* last) {
  if (last < first || last - first > m_maxParts) return false;
  return reinterpret_cast<VxCacheBuilder>(builder)(source, first, static_cast<int>(last - first));
}
