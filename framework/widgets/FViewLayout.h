#pragma once

#include "framework/widgets/LayoutSlots.h"

// Up to four 3-D views in four slots, arranged in one of seven fixed modes inside the layout's
// inner rectangle: a and b are half its inner width and height, truncated toward zero, so with
// an odd extent the last pixel stays uncovered. Slots a mode does not show are hidden. A slot
// item is also in the general item list.
class FViewLayout : public FLayout {
public:
  enum SplitMode {
    SPLIT_BOTTOM = 0,
    SPLIT_FOUR = 1,
    SPLIT_LEFT = 2,
    SPLIT_RIGHT = 3,
    SPLIT_SINGLE = 4,
    SPLIT_TOP = 5,
    SPLIT_VERTICAL = 6
  };

  explicit FViewLayout(SplitMode mode) : m_splitMode(mode) {}

  // Positions, then sizes, the shown slots' views; a view lays itself out when its size changes.
  void layout() override;
  bool computePreferredSize(int& w, int& h) override;
  // Its own visibility; then slots 1, 2, 3 and 0: visible when the mode shows them, else hidden.
  void setVisible(bool visible) override;
  void removeAll() override;
  using FLayout::removeItem;
  void removeItem(FLayoutItem* item) override;
  void removeItem(int index) override;

  // slot 0 ... 3 replaces that slot's view; -1 takes the first empty slot (none: the view is
  // listed but never placed). Any other slot, or a null view, is ignored.
  void addContainer(FContainer* view, int slot);
  void removeContainer(FContainer* view);
  FContainer* getSlotContainer(int slot) const;
  // Stores the mode, shows and hides the slots for it, lays out and redraws all views.
  void setSplitMode(SplitMode mode);
  SplitMode getSplitMode() const { return m_splitMode; }
  // Whether the mode shows the slot.
  static bool isSlotShown(int mode, int slot);

protected:
  ~FViewLayout() override;

private:
  SplitMode m_splitMode;
  LayoutSlots<4> m_slots;
};
