/*
 * Works as a toggle button that a click selects but does not toggle back, and keeps a reference on
 * one attached window.
 */
#include "framework/widgets/FTabButton.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"

FTabButton::FTabButton(FWindow* parent) : FToggleButton(parent) {}

FTabButton::FTabButton(FWindow* parent, const wxString& text) : FToggleButton(parent) { setText(text); }

FTabButton::~FTabButton() { setWindow(nullptr); }

void FTabButton::setWindow(FWindow* window) {
  if (window) window->ref();
  FWindow* old = m_window;
  m_window = window;
  if (old) old->unref();
}

void FTabButton::processMouseEvent(FMouseEvent& e) {
  // Buttons 1 (left) and 3 (right): the lowest bit set.
  if (e.getMouseEvent() == 7 && (e.getMouseButton() & 1) != 0) {
    // Selecting first lets action listeners see the new state; the action fires even if the button
    // was already selected.
    setSelected(true);
    FActionEvent action(this);
    fireActionPerformed(action);
  }
  // Goes straight to FAbstractButton, bypassing any handling in FToggleButton.
  FAbstractButton::processMouseEvent(e);
}
