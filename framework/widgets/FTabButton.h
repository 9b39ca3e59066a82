#pragma once

#include "framework/widgets/FToggleButton.h"

// The tab of a tabbed window: a release of the left or right button (never the middle one)
// selects it and fires an action; it runs no command. It names the page window it shows (one
// reference held).
class FTabButton : public FToggleButton {
public:
  explicit FTabButton(FWindow* parent);
  FTabButton(FWindow* parent, const wxString& text);

  // Takes a reference on window, then releases the old one.
  void setWindow(FWindow* window);
  FWindow* getWindow() const { return m_window; }

  void processMouseEvent(FMouseEvent& e) override;

protected:
  ~FTabButton() override;

private:
  FWindow* m_window = nullptr;  // one reference held
};
