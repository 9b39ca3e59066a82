#pragma once

#include "framework/widgets/FLayout.h"

// Children row by row in cells of the largest child's preferred size, with the horizontal gap
// between columns and the vertical gap between rows; each child is filled or aligned in its
// cell. Without a column count the rows decide it (and without either, one row holds all).
class FGridLayout : public FLayout {
public:
  // Note the order: rows first.
  FGridLayout(int rows, int columns, int hgap, int vgap)
      : m_columns(columns), m_rows(rows), m_hgap(hgap), m_vgap(vgap) {}

  void layout() override;
  bool computePreferredSize(int& w, int& h) override;

  void addContainer(FContainer* container, Alignment alignment, Filling filling, int index = -1);
  void setColumns(int columns) { m_columns = columns; }
  int getColumns() const { return m_columns; }
  void setRows(int rows) { m_rows = rows; }
  int getRows() const { return m_rows; }
  void setHorizontalGap(int gap) { m_hgap = gap; }
  int getHorizontalGap() const { return m_hgap; }
  void setVerticalGap(int gap) { m_vgap = gap; }
  int getVerticalGap() const { return m_vgap; }

private:
  // The largest preferred width and height over the children, and the columns and rows for
  // the items there are.
  void computeCells(int& cellWidth, int& cellHeight, int& columns, int& rows);

  int m_columns;
  int m_rows;
  int m_hgap;
  int m_vgap;
};
