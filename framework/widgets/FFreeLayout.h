#pragma once

#include "framework/widgets/FLayout.h"

// A child of a free layout at a fixed position relative to the layout.
class FFreeLayoutItem : public FLayoutItem {
public:
  FFreeLayoutItem(FContainer* container, int x, int y)
      : FLayoutItem(container, ALIGN_CENTER, FILL_NONE), m_x(x), m_y(y) {}
  void setRelativePosition(int x, int y) { m_x = x, m_y = y; }
  void getRelativePosition(int& x, int& y) const { x = m_x, y = m_y; }

private:
  int m_x;
  int m_y;
};

// Children at fixed positions relative to the layout's own (margins not added), at their
// preferred sizes; FILL_HORIZONTAL stretches a child to the layout's right edge. Popup menus
// place their items with it.
class FFreeLayout : public FLayout {
public:
  FFreeLayout() = default;

  void layout() override;
  bool computePreferredSize(int& w, int& h) override;

  void addContainer(FContainer* container, int x, int y, Filling filling, int index = -1);
  // Nothing (outputs untouched) for a container without item.
  void setContainerRelativePosition(FContainer* container, int x, int y);
  void getContainerRelativePosition(FContainer* container, int& x, int& y) const;
};
