/*
 * Keeps a layout's ordered items and their reference counts. addItem takes one reference on an
 * item, each item holds one on its container, and removal gives the item's back. Removing by item
 * or by container ends in removeItem with an index, while removeAll empties the list in one go.
 */
#include "framework/widgets/FLayout.h"

FLayoutItem::FLayoutItem(FContainer* container, Alignment alignment, Filling filling)
    : m_container(container), m_alignment(alignment), m_filling(filling) {
  if (m_container) m_container->ref();
}

FLayoutItem::~FLayoutItem() {
  if (m_container) m_container->unref();
}

void FLayoutItem::setContainer(FContainer* container) {
  // The new container is referenced before the old one is released: if both are the same object,
  // the reverse order could destroy it.
  if (container) container->ref();
  FContainer* old = m_container;
  m_container = container;
  if (old) old->unref();
}

// Within a destructor this runs FLayout's own removeAll, not an override in a derived layout.
FLayout::~FLayout() { removeAll(); }

void FLayout::invalidatePreferredSize() {
  // A size set by the user survives, but the children are invalidated either way.
  if (!isUserPreferredSize()) storePreferredSize(0, 0);
  for (FLayoutItem* item : m_items)
    if (item->getContainer()) item->getContainer()->invalidatePreferredSize();
}

void FLayout::setVisible(bool visible) {
  FContainer::setVisible(visible);
  for (FLayoutItem* item : m_items)
    if (item->getContainer()) item->getContainer()->setVisible(visible);
}

void FLayout::removeAll() {
  std::vector<FLayoutItem*> items;
  // The list is emptied before the items are released, so code run by their destruction finds no
  // half-released list.
  items.swap(m_items);
  for (FLayoutItem* item : items) item->unref();
}

void FLayout::removeItem(int index) {
  if (index < 0 || index >= getNumberOfItems()) return;
  FLayoutItem* item = m_items[static_cast<size_t>(index)];
  // The item leaves the list first, because the release may destroy it.
  m_items.erase(m_items.begin() + index);
  item->unref();
}

void FLayout::removeItem(FLayoutItem* item) {
  if (!item) return;
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i] == item) {
      removeItem(static_cast<int>(i));
      // Only the first match goes; an item added twice stays once, with its other reference.
      return;
    }
}

FContainer* FLayout::getContainer(int index) const {
  FLayoutItem* item = getItem(index);
  return item ? item->getContainer() : nullptr;
}

FLayoutItem* FLayout::getItem(int index) const {
  return index >= 0 && index < getNumberOfItems() ? m_items[static_cast<size_t>(index)] : nullptr;
}

FLayoutItem* FLayout::getItem(FContainer* container) const {
  if (!container) return nullptr;
  for (FLayoutItem* item : m_items)
    if (item->getContainer() == container) return item;
  return nullptr;
}

bool FLayout::remove(FContainer* container) {
  FLayoutItem* item = getItem(container);
  if (!item) return false;
  removeItem(item);
  return true;
}

void FLayout::addItem(FLayoutItem* item, int index) {
  if (!item) return;
  item->ref();
  // With three items, index 1 inserts before the second, 3 or -1 appends, and -5 inserts at the
  // front.
  if (index == -1 || index >= getNumberOfItems())
    m_items.push_back(item);
  else if (index < -1)
    m_items.insert(m_items.begin(), item);
  else
    m_items.insert(m_items.begin() + index, item);
}

bool FBlankContainer::computePreferredSize(int& w, int& h) {
  storePreferredSize(m_blankWidth, m_blankHeight);
  w = m_blankWidth;
  h = m_blankHeight;
  return true;
}
