/*
 * Turns the Shift, Control and Alt states of toolkit events, framework events and plain masks into
 * the same few answers. Many overloads only reduce their argument to a mask or a toolkit event and
 * pass it to the overload that holds the test. No state is kept, so calls may come in any order.
 */
#include "framework/services/FModifierServer.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FModifier.h"

#include <wx/event.h>

bool FModifierServer::isSelectionModifier(const FModifier& modifier) {
  return isSelectionModifier(modifier.getMask());
}

// Shift and Control do not matter here. With Alt and Shift together neither this nor
// isCameraModifier holds, so the two are not opposites.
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

bool FModifierServer::isControlCommandDown(const wxKeyEvent& event) { return event.ControlDown(); }
bool FModifierServer::isControlCommandDown(const wxMouseEvent& event) { return event.ControlDown(); }
bool FModifierServer::isControlCommandDown(const FModifier& modifier) {
  return isControlCommandDown(modifier.getMask());
}
bool FModifierServer::isControlCommandDown(int mask) { return (mask & FModifier::e_control) != 0; }
bool FModifierServer::isControlCommandDown(const FMouseEvent& event) {
  return event.isControlCommandDown();
}

bool FModifierServer::hasModifier(const wxKeyEvent& event) {
  return event.ShiftDown() || event.ControlDown() || event.AltDown();
}
bool FModifierServer::hasModifier(const wxMouseEvent& event) {
  return event.ShiftDown() || event.ControlDown() || event.AltDown();
}
bool FModifierServer::hasModifier(const FKeyEvent& event) {
  return event.isShiftDown() || event.isControlCommandDown() || event.isAltDown();
}
bool FModifierServer::hasModifier(const FMouseEvent& event) {
  return event.isShiftDown() || event.isControlCommandDown() || event.isAltDown();
}

// The wheel and the middle button count whatever keys are held. Buttons are read as held, so a
// drag with Alt and the left button counts as well as the press.
bool FModifierServer::isCameraModifEvent(const wxMouseEvent& event) {
  if (event.GetWheelRotation() != 0 || event.MiddleIsDown()) return true;
  return (event.LeftIsDown() || event.RightIsDown()) && isCameraModifier(event);
}

// Looks at the key code alone: Alt itself answers true even with Shift held, another key pressed
// under Alt answers false.
bool FModifierServer::isCameraModifEvent(const wxKeyEvent& event) {
  return event.GetKeyCode() == WXK_ALT;
}

bool FModifierServer::isCameraModifEvent(const FMouseEvent& event) {
  // The cast gives null for a missing toolkit event and for one of another kind; both answer
  // false.
  const auto* mouse = dynamic_cast<const wxMouseEvent*>(event.getWxEvent());
  return mouse && isCameraModifEvent(*mouse);
}

bool FModifierServer::isCameraModifEvent(const FKeyEvent& event) {
  const auto* key = dynamic_cast<const wxKeyEvent*>(event.getWxEvent());
  return key && isCameraModifEvent(*key);
}

bool FModifierServer::isSelectionModifier(const FKeyEvent& event) {
  return isSelectionModifier(event.getModifiers());
}
bool FModifierServer::isSelectionModifier(const FMouseEvent& event) {
  return isSelectionModifier(event.getModifiers());
}

bool FModifierServer::isCameraModifier(const FKeyEvent& event) {
  return isCameraModifier(event.getModifiers());
}

bool FModifierServer::isCameraModifier(const FMouseEvent& event) {
  if (const auto* mouse = dynamic_cast<const wxMouseEvent*>(event.getWxEvent()))
    return isCameraModifier(*mouse);
  // Reached only when no wxMouseEvent stands behind the framework event.
  return isCameraModifier(event.getModifiers());
}
