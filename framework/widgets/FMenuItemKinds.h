#pragma once

#include "framework/foundation/ParamListener.h"
#include "framework/widgets/FMenuItem.h"

#include <vector>

class FBorderLayout;
class FFlowLayout;
class Param;

// An on/off menu entry, optionally mirroring a boolean parameter: on exactly when the parameter
// is true. A release toggles it (without a parameter), or sets the parameter to the opposite
// (with a parameter and no command); with both, the command does the work.
class FCheckBoxMenuItem : public FMenuItem, public ParamListener {
public:
  // Check icons, no parameter.
  explicit FCheckBoxMenuItem(FWindow* parent);
  // Check icons only when the command is not null and has no medium button data.
  FCheckBoxMenuItem(FWindow* parent, FCommand* command, Param* param);

  // A non-null parameter gives the state, its two strings (or the check marks) as icons and its
  // localized name as text; the entry listens to it from then on.
  void setParam(Param* param);
  Param* getParam() const { return m_param; }
  void paramChangeCB(Param* param) override;
  void processMouseEvent(FMouseEvent& e) override;

protected:
  ~FCheckBoxMenuItem() override = default;

private:
  Param* m_param = nullptr;  // not referenced
};

// An entry that turns itself on when released with the left button, never off; exclusivity in a
// group is its owner's business.
class FRadioButtonMenuItem : public FMenuItem {
public:
  explicit FRadioButtonMenuItem(FWindow* parent) : FMenuItem(parent) {}
  // The selected icon "bt-radio-menu-on" only when the command is not null and has no medium
  // button data.
  FRadioButtonMenuItem(FWindow* parent, FCommand* command);
  void processMouseEvent(FMouseEvent& e) override;

protected:
  ~FRadioButtonMenuItem() override = default;
};

// A menu row holding a horizontal row of buttons (children of getTopWindow). A release closes
// the menus and reaches every button under the pointer; motion moves the rollover between them.
class FMenuItemButtonGroup : public FMenuItem {
public:
  explicit FMenuItemButtonGroup(FWindow* parent) : FMenuItem(parent) {}

  void build() override;
  // Appends the button (made with getTopWindow as parent) to the row.
  virtual void addButton(FWindow* button);
  FWindow* getTopWindow() const { return m_topWindow; }
  FWindow* getRolloverButton() const { return m_rolloverButton; }
  int getNumberOfButtons() const { return static_cast<int>(m_buttons.size()); }

  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;

protected:
  ~FMenuItemButtonGroup() override = default;

private:
  std::vector<FWindow*> m_buttons;  // no references
  FFlowLayout* m_flowLayout = nullptr;
  FBorderLayout* m_borderLayout = nullptr;
  FWindow* m_topWindow = nullptr;
  FWindow* m_rolloverButton = nullptr;
};

// A menu row that embeds any window (made with the item as parent) and hands it the mouse; only
// a release closes the menus and runs the item's command.
class FUniversalMenuItem : public FMenuItem {
public:
  explicit FUniversalMenuItem(FWindow* parent) : FMenuItem(parent) {}

  void build() override;
  void setWindow(FWindow* window);
  // Named apart from the menu element's getWindow, which answers the item itself.
  FWindow* getEmbeddedWindow() const { return m_window; }

  bool computePreferredSize(int& w, int& h) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;

protected:
  ~FUniversalMenuItem() override = default;

private:
  FWindow* m_window = nullptr;  // not referenced
};
