#pragma once

#include "framework/widgets/LayoutSlots.h"

// One child centred on the whole box along the axis at its preferred extent, and two others
// filling the space before and after it (less the gaps); all three span the inner extent across
// the axis. It recomputes its preferred size on every call. Region items are also in the
// general item list, and leave both as those of the border layout do.
class FCenterLayout : public FLayout {
public:
  enum CenterRegion { CENTER_MIDDLE = 0, CENTER_START = 1, CENTER_END = 2 };

  FCenterLayout(Orientation orientation, int gap) : m_gap(gap), m_orientation(orientation) {}

  void layout() override;
  bool computePreferredSize(int& w, int& h) override;
  void removeAll() override;
  using FLayout::removeItem;
  void removeItem(FLayoutItem* item) override;
  void removeItem(int index) override;

  // Replaces the region's previous item; a region outside 0 ... 2 only appends (never placed).
  void addContainer(FContainer* container, CenterRegion region);
  FContainer* getContainer(CenterRegion region) const;
  using FLayout::getContainer;
  void setGap(int gap) { m_gap = gap; }
  int getGap() const { return m_gap; }
  void setOrientation(Orientation orientation) { m_orientation = orientation; }
  Orientation getOrientation() const { return m_orientation; }

protected:
  ~FCenterLayout() override;

private:
  int m_gap;
  Orientation m_orientation;
  LayoutSlots<3> m_regions;  // middle, start, end
};
