/*
 * Lays the children out along one axis in two passes over the items. The first adds up the
 * proportions and takes the preferred extents of share-0 children off the inner extent; the second
 * turns shares into pixels and places the containers with a running cursor. Two loops are needed
 * because the pixels per share depend on all the items.
 */
#include "framework/widgets/FProportionalLayout.h"

#include "framework/widgets/LayoutPlacement.h"

using LayoutPlacement::place;

void FProportionalLayout::addContainer(FContainer* container, int proportion, int index) {
  if (!container) return;
  addItem(new FProportionalLayoutItem(container, proportion), index);
}

namespace {

int proportionOf(const FLayoutItem* item) {
  // An item of another type counts as proportion 0, so it keeps its preferred extent.
  const auto* p = dynamic_cast<const FProportionalLayoutItem*>(item);
  return p ? p->getProportion() : 0;
}

}  // namespace

void FProportionalLayout::layout() {
  int w = 0;
  int h = 0;
  computePreferredSize(w, h);
  const int X = getXPosition();
  const int Y = getYPosition();
  const int IW = getWidth() - m_leftMargin - m_rightMargin;
  const int IH = getHeight() - m_bottomMargin - m_topMargin;
  const bool vertical = m_orientation == VERTICAL;
  const int n = getNumberOfItems();
  int available = vertical ? IH : IW;
  int total = 0;
  for (int i = 0; i < n; ++i) {
    const FLayoutItem* item = getItem(i);
    const int proportion = proportionOf(item);
    total += proportion;
    if (proportion == 0 && item->getContainer()) {
      int pw = 0;
      int ph = 0;
      item->getContainer()->getPreferredSize(pw, ph);
      available -= vertical ? ph : pw;
    }
  }
  if (n >= 2) available -= (n - 1) * m_gap;
  // Integer division: 100 pixels for proportions 1 and 2 give a unit of 33, so extents of 33 and
  // 66, and the last pixel stays empty. With no proportions at all the unit is 0, which avoids
  // dividing by zero.
  const int unit = total > 0 ? available / total : 0;
  int cursor = vertical ? Y + m_topMargin : X + m_leftMargin;
  for (int i = 0; i < n; ++i) {
    const FLayoutItem* item = getItem(i);
    FContainer* c = item->getContainer();
    if (!c) continue;
    int pw = 0;
    int ph = 0;
    c->getPreferredSize(pw, ph);
    const int proportion = proportionOf(item);
    if (vertical) {
      const int extent = proportion != 0 ? proportion * unit : ph;
      place(c, X + m_leftMargin, cursor, IW, extent);
      cursor += extent + m_gap;
    } else {
      const int extent = proportion != 0 ? proportion * unit : pw;
      place(c, cursor, Y + m_topMargin, extent, IH);
      cursor += extent + m_gap;
    }
  }
}
