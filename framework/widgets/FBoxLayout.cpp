/*
 * Sizes and places children in one row or column. FLineLayout adds up the preferred extents, and
 * FBoxLayout::layout compares that total with the real size to find the space left over. It splits
 * this space by the weights kept in the box items, then walks a cursor along the axis, placing one
 * child after another in item order.
 */
#include "framework/widgets/FBoxLayout.h"

#include "framework/widgets/LayoutPlacement.h"

#include <algorithm>

using LayoutPlacement::LayoutBox;
using LayoutPlacement::alongX;
using LayoutPlacement::alongY;
using LayoutPlacement::fillsX;
using LayoutPlacement::fillsY;
using LayoutPlacement::half;
using LayoutPlacement::place;

bool FLineLayout::computePreferredSize(int& w, int& h) {
  if (FContainer::computePreferredSize(w, h)) return true;
  int along = 0;
  int across = 0;
  const int n = getNumberOfItems();
  for (int i = 0; i < n; ++i) {
    FContainer* c = getContainer(i);
    if (!c) continue;
    int cw = 0;
    int ch = 0;
    c->computePreferredSize(cw, ch);
    along += m_orientation == HORIZONTAL ? cw : ch;
    across = std::max(across, m_orientation == HORIZONTAL ? ch : cw);
  }
  // The test keeps an empty layout from subtracting a gap from its size.
  if (n >= 1) along += (n - 1) * m_gap;
  w = (m_orientation == HORIZONTAL ? along : across) + m_leftMargin + m_rightMargin;
  h = (m_orientation == HORIZONTAL ? across : along) + m_topMargin + m_bottomMargin;
  storePreferredSize(w, h);
  return true;
}

void FBoxLayout::addContainer(FContainer* container, Alignment alignment, Filling filling, int expanding, int index) {
  if (!container) return;
  addItem(new FBoxLayoutItem(container, alignment, filling, expanding), index);
}

void FBoxLayout::addBlank(int size, int expanding, int index) {
  auto* blank = m_orientation == HORIZONTAL ? new FBlankContainer(size, 0) : new FBlankContainer(0, size);
  blank->setNewLayoutSystem(true);
  // FILL_BOTH lets the blank itself grow by its share, so a blank of size 0 with a weight works as
  // a spring that pushes the later children along.
  addItem(new FBoxLayoutItem(blank, ALIGN_CENTER, FILL_BOTH, expanding), index);
}

namespace {

// Every item of a box layout is a box item when only the box adders made them; any other item
// takes no share.
int expandingOf(const FLayoutItem* item) {
  const auto* box = dynamic_cast<const FBoxLayoutItem*>(item);
  return box ? box->getExpanding() : 0;
}

}  // namespace

void FBoxLayout::layout() {
  int prefW = 0;
  int prefH = 0;
  computePreferredSize(prefW, prefH);
  const LayoutBox box(*this);
  const int X = box.X, Y = box.Y, W = box.W, H = box.H, T = box.T, L = box.L, B = box.B, R = box.R;
  const bool horizontal = m_orientation == HORIZONTAL;
  // Held at zero when the box is smaller than preferred: children then keep their preferred extent
  // along the axis instead of shrinking.
  const int extra = std::max(horizontal ? W - prefW : H - prefH, 0);
  const int n = getNumberOfItems();
  int weights = 0;
  for (int i = 0; i < n; ++i) weights += expandingOf(getItem(i));
  // Whole units only: 100 extra pixels over weights 1 and 2 give a unit of 33, shares of 33 and
  // 66, and one pixel left after the last child. The test also avoids a division by zero.
  const int unit = weights > 0 ? extra / weights : 0;

  int cursor = horizontal ? X + L : Y + T;
  for (int i = 0; i < n; ++i) {
    const FLayoutItem* item = getItem(i);
    FContainer* c = item->getContainer();
    if (!c) continue;
    const int share = weights > 0 ? expandingOf(item) * unit : 0;
    int pw = 0;
    int ph = 0;
    c->getPreferredSize(pw, ph);
    const Filling f = item->getFilling();
    const Alignment a = item->getAlignment();
    int w = pw;
    int h = ph;
    if (horizontal) {
      int x = cursor;
      int y = Y + T;
      int advance = pw;
      if (!fillsY(f)) y = alongY(a, Y + T, H - B - T, ph);
      // The child keeps its width inside a slot widened by the share. With the cursor at 10, a
      // width of 40 and a share of 30, the slot is 70 wide and a centred child starts at 10 + 35 -
      // 20 = 25.
      if (share > 0 && !fillsX(f)) {
        x = a == ALIGN_RIGHT ? cursor + share : (a == ALIGN_LEFT ? cursor : cursor + half(pw + share) - half(pw));
        advance = pw + share;
      }
      if (fillsX(f)) advance = w = pw + share;
      if (fillsY(f)) h = H - B - T;
      place(c, x, y, w, h);
      cursor += advance + m_gap;
    } else {
      int x = X + L;
      int y = cursor;
      int advance = ph;
      if (!fillsX(f)) x = alongX(a, X + L, W - R - L, pw);
      // The same as for a row with the axes exchanged. Only ALIGN_TOP and ALIGN_BOTTOM move the
      // child to an end of its slot; other alignments centre it along the column.
      if (share > 0 && !fillsY(f)) {
        y = a == ALIGN_BOTTOM ? cursor + share : (a == ALIGN_TOP ? cursor : cursor + half(ph + share) - half(ph));
        advance = ph + share;
      }
      if (fillsY(f)) advance = h = ph + share;
      if (fillsX(f)) w = W - R - L;
      place(c, x, y, w, h);
      cursor += advance + m_gap;
    }
  }
}
