#pragma once

#include "framework/widgets/FBoxLayout.h"

// A child of a proportional layout with its share (0: it keeps its preferred extent).
class FProportionalLayoutItem : public FLayoutItem {
public:
  FProportionalLayoutItem(FContainer* container, int proportion)
      : FLayoutItem(container, ALIGN_CENTER, FILL_NONE), m_proportion(proportion) {}
  void setProportion(int proportion) { m_proportion = proportion; }
  int getProportion() const { return m_proportion; }

private:
  int m_proportion;
};

// Side by side (HORIZONTAL) or stacked (VERTICAL): the inner extent along the axis, less the
// children that keep their preferred extent and the gaps, is shared by integer proportions in
// whole units; every child spans the inner extent across the axis.
class FProportionalLayout : public FLineLayout {
public:
  FProportionalLayout(Orientation orientation, int gap) : FLineLayout(orientation, gap) {}

  void layout() override;

  void addContainer(FContainer* container, int proportion, int index = -1);
};
