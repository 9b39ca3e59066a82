#pragma once

#include "framework/widgets/FLayout.h"

// A row or column of children at their preferred sizes, never stretched nor wrapped, placed as
// one block aligned by the layout's own alignment; each child is aligned across the axis by its
// item's alignment.
class FFlowLayout : public FLayout {
public:
  FFlowLayout(Orientation orientation, Alignment alignment, int gap)
      : m_alignment(alignment), m_gap(gap), m_orientation(orientation) {}

  void layout() override;
  bool computePreferredSize(int& w, int& h) override;

  void addContainer(FContainer* container, Alignment alignment, int index = -1);
  // Gives the item at index another container; nothing without item or container.
  void replaceContainer(int index, FContainer* container);
  void setAlignment(Alignment alignment) { m_alignment = alignment; }
  Alignment getAlignment() const { return m_alignment; }
  void setGap(int gap) { m_gap = gap; }
  int getGap() const { return m_gap; }
  void setOrientation(Orientation orientation) { m_orientation = orientation; }
  Orientation getOrientation() const { return m_orientation; }

private:
  Alignment m_alignment;
  int m_gap;
  Orientation m_orientation;
};
