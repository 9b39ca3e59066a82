#pragma once

#include "framework/widgets/FLayout.h"

// The fixed regions of a layout (border regions, centre regions, view slots): each holds one
// item with a reference of its own, besides the reference of the layout's item list.
template <int N>
class LayoutSlots {
public:
  LayoutSlots() = default;
  LayoutSlots(const LayoutSlots&) = delete;
  LayoutSlots& operator=(const LayoutSlots&) = delete;

  static bool isSlot(int slot) { return slot >= 0 && slot < N; }
  FLayoutItem* get(int slot) const { return isSlot(slot) ? m_items[slot] : nullptr; }
  FContainer* container(int slot) const {
    const FLayoutItem* item = get(slot);
    return item ? item->getContainer() : nullptr;
  }
  // Into an empty slot; takes one reference.
  void set(int slot, FLayoutItem* item) {
    item->ref();
    m_items[slot] = item;
  }
  // The first empty slot, or -1.
  int firstEmpty() const {
    for (int slot = 0; slot < N; ++slot)
      if (!m_items[slot]) return slot;
    return -1;
  }
  // Empties the slot that holds the item, if any, releasing its reference.
  void release(const FLayoutItem* item) {
    for (FLayoutItem*& slot : m_items)
      if (item && slot == item) {
        slot = nullptr;
        item->unref();
      }
  }
  void releaseAll() {
    for (FLayoutItem*& slot : m_items) {
      FLayoutItem* item = slot;
      slot = nullptr;
      if (item) item->unref();
    }
  }

private:
  FLayoutItem* m_items[N] = {};
};
