/*
 * Keeps up to four views in slots and gives each shown one its rectangle for the current split
 * mode. The slot table says which item stands where, while the inherited item list holds the same
 * items, so adding and removing work on both. A change of mode first updates visibility, then
 * places the views, then redraws. Placement uses the actual size of the layout; the preferred size
 * is worked out separately from the views themselves.
 */
#include "framework/widgets/FViewLayout.h"

#include "framework/foundation/Framework.h"

#include <algorithm>

FViewLayout::~FViewLayout() { removeAll(); }

// Rows follow the order of SplitMode and columns are slots, so a new mode needs a row here, a
// wider range check and a case in layout().
bool FViewLayout::isSlotShown(int mode, int slot) {
  static const bool shown[7][4] = {
      {true, false, true, true},   // bottom
      {true, true, true, true},    // four
      {true, true, true, false},   // left
      {true, true, false, true},   // right
      {true, false, false, false}, // single
      {true, true, true, false},   // top
      {true, true, false, false},  // vertical
  };
  if (slot < 0 || slot > 3) return false;
  // An unknown mode places nothing but shows every occupied slot.
  return mode < 0 || mode > 6 ? true : shown[mode][slot];
}

void FViewLayout::addContainer(FContainer* view, int slot) {
  if (!view || slot < -1 || slot > 3) return;
  auto* item = new FLayoutItem(view, ALIGN_CENTER, FILL_NONE);
  int taken = slot;
  if (slot >= 0) {
    // The previous item leaves both the slot and the item list before the new one takes the slot.
    removeItem(m_slots.get(slot));
    m_slots.set(slot, item);
  } else {
    taken = m_slots.firstEmpty();
    if (taken >= 0) m_slots.set(taken, item);
  }
  // With no slot given, only an item that took slot 3 goes to list position 3.
  addItem(item, slot == -1 && taken == 3 ? 3 : slot);
}

void FViewLayout::removeContainer(FContainer* view) {
  if (!view) return;
  for (int slot = 0; slot < 4; ++slot)
    if (m_slots.container(slot) == view) {
      removeItem(m_slots.get(slot));
      return;
    }
}

FContainer* FViewLayout::getSlotContainer(int slot) const {
  return m_slots.container(slot);
}

void FViewLayout::removeItem(FLayoutItem* item) {
  if (!item) return;
  m_slots.release(item);
  FLayout::removeItem(item);
}

void FViewLayout::removeItem(int index) {
  m_slots.release(getItem(index));
  FLayout::removeItem(index);
}

void FViewLayout::removeAll() {
  // Slots are released before the base class drops its items, so no slot goes on referring to an
  // item that has left the list.
  m_slots.releaseAll();
  FLayout::removeAll();
}

void FViewLayout::setVisible(bool visible) {
  FContainer::setVisible(visible);
  for (int slot : {1, 2, 3, 0})
    if (FContainer* view = getSlotContainer(slot)) view->setVisible(isSlotShown(m_splitMode, slot) ? visible : false);
}

void FViewLayout::setSplitMode(SplitMode mode) {
  m_splitMode = mode;
  setVisible(isVisible());
  invalidateLayout();
  layout();
  Framework::redrawViews(true);
}

bool FViewLayout::computePreferredSize(int& w, int& h) {
  if (FContainer::computePreferredSize(w, h)) return true;
  int width = 0;
  int height = 0;
  for (int slot = 0; slot < 4; ++slot)
    if (FContainer* view = getSlotContainer(slot)) {
      int vw = 0;
      int vh = 0;
      view->computePreferredSize(vw, vh);
      // Takes the largest width and the largest height separately: views of 100x50 and 80x70 give
      // 100x70 before margins.
      width = std::max(width, vw);
      height = std::max(height, vh);
    }
  w = width + m_leftMargin + m_rightMargin;
  h = height + m_topMargin + m_bottomMargin;
  storePreferredSize(w, h);
  return true;
}

void FViewLayout::layout() {
  int w = 0;
  int h = 0;
  computePreferredSize(w, h);
  const int left = getXPosition() + m_leftMargin;
  const int top = getYPosition() + m_topMargin;
  const int iw = getWidth() - m_rightMargin - m_leftMargin;
  const int ih = getHeight() - m_bottomMargin - m_topMargin;
  const int a = iw / 2;
  const int b = ih / 2;
  struct Rect {
    int x, y, w, h;
  };
  // The quarters are the starting point, and each mode replaces just the rectangles that differ.
  // An inner area of 101x51 at (0,0) gives a = 50 and b = 25, so q3 is (50,25) with size 50x25.
  const Rect q0{left, top, a, b}, q1{left + a, top, a, b}, q2{left, top + b, a, b}, q3{left + a, top + b, a, b};
  Rect r[4] = {q0, q1, q2, q3};
  switch (m_splitMode) {
    case SPLIT_BOTTOM: r[0] = {left, top, iw, b}; break;
    case SPLIT_FOUR: break;
    case SPLIT_LEFT: r[1] = {left + a, top, a, ih}; break;
    case SPLIT_RIGHT: r[0] = {left, top, a, ih}; break;
    case SPLIT_SINGLE: r[0] = {left, top, iw, ih}; break;
    case SPLIT_TOP: r[2] = {left, top + b, iw, b}; break;
    case SPLIT_VERTICAL:
      r[0] = {left, top, a, ih};
      r[1] = {left + a, top, a, ih};
      break;
    // An unknown mode leaves before the loop, so the views keep their last position and size.
    default: return;
  }
  for (int slot = 0; slot < 4; ++slot) {
    FContainer* view = getSlotContainer(slot);
    if (!view || !isSlotShown(m_splitMode, slot)) continue;
    view->setPosition(r[slot].x, r[slot].y);
    view->setSize(r[slot].w, r[slot].h);
  }
}
