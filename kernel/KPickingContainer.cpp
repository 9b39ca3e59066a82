/*
 * Keeps the list tolerant of bad requests: an index past the end or an unlisted pointer changes
 * nothing. Removing by pointer takes out one entry per call, so a repeated element stays listed
 * until each entry is removed.
 */
#include "kernel/KPickingContainer.h"

#include <algorithm>

#include "kernel/KPickableElement.h"

KPickableElement* KPickingContainer::getPickableElement(uint32_t i) const {
  return i < m_elements.size() ? m_elements[i] : nullptr;
}

void KPickingContainer::removePickableElement(uint32_t i) {
  if (i < m_elements.size()) m_elements.erase(m_elements.begin() + i);
}

void KPickingContainer::removePickableElement(KPickableElement* e) {
  const auto it = std::find(m_elements.begin(), m_elements.end(), e);
  if (it != m_elements.end()) m_elements.erase(it);
}

void KPickingContainer::deleteAllPickablesElements() {
  // The list may hold an element more than once; each is deleted once.
  std::vector<KPickableElement*> distinct = m_elements;
  // std::unique drops only adjacent repeats, so equal pointers must first be brought together.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (KPickableElement* e : distinct) delete e;
  m_elements.clear();
}
