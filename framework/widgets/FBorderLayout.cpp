/*
 * Arranges up to five children as bands around a centre. Each placed item is known twice, in a
 * region slot and in the general item list, so the adding and removing methods here keep both in
 * step. The layout works from the outside in: north and south take their heights first, west and
 * east share the band that remains, and the centre gets what is left between them. Sizes come from
 * computePreferredSize, which layout calls before it places anything.
 */
#include "framework/widgets/FBorderLayout.h"

#include "framework/widgets/LayoutPlacement.h"

#include <algorithm>

using LayoutPlacement::LayoutBox;
using LayoutPlacement::alongX;
using LayoutPlacement::alongY;
using LayoutPlacement::fillsX;
using LayoutPlacement::fillsY;
using LayoutPlacement::half;
using LayoutPlacement::place;

// Within a destructor the call runs this class's removeAll, so the slots are emptied while
// m_regions still exists.
FBorderLayout::~FBorderLayout() { removeAll(); }

void FBorderLayout::addContainer(FContainer* container, BorderRegion region, Alignment alignment,
                                 Filling filling) {
  if (!container) return;
  auto* item = new FLayoutItem(container, alignment, filling);
  // The old item leaves before the new one takes the slot; in the other order removeItem would
  // take out the new one. An empty slot needs no test of its own, as removeItem ignores null.
  if (m_regions.isSlot(region)) {
    removeItem(m_regions.get(region));
    m_regions.set(region, item);
  }
  addItem(item);
}

void FBorderLayout::removeContainer(BorderRegion region) {
  removeItem(m_regions.get(region));
}

FContainer* FBorderLayout::getContainer(BorderRegion region) const {
  return m_regions.container(region);
}

void FBorderLayout::removeItem(FLayoutItem* item) {
  if (!item) return;
  // The slot is released before the item leaves the list, so that no region goes on pointing to an
  // item that is gone.
  m_regions.release(item);
  FLayout::removeItem(item);
}

void FBorderLayout::removeItem(int index) {
  m_regions.release(getItem(index));
  FLayout::removeItem(index);
}

void FBorderLayout::removeAll() {
  m_regions.releaseAll();
  FLayout::removeAll();
}

void FBorderLayout::setVisible(bool visible) {
  FContainer::setVisible(visible);
  for (int region = 0; region < 5; ++region)
    if (FContainer* c = m_regions.container(region)) c->setVisible(visible);
}

bool FBorderLayout::computePreferredSize(int& w, int& h) {
  if (FContainer::computePreferredSize(w, h)) return true;
  int size[5][2] = {};
  for (int region = 0; region < 5; ++region)
    if (FContainer* c = m_regions.container(region)) c->computePreferredSize(size[region][0], size[region][1]);
  const auto occupied = [&](int region) { return m_regions.container(region) ? 1 : 0; };
  const int m = occupied(BORDER_CENTER) + occupied(BORDER_EAST) + occupied(BORDER_WEST);
  // Gaps lie between occupied neighbours, so two children take one and three take two. With west
  // 50 wide, centre 200, no east and a gap of 5, the middle row needs 255 before margins.
  const int gh = m == 2 ? 1 : (m == 3 ? 2 : 0);
  const int hm = std::max({size[BORDER_CENTER][1], size[BORDER_EAST][1], size[BORDER_WEST][1]});
  // North and south count as rows when occupied, but the middle row counts only when its height is
  // not zero. North 20 and south 10 around an empty middle give two rows and one gap, so a gap of
  // 4 makes 34 before margins.
  const int r = occupied(BORDER_NORTH) + occupied(BORDER_SOUTH) + (hm != 0 ? 1 : 0);
  const int gv = r == 2 ? 1 : (r == 3 ? 2 : 0);
  const int width = m_leftMargin + m_rightMargin +
                    std::max({size[BORDER_WEST][0] + size[BORDER_EAST][0] + size[BORDER_CENTER][0] + gh * m_hgap,
                              size[BORDER_NORTH][0], size[BORDER_SOUTH][0]});
  const int height = m_topMargin + m_bottomMargin + hm + size[BORDER_NORTH][1] + size[BORDER_SOUTH][1] + gv * m_vgap;
  // The user's size replaces the computed one only here, after the loop above has had each
  // region's child compute its own size.
  if (isUserPreferredSize()) {
    getPreferredSize(w, h);
    return true;
  }
  storePreferredSize(width, height);
  w = width;
  h = height;
  return true;
}

void FBorderLayout::layout() {
  int pw = 0;
  int ph = 0;
  // Run for its effect on the preferred sizes. The values in pw and ph are not used; both lambdas
  // capture them by reference and overwrite them with the size of the child in hand.
  computePreferredSize(pw, ph);
  const LayoutBox box(*this);
  const int X = box.X, Y = box.Y, W = box.W, H = box.H, T = box.T, L = box.L, B = box.B, R = box.R;
  const int IW = W - L - R;

  // North and south: the whole inner width, or the preferred width by the horizontal test.
  const auto placeBand = [&](int region, int y0, bool fromBottom) {
    FContainer* c = m_regions.container(region);
    if (!c) return 0;
    const FLayoutItem* item = m_regions.get(region);
    c->getPreferredSize(pw, ph);
    const int y = fromBottom ? y0 - ph : y0;
    if (fillsX(item->getFilling()))
      place(c, X + L, y, IW, ph);
    else
      place(c, alongX(item->getAlignment(), X + L, IW, pw), y, pw, ph);
    return ph;
  };
  const int hN = placeBand(BORDER_NORTH, Y + T, false);
  const int hS = placeBand(BORDER_SOUTH, Y + H - B, true);

  int top = Y + T;
  // The middle band is what the margins and the two outer bands leave. With a height of 300,
  // margins of 10, north 40 and a gap of 5, top moves to 55 below Y and 235 remain; a south of 30
  // takes 35 more, leaving 200.
  int hb = H - B - T;
  if (hN != 0) {
    top += hN + m_vgap;
    hb -= hN + m_vgap;
  }
  if (hS != 0) hb -= hS + m_vgap;

  // West and east: their preferred width over the middle band, or aligned in it by their own
  // vertical test.
  const auto placeSide = [&](int region, bool fromRight) {
    FContainer* c = m_regions.container(region);
    if (!c) return 0;
    const FLayoutItem* item = m_regions.get(region);
    c->getPreferredSize(pw, ph);
    const int x = fromRight ? X + W - R - pw : X + L;
    if (fillsY(item->getFilling()))
      place(c, x, top, pw, hb);
    else
      place(c, x, alongY(item->getAlignment(), top, hb, ph), pw, ph);
    return pw;
  };
  const int wW = placeSide(BORDER_WEST, false);
  const int wE = placeSide(BORDER_EAST, true);

  FContainer* c = m_regions.container(BORDER_CENTER);
  if (!c) return;
  const FLayoutItem* item = m_regions.get(BORDER_CENTER);
  int cx = X + L;
  // The centre's width shrinks by each side and its gap. An inner width of 400 with west 80, east
  // 60 and a gap of 5 leaves 250, starting 85 from the inner left edge.
  int e = IW;
  if (wW != 0) {
    cx += wW + m_hgap;
    e -= wW + m_hgap;
  }
  if (wE != 0) e -= wE + m_hgap;
  c->getPreferredSize(pw, ph);
  const Alignment a = item->getAlignment();
  switch (item->getFilling()) {
    case FILL_BOTH: place(c, cx, top, e, hb); break;
    case FILL_VERTICAL: place(c, alongX(a, cx, e, pw), top, pw, hb); break;
    case FILL_HORIZONTAL: place(c, cx, alongY(a, top, hb, ph), e, ph); break;
    default: {
      // Starts from the centred position, after which the horizontal and vertical tests change x
      // and y independently. ALIGN_TOP_LEFT matches one test of each kind, while ALIGN_LEFT moves
      // only x and stays centred vertically.
      int x = cx + half(e) - half(pw);
      if (a == ALIGN_BOTTOM_LEFT || a == ALIGN_CENTER_LEFT || a == ALIGN_LEFT || a == ALIGN_TOP_LEFT) x = cx;
      if (a == ALIGN_BOTTOM_RIGHT || a == ALIGN_CENTER_RIGHT || a == ALIGN_RIGHT || a == ALIGN_TOP_RIGHT)
        x = cx + e - pw;
      int y = top + half(hb) - half(ph);
      if (a == ALIGN_BOTTOM || a == ALIGN_BOTTOM_LEFT || a == ALIGN_BOTTOM_RIGHT || a == ALIGN_CENTER_BOTTOM)
        y = top + hb - ph;
      if (a == ALIGN_CENTER_TOP || a == ALIGN_TOP || a == ALIGN_TOP_LEFT || a == ALIGN_TOP_RIGHT) y = top;
      place(c, x, y, pw, ph);
      break;
    }
  }
}
