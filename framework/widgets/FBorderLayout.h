#pragma once

#include "framework/widgets/LayoutSlots.h"

// Five regions: north and south take their preferred height over the whole inner width (or
// their preferred width, aligned), west and east their preferred width over the middle band, and
// the centre what is left, by its filling; only the centre with FILL_NONE reads all thirteen
// alignments. A gap is taken only beside a region whose extent is not zero. The content layout
// of every frame. A region item is also in the general item list.
class FBorderLayout : public FLayout {
public:
  enum BorderRegion { BORDER_CENTER = 0, BORDER_EAST = 1, BORDER_NORTH = 2, BORDER_SOUTH = 3, BORDER_WEST = 4 };

  FBorderLayout(int hgap, int vgap) : m_hgap(hgap), m_vgap(vgap) {}

  void layout() override;
  // A preferred size set by the user is reported as it is.
  bool computePreferredSize(int& w, int& h) override;
  // Its own visibility, then each occupied region's in region order.
  void setVisible(bool visible) override;
  void removeAll() override;
  using FLayout::removeItem;
  // Also clears the region slot of the item.
  void removeItem(FLayoutItem* item) override;
  void removeItem(int index) override;

  // Replaces the region's previous item; a region outside 0 ... 4 only appends (never placed).
  void addContainer(FContainer* container, BorderRegion region, Alignment alignment, Filling filling);
  void removeContainer(BorderRegion region);
  FContainer* getContainer(BorderRegion region) const;
  using FLayout::getContainer;
  void setHorizontalGap(int gap) { m_hgap = gap; }
  int getHorizontalGap() const { return m_hgap; }
  void setVerticalGap(int gap) { m_vgap = gap; }
  int getVerticalGap() const { return m_vgap; }

protected:
  ~FBorderLayout() override;

private:

  int m_hgap;
  int m_vgap;
  LayoutSlots<5> m_regions;  // centre, east, north, south, west
};
