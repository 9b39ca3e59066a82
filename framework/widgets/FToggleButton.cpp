/*
 * Builds buttons that keep an on or off state, and the check box and radio variants with their
 * images. A left release flips the state, goes through the base handling and then fires the
 * action, in that order. The radio button stops releases before they get that far while it is
 * selected.
 */
#include "framework/widgets/FToggleButton.h"

#include "framework/foundation/FInputEvent.h"

FToggleButton::FToggleButton(FWindow* parent) : FAbstractButton(parent) {}

FToggleButton::FToggleButton(FWindow* parent, FCommand* command) : FAbstractButton(parent, command) {}

FToggleButton::FToggleButton(FWindow* parent, const wxString& text, wxImage* icon, wxImage* selectedIcon,
                             bool selected)
    : FAbstractButton(parent) {
  setText(text);
  setIcon(icon);
  setSelectedIcon(selectedIcon);
  // Stored directly, since setSelected is for changes that are to be noticed.
  storeSelected(selected);
}

FToggleButton::FToggleButton(FWindow* parent, const wxString& text, const wxString& iconId,
                             const wxString& selectedIconId, bool selected)
    : FAbstractButton(parent) {
  setText(text);
  setIconId(iconId);
  setSelectedIconId(selectedIconId);
  storeSelected(selected);
}

void FToggleButton::paint(FGraphics& g) {
  clearBackground(g);
  FAbstractButton::paint(g);
}

void FToggleButton::processMouseEvent(FMouseEvent& e) {
  // Event 7 is a release and button 1 the left one; anything else gets just the base handling.
  if (e.getMouseEvent() != 7 || e.getMouseButton() != 1) {
    FAbstractButton::processMouseEvent(e);
    return;
  }
  // Flipped first, so the base handling, the action listeners and the command all find the new
  // state.
  setSelected(!isSelected());
  FAbstractButton::processMouseEvent(e);
  actAndRunCommand();
}

FCheckBox::FCheckBox(FWindow* parent) : FCheckBox(parent, wxString(), false) {}

FCheckBox::FCheckBox(FWindow* parent, const wxString& text, bool selected)
    : FToggleButton(parent, text, wxString("bt-check-off"), wxString("bt-check-on"), selected) {
  setHorizontalTextPosition(POSITION_RIGHT);
  setVerticalTextPosition(POSITION_CENTER);
}

FRadioButton::FRadioButton(FWindow* parent) : FRadioButton(parent, wxString(), false) {}

FRadioButton::FRadioButton(FWindow* parent, const wxString& text, bool selected)
    : FToggleButton(parent, text, wxString("bt-radio-off"), wxString("bt-radio-on"), selected) {
  setHorizontalTextPosition(POSITION_RIGHT);
  setVerticalTextPosition(POSITION_CENTER);
}

void FRadioButton::processMouseEvent(FMouseEvent& e) {
  // An unselected radio button passes through and turns on; a selected one would be flipped off by
  // the toggle handling.
  if (e.getMouseEvent() == 7 && isSelected()) return;
  FToggleButton::processMouseEvent(e);
}
