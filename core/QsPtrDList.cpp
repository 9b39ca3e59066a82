/*
 * Implements a doubly linked list in which navigation, indexed access and editing share one
 * cursor. Each edit keeps head, tail, count and cursor in step. The first element added becomes
 * the cursor and removals move it off a node they free, so a non-empty list has a valid cursor,
 * while an empty one has a null cursor at -1.
 */
#include "core/QsPtrDList.h"

#include <utility>

QsPtrDList::QsPtrDList(const QsPtrDList& other) {
  // The pointers start without values, and copy() begins with removeAll(), which reads m_head.
  init();
  copy(other);
}

QsPtrDList& QsPtrDList::operator=(const QsPtrDList& other) {
  // Copying a list onto itself would free the nodes before they are read.
  if (this != &other) copy(other);
  return *this;
}

QsPtrDList::~QsPtrDList() { removeAll(); }

void QsPtrDList::init() {
  m_head = m_tail = m_current = nullptr;
  m_position = -1;
  m_count = 0;
}

void QsPtrDList::copy(const QsPtrDList& other) {
  removeAll();
  for (Element* node = other.m_head; node; node = node->next) append(node->data);
  goToStart();
}

bool QsPtrDList::append(void* data) {
  Element* node = new Element{data, m_tail, nullptr};
  if (m_tail)
    m_tail->next = node;
  else
    m_head = node;
  m_tail = node;
  if (!m_current) {
    m_current = node;
    m_position = m_count;
  }
  ++m_count;
  return true;
}

bool QsPtrDList::prepend(void* data) {
  Element* node = new Element{data, nullptr, m_head};
  if (m_head)
    m_head->prev = node;
  else
    m_tail = node;
  m_head = node;
  if (m_current) {
    // The cursor stays on its node, whose index has risen by one.
    ++m_position;
  } else {
    m_current = node;
    m_position = 0;
  }
  ++m_count;
  return true;
}

bool QsPtrDList::insert(void* data, int index) {
  if (!m_head || index < 0 || index > m_count) return false;
  if (index == 0) return prepend(data);
  if (index == m_count) return append(data);
  // The new node has neighbours on both sides here. In A, B, C, insert(X, 2) moves the cursor to
  // B, links X between B and C and leaves the cursor on X at 2.
  goToPosition(index - 1);
  Element* node = new Element{data, m_current, m_current->next};
  m_current->next->prev = node;
  m_current->next = node;
  ++m_count;
  m_current = node;
  m_position = index;
  return true;
}

bool QsPtrDList::reverseList() {
  if (m_count < 2) return false;
  // After the swap prev holds the old next, so this still walks towards the old tail.
  for (Element* node = m_head; node; node = node->prev) std::swap(node->prev, node->next);
  std::swap(m_head, m_tail);
  return goToStart();
}

int QsPtrDList::size() {
  if (m_count != 0 && !m_head) m_count = 0;
  return m_count;
}

bool QsPtrDList::isEmpty() { return size() == 0; }

bool QsPtrDList::goToStart() {
  m_current = m_head;
  m_position = m_head ? 0 : -1;
  return m_head != nullptr;
}

bool QsPtrDList::goToEnd() {
  m_current = m_tail;
  m_position = m_tail ? m_count - 1 : -1;
  return m_tail != nullptr;
}

bool QsPtrDList::goToNext() {
  if (!m_current || !m_current->next) return false;
  m_current = m_current->next;
  ++m_position;
  return true;
}

bool QsPtrDList::goToPrev() {
  if (!m_current || !m_current->prev) return false;
  m_current = m_current->prev;
  --m_position;
  return true;
}

bool QsPtrDList::goToPosition(int index) {
  if (index < 0 || index >= m_count) return false;
  // The walk only goes forward, so an earlier index restarts at the head: from position 5, index 7
  // costs two steps and index 4 costs four.
  if (!m_current || index < m_position) {
    m_current = m_head;
    m_position = 0;
  }
  while (m_position < index) {
    m_current = m_current->next;
    ++m_position;
  }
  return true;
}

bool QsPtrDList::goToData(const void* data) {
  if (!data || !m_head) return false;
  int index = 0;
  for (Element* node = m_head; node && index < m_count; node = node->next, ++index) {
    if (node->data == data) {
      m_current = node;
      m_position = index;
      return true;
    }
  }
  return false;
}

bool QsPtrDList::removeFirstData() {
  if (!m_head) return false;
  Element* node = m_head;
  m_head = node->next;
  delete node;
  if (!m_head) {
    // The tail and cursor still point to the freed node; init() clears them.
    init();
    return true;
  }
  m_head->prev = nullptr;
  --m_count;
  if (m_current == node) {
    m_current = m_head;
    m_position = 0;
  } else if (m_current) {
    --m_position;
  }
  return true;
}

bool QsPtrDList::removeLastData() {
  if (!m_head) return false;
  if (m_head == m_tail) {
    delete m_head;
    init();
    return true;
  }
  Element* node = m_tail;
  m_tail = node->prev;
  m_tail->next = nullptr;
  delete node;
  --m_count;
  // The cursor goes to the new tail wherever it stood, so it cannot stay on the freed node.
  m_current = m_tail;
  m_position = m_count - 1;
  return true;
}

// Needs a node that is neither head nor tail, with the cursor elsewhere; both callers first put
// the cursor on the node before it.
void QsPtrDList::unlink(Element* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
  delete node;
  --m_count;
}

bool QsPtrDList::removeData(int index) {
  if (index == 0) return removeFirstData();
  // On an empty list index -1 also matches here, and removeLastData() returns false.
  if (index == m_count - 1) return removeLastData();
  if (index < 0 || index >= m_count) return false;
  goToPosition(index - 1);
  unlink(m_current->next);
  return true;
}

bool QsPtrDList::removeData(const void* data) {
  if (!data || !m_head) return false;
  // With duplicates the head is tried first, then the tail, then the nodes between: removing B
  // from A, B, C, B takes the last one.
  if (m_head->data == data) return removeFirstData();
  if (m_tail->data == data) return removeLastData();
  goToStart();
  while (m_current->next) {
    if (m_current->next->data == data) {
      unlink(m_current->next);
      return true;
    }
    // A search that finds nothing leaves the cursor on the tail.
    goToNext();
  }
  return false;
}

bool QsPtrDList::removeAll(bool) {
  if (!m_head) return false;
  for (Element* node = m_head; node;) {
    Element* next = node->next;
    delete node;
    node = next;
  }
  init();
  return true;
}
