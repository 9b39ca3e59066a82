/*
 * Turns separate key flags into mask bits, shift with alt adding 1 | 2 = 3, and leaves the
 * selection test to FModifierServer.
 */
#include "framework/foundation/FModifier.h"

#include "framework/services/FModifierServer.h"

void FModifier::setMask(bool shift, bool control, bool alt) {
  if (shift) m_mask |= e_shift;
  if (control) m_mask |= e_control;
  if (alt) m_mask |= e_alt;
}

bool FModifier::isSelectionModifier() const { return FModifierServer::isSelectionModifier(*this); }
