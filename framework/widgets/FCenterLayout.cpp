/*
 * Places up to three children along one axis, the middle one centred in the whole box and the
 * other two filling the room on either side. Children are held in region slots as well as in the
 * general item list, and the removing methods clear the slot before the list entry. Measuring and
 * placing go by the slots alone, so an item added with a region outside them is neither counted
 * nor placed.
 */
#include "framework/widgets/FCenterLayout.h"

#include "framework/widgets/LayoutPlacement.h"

#include <algorithm>

using LayoutPlacement::half;
using LayoutPlacement::place;

FCenterLayout::~FCenterLayout() { removeAll(); }

void FCenterLayout::addContainer(FContainer* container, CenterRegion region) {
  if (!container) return;
  auto* item = new FLayoutItem(container, ALIGN_CENTER, FILL_NONE);
  if (m_regions.isSlot(region)) {
    // Removes the previous child first; once the slot held the new item, the old one could no
    // longer be found through it.
    removeItem(m_regions.get(region));
    m_regions.set(region, item);
  }
  addItem(item);
}

FContainer* FCenterLayout::getContainer(CenterRegion region) const {
  return m_regions.container(region);
}

void FCenterLayout::removeItem(FLayoutItem* item) {
  if (!item) return;
  m_regions.release(item);
  FLayout::removeItem(item);
}

void FCenterLayout::removeItem(int index) {
  m_regions.release(getItem(index));
  FLayout::removeItem(index);
}

void FCenterLayout::removeAll() {
  m_regions.releaseAll();
  FLayout::removeAll();
}

bool FCenterLayout::computePreferredSize(int& w, int& h) {
  int along = 0;
  int across = 0;
  int k = 0;
  for (int region = 0; region < 3; ++region) {
    FContainer* c = m_regions.container(region);
    if (!c) continue;
    ++k;
    int cw = 0;
    int ch = 0;
    c->computePreferredSize(cw, ch);
    along += m_orientation == VERTICAL ? ch : cw;
    across = std::max(across, m_orientation == VERTICAL ? cw : ch);
  }
  // One gap between each pair of occupied regions: children of 20, 30 and 20 with a gap of 5 need
  // 80, and a single child needs no gap.
  along += k == 3 ? 2 * m_gap : (k == 2 ? m_gap : 0);
  w = (m_orientation == VERTICAL ? across : along) + m_leftMargin + m_rightMargin;
  h = (m_orientation == VERTICAL ? along : across) + m_topMargin + m_bottomMargin;
  storePreferredSize(w, h);
  return true;
}

void FCenterLayout::layout() {
  int w = 0;
  int h = 0;
  // Needed for the sizes it has the children compute, as the middle child's preferred size is read
  // below; w and h are not used again.
  computePreferredSize(w, h);
  const int X = getXPosition();
  const int Y = getYPosition();
  const int W = getWidth();
  const int H = getHeight();
  const int L = m_leftMargin;
  const int T = m_topMargin;
  const int IW = W - L - m_rightMargin;
  const int IH = H - m_bottomMargin - T;
  // Without a middle child the others meet at the centre.
  int pm = 0;
  int qm = 0;
  FContainer* middle = m_regions.container(CENTER_MIDDLE);
  if (middle) middle->getPreferredSize(pm, qm);
  FContainer* start = m_regions.container(CENTER_START);
  FContainer* end = m_regions.container(CENTER_END);
  if (m_orientation == VERTICAL) {
    // With a height of 200, margins of 10, a middle child of 40 and a gap of 5, the middle starts
    // at 80. The start child gets 90 - 5 - 20 = 65, from 10 to 75, and the end child also 65, from
    // 125 to 190.
    const int my = Y + half(H) - half(qm);
    if (middle) place(middle, X + L, my, IW, qm);
    if (start) place(start, X + L, Y + T, IW, half(IH) - m_gap - half(qm));
    if (end) place(end, X + L, my + qm + m_gap, IW, half(IH) - half(qm) - m_gap);
  } else {
    // The same split along x. The start and end children get their width from the box and the
    // middle child, not from their own preferred width.
    const int mx = X + half(W) - half(pm);
    if (middle) place(middle, mx, Y + T, pm, IH);
    if (start) place(start, X + L, Y + T, half(IW) - m_gap - half(pm), IH);
    if (end) place(end, mx + pm + m_gap, Y + T, half(IW) - half(pm) - m_gap, IH);
  }
}
