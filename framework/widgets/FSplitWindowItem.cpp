/*
 * Holds a reference on the window for the item's lifetime and works out how far a pane's size lies
 * from the window's minimum.
 */
#include "framework/widgets/FSplitWindowItem.h"

#include "framework/widgets/FWidgetTypes.h"
#include "framework/widgets/FWindow.h"

FSplitWindowItem::FSplitWindowItem(FWindow* window, int type, int orientation, float percentage)
    : m_window(window), m_type(type), m_orientation(orientation), m_percentage(percentage) {
  if (m_window) m_window->ref();
}

FSplitWindowItem::~FSplitWindowItem() {
  if (m_window) m_window->unref();
}

int FSplitWindowItem::getAvailableSize() const {
  if (!m_window || m_size == 0) return 0;
  const int minimum = m_orientation == VERTICAL ? m_window->getMinimumHeight() : m_window->getMinimumWidth();
  // With minimum 30, a normal pane of 50 yields 20 and a forced one of 18 yields 12.
  return m_forced ? minimum - m_size : m_size - minimum;
}
