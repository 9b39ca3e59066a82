#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FStackWindow.h"

class FBorderLayout;
class FBoxLayout;
class FChangeEvent;
class FTabButton;

// A stack window item with the tab button that selects it (one reference held).
class FTabbedWindowItem : public FStackWindowItem {
public:
  FTabbedWindowItem(FWindow* window, FTabButton* button, const wxString& title);

  void setButton(FTabButton* button);
  FTabButton* getButton() const { return m_button; }

protected:
  ~FTabbedWindowItem() override;

private:
  FTabButton* m_button = nullptr;
};

// Shows one of its windows at a time, picked by a bar of tab buttons above the content (the
// tab position only turns the bar). A derived class makes the tab buttons. Removing a window
// also takes its button out of the bar; the selection follows the windows that stay, and is
// -1 when the selected window went.
class FTabbedWindow : public FStackWindow, public FActionListener {
public:
  FTabbedWindow(FWindow* parent, Position tabPosition);

  // Also puts the tab bar north and the content in the centre of the window's layout.
  void build() override;
  // Makes the window's tab button; the window stays hidden until selected.
  void addWindow(FWindow* window, const wxString& title, int index) override;
  void removeWindow(int index) override;
  using FStackWindow::removeWindow;
  void removeAllWindows() override;

  // Out of range is ignored. Shows the window in the content and selects its button; a change
  // event only when the index changed.
  virtual void setSelectedIndex(int index);
  virtual FTabButton* createTabButton(const wxString& title) = 0;
  // Null ignored, no duplicates.
  virtual void addChangeListener(FChangeListener* l) { m_changeListeners.add(l, false); }
  virtual void removeChangeListener(FChangeListener* l) { m_changeListeners.remove(l); }
  virtual bool findChangeListener(FChangeListener* l) const { return m_changeListeners.find(l); }
  virtual void fireStateChanged(FChangeEvent& e);
  // A tab button was clicked: its window is selected.
  void onActionPerformed(FActionEvent& e) override;

  int getSelectedIndex() const { return m_selectedIndex; }
  void setSelectedWindow(FWindow* window);
  FWindow* getSelectedWindow() const { return getWindow(m_selectedIndex); }
  void setTabPosition(Position position) { m_tabPosition = position; }
  Position getTabPosition() const { return m_tabPosition; }
  FBoxLayout* getTabBar() const { return m_tabBar; }
  FBorderLayout* getContentLayout() const { return m_contentLayout; }
  FTabButton* getTabButton(int index) const;

protected:
  ~FTabbedWindow() override;

private:
  ListenerList<FChangeListener> m_changeListeners;
  Position m_tabPosition;
  FBoxLayout* m_tabBar;            // one reference held
  FBorderLayout* m_contentLayout;  // one reference held
  int m_selectedIndex = -1;
};
