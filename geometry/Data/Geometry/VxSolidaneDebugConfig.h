#pragma once

#include "core/QsArray.h"

#include <cstdint>

// Settings with which a host steers the geometry library while developing or diagnosing it. The
// library owns one default configuration; a host may install its own (VxSolidaneGlobals). The
// named interface items are looked up by name; the list stays empty, so every lookup finds
// nothing.
class VxSolidaneDebugConfig {
public:
  // One named setting with two values.
  struct InterfaceItem {
    const char16_t* m_name = nullptr;
    int32_t m_value = 0;
    int32_t m_secondValue = 0;
  };

  VxSolidaneDebugConfig() = default;

  // Position of the named item; -1 when there is none.
  int findInterfaceItem(const char16_t* name) const;
  // The named item's value; -1 when there is none.
  int getItemValue(const char16_t* name) const;
  // The same, with the item's second value stored in second when the item exists.
  int getItemValue(const char16_t* name, int& second) const;
  // Whether the named item's value is non-zero; false when there is none.
  bool getBoolValue(const char16_t* name) const;

  QsArray<InterfaceItem> m_interfaceItems;
  // How the b-rep code builds binormal curves, offsets and strips along edges (0 to 3).
  int32_t m_binormalMethod = 3;
};
