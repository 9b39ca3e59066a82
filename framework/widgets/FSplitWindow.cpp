/*
 * Arranges panes in a row or a stack with a divider between neighbours, and lets a drag of a
 * divider shift space between the two panes beside it. m_items holds pane, divider, pane in turn,
 * with one reference on each item. The panes' percentages are the lasting state: layout turns them
 * into pixels through computeWindowsSize, and the end of a drag turns the divider's position back
 * into percentages through computeWindowsPercentage before laying out again. The drag fields are
 * valid only between press and release.
 */
#include "framework/widgets/FSplitWindow.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/CursorServer.h"
#include "framework/widgets/FSplitWindowItem.h"

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <algorithm>

FSplitWindow::FSplitWindow(FWindow* parent, Orientation orientation) : FWindow(parent), m_orientation(orientation) {}

FSplitWindow::~FSplitWindow() {
  removeAllWindows();
  m_listeners.clear();
}

void FSplitWindow::build() {
  FWindow::build();
  if (!getWxWindow()) return;
  // Dividers made before this window had a native window may have none themselves. They are built
  // now, and their cursor is set again.
  for (FSplitWindowItem* item : m_items)
    if (item->getType() == FSplitWindowItem::DIVIDER && item->getWindow() && !item->getWindow()->getWxWindow()) {
      item->getWindow()->build();
      setDividerCursor(item->getWindow());
    }
}

void FSplitWindow::setDividerCursor(FWindow* divider) {
  // VERTICAL stacks the panes, so its dividers move up and down and get the north-south cursor.
  CursorServer::setStandardCursor(m_orientation == VERTICAL ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE, divider);
}

FWindow* FSplitWindow::makeDivider() {
  auto* divider = new FWindow(this);
  divider->setPreferredSize(247, m_dividerSize);
  divider->setPainted(true);
  divider->setBackgroundColor(m_dividerBackground);
  // Presses and drags on the divider reach this window through these two listeners, which is where
  // onMousePressed and the other handlers get their events.
  divider->addMouseListener(this);
  divider->addMouseMotionListener(this);
  divider->build();
  divider->setVisible(true);
  setDividerCursor(divider);
  return divider;
}

int FSplitWindow::positionAlong(const FWindow* w) const {
  return m_orientation == VERTICAL ? w->getYPosition() : w->getXPosition();
}

int FSplitWindow::extentAlong(const FWindow* w) const {
  return m_orientation == VERTICAL ? w->getHeight() : w->getWidth();
}

int FSplitWindow::minimumAlong(const FWindow* w) const {
  return m_orientation == VERTICAL ? w->getMinimumHeight() : w->getMinimumWidth();
}

// ---- Panes ------------------------------------------------------------------------------------

FSplitWindowItem* FSplitWindow::addWindow(FWindow* window, float percentage, int index) {
  // Null adds nothing. The first pane gets no divider and each later one brings its own, so n
  // panes have n - 1 dividers.
  if (!window) return nullptr;
  FSplitWindowItem* divider = nullptr;
  if (getNumberOfWindows() > 0) divider = new FSplitWindowItem(makeDivider(), FSplitWindowItem::DIVIDER, m_orientation, -1);
  if (window->getParent() != this) window->setParent(this);
  auto* pane = new FSplitWindowItem(window, FSplitWindowItem::PANE, m_orientation, percentage);
  // These references belong to m_items and are released by removeWindow or removeAllWindows; the
  // returned pointer carries none of its own for the caller.
  pane->ref();
  if (divider) divider->ref();
  const int position = convertIndexToRealIndex(index);
  if (position < -1) {
    // Inserted in reverse, since both go to the front: the result is pane, divider, then the old
    // items.
    if (divider) m_items.insert(m_items.begin(), divider);
    m_items.insert(m_items.begin(), pane);
  } else if (position == -1 || position >= getNumberOfItems()) {
    // At the end the divider comes first, between the old last pane and the new one. In the middle
    // it follows the pane, separating it from the one it pushes back.
    if (divider) m_items.push_back(divider);
    m_items.push_back(pane);
  } else {
    const auto at = m_items.begin() + position;
    if (divider)
      m_items.insert(at, {pane, divider});
    else
      m_items.insert(at, pane);
  }
  // Fired after the insertion, so listeners already find the new pane in the list. The other
  // panes' percentages are not changed here.
  fireWindowAdded();
  return pane;
}

void FSplitWindow::removeWindow(FWindow* window) {
  const int index = getSplitWindowItemIndex(window);
  // A window that is not in the list, or is a divider, changes nothing.
  if (index < 0 || m_items[static_cast<size_t>(index)]->getType() != FSplitWindowItem::PANE) return;
  std::vector<FSplitWindowItem*> released{m_items[static_cast<size_t>(index)]};
  const float share = released.front()->getWindowPercentage();
  m_items.erase(m_items.begin() + index);
  // The divider before the pane, or after the first one.
  const int dividerAt = index > 0 ? index - 1 : 0;
  if (dividerAt < getNumberOfItems() && m_items[static_cast<size_t>(dividerAt)]->getType() == FSplitWindowItem::DIVIDER) {
    released.push_back(m_items[static_cast<size_t>(dividerAt)]);
    m_items.erase(m_items.begin() + dividerAt);
  }
  for (FSplitWindowItem* item : released) {
    // m_draggedDivider holds no reference, so the drag has to end before unref may destroy the
    // item.
    if (item == m_draggedDivider) resetDividerDragging();
    item->unref();
  }
  const int n = getNumberOfWindows();
  if (n > 0) {
    // Panes sit at even positions, so index / 2 is now the pane that followed the removed one. The
    // freed share goes in equal parts to that pane and those after it, or to all panes if fewer
    // than two follow. Removing the second of four panes with 30 percent gives the last two 15
    // each; removing the last of three gives both others half.
    int k = index / 2;
    if (k >= n - 1) k = 0;
    for (int pane = k; pane < n; ++pane) {
      FSplitWindowItem* item = m_items[static_cast<size_t>(convertIndexToRealIndex(pane))];
      item->setWindowPercentage(item->getWindowPercentage() + share / static_cast<float>(n - k));
    }
  }
  fireWindowRemoved();
}

// Fires no event, unlike removeWindow, so the destructor can use it without calling listeners. The
// list is emptied before the items are released, so code reached from unref finds no dying item in
// it.
void FSplitWindow::removeAllWindows() {
  resetDividerDragging();
  std::vector<FSplitWindowItem*> items;
  items.swap(m_items);
  for (FSplitWindowItem* item : items) item->unref();
}

int FSplitWindow::getNumberOfWindows() const {
  return static_cast<int>(std::count_if(m_items.begin(), m_items.end(),
                                        [](const FSplitWindowItem* i) { return i->getType() == FSplitWindowItem::PANE; }));
}

FWindow* FSplitWindow::getWindow(int pane) const {
  if (pane < 0) return nullptr;
  // A converted position outside the list, or one that holds a divider, gives null.
  FSplitWindowItem* item = getSplitWindowItem(convertIndexToRealIndex(pane));
  return item && item->getType() == FSplitWindowItem::PANE ? item->getWindow() : nullptr;
}

FSplitWindowItem* FSplitWindow::getSplitWindowItem(FWindow* window) const {
  const int index = getSplitWindowItemIndex(window);
  return index < 0 ? nullptr : m_items[static_cast<size_t>(index)];
}

FSplitWindowItem* FSplitWindow::getSplitWindowItem(int position) const {
  return position >= 0 && position < getNumberOfItems() ? m_items[static_cast<size_t>(position)] : nullptr;
}

int FSplitWindow::getSplitWindowItemIndex(FWindow* window) const {
  // Refused up front, as null would otherwise match an item without a window.
  if (!window) return -1;
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->getWindow() == window) return static_cast<int>(i);
  return -1;
}

// ---- Listeners --------------------------------------------------------------------------------

void FSplitWindow::addSplitWindowListener(FSplitWindowListener* listener) {
  if (listener && !findSplitWindowListener(listener)) m_listeners.push_back(listener);
}

void FSplitWindow::removeSplitWindowListener(FSplitWindowListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

FSplitWindowListener* FSplitWindow::getSplitWindowListener(int index) const {
  return index >= 0 && index < getNumberOfSplitWindowListeners() ? m_listeners[static_cast<size_t>(index)] : nullptr;
}

bool FSplitWindow::findSplitWindowListener(FSplitWindowListener* listener) const {
  return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void FSplitWindow::fireWindowAdded() {
  auto* event = new FSplitWindowEvent(this, 0);
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  // Listeners may add or remove listeners while being called, which would upset a loop over
  // m_listeners itself. The loop runs over a copy, and the test before each call skips those
  // removed in the meantime. fireWindowRemoved works the same way.
  const std::vector<FSplitWindowListener*> listeners = m_listeners;
  for (FSplitWindowListener* l : listeners)
    if (findSplitWindowListener(l)) l->onWindowAdded(*event);
}

void FSplitWindow::fireWindowRemoved() {
  auto* event = new FSplitWindowEvent(this, 0);
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  const std::vector<FSplitWindowListener*> listeners = m_listeners;
  for (FSplitWindowListener* l : listeners)
    if (findSplitWindowListener(l)) l->onWindowRemoved(*event);
}

// ---- Sizes and layout -------------------------------------------------------------------------

int FSplitWindow::computeFreeSpace() const {
  // What the percentages refer to: the extent along the axis less dividers and panes of forced
  // size. A width of 400 with one divider of 5 and a forced pane of 95 leaves 300. The result is
  // negative when those need more than there is.
  int free = m_orientation == VERTICAL ? getHeight() : getWidth();
  for (const FSplitWindowItem* item : m_items) {
    if (item->getType() == FSplitWindowItem::DIVIDER && item->getWindow()) free -= m_dividerSize;
    if (item->getType() == FSplitWindowItem::PANE && item->isForcedWindowSize()) free -= item->getWindowSize();
  }
  return free;
}

void FSplitWindow::computeWindowsSize() {
  const int free = computeFreeSpace();
  FSplitWindowItem* remainder = nullptr;
  // The last pane takes what the others leave, so rounding opens no gap at the end. If it has a
  // forced size, no pane takes up the rounding difference.
  if (!m_items.empty() && m_items.back()->getType() == FSplitWindowItem::PANE && !m_items.back()->isForcedWindowSize())
    remainder = m_items.back();
  int given = 0;
  for (FSplitWindowItem* item : m_items) {
    if (item->getType() != FSplitWindowItem::PANE || item->isForcedWindowSize()) continue;
    if (item == remainder) {
      item->setWindowSize(free - given);
      continue;
    }
    // Rounded to the nearest pixel in single precision, as the shares were always computed.
    const float exact = item->getWindowPercentage() * static_cast<float>(free) / 100.0f;
    // With 301 pixels free and two panes of 50 percent, 150.5 becomes 151 for the first, and the
    // last gets the remaining 150.
    const int size = static_cast<int>((exact * 2.0f + 1.0f) * 0.5f);
    item->setWindowSize(size);
    given += size;
  }
}

bool FSplitWindow::computePreferredSize(int& w, int& h) {
  if (!isUserPreferredSize() && (getPreferredWidth() != 0 || getPreferredHeight() != 0)) {
    getPreferredSize(w, h);
    return true;
  }
  int width = 0;
  int height = 0;
  for (FSplitWindowItem* item : m_items) {
    FWindow* window = item->getWindow();
    if (!window) continue;
    int cw = 0;
    int ch = 0;
    window->computePreferredSize(cw, ch);
    // Along the axis the extents add up; across it the largest one counts.
    if (m_orientation == VERTICAL) {
      width = std::max(width, cw);
      height += ch;
    } else {
      width += cw;
      height = std::max(height, ch);
    }
  }
  storePreferredSize(width, height);
  w = width;
  h = height;
  return true;
}

void FSplitWindow::layout() {
  // An empty window stays marked as invalid, so the first layout after a pane is added is not
  // skipped.
  if (isLayoutValid() || m_items.empty()) return;
  int w = 0;
  int h = 0;
  computePreferredSize(w, h);
  // Uses this window's current size and must precede the loop, which reads the sizes it stores in
  // the items.
  computeWindowsSize();
  wxWindow* peer = getWxWindow();
  // Holds back drawing while the children move one by one. Each Freeze needs its Thaw, so the code
  // between them must not return early.
  if (peer) peer->Freeze();
  const bool vertical = m_orientation == VERTICAL;
  int offset = 0;
  for (FSplitWindowItem* item : m_items) {
    FWindow* window = item->getWindow();
    if (!window) continue;
    if (item->getType() == FSplitWindowItem::DIVIDER) {
      if (vertical) {
        window->setSize(getWidth(), m_dividerSize);
        window->setPosition(0, offset);
      } else {
        window->setSize(m_dividerSize, getHeight());
        window->setPosition(offset, 0);
      }
      offset += m_dividerSize;
    } else {
      // The last pane's remainder can be negative in a window that is too small; it is then shown
      // with size 0, and the offset does not run backwards.
      const int size = std::max(item->getWindowSize(), 0);
      if (vertical) {
        window->setPosition(0, offset);
        window->setSize(getWidth(), size);
      } else {
        window->setPosition(offset, 0);
        window->setSize(size, getHeight());
      }
      window->layout();
      offset += size;
    }
  }
  if (peer) peer->Thaw();
  setLayoutValid(true);
}

// ---- Percentages ------------------------------------------------------------------------------

void FSplitWindow::computeWindowsPercentage() {
  const auto at = std::find(m_items.begin(), m_items.end(), m_draggedDivider);
  // Nothing changes without a dragged divider or when it lacks a neighbour on either side; the
  // accesses to at - 1 and at + 1 below depend on this.
  if (at == m_items.end() || at == m_items.begin() || at + 1 == m_items.end()) return;
  FSplitWindowItem* before = *(at - 1);
  FSplitWindowItem* after = *(at + 1);
  if (!before->getWindow() || !after->getWindow()) return;
  // Only the two neighbours trade space and their sum stays the same, so the other panes keep
  // their shares. With 30 and 20 percent, sizes of 150 and 100, and the divider dropped 200 pixels
  // from the start of the first pane, that pane gets 200 * 50 / 250 = 40 and the other 10.
  const float total = before->getWindowPercentage() + after->getWindowPercentage();
  const int sizes = before->getWindowSize() + after->getWindowSize();
  if (sizes == 0) return;
  const float share = static_cast<float>(m_draggedDivider->getWindowPosition() - positionAlong(before->getWindow())) *
                      total / static_cast<float>(sizes);
  before->setWindowPercentage(share);
  after->setWindowPercentage(total - share);
}

// Works out the shares of all unforced panes from their pixel sizes: 90 of 300 free pixels become
// 30 percent. With no free space nothing is changed.
void FSplitWindow::computeWindowsPercentage2() {
  const int free = computeFreeSpace();
  if (free == 0) return;
  FSplitWindowItem* last = nullptr;
  for (FSplitWindowItem* item : m_items) {
    if (item->getType() != FSplitWindowItem::PANE || item->isForcedWindowSize()) continue;
    const float share = static_cast<float>(item->getWindowSize()) / static_cast<float>(free) * 100.0f;
    // Such a pane is fixed at 18 pixels with a share of 0. From then on computeFreeSpace subtracts
    // it and computeWindowsSize leaves it alone.
    if (share < 0 || share > 100 || item->getWindowSize() < 18) {
      item->setWindowSize(18);
      item->setForcedWindowSize(true);
      item->setWindowPercentage(0);
    } else {
      item->setWindowPercentage(share);
    }
    last = item;
  }
  const float total = computeTotalWindowsPercentage();
  // The last pane handled absorbs the difference, bringing the total to 100 up to float rounding.
  if (last && total != 100.0f) last->setWindowPercentage(last->getWindowPercentage() + 100.0f - total);
}

float FSplitWindow::computeTotalWindowsPercentage() const {
  float total = 0;
  for (const FSplitWindowItem* item : m_items)
    if (item->getType() == FSplitWindowItem::PANE) total += item->getWindowPercentage();
  return total;
}

float FSplitWindow::convertWindowSizeToPercentage(int size) const {
  // The same base as in computeWindowsSize, so 45 pixels of 300 free ones are 15 percent. Without
  // free space the answer is 0 instead of a division by zero.
  const int free = computeFreeSpace();
  return free == 0 ? 0.0f : static_cast<float>(size) * 100.0f / static_cast<float>(free);
}

// ---- Dragging a divider -----------------------------------------------------------------------

void FSplitWindow::initDividerDragging(FWindow* divider, const Vector2s& pointer) {
  m_dragStart = along(pointer);
  const int index = getSplitWindowItemIndex(divider);
  if (index < 0 || m_items[static_cast<size_t>(index)]->getType() != FSplitWindowItem::DIVIDER) return;
  m_draggedDivider = m_items[static_cast<size_t>(index)];
  const FWindow* before = index > 0 ? m_items[static_cast<size_t>(index) - 1]->getWindow() : nullptr;
  const FWindow* after = index + 1 < getNumberOfItems() ? m_items[static_cast<size_t>(index) + 1]->getWindow() : nullptr;
  // The limits keep both neighbours at or above their minimum. A first pane at 0 with minimum 40
  // and a second from 205 with extent 195 and minimum 50 let the position run from 40 to 350.
  m_lowest = before ? positionAlong(before) + minimumAlong(before) : 0;
  m_highest = after ? positionAlong(after) + extentAlong(after) - minimumAlong(after)
                    : (m_orientation == VERTICAL ? getHeight() : getWidth());
  m_dragging = true;
}

void FSplitWindow::resetDividerDragging() {
  m_draggedDivider = nullptr;
  m_lowest = -1;
  m_highest = -1;
  m_dragging = false;
}

bool FSplitWindow::checkDividerPosition(int& position) const {
  // If the two minimums don't fit together and the lower limit exceeds the upper one, the upper
  // one wins. The result is always true; the correction comes back through position.
  position = std::min(std::max(position, m_lowest), m_highest);
  return true;
}

namespace {

// The divider an event comes from, when it is one of this split window's.
FWindow* dividerOf(const FSplitWindow& split, FMouseEvent& e) {
  // makeDivider registers this listener on FWindow objects, which is what the cast relies on for
  // their events.
  auto* source = static_cast<FWindow*>(e.getSource());
  const int index = split.getSplitWindowItemIndex(source);
  return index >= 0 && split.getSplitWindowItem(index)->getType() == FSplitWindowItem::DIVIDER ? source : nullptr;
}

}  // namespace

void FSplitWindow::onMousePressed(FMouseEvent& e) {
  FWindow* divider = dividerOf(*this, e);
  if (!divider) return;
  // With the mouse captured, drag and release events still arrive when the pointer leaves the
  // narrow divider.
  if (!divider->isMouseCaptured()) divider->captureMouse();
  initDividerDragging(divider, e.getMousePosition());
}

void FSplitWindow::onMouseDragged(FMouseEvent& e) {
  if (!m_dragging) return;
  FWindow* divider = dividerOf(*this, e);
  if (!divider) return;
  // If the capture was lost during a drag, it is taken again and the drag starts anew from the
  // current pointer, with fresh limits.
  if (!divider->isMouseCaptured()) {
    divider->captureMouse();
    initDividerDragging(divider, e.getMousePosition());
  }
  if (!m_draggedDivider) return;
  int position = positionAlong(divider) + along(e.getMousePosition()) - m_dragStart;
  checkDividerPosition(position);
  // The clamped position is kept in the item, where computeWindowsPercentage reads it on release.
  // Until then this handler moves only the divider; the panes get their new sizes from the layout
  // after the release.
  m_draggedDivider->setWindowPosition(position);
  const int shown = position - m_dividerSize / 2;
  if (m_orientation == VERTICAL)
    divider->setPosition(0, shown);
  else
    divider->setPosition(shown, 0);
  paintImmediately();
}

void FSplitWindow::onMouseReleased(FMouseEvent& e) {
  if (!m_dragging) return;
  FWindow* divider = dividerOf(*this, e);
  if (!divider || !divider->isMouseCaptured()) return;
  const bool moved = along(e.getMousePosition()) != m_dragStart;
  // Needs m_draggedDivider, so it comes before the reset. A click without movement leaves the
  // shares and the layout as they were.
  if (moved) computeWindowsPercentage();
  resetDividerDragging();
  divider->releaseMouse();
  if (!moved) return;
  // Without this the layout would still count as valid, and layout would return before applying
  // the new shares.
  invalidateLayout();
  layout();
  repaint();
}

// ---- Description ------------------------------------------------------------------------------

namespace {

wxString escapeAttribute(const wxString& text) {
  wxString out;
  // Each character is looked at once, so the ampersands of the replacements are not escaped again.
  // Single quotes pass unchanged, because getXMLDescription puts its attributes in double quotes.
  for (wxUniChar c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

}  // namespace

wxString FSplitWindow::getXMLDescription() {
  wxString xml = "<split-window id=\"" + escapeAttribute(getId()) + "\" orientation=\"" +
                 (m_orientation == VERTICAL ? "vertical" : "horizontal") + "\">\n";
  for (const FSplitWindowItem* item : m_items) {
    // Dividers are left out: their number and places follow from the panes, which are written in
    // list order. A share of 33.5 appears as 33.500000.
    if (item->getType() != FSplitWindowItem::PANE || !item->getWindow()) continue;
    // "%f" whatever the locale's decimal separator.
    xml += "<window id=\"" + escapeAttribute(item->getWindow()->getId()) + "\" percentage=\"" +
           wxString::FromCDouble(item->getWindowPercentage(), 6) + "\"/>\n";
  }
  xml += "</split-window>\n";
  return xml;
}
