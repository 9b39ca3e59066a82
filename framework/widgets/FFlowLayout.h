#pragma once

#include "framework/widgets/FBoxLayout.h"

// A row or column of children at their preferred sizes, never stretched nor wrapped, placed as
// one block aligned by the layout's own alignment; each child is aligned across the axis by its
// item's alignment.
class FFlowLayout : public FLineLayout {
public:
  FFlowLayout(Orientation orientation, Alignment alignment, int gap)
      : FLineLayout(orientation, gap), m_alignment(alignment) {}

  void layout() override;

  void addContainer(FContainer* container, Alignment alignment, int index = -1);
  // Gives the item at index another container; nothing without item or container.
  void replaceContainer(int index, FContainer* container);
  void setAlignment(Alignment alignment) { m_alignment = alignment; }
  Alignment getAlignment() const { return m_alignment; }

private:
  Alignment m_alignment;
};
