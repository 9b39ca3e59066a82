#include "applayer/plugrite/VxMaterialItem.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

K_DEFINE_CLASS(VxMaterialItem, "VxMaterialItem", VxBaseClass)

namespace {
uint32_t s_lastId = 0;
uint32_t s_clock = 0;
}  // namespace

uint32_t VxMaterialItem::nextTime() {
  // At least the present in seconds, so that the times compare with the times of files; one
  // more than the last value given when several changes fall within one second.
  const std::time_t now = std::time(nullptr);
  const uint32_t seconds = now <= 0 ? 0u : now >= std::time_t(UINT32_MAX) ? UINT32_MAX : uint32_t(now);
  s_clock = std::max(s_clock + 1, seconds);
  return s_clock;
}

void VxMaterialItem::setModificationTime(uint32_t time) {
  m_modificationTime = time;
  if (time > s_clock) s_clock = time;
}

VxMaterialItem::VxMaterialItem() : m_id(++s_lastId), m_modificationTime(nextTime()) {}

// A copy is a new item: its own id, in no server.
VxMaterialItem::VxMaterialItem(const VxMaterialItem& other)
    : KClass(), MultiRefObject(), VxBaseClass(other), m_id(++s_lastId),
      m_modificationTime(other.m_modificationTime) {}

VxMaterialItem& VxMaterialItem::operator=(const VxMaterialItem& other) {
  m_modificationTime = other.m_modificationTime;
  return *this;
}

VxMaterialItem::~VxMaterialItem() = default;
