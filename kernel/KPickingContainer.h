#pragma once

#include <cstdint>
#include <vector>

class KPickableElement;

// An ordered list of pickable elements: the picker's candidates, or the result of a pick. Null
// and repeated entries are kept. The container never owns its elements: removing entries,
// copying or destroying it leaves them alive; only deleteAllPickablesElements deletes them.
class KPickingContainer {
 public:
  KPickingContainer() = default;
  KPickingContainer(const KPickingContainer&) = default;
  KPickingContainer& operator=(const KPickingContainer&) = default;

  void addPickableElement(KPickableElement* e) { m_elements.push_back(e); }
  uint32_t getNumOfPickableElements() const { return static_cast<uint32_t>(m_elements.size()); }
  // Null when i is at or beyond the count.
  KPickableElement* getPickableElement(uint32_t i) const;
  // Later entries move up by one; an index at or beyond the count changes nothing.
  void removePickableElement(uint32_t i);
  // Removes the first entry equal to e, if any.
  void removePickableElement(KPickableElement* e);
  // Empties the list without deleting anything.
  void removeAllPickablesElements() { m_elements.clear(); }
  // Deletes every non-null element (a repeated one once), then empties the list.
  void deleteAllPickablesElements();

 private:
  std::vector<KPickableElement*> m_elements;
};
