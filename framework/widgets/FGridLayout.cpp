/*
 * Arranges children in a grid of equal cells. computeCells derives the cell size and the grid's
 * shape from the children, and both the preferred size and the placement build on it. Cells keep
 * that size whatever width and height the layout itself is given.
 */
#include "framework/widgets/FGridLayout.h"

#include "framework/widgets/LayoutPlacement.h"

#include <algorithm>

using LayoutPlacement::alongX;
using LayoutPlacement::alongY;
using LayoutPlacement::fillsX;
using LayoutPlacement::fillsY;
using LayoutPlacement::place;

void FGridLayout::addContainer(FContainer* container, Alignment alignment, Filling filling, int index) {
  if (!container) return;
  addItem(new FLayoutItem(container, alignment, filling), index);
}

void FGridLayout::computeCells(int& w, int& h, int& columns, int& rows) {
  w = h = 0;
  for (int i = 0; i < getNumberOfItems(); ++i) {
    FContainer* c = getContainer(i);
    if (!c) continue;
    int cw = 0;
    int ch = 0;
    c->computePreferredSize(cw, ch);
    w = std::max(w, cw);
    h = std::max(h, ch);
  }
  const int n = getNumberOfItems();
  // A column count wins over a row count. With only 3 rows set, 5 items give (5 + 2) / 3 = 2
  // columns.
  columns = m_columns > 0 ? m_columns : (m_rows > 0 ? (n + m_rows - 1) / m_rows : std::max(n, 1));
  columns = std::max(columns, 1);
  // The row count is a minimum: 7 items in 2 columns take 4 rows even when 3 are set.
  rows = std::max(m_rows, (n + columns - 1) / columns);
}

bool FGridLayout::computePreferredSize(int& w, int& h) {
  if (FContainer::computePreferredSize(w, h)) return true;
  int cw = 0;
  int ch = 0;
  int columns = 0;
  int rows = 0;
  computeCells(cw, ch, columns, rows);
  // Gaps lie only between columns: 3 columns of 50 with a gap of 5 need 160 plus margins.
  w = columns * cw + std::max(columns - 1, 0) * m_hgap + m_leftMargin + m_rightMargin;
  h = rows * ch + std::max(rows - 1, 0) * m_vgap + m_topMargin + m_bottomMargin;
  storePreferredSize(w, h);
  return true;
}

void FGridLayout::layout() {
  int w = 0;
  int h = 0;
  computePreferredSize(w, h);
  int cw = 0;
  int ch = 0;
  int columns = 0;
  int rows = 0;
  // Computed again because computePreferredSize can return early without working out the cells.
  computeCells(cw, ch, columns, rows);
  for (int i = 0; i < getNumberOfItems(); ++i) {
    const FLayoutItem* item = getItem(i);
    FContainer* c = item->getContainer();
    if (!c) continue;
    // With 3 columns, item 4 lands in column 1, row 1, counted from 0. An item without container
    // leaves its cell empty.
    const int cellX = getXPosition() + m_leftMargin + (i % columns) * (cw + m_hgap);
    const int cellY = getYPosition() + m_topMargin + (i / columns) * (ch + m_vgap);
    int pw = 0;
    int ph = 0;
    c->getPreferredSize(pw, ph);
    const Filling f = item->getFilling();
    const int width = fillsX(f) ? cw : pw;
    const int height = fillsY(f) ? ch : ph;
    place(c, alongX(item->getAlignment(), cellX, cw, width), alongY(item->getAlignment(), cellY, ch, height), width,
          height);
  }
}
