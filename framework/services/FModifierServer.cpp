#include "framework/services/FModifierServer.h"

#include "framework/foundation/FModifier.h"

#include <wx/event.h>

bool FModifierServer::isSelectionModifier(const FModifier& modifier) {
  return isSelectionModifier(modifier.getMask());
}

bool FModifierServer::isSelectionModifier(int mask) { return (mask & FModifier::e_alt) == 0; }

bool FModifierServer::isCameraModifier(const FModifier& modifier) {
  return isCameraModifier(modifier.getMask());
}

bool FModifierServer::isCameraModifier(int mask) {
  return (mask & FModifier::e_alt) != 0 && (mask & FModifier::e_shift) == 0;
}

bool FModifierServer::isCameraModifier(const wxKeyEvent& event) {
  return event.AltDown() && !event.ShiftDown();
}

bool FModifierServer::isCameraModifier(const wxMouseEvent& event) {
  return event.AltDown() && !event.ShiftDown();
}
