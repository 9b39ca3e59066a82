#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FMenuItem.h"
#include "framework/widgets/ListenerList.h"

#include <vector>

class FBoxLayout;
class FButton;
class FFreeLayout;
class FPopupMenuEvent;
class FTimer;
class KTreeModel;

// The undecorated frame that shows a column of menu items next to the window that invoked it
// (its parent window). While open it holds the mouse capture and routes every press, release and
// motion itself, by screen position: to its items, to its scroll buttons, or back to an ancestor
// on the selection path. It closes on Escape (one cancelled event) and on a press outside every
// element of the path (no event). A column taller than the screen space scrolls by 16 pixels
// every 10 ms while a scroll button is hovered.
//
// add, addSeparator and remove(int) take an item's index: a separator goes before the layout
// row of the item with that index, and remove(i) takes the row of item i, so the item list and
// the column stay in step whatever separators lie between.
class FPopupMenu : public FFrame,
                   public FItemListener,
                   public FMenuElementLink,
                   public FMouseListener,
                   public FTimerListener,
                   public FMenuListener {
public:
  explicit FPopupMenu(FWindow* parent);

  // The frame, then the item pane and the two scroll buttons.
  void build() override;
  // Null is ignored. Index < -1: first; -1 or >= count: last.
  virtual void add(FMenuItem* item, int index);
  virtual void addSeparator(int index);
  virtual void remove(FMenuItem* item);
  virtual void remove(int index);
  virtual void removeAll();
  int getNumberOfMenuItems() const { return static_cast<int>(m_items.size()); }
  FMenuItem* getMenuItem(int index) const;

  virtual void processPopupMenuEvent(FPopupMenuEvent& e) { firePopupMenuEvent(e); }
  // Sizes and places the popup against its parent window: below when it fits, else above when it
  // fits there, else scrolling on the larger side (below on a tie). Never moved sideways.
  virtual void check();
  // Opens the popup next to its parent window: placed (check), shown, made the menu selection
  // and the last popup (a previous popup lets the mouse go), then it takes the focus and the
  // capture.
  void open();
  virtual void addPopupMenuListener(FPopupMenuListener* l);
  virtual void removePopupMenuListener(FPopupMenuListener* l) { m_popupListeners.remove(l); }
  virtual bool findPopupMenuListener(FPopupMenuListener* l) const { return m_popupListeners.find(l); }
  virtual void firePopupMenuEvent(FPopupMenuEvent& e);
  virtual void firePopupMenuCanceled(FPopupMenuEvent& e);
  virtual void firePopupMenuWillBecomeInvisible(FPopupMenuEvent& e);
  virtual void firePopupMenuWillBecomeVisible(FPopupMenuEvent& e);

  void setVisible(bool visible) override;
  // The border only; the items paint themselves.
  void paint(FGraphics& g) override;
  void processKeyEvent(FKeyEvent& e) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;

  void onItemStateChanged(FItemEvent&) override {}
  // From the scroll buttons: hovering an enabled one runs the scroll timer.
  void onMouseEntered(FMouseEvent& e) override;
  void onMouseExited(FMouseEvent& e) override;
  // The scroll timer's tick.
  void onDelayElapsed(FTimerEvent& e) override;
  // From the items: the item becomes the current item and the rollover target.
  void onMenuSelected(FMenuEvent& e) override;

  FMenuItem* getCurrentItem() const { return m_currentItem; }
  FWindow* getRolloverTarget() const { return m_rolloverTarget; }
  FButton* getScrollUpButton() const { return m_scrollUpButton; }
  FButton* getScrollDownButton() const { return m_scrollDownButton; }
  FWindow* getItemPane() const { return m_pane; }
  FBoxLayout* getItemLayout() const { return m_itemLayout; }
  FTimer* getScrollTimer() const { return m_scrollTimer; }
  // The column's vertical offset in the pane (0 or negative).
  int getScrollOffset() const;
  // One tick of the scroll timer (what onDelayElapsed does).
  void scrollStep();

protected:
  ~FPopupMenu() override;
  // The popup stays above its invoker and out of the task bar.
  long peerStyle() const override;
  // Scroll-up on when there is more above, scroll-down when there is more below.
  void checkScrollButtons();

private:
  // The layout row where an entry given the item index goes: the row of that item, the first row
  // for index < -1, the end (-1) for -1 or an index past the items.
  int layoutRowForInsert(int index) const;
  // Takes item out of the list (listeners, parent element, reference), clearing the current
  // item and the rollover target when they are it.
  void detach(FMenuItem* item);
  // The window the event goes to next: source and position moved into its coordinates.
  static void forward(FWindow* target, FMouseEvent& e, int sx, int sy, bool motion);
  static void forwardAs(FWindow* target, FMouseEvent& e, int kind);
  FMenuItem* itemAt(int sx, int sy) const;

  FMenuItem* m_currentItem = nullptr;   // not referenced
  FWindow* m_rolloverTarget = nullptr;  // not referenced
  FBoxLayout* m_itemLayout = nullptr;   // one reference held
  FButton* m_scrollDownButton = nullptr;  // one reference held
  FButton* m_scrollUpButton = nullptr;    // one reference held
  FWindow* m_pane = nullptr;
  FFreeLayout* m_paneLayout = nullptr;
  FTimer* m_scrollTimer = nullptr;  // one reference held
  std::vector<FMenuItem*> m_items;  // one reference each
  ListenerList<FPopupMenuListener> m_popupListeners;  // no references
};

// The popup menu of tree windows: a tree window calls rebuild with its model before it shows the
// menu, and shows it only when it then has an item. Subclasses fill it there.
class FTreeContextMenu : public FPopupMenu {
public:
  explicit FTreeContextMenu(FWindow* parent) : FPopupMenu(parent) {}
  virtual void rebuild(KTreeModel*) {}

protected:
  ~FTreeContextMenu() override = default;
};
