#pragma once

class FPopupMenu;
class FWindow;

// A menu entry as the menu navigation sees it: its kind, its window and its parent entry. The
// menu bar, menus, menu items and popup menus implement it.
class FMenuElement {
public:
  enum MenuElementType : int {
    e_menu = 0,        // a menu item that opens a submenu
    e_menuBar = 1,
    e_menuItem = 2,
    e_popupMenu = 3,
    e_menuInBar = 4
  };

  virtual ~FMenuElement() = default;
  virtual int getMenuElementType() const = 0;
  // Null when the element has no window.
  virtual FWindow* getWindow() const = 0;
  virtual FMenuElement* getMenuElementParent() const = 0;
};

// The two looks of the window of a menu, menu item or menu in the bar: the highlighted look of
// an open menu path and the selected state. The menu selection sets them through this interface.
class FMenuSelectable {
public:
  virtual ~FMenuSelectable() = default;
  virtual bool isMenuSelected() const = 0;
  virtual void setMenuSelected(bool selected) = 0;
  virtual bool isSelected() const = 0;
  virtual void setSelected(bool selected) = 0;
};

// The state of keyboard and mouse navigation through the framework's menus: the deepest selected
// element (its parents form the selection path) and the popup menu shown last. Neither pointer
// holds a reference. All static.
class FMenuSelectionServer {
public:
  FMenuSelectionServer() = delete;

  static FMenuElement* getSelection() { return m_selection; }
  // Null clears the selection. Otherwise element becomes the selection and every element of the
  // previous path that is not on the new one is deselected; the new path is left to the menus.
  static void setSelection(FMenuElement* element);
  // Deselects the selection and each of its ancestors, deepest first, then forgets it.
  static void clearSelection();
  // Whether element is the selection or one of its ancestors; false for null.
  static bool isSelected(FMenuElement* element);
  // The look of one element: menus and items set both states and repaint once when either
  // changed; a popup menu releases the mouse and shows or hides; the menu bar does nothing.
  static void setSelected(FMenuElement* element, bool selected);
  // Walking up from the selection's parent, the first element whose window holds the screen
  // point and that is not a menu; null without a selection or a match.
  static FMenuElement* getMenuElement(int x, int y);

  static void setLastPopup(FPopupMenu* popup) { m_lastPopupMenu = popup; }
  static FPopupMenu* getLastPopup() { return m_lastPopupMenu; }

private:
  static FMenuElement* m_selection;
  static FPopupMenu* m_lastPopupMenu;
};
