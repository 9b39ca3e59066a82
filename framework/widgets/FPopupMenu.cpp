/*
 * Shows a column of menu items in a frame of its own and routes the mouse for it. The item list
 * and the layout are kept side by side: separators live just in the layout, so item indexes are
 * translated to layout rows. open() places the popup with check(), shows it and captures the
 * mouse; from then on mouse events arrive here and are passed on by screen position. The rollover
 * target links the routing to scrolling: hovering a scroll button sets it and starts the timer,
 * and each tick reads it to choose the direction. Several calls into listeners may drop the popup,
 * so it holds itself meanwhile.
 */
#include "framework/widgets/FPopupMenu.h"

#include "core/QsArray.h"
#include "core/Vector2i.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/services/FKeyboardHandlerServer.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FFreeLayout.h"

#include <wx/frame.h>

#include <algorithm>

namespace {

// These ids are compared with getMouseEvent() and handed to setMouseEvent and eventAs, so they
// must agree with the numbering FMouseEvent uses.
constexpr int kPopupMouseEntered = 4;
constexpr int kPopupMouseExited = 5;
constexpr int kPopupMousePressed = 6;
constexpr int kPopupMouseReleased = 7;
constexpr int kPopupScrollStep = 16;
// The height of a scroll button whose image is missing.
constexpr int kPopupScrollFallbackHeight = 12;

// A scroll button of the popup. Its look is the resource image; while the image is missing it
// keeps a height of its own and draws a plain arrow, so a long popup can still be scrolled.
class PopupScrollButton : public FButton {
public:
  PopupScrollButton(FWindow* parent, bool up) : FButton(parent), m_up(up) {}
  bool computePreferredSize(int& w, int& h) override {
    FButton::computePreferredSize(w, h);
    if (h == 0) {
      h = kPopupScrollFallbackHeight;
      // Stores the corrected pair, so the fallback height becomes the stored preferred size and
      // not just the answer to this call.
      storePreferredSize(w, h);
    }
    return true;
  }
  void paint(FGraphics& g) override {
    FButton::paint(g);
    // The arrow stands in for the image, so it is skipped as soon as there is an icon.
    if (!g.getDC() || getIcon()) return;
    const int cx = getWidth() / 2;
    const int top = 3;
    const int bottom = getHeight() - 3;
    QsArray<Vector2i> arrow;
    // For a button 100 wide and 12 high, cx is 50, top 3 and bottom 9: the up arrow has its base
    // from (46, 9) to (54, 9) and its tip at (50, 3). The down arrow swaps top and bottom.
    arrow.push_back(Vector2i(cx - 4, m_up ? bottom : top));
    arrow.push_back(Vector2i(cx + 4, m_up ? bottom : top));
    arrow.push_back(Vector2i(cx, m_up ? top : bottom));
    g.setColor(isEnabled() ? getForegroundColor() : Color(0.5f, 0.5f, 0.5f, 1.0f));
    g.fillPolygon(arrow);
  }

protected:
  ~PopupScrollButton() override = default;

private:
  bool m_up;
};

}  // namespace

FPopupMenu::FPopupMenu(FWindow* parent) : FFrame(parent, wxString()), FMenuElementLink(e_popupMenu, this) {
  setTitle(wxString());
  setDecorated(false);
  setFocusable(true);
  setPainted(false);
  setBorderPainted(BORDER_RECT);
  // Made here and not in build(), so items can be added before the frame exists. The reference
  // keeps the column alive for the destructor, which still empties it.
  m_itemLayout = new FBoxLayout(VERTICAL, 0);
  m_itemLayout->ref();
  m_itemLayout->setGap(1);
  m_scrollTimer = new FTimer(10, this);
  m_scrollTimer->ref();
  m_scrollTimer->build();
}

FPopupMenu::~FPopupMenu() {
  // The shared servers are cleared of this popup first, since they could otherwise hand out a
  // pointer to a destroyed object. The last popup is reset just when it is this one.
  leaveSelectionPath();
  if (FMenuSelectionServer::getLastPopup() == this) FMenuSelectionServer::setLastPopup(nullptr);
  FKeyboardHandlerServer::popKeyboardHandler(this);
  m_scrollTimer->stop();
  m_scrollTimer->removeAllTimerListeners();
  m_scrollTimer->unref();
  // Must come before the item layout is released, because removeAll still works on it.
  removeAll();
  m_itemLayout->unref();
  if (m_scrollDownButton) m_scrollDownButton->unref();
  if (m_scrollUpButton) m_scrollUpButton->unref();
}

long FPopupMenu::peerStyle() const {
  // wxWidgets requires a parent window for a frame that floats on its parent, so the popup needs a
  // real invoker.
  return wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP;
}

void FPopupMenu::build() {
  FFrame::build();
  // A repeated call stops here, so the pane and the scroll buttons are created once.
  if (m_pane) return;
  m_pane = new FWindow(this);
  m_pane->build();
  m_pane->setVisible(true);
  m_paneLayout = new FFreeLayout();
  m_pane->setLayout2(m_paneLayout);
  // Filled in width but not in height: the column keeps its own height, which may exceed the
  // pane's, and scrolling moves it by changing this position.
  m_paneLayout->addContainer(m_itemLayout, 0, 0, FILL_HORIZONTAL);
  if (FBorderLayout* content = getContentLayout()) {
    content->addContainer(m_pane, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
    // A margin of 1 on each side keeps the content off the rectangle that paint() draws.
    content->setTopMargin(1);
    content->setLeftMargin(1);
    content->setBottomMargin(1);
    content->setRightMargin(1);
  }
  // The scroll buttons are created now but put into the content layout by check(), when the column
  // fits neither below nor above the invoker.
  m_scrollDownButton = new PopupScrollButton(this, false);
  m_scrollDownButton->ref();
  m_scrollDownButton->setIconId("bt-popup-scroll-down");
  m_scrollDownButton->setRolloverIconId("bt-popup-scroll-down-rol");
  m_scrollDownButton->addMouseListener(this);
  m_scrollDownButton->build();
  m_scrollUpButton = new PopupScrollButton(this, true);
  m_scrollUpButton->ref();
  m_scrollUpButton->setIconId("bt-popup-scroll-up");
  m_scrollUpButton->setRolloverIconId("bt-popup-scroll-up-rol");
  m_scrollUpButton->addMouseListener(this);
  m_scrollUpButton->build();
}

// ---- Entries ---------------------------------------------------------------------------------

FMenuItem* FPopupMenu::getMenuItem(int index) const {
  if (index < 0 || index >= getNumberOfMenuItems()) return nullptr;
  return m_items[static_cast<size_t>(index)];
}

int FPopupMenu::layoutRowForInsert(int index) const {
  // Translates an item index into a layout row, which differ once there are separators. With rows
  // A, separator, B, index 1 means B, found at row 2, so a new entry goes between the separator
  // and B.
  if (index < -1) return 0;
  if (index == -1 || index >= getNumberOfMenuItems()) return -1;
  for (int row = 0; row < m_itemLayout->getNumberOfItems(); ++row)
    if (m_itemLayout->getContainer(row) == m_items[static_cast<size_t>(index)]) return row;
  return -1;
}

void FPopupMenu::add(FMenuItem* item, int index) {
  if (!item) return;
  // Looked up before the list changes: after the insertion, the index would name the new item,
  // which is not in the layout yet.
  const int row = layoutRowForInsert(index);
  item->ref();
  MenuRouting::insertAt(m_items, item, index);
  if (m_pane) item->setParent(m_pane);
  item->setMenuElementParent(this);
  item->setMargin(0, 2, 0, 2);
  item->addItemListener(this);
  item->addMenuListener(this);
  invalidatePreferredSize();
  m_itemLayout->addContainer(item, ALIGN_CENTER, FILL_HORIZONTAL, 0, row);
  // An item added to an open popup has to be shown here; otherwise setVisible(true) shows it
  // together with the rest.
  if (m_pane && isVisible()) item->setVisible(true);
}

void FPopupMenu::addSeparator(int index) {
  invalidatePreferredSize();
  // A separator does not enter m_items, so it takes no index and receives no mouse events. The
  // reference taken here covers the setup and is given back at the end.
  auto* separator = new FMenuSeparator(m_pane ? m_pane : this);
  separator->ref();
  separator->build();
  m_itemLayout->addContainer(separator, ALIGN_CENTER, FILL_HORIZONTAL, 0, layoutRowForInsert(index));
  separator->setVisible(true);
  separator->unref();
}

void FPopupMenu::detach(FMenuItem* item) {
  auto at = std::find(m_items.begin(), m_items.end(), item);
  if (at == m_items.end()) return;
  // Both pointers hold no reference, so they are cleared before the item may go away.
  if (m_currentItem == item) m_currentItem = nullptr;
  if (m_rolloverTarget == item) m_rolloverTarget = nullptr;
  item->removeItemListener(this);
  item->removeMenuListener(this);
  // The parent link is cut just while it still points here, which leaves alone an item that has
  // since been given to another menu.
  if (item->getMenuElementParent() == this) item->setMenuElementParent(nullptr);
  m_items.erase(at);
  // This may destroy the item, so a caller that goes on using it needs a reference of its own, as
  // remove() takes.
  item->unref();
}

void FPopupMenu::remove(FMenuItem* item) {
  if (!item) return;
  // Held until it is out of the layout too.
  item->ref();
  detach(item);
  invalidatePreferredSize();
  m_itemLayout->remove(item);
  item->unref();
}

void FPopupMenu::remove(int index) {
  // Indexes outside the list are ignored, so -1 removes nothing here although it means the end for
  // add().
  FMenuItem* item = getMenuItem(index);
  if (!item) return;
  remove(item);
}

void FPopupMenu::removeAll() {
  m_currentItem = nullptr;
  m_rolloverTarget = nullptr;
  // The list is emptied before the items are touched, so code called back during the removal sees
  // a popup without items rather than a half-cleared one.
  const std::vector<FMenuItem*> items = m_items;
  m_items.clear();
  for (FMenuItem* item : items) {
    item->removeItemListener(this);
    item->removeMenuListener(this);
    if (item->getMenuElementParent() == this) item->setMenuElementParent(nullptr);
  }
  // The stored sizes only: the peer keeps its own until the popup is placed again.
  FContainer::setSize(-1, -1);
  if (FLayout* own = getLayout2()) own->setSize(-1, -1);
  m_itemLayout->setSize(-1, -1);
  m_itemLayout->removeAll();
  // The list's references go last, because the layout still holds the items until its own
  // removeAll has run.
  for (FMenuItem* item : items) item->unref();
}

// ---- Listeners -------------------------------------------------------------------------------

void FPopupMenu::addPopupMenuListener(FPopupMenuListener* l) { m_popupListeners.add(l, false); }

void FPopupMenu::firePopupMenuEvent(FPopupMenuEvent& e) {
  // Escape produces id 0 and hiding a visible popup id 1; ids other than 0, 1 and 2 are dropped.
  switch (e.getId()) {
    case 0: firePopupMenuCanceled(e); break;
    case 1: firePopupMenuWillBecomeInvisible(e); break;
    case 2: firePopupMenuWillBecomeVisible(e); break;
    default: break;
  }
}

void FPopupMenu::firePopupMenuCanceled(FPopupMenuEvent& e) {
  m_popupListeners.dispatch(false, [&](FPopupMenuListener* l) { l->onPopupMenuCanceled(e); });
}

void FPopupMenu::firePopupMenuWillBecomeInvisible(FPopupMenuEvent& e) {
  m_popupListeners.dispatch(false, [&](FPopupMenuListener* l) { l->onPopupMenuWillBecomeInvisible(e); });
}

void FPopupMenu::firePopupMenuWillBecomeVisible(FPopupMenuEvent& e) {
  m_popupListeners.dispatch(false, [&](FPopupMenuListener* l) { l->onPopupMenuWillBecomeVisible(e); });
}

void FPopupMenu::onMenuSelected(FMenuEvent& e) {
  FMenuItem* item = e.getMenuItem();
  // Selecting the current item again changes nothing; otherwise the previous one is deselected
  // first, so two items don't stay highlighted.
  if (!item || item == m_currentItem) return;
  if (m_currentItem) m_currentItem->setMenuSelected(false);
  m_currentItem = item;
  // Also made the rollover target, so the next motion over this item is passed on as plain motion
  // and not as a second entry.
  m_rolloverTarget = item;
}

void FPopupMenu::onMouseEntered(FMouseEvent& e) {
  auto* source = static_cast<FWindow*>(e.getSource());
  // A disabled button, at the end of its range, does not start the timer. If the end is reached
  // while hovering, the ticks go on but scrollStep returns without moving.
  if (source && source->isEnabled()) m_scrollTimer->start();
}

void FPopupMenu::onMouseExited(FMouseEvent&) { m_scrollTimer->stop(); }

void FPopupMenu::onDelayElapsed(FTimerEvent&) { scrollStep(); }

// ---- Placing and scrolling -------------------------------------------------------------------

void FPopupMenu::check() {
  // Works in screen coordinates over the combined area of the screens, whose top Y need not be 0.
  // Without a parent window the invoker counts as an empty rectangle at the origin.
  int X = 0, Y = 0, W = 0, H = 0;
  FScreenDeviceServer::hackGetTotalScreensSize(X, Y, W, H);
  int ix = 0, iy = 0, iw = 0, ih = 0;
  if (FWindow* invoker = getParent()) {
    invoker->windowToScreen(ix, iy);
    iw = invoker->getWidth();
    ih = invoker->getHeight();
  }
  invalidatePreferredSize();
  int pw = 0, ph = 0;
  computePreferredSize(pw, ph);
  // The popup is at least as wide as its invoker.
  pw = std::max(pw, iw);
  // For a screen from 0 to 1000 and an invoker at 900 that is 20 high, below is 80 and above 900.
  // A popup 300 high then goes above, at 600; one 950 high fits neither, so it gets height 900 at
  // the top and scrolls.
  const int below = (Y + H) - (iy + ih);
  const int above = iy - Y;
  if (ph <= below) {
    setSize(pw, ph);
    setPosition(ix, iy + ih);
  } else if (ph <= above) {
    setSize(pw, ph);
    setPosition(ix, iy - ph);
  } else {
    const bool goBelow = below >= above;
    if (FBorderLayout* content = getContentLayout()) {
      content->addContainer(m_scrollUpButton, FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
      content->addContainer(m_scrollDownButton, FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_BOTH);
      if (m_scrollUpButton) m_scrollUpButton->setVisible(true);
      if (m_scrollDownButton) m_scrollDownButton->setVisible(true);
    }
    // The scroll buttons have just joined the content, so sizes computed without them no longer
    // hold.
    invalidatePreferredSize();
    setSize(pw, goBelow ? below : above);
    setPosition(ix, goBelow ? iy + ih : Y);
  }
  invalidateLayout();
  // Laid out before the buttons are checked, because checkScrollButtons compares the real heights
  // of pane and column.
  layout();
  checkScrollButtons();
}

int FPopupMenu::getScrollOffset() const {
  int x = 0, y = 0;
  if (m_paneLayout) m_paneLayout->getContainerRelativePosition(m_itemLayout, x, y);
  return y;
}

void FPopupMenu::checkScrollButtons() {
  if (!m_paneLayout || !m_itemLayout) return;
  // With a pane of 100 and a column of 150, offsets run from 0 down to -50. At 0 just scroll-down
  // is enabled, at -50 just scroll-up, and in between both; a column that fits disables both.
  const int o = getScrollOffset();
  const int hi = m_itemLayout->getHeight();
  const int hp = m_paneLayout->getHeight();
  if (m_scrollUpButton) m_scrollUpButton->setEnabled(hi > hp && o < 0);
  if (m_scrollDownButton) m_scrollDownButton->setEnabled(hi > hp && o > hp - hi);
}

void FPopupMenu::scrollStep() {
  if (!m_paneLayout || !m_itemLayout) return;
  int x = 0, o = 0;
  m_paneLayout->getContainerRelativePosition(m_itemLayout, x, o);
  const int hi = m_itemLayout->getHeight();
  const int hp = m_paneLayout->getHeight();
  // With a pane of 100 and a column of 150, the limit is -50: ticks take the offset through 0,
  // -16, -32, -48 and -64 and then stop. As it starts at 0 and moves by 16 both ways, scrolling up
  // comes back to exactly 0.
  if (m_rolloverTarget && m_rolloverTarget == m_scrollDownButton && o > hp - hi)
    o -= kPopupScrollStep;
  else if (m_rolloverTarget && m_rolloverTarget == m_scrollUpButton && o < 0)
    o += kPopupScrollStep;
  else
    return;
  m_paneLayout->setContainerRelativePosition(m_itemLayout, x, o);
  // The new position takes effect with this layout pass; the buttons are checked afterwards
  // against the moved column.
  m_paneLayout->invalidateLayout();
  m_paneLayout->layout();
  checkScrollButtons();
}

// ---- Showing ---------------------------------------------------------------------------------

void FPopupMenu::setVisible(bool visible) {
  if (visible)
    FKeyboardHandlerServer::pushKeyboardHandler(this);
  else
    FKeyboardHandlerServer::popKeyboardHandler(this);
  // Fired while the frame is still on screen, and not at all when it is already hidden, so a
  // repeated hide tells the listeners nothing.
  if (!visible && isVisible()) {
    FPopupMenuEvent event(this, 1);
    firePopupMenuWillBecomeInvisible(event);
  }
  // Walks a copy, as deselecting an item may call code that changes the list.
  const std::vector<FMenuItem*> items = m_items;
  for (FMenuItem* item : items) item->setMenuSelected(false);
  if (!visible) {
    if (m_currentItem) {
      m_currentItem->setMenuSelected(false);
      // Repainted unselected at once, while the frame is still up; the frame itself is hidden at
      // the end.
      m_currentItem->paintImmediately();
    }
    m_currentItem = nullptr;
    m_rolloverTarget = nullptr;
    m_scrollTimer->stop();
  }
  if (visible) {
    // Items are made visible before the frame, so it appears with its column ready.
    for (FMenuItem* item : m_items) item->setVisible(true);
  }
  FFrame::setVisible(visible);
}

void FPopupMenu::paint(FGraphics& g) { paintBorder(g); }

void FPopupMenu::processKeyEvent(FKeyEvent& e) {
  FFrame::processKeyEvent(e);
  if (e.getKeyEvent() != 1 || e.getKeyCode() != 27) return;
  // Clearing the selection may drop the last outside reference, yet the popup is still needed as
  // the source of the cancelled event. Nothing may touch it after unref().
  ref();
  FMenuSelectionServer::clearSelection();
  FPopupMenuEvent event(this, 0);
  firePopupMenuCanceled(event);
  unref();
}

// ---- Routing ---------------------------------------------------------------------------------

FMenuItem* FPopupMenu::itemAt(int sx, int sy) const {
  // Finds the first visible item under a screen point. Separators are not in the list, so a press
  // on one finds nothing and leaves the popup open.
  for (FMenuItem* item : m_items)
    if (item->isVisible() && item->contains(sx, sy)) return item;
  return nullptr;
}

void FPopupMenu::forward(FWindow* target, FMouseEvent& e, int sx, int sy, bool motion) {
  // The target gets a copy, so the caller's event keeps its own source and position for later use.
  FMouseEvent copy = MenuRouting::eventFor(target, e, sx, sy);
  if (motion)
    target->processMouseMotionEvent(copy);
  else
    target->processMouseEvent(copy);
}

void FPopupMenu::forwardAs(FWindow* target, FMouseEvent& e, int kind) {
  // Sends an entry or exit the popup has worked out itself, since under capture the items don't
  // get their own. These go through processMouseEvent even when a motion caused them.
  FMouseEvent copy = MenuRouting::eventAs(target, e, kind);
  target->processMouseEvent(copy);
}

void FPopupMenu::processMouseEvent(FMouseEvent& e) {
  const int kind = e.getMouseEvent();
  // Other kinds are ignored here; entries and exits are worked out from motion in
  // processMouseMotionEvent.
  if (kind != kPopupMousePressed && kind != kPopupMouseReleased) return;
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  // Turns the popup's own coordinates into screen ones in place, the common ground for comparing
  // items, buttons and other menu elements.
  windowToScreen(sx, sy);
  // Held: a release on an item may close and drop this popup.
  ref();
  if (contains(sx, sy)) {
    const bool onScroll = (m_scrollUpButton && m_scrollUpButton->isVisible() && m_scrollUpButton->contains(sx, sy)) ||
                          (m_scrollDownButton && m_scrollDownButton->isVisible() && m_scrollDownButton->contains(sx, sy));
    // A press or release on a scroll button is swallowed, as scrolling works by hovering.
    if (!onScroll)
      if (FMenuItem* item = itemAt(sx, sy)) forward(item, e, sx, sy, false);
  } else if (FMenuElement* ancestor = FMenuSelectionServer::getMenuElement(sx, sy)) {
    // A menu element on the selection path still gets its clicks, although this popup holds the
    // capture.
    if (FWindow* window = ancestor->getWindow()) forward(window, e, sx, sy, false);
  } else if (kind == kPopupMousePressed) {
    // The capture is let go before the selection is cleared, while the popup is still intact. A
    // release outside does nothing, so letting go after a press that opened the popup keeps it
    // open.
    if (isMouseCaptured()) releaseMouse();
    FMenuSelectionServer::clearSelection();
  }
  unref();
}

void FPopupMenu::processMouseMotionEvent(FMouseEvent& e) {
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  ref();
  if (contains(sx, sy)) {
    FButton* scroll = nullptr;
    if (m_scrollUpButton && m_scrollUpButton->isVisible() && m_scrollUpButton->contains(sx, sy))
      scroll = m_scrollUpButton;
    else if (m_scrollDownButton && m_scrollDownButton->isVisible() && m_scrollDownButton->contains(sx, sy))
      scroll = m_scrollDownButton;
    // Over a separator or the border neither branch below applies, so the last item stays current
    // until another target is entered.
    if (scroll) {
      // The old target hears its exit before the new one hears its entry, so two targets are not
      // highlighted together.
      if (m_rolloverTarget) forwardAs(m_rolloverTarget, e, kPopupMouseExited);
      forwardAs(scroll, e, kPopupMouseEntered);
      m_currentItem = nullptr;
      m_rolloverTarget = scroll;
    } else if (FMenuItem* item = itemAt(sx, sy)) {
      // Still on the same item: the motion passes through without a new entry.
      if (item == m_rolloverTarget) {
        forward(item, e, sx, sy, true);
      } else {
        if (m_rolloverTarget) forwardAs(m_rolloverTarget, e, kPopupMouseExited);
        // The entered item may open a sub-menu and move the selection; it stays current here.
        forwardAs(item, e, kPopupMouseEntered);
        m_currentItem = item;
        m_rolloverTarget = item;
      }
    }
  } else {
    // Outside the popup no item is current, so coming back to the same item counts as a fresh
    // entry.
    if (m_currentItem) forwardAs(m_currentItem, e, kPopupMouseExited);
    m_currentItem = nullptr;
    m_rolloverTarget = nullptr;
    FMouseEvent exited(e);
    exited.setMouseEvent(kPopupMouseExited);
    FPopupMenu::processMouseEvent(exited);
    if (FMenuElement* ancestor = FMenuSelectionServer::getMenuElement(sx, sy))
      if (FWindow* window = ancestor->getWindow()) {
        FMouseEvent moved(e);
        moved.setMouseEvent(kPopupMouseExited);
        // An element on the selection path under the pointer is told through its motion method,
        // because the capture keeps the mouse from reaching it directly.
        forward(window, moved, sx, sy, true);
      }
  }
  unref();
}

void FPopupMenu::open() {
  // Needs build() to have run, as check() uses the content layout and scroll buttons. Placing
  // comes before showing, so the popup does not appear at an old position first.
  check();
  setVisible(true);
  FMenuSelectionServer::setSelection(this);
  // Read before setLastPopup replaces it. The earlier popup gives up the mouse before this one
  // captures it, which keeps the two captures from overlapping.
  FPopupMenu* last = FMenuSelectionServer::getLastPopup();
  if (last && last != this && last->isMouseCaptured()) last->releaseMouse();
  FMenuSelectionServer::setLastPopup(this);
  requestFocus();
  captureMouse();
}
