#include "framework/widgets/FAbstractButton.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"

void FAbstractButton::setSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  FItemEvent event(this, selected ? 1 : 0);
  fireItemStateChanged(event);
}

void FAbstractButton::addItemListener(FItemListener* listener) {
  if (listener) m_itemListeners.push_back(listener);
}

void FAbstractButton::removeItemListener(FItemListener* listener) {
  if (!listener) return;
  for (int i = 0; i < m_itemListeners.size(); ++i) {
    if (m_itemListeners[i] == listener) {
      m_itemListeners.erase(i);
      return;
    }
  }
}

FItemListener* FAbstractButton::getItemListener(int index) const {
  return index >= 0 && index < m_itemListeners.size() ? m_itemListeners[index] : nullptr;
}

void FAbstractButton::fireItemStateChanged(FItemEvent& event) {
  const int count = m_itemListeners.size();
  for (int i = 0; i < count && i < m_itemListeners.size(); ++i)
    if (FItemListener* listener = m_itemListeners[i]) listener->onItemStateChanged(event);
}
