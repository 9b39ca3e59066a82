#include "applayer/plugrite/VxMaterialItem.h"

K_DEFINE_CLASS(VxMaterialItem, "VxMaterialItem", VxBaseClass)

namespace {
uint32_t s_lastId = 0;
uint32_t s_clock = 0;
}  // namespace

uint32_t VxMaterialItem::nextTime() { return ++s_clock; }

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
