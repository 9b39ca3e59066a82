/*
 * Answers lookups of named settings; each getter goes through findInterfaceItem, which returns -1
 * for any name, so m_interfaceItems is not read.
 */
#include "geometry/Data/Geometry/VxSolidaneDebugConfig.h"

int VxSolidaneDebugConfig::findInterfaceItem(const char16_t*) const { return -1; }

int VxSolidaneDebugConfig::getItemValue(const char16_t* name) const {
  const int i = findInterfaceItem(name);
  return i < 0 ? -1 : m_interfaceItems[i].m_value;
}

int VxSolidaneDebugConfig::getItemValue(const char16_t* name, int& second) const {
  const int i = findInterfaceItem(name);
  if (i < 0) return -1;
  // Reached only for an item that exists; otherwise second keeps the caller's value.
  second = m_interfaceItems[i].m_secondValue;
  return m_interfaceItems[i].m_value;
}

bool VxSolidaneDebugConfig::getBoolValue(const char16_t* name) const {
  const int i = findInterfaceItem(name);
  return i >= 0 && m_interfaceItems[i].m_value != 0;
}
