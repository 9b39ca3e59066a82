/*
 * Places children at stored offsets and measures the area they span. Each child's offset lives in
 * its FFreeLayoutItem, and layout adds it to the layout's current position, so moving the layout
 * takes effect on the children at the next layout call.
 */
#include "framework/widgets/FFreeLayout.h"

#include <algorithm>

void FFreeLayout::addContainer(FContainer* container, int x, int y, Filling filling, int index) {
  if (!container) return;
  auto* item = new FFreeLayoutItem(container, x, y);
  item->setFilling(filling);
  addItem(item, index);
}

void FFreeLayout::setContainerRelativePosition(FContainer* container, int x, int y) {
  // The cast gives null both for an unknown container and for an item of another type, and either
  // is ignored.
  if (auto* item = dynamic_cast<FFreeLayoutItem*>(getItem(container))) item->setRelativePosition(x, y);
}

void FFreeLayout::getContainerRelativePosition(FContainer* container, int& x, int& y) const {
  if (auto* item = dynamic_cast<FFreeLayoutItem*>(getItem(container))) item->getRelativePosition(x, y);
}

namespace {

void relativePosition(const FLayoutItem* item, int& x, int& y) {
  // An item that is not an FFreeLayoutItem counts as placed at 0, 0.
  x = y = 0;
  if (const auto* free = dynamic_cast<const FFreeLayoutItem*>(item)) free->getRelativePosition(x, y);
}

}  // namespace

bool FFreeLayout::computePreferredSize(int& w, int& h) {
  if (FContainer::computePreferredSize(w, h)) return true;
  int width = 0;
  int height = 0;
  for (int i = 0; i < getNumberOfItems(); ++i) {
    FContainer* c = getContainer(i);
    if (!c) continue;
    int x = 0;
    int y = 0;
    relativePosition(getItem(i), x, y);
    int cw = 0;
    int ch = 0;
    c->computePreferredSize(cw, ch);
    // The far edge counts, not the sum of widths: children at x 0, width 50, and x 10, width 80,
    // give 90.
    width = std::max(width, x + cw);
    height = std::max(height, y + ch);
  }
  w = m_leftMargin + m_rightMargin + width;
  h = m_topMargin + m_bottomMargin + height;
  storePreferredSize(w, h);
  return true;
}

void FFreeLayout::layout() {
  int w = 0;
  int h = 0;
  // The results are not used here; the call brings the preferred sizes up to date before the
  // children are asked for theirs.
  computePreferredSize(w, h);
  for (int i = 0; i < getNumberOfItems(); ++i) {
    const FLayoutItem* item = getItem(i);
    FContainer* c = item->getContainer();
    if (!c) continue;
    int x = 0;
    int y = 0;
    relativePosition(item, x, y);
    int pw = 0;
    int ph = 0;
    c->getPreferredSize(pw, ph);
    // Position first here, then size.
    c->setPosition(getXPosition() + x, getYPosition() + y);
    // In a layout 200 wide, a filling child at x 30 becomes 170 wide. The height stays the
    // preferred one for every filling.
    c->setSize(item->getFilling() == FILL_HORIZONTAL ? getWidth() - x : pw, ph);
    c->layout();
  }
}
