/*
 * Stores the name and the positioned label of a debug drawing item.
 */
#include "geometry/Data/Geometry/VxDrawnDebugInfo.h"

namespace {

// Null text gives an empty string, and the last slot is kept for the terminator.
void copyCut(char16_t (&out)[VxDrawnDebugInfo::m_textSize], const char16_t* text) {
  int n = 0;
  if (text)
    for (; n < VxDrawnDebugInfo::m_textSize - 1 && text[n]; ++n) out[n] = text[n];
  out[n] = 0;
}

}  // namespace

void VxDrawnDebugInfo::setName(const char16_t* name) { copyCut(m_name, name); }

void VxDrawnDebugInfo::setText(const char16_t* text, const Vector3f& position) {
  copyCut(m_text, text);
  m_textPosition = position;
}
