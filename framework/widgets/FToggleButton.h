#pragma once

#include "framework/widgets/FAbstractButton.h"

// A button that flips its selected state on every left release (wherever the pointer is),
// before the base handling; then it fires an action and runs its command. The initial selected
// state of the constructors is stored silently.
class FToggleButton : public FAbstractButton {
public:
  explicit FToggleButton(FWindow* parent);
  FToggleButton(FWindow* parent, FCommand* command);
  // Label, icon and selected icon in plain mode (taken over).
  FToggleButton(FWindow* parent, const wxString& text, wxImage* icon, wxImage* selectedIcon, bool selected);
  // Label, icon id and selected icon id.
  FToggleButton(FWindow* parent, const wxString& text, const wxString& iconId, const wxString& selectedIconId,
                bool selected);

  // The background colour over the whole window, then the button's painting.
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;

protected:
  ~FToggleButton() override = default;
};

// A toggle button with check-box images ("bt-check-off", "bt-check-on") and its text on the
// right.
class FCheckBox : public FToggleButton {
public:
  explicit FCheckBox(FWindow* parent);
  FCheckBox(FWindow* parent, const wxString& text, bool selected);

protected:
  ~FCheckBox() override = default;
};

// A toggle button with radio images ("bt-radio-off", "bt-radio-on") that a release cannot turn
// off: while selected it ignores every release altogether. Only its group deselects it.
class FRadioButton : public FToggleButton {
public:
  explicit FRadioButton(FWindow* parent);
  FRadioButton(FWindow* parent, const wxString& text, bool selected);

  void processMouseEvent(FMouseEvent& e) override;

protected:
  ~FRadioButton() override = default;
};
