#pragma once

#include "framework/widgets/FMenuItem.h"

#include <vector>

class BitmapInfo;
class FBoxLayout;
class FObjectGroup;
class FPopupMenu;

// A menu entry that owns a popup menu. In a menu bar (element type 4) its title opens the popup
// below it; in another menu's popup (type 0) it is drawn like an item with an arrow and opens its
// popup to the right. The selected flag means "open". Once any menu is open, entering another
// title or a sub-menu entry opens that menu at once.
class FMenu : public FMenuItem, public FMenuListener {
public:
  explicit FMenu(FWindow* parent);

  // The window, then the popup (the menu its parent window and parent element).
  void build() override;
  // Each sets popup-needs-fit: the popup is refitted the next time it opens.
  virtual void add(FMenuItem* item, int index);
  virtual void addSeparator(int index);
  virtual void remove(FMenuItem* item);
  virtual void remove(int index);
  virtual void removeAll();
  FMenuItem* getMenuItem(int index) const;
  int getNumberOfMenuItems() const;

  void setTopLevelMenu(bool topLevel) { m_topLevel = topLevel; }
  bool isTopLevelMenu() const { return m_topLevel; }
  FPopupMenu* getPopupMenu() const { return m_popup; }
  void setDelay(int delay) { m_delay = delay; }
  int getDelay() const { return m_delay; }
  bool isPopupNeedsFit() const { return m_popupNeedsFit; }

  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;
  // Stores the open flag without an item event; opening shows the popup; menu-selected or
  // menu-deselected goes to the listeners.
  void setSelected(bool selected) override;
  bool isSelected() const override { return m_open; }
  void menuSelectionChanged(bool selected) override;
  void onDelayElapsed(FTimerEvent& e) override;
  // An entry lit up keeps its menu open.
  void onMenuSelected(FMenuEvent& e) override;

  // Opens the popup below the title (bar menu, against the virtual screen) or to the right of
  // the entry (sub-menu, against the main frame).
  virtual void showPopupMenu();

protected:
  ~FMenu() override;

private:
  int m_delay = 0;
  bool m_topLevel = false;
  bool m_open = false;
  FPopupMenu* m_popup = nullptr;  // one reference held
  bool m_popupNeedsFit = true;

  static wxImage* s_subMenuIcon;
  static int s_subMenuIconWidth;
  static int s_subMenuIconHeight;
  static BitmapInfo* s_subMenuIconInfo;
};

// The row of top-level menus of a frame. It routes presses, releases and motion to its menus by
// screen position (a press or release on no menu closes all of them) and builds its menus from
// groups of the GUI description.
class FMenuBar : public FWindow, public FMenuElementLink, public FMenuListener {
public:
  explicit FMenuBar(FWindow* parent);

  // Null is ignored. Index < -1: first; -1 or >= count: last. The menu becomes a top-level menu
  // (element type 4) with the bar as parent element and listener.
  void addMenu(FMenu* menu, int index);
  int getNumberOfMenus() const { return static_cast<int>(m_menus.size()); }
  FMenu* getMenu(int index) const;
  void removeAllMenus();
  FMenu* getCurrentMenu() const { return m_currentMenu; }

  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;
  void onMenuSelected(FMenuEvent& e) override;
  void onMenuDeselected(FMenuEvent& e) override;

  // A menu titled by the group's localized id, margins (0, 4, 0, 4), filled from the group.
  // False for a null group.
  virtual bool buildMenuBarEntryFromCommandGroup(FObjectGroup* group);

protected:
  ~FMenuBar() override;
  // "menu-separator..." ids are skipped, objects that are not groups become command items,
  // "sub-menu..." groups sub-menus, other groups are skipped with their contents. False for a
  // null group; an empty group gives an empty menu.
  virtual bool buildMenuFromCommandGroup(FMenu* menu, FObjectGroup* group);

private:
  FMenu* menuAt(int sx, int sy) const;

  FBoxLayout* m_menuBox = nullptr;  // held by the bar's layout
  FMenu* m_currentMenu = nullptr;   // not referenced
  std::vector<FMenu*> m_menus;      // one reference each
};
