/*
 * Sets children one after another along the orientation, starting where the layout's own alignment
 * puts the block. layout needs the preferred size of the whole block first, to find that start,
 * and then moves a cursor through the items in order.
 */
#include "framework/widgets/FFlowLayout.h"

#include "framework/widgets/LayoutPlacement.h"

using LayoutPlacement::LayoutBox;
using LayoutPlacement::alongX;
using LayoutPlacement::alongY;
using LayoutPlacement::half;
using LayoutPlacement::place;

void FFlowLayout::addContainer(FContainer* container, Alignment alignment, int index) {
  if (!container) return;
  addItem(new FLayoutItem(container, alignment, FILL_NONE), index);
}

void FFlowLayout::replaceContainer(int index, FContainer* container) {
  FLayoutItem* item = getItem(index);
  if (container && item) item->setContainer(container);
}

void FFlowLayout::layout() {
  int wp = 0;
  int hp = 0;
  computePreferredSize(wp, hp);
  const LayoutBox box(*this);
  const int X = box.X, Y = box.Y, W = box.W, H = box.H, T = box.T, L = box.L, B = box.B, R = box.R;
  const bool horizontal = m_orientation == HORIZONTAL;
  // The block's start: the margin before it is counted inside the preferred size too.
  int cursor;
  // With X 0, W 300, margins of 10 and 80 of children, wp is 100: right alignment starts at 0 + 10
  // + 300 - 100 = 210 and ends at 290, just before the right margin; centring starts at 10 + 150 -
  // 50 = 110.
  if (horizontal)
    cursor = m_alignment == ALIGN_LEFT ? X + L : (m_alignment == ALIGN_RIGHT ? X + L + W - wp : X + L + half(W) - half(wp));
  else
    cursor = m_alignment == ALIGN_TOP ? Y + T : (m_alignment == ALIGN_BOTTOM ? Y + T + H - hp : Y + T + half(H) - half(hp));
  for (int i = 0; i < getNumberOfItems(); ++i) {
    const FLayoutItem* item = getItem(i);
    FContainer* c = item->getContainer();
    // An item without a container moves the cursor by neither a size nor a gap.
    if (!c) continue;
    int pw = 0;
    int ph = 0;
    c->getPreferredSize(pw, ph);
    if (horizontal) {
      // Across the axis the child is aligned within the strip between the two margins.
      place(c, cursor, alongY(item->getAlignment(), Y + T, H - B - T, ph), pw, ph);
      cursor += pw + m_gap;
    } else {
      place(c, alongX(item->getAlignment(), X + L, W - R - L, pw), cursor, pw, ph);
      cursor += ph + m_gap;
    }
  }
}
