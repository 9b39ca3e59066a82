/*
 * Identifiers come first from a linked stack of freed ones, then from a counter; every listed
 * identifier stays below that counter.
 */
#include "kernel/KIdManager.h"

KIdManager::KIdManager(const KIdManager& other) { copyFrom(other); }

KIdManager& KIdManager::operator=(const KIdManager& other) {
  if (this != &other) {
    clear();
    copyFrom(other);
  }
  return *this;
}

int32_t KIdManager::generateId() {
  if (KIdItem* item = m_state.getNext()) {
    m_state.setNext(item->getNext());
    const int32_t id = item->getId();
    delete item;
    return id;
  }
  const int32_t id = m_state.getId();
  m_state.setId(id + 1);
  return id;
}

void KIdManager::freeId(int32_t id) {
  // Listing a free identifier again would hand it out twice.
  if (isFree(id)) return;
  // Freeing the highest identifier lowers the counter instead of allocating an item: with 0, 1 and
  // 2 issued, freeing 2 sets it back to 2, whereas freeing 1 lists 1.
  if (id + 1 == m_state.getId())
    m_state.setId(id);
  else
    m_state.setNext(new KIdItem(id, m_state.getNext()));
}

void KIdManager::clear() {
  KIdItem* item = m_state.getNext();
  while (item) {
    KIdItem* next = item->getNext();
    delete item;
    item = next;
  }
  m_state.clear();
}

bool KIdManager::isFree(int32_t id) const {
  if (id < 0 || id >= m_state.getId()) return true;
  for (const KIdItem* item = m_state.getNext(); item; item = item->getNext())
    if (item->getId() == id) return true;
  return false;
}

// The list must be empty on entry, since items already linked are not deleted here; assignment
// therefore clears first.
void KIdManager::copyFrom(const KIdManager& other) {
  m_state.setId(other.m_state.getId());
  // Appending at the tail keeps the source's order, so both managers reuse identifiers in the same
  // sequence.
  KIdItem* tail = &m_state;
  for (const KIdItem* item = other.m_state.getNext(); item; item = item->getNext()) {
    auto* copy = new KIdItem(item->getId(), nullptr);
    tail->setNext(copy);
    tail = copy;
  }
}
