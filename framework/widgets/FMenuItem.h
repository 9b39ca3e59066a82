#pragma once

#include "core/Color.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/widgets/FAbstractButton.h"
#include "framework/widgets/ListenerList.h"

#include <vector>

class FShortCut;
class FTimer;

// What the menu classes share when they route the pointer and keep ordered lists.
namespace MenuRouting {

// A copy of e with target as source and the screen point (sx, sy) in target's coordinates.
FMouseEvent eventFor(FWindow* target, const FMouseEvent& e, int sx, int sy);
// A copy of e with target as source and kind as its mouse event; the position is kept.
FMouseEvent eventAs(FWindow* target, const FMouseEvent& e, int kind);

// Inserts value first for index < -1, last for -1 or an index past the end, else at index.
template <class T>
void insertAt(std::vector<T>& list, T value, int index) {
  if (index == -1 || index >= static_cast<int>(list.size()))
    list.push_back(value);
  else if (index < -1)
    list.insert(list.begin(), value);
  else
    list.insert(list.begin() + index, value);
}

}  // namespace MenuRouting

// The link of a menu entry into the selection path: its kind, the window that shows it and the
// element that contains it. The parent is a plain pointer: an owner that takes an element out
// (a popup removing an item, a menu dropping its popup) clears it, so a popup and its entries
// never keep each other alive.
class FMenuElementLink : public FMenuElement {
public:
  FMenuElementLink(int type, FWindow* window) : m_type(type), m_window(window) {}

  int getMenuElementType() const override { return m_type; }
  void setMenuElementType(int type) { m_type = type; }
  FWindow* getWindow() const override { return m_window; }
  FMenuElement* getMenuElementParent() const override { return m_parent; }
  void setMenuElementParent(FMenuElement* parent) { m_parent = parent; }

protected:
  // An element that goes away while on the selection path takes the path down first, so the
  // selection server never walks freed elements.
  void leaveSelectionPath();

private:
  int m_type;
  FWindow* m_window;
  FMenuElement* m_parent = nullptr;
};

// A menu entry: a button that a popup menu stacks in its column, lit while the pointer is over
// it. A release on it closes every open menu, runs its command for the left and right buttons
// and fires its action for any button. Short cuts are only shown here.
class FMenuItem : public FAbstractButton, public FMenuElementLink, public FMenuSelectable, public FTimerListener {
public:
  explicit FMenuItem(FWindow* parent);
  // The text as given (not localized), the icon id and an explicit short cut (one reference).
  FMenuItem(FWindow* parent, const wxString& text, const wxString& iconId, FShortCut* shortCut);
  // Text, icons, enabled state and tool tip follow the command.
  FMenuItem(FWindow* parent, FCommand* command);

  // Width L + R + tw + sw + 52, height T + B + max(16, th, sh); always true.
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;
  // The button's: repaint and an item event when the flag changes.
  void setSelected(bool selected) override { FAbstractButton::setSelected(selected); }
  bool isSelected() const override { return FAbstractButton::isSelected(); }

  bool isMenuSelected() const override { return m_menuSelected; }
  // Stores the flag and tells the menu listeners (deselecting also clears the rollover state);
  // no repaint.
  void setMenuSelected(bool selected) override;
  virtual void setSelectionBackgroundColor(const Color& c) { m_selectionBackground = c; }
  virtual const Color& getSelectionBackgroundColor() const { return m_selectionBackground; }
  virtual void setSelectionForegroundColor(const Color& c) { m_selectionForeground = c; }
  virtual const Color& getSelectionForegroundColor() const { return m_selectionForeground; }
  virtual void setDisableForegroundColor(const Color& c) { m_disabledForeground = c; }
  virtual const Color& getDisableForegroundColor() const { return m_disabledForeground; }
  // A hook for callers outside the menus: a value other than the selected flag becomes the
  // menu-selected flag, with a repaint.
  virtual void menuSelectionChanged(bool selected);
  virtual void setSelected2(bool selected) { FAbstractButton::setSelected(selected); }
  // Registration order, duplicates allowed; null is ignored.
  virtual void addMenuListener(FMenuListener* l) { m_menuListeners.add(l, true); }
  virtual void removeMenuListener(FMenuListener* l) { m_menuListeners.remove(l); }
  virtual void removeAllMenuListeners() { m_menuListeners.clear(); }
  virtual int getNumberOfMenuListeners() const { return m_menuListeners.size(); }
  virtual FMenuListener* getMenuListener(int i) const { return m_menuListeners.get(i); }

  // The delay timer: the parent element becomes the menu selection.
  void onDelayElapsed(FTimerEvent& e) override;

  // What paint draws as the entry's icon: the selected icon when the entry is on (the normal one
  // when it has none), the normal one when off; the "selected-bt-bg-16" backing under an on
  // entry unless its selected icon is a check or radio mark; the scale that shows the icon at
  // 16 x 16 (1 for a side of zero). Nothing is drawn without both image and record.
  struct IconLook {
    wxImage* icon = nullptr;
    BitmapInfo* record = nullptr;
    bool backing = false;
    double scaleX = 1.0;
    double scaleY = 1.0;
  };
  IconLook chooseIconLook();

  // The explicit short cut when there is one, else the command's; null for none.
  FShortCut* getShownShortCut() const;
  FTimer* getDelayTimer() const { return m_delayTimer; }

protected:
  ~FMenuItem() override;
  void fireMenuSelected();
  void fireMenuDeselected();
  void fireMenuCanceled();
  // Steps 3 to 5 of the item's mouse handling, after the button's: light up on entry, go dark
  // on exit, and on a release close the menus, run the command and fire the action.
  void handleItemMouseEvent(FMouseEvent& e);
  // A release: rollover off, the whole menu selection cleared, the command for the left and
  // right buttons (1 and 3), then the action whatever the button.
  void releaseItem(FMouseEvent& e);
  // Stores the menu-selected flag alone: no event, no repaint.
  void storeMenuSelected(bool selected) { m_menuSelected = selected; }
  // Clears with the lit or plain background and answers the colour to draw in (the disabled
  // colour for a disabled entry that is not lit).
  Color clearForPaint(FGraphics& g, bool lit);

private:
  void initialise();

  Color m_selectionBackground;
  Color m_selectionForeground;
  Color m_disabledForeground;
  FShortCut* m_shortCut = nullptr;  // one reference held
  FTimer* m_delayTimer = nullptr;   // one reference held
  bool m_menuSelected = false;
  ListenerList<FMenuListener> m_menuListeners;  // no references
};

// The separator line of a popup menu: 4 x 10, a black line at y 4 and a grey-blue one at y 5,
// stretched to the column's width by the popup.
class FMenuSeparator : public FWindow {
public:
  explicit FMenuSeparator(FWindow* parent) : FWindow(parent) {}
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;

protected:
  ~FMenuSeparator() override = default;
};
