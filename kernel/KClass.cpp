/*
 * Builds the root type record on first demand and casts objects by address arithmetic: initCast
 * records how far each registered part lies from the complete object, and castIn subtracts that
 * distance.
 */
#include "kernel/KClass.h"

// Null by constant initialization, so another class's load-time registration can create this
// record before this file's own initializers run.
const KType* KClass::s_typeID = nullptr;

const KType& KClass::initClassTypeID() {
  if (!s_typeID) {
    auto* type = new KType(KString("Class"));
    s_typeID = type;
    type->setBuilder(&KClass::classBuilder);
  }
  return *s_typeID;
}

namespace {
[[maybe_unused]] const KType& s_loadType = KClass::initClassTypeID();
}  // namespace

const KType& KClass::getTypeID() const { return initClassTypeID(); }

void* KClass::getRealPointer() { return this; }

KClass* KClass::copyClone() const { return nullptr; }

KClass* KClass::emptyClone() const { return nullptr; }

KClass* KClass::classBuilder() { return new KClass(); }

void KClass::initCast(void* real, KType* type) {
  type->setConvertOffset(getClassTypeID(), static_cast<int>(static_cast<char*>(real) -
                                                            reinterpret_cast<char*>(this)));
}

void* KClass::castIn(const KType& type) {
  void* real = getRealPointer();
  // Type records are made non-const by their classes; the offsets belong to the record.
  auto& dynamicType = const_cast<KType&>(getTypeID());
  if (dynamicType.m_convertOffsets.empty()) {
    dynamicType.m_convertOffsets.assign(dynamicType.m_compatibleTypes.size(), 0);
    initCast(real, &dynamicType);
  }
  const int slot = dynamicType.findCompatibleType(&type);
  // The slot found may lie past the end or hold another type; both mean there is no such parent.
  if (slot >= static_cast<int>(dynamicType.m_compatibleTypes.size()) ||
      dynamicType.m_compatibleTypes[slot] != &type) {
    return nullptr;
  }
  // With real at 1000 and the part at 1016, the stored offset is -16, and 1000 - (-16) gives 1016.
  return static_cast<char*>(real) - dynamicType.m_convertOffsets[slot];
}

const void* KClass::castIn(const KType& type) const {
  return const_cast<KClass*>(this)->castIn(type);
}

bool KClass::hasCompatibleType(const KClass* object) {
  return object && object->getTypeID().isDerivedFrom(getClassTypeID());
}

bool KClass::isNullBuilder(void* function) {
  return function == reinterpret_cast<void*>(&KClass::nullBuilder);
}
