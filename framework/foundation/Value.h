#pragma once

#include "core/Vector3f.h"

#include <wx/string.h>

#include <cstdint>

// One value of any parameter type. All five slots are always present whatever the type of the
// parameter that holds the record; a parameter reads and writes only the slot of its type, and
// copies carry all five (the text shared by the toolkit's reference count).
class Value {
public:
  Value() = default;

  const Vector3f& getV3fValue() const { return m_v3fValue; }
  Vector3f& getV3fValue() { return m_v3fValue; }
  bool getBoolValue() const { return m_boolValue; }
  int32_t getIntValue() const { return m_intValue; }
  float getFloatValue() const { return m_floatValue; }
  const wxString& getStringValue() const { return m_stringValue; }

  void setV3fValue(const Vector3f& v) { m_v3fValue = v; }
  void setBoolValue(bool b) { m_boolValue = b; }
  void setIntValue(int32_t i) { m_intValue = i; }
  void setFloatValue(float f) { m_floatValue = f; }
  void setStringValue(const wxString& s) { m_stringValue = s; }

private:
  Vector3f m_v3fValue;
  bool m_boolValue = false;
  int32_t m_intValue = 0;
  float m_floatValue = 0.0f;
  wxString m_stringValue;
};
