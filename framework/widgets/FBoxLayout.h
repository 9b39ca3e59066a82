#pragma once

#include "framework/widgets/FLayout.h"

// A child of a box layout with its expansion weight (0: no share of the extra space).
class FBoxLayoutItem : public FLayoutItem {
public:
  FBoxLayoutItem(FContainer* container, Alignment alignment, Filling filling, int expanding)
      : FLayoutItem(container, alignment, filling), m_expanding(expanding) {}
  void setExpanding(int expanding) { m_expanding = expanding; }
  int getExpanding() const { return m_expanding; }

private:
  int m_expanding;
};

// The base of the layouts that line their children up along one axis with a gap between them
// (box, flow and proportional layouts). Their preferred size is the sum of the children's
// preferred extents along the axis with (items - 1) gaps, the largest across it, then the
// margins; items without a container count for the gaps only.
class FLineLayout : public FLayout {
public:
  FLineLayout(Orientation orientation, int gap) : m_orientation(orientation), m_gap(gap) {}

  bool computePreferredSize(int& w, int& h) override;

  void setGap(int gap) { m_gap = gap; }
  int getGap() const { return m_gap; }
  void setOrientation(Orientation orientation) { m_orientation = orientation; }
  Orientation getOrientation() const { return m_orientation; }

protected:
  Orientation m_orientation;
  int m_gap;
};

// One row (HORIZONTAL) or one column (VERTICAL) of children at their preferred sizes, with gaps
// between them. Space beyond the preferred size is shared by weight in whole units of
// extra / total weight; the remainder is not given out. A child grows by its share when it fills
// along the axis, else it sits aligned in a slot that much larger.
class FBoxLayout : public FLineLayout {
public:
  FBoxLayout(Orientation orientation, int gap) : FLineLayout(orientation, gap) {}

  void layout() override;

  void addContainer(FContainer* container, Alignment alignment, Filling filling, int expanding, int index = -1);
  // A spacer of size along the axis (0 across it), filling both ways.
  void addBlank(int size, int expanding, int index = -1);
};
