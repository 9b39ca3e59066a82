#pragma once

#include <cstdint>

// One node of a QsPtrList.
template <class T>
struct s_QsPtrListElement {
  T* data = nullptr;
  s_QsPtrListElement* next = nullptr;  // null at the tail
};

// Singly linked list of borrowed pointers with a cursor (a node and its index). The list never
// deletes what its pointers designate. Reading by increasing index walks on from the cursor, so
// a sequential read costs one step per element. Navigation is const: the cursor is mutable.
template <class T>
class QsPtrList {
public:
  using Element = s_QsPtrListElement<T>;

  QsPtrList() { init(); }
  QsPtrList(const QsPtrList& other) {
    init();
    copy(other);
  }
  QsPtrList& operator=(const QsPtrList& other) {
    if (this != &other) copy(other);
    return *this;
  }
  virtual ~QsPtrList() { removeAll(); }

  bool append(T* data);
  bool prepend(T* data);
  // Keeps the list ascending by compare (negative: first argument first), using the cursor as a
  // search hint. Returns the index of the new element, which becomes the cursor; -1 for null data.
  int insertSorted(T* data, int (*compare)(void*, void*));

  T* getFirstData() const { return m_head ? m_head->data : nullptr; }
  T* getLastData() const { return m_tail ? m_tail->data : nullptr; }
  T* getCurrentData() const { return m_current ? m_current->data : nullptr; }
  int getCurrentPosition() const { return m_position; }
  // Both move the cursor to index; null when the index is invalid.
  T* getData(int index) const { return goToPosition(index) ? m_current->data : nullptr; }
  Element* getElement(int index) const { return goToPosition(index) ? m_current : nullptr; }

  int size() const { return m_count; }
  bool isEmpty() const { return m_count == 0; }

  bool goToStart() const;
  bool goToEnd() const;
  bool goToNext() const;
  bool goToPosition(int index) const;
  bool goToData(const T* data) const;

  bool removeFirstData();
  bool removeLastData();
  bool removeData(int index);
  bool removeData(const T* data);
  // Frees every node; the data are never deleted (the flag has no effect).
  bool removeAll(bool deleteData = false);

protected:
  void init();
  void copy(const QsPtrList& other);

  Element* m_head;
  Element* m_tail;
  mutable Element* m_current;
  mutable int32_t m_position;
  int32_t m_count;

private:
  void unlinkAfter(Element* previous);
};

template <class T>
void QsPtrList<T>::init() {
  m_head = m_tail = nullptr;
  m_current = nullptr;
  m_position = -1;
  m_count = 0;
}

template <class T>
void QsPtrList<T>::copy(const QsPtrList& other) {
  removeAll();
  for (Element* node = other.m_head; node; node = node->next) append(node->data);
  goToStart();
}

template <class T>
bool QsPtrList<T>::append(T* data) {
  Element* node = new Element{data, nullptr};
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

template <class T>
bool QsPtrList<T>::prepend(T* data) {
  Element* node = new Element{data, m_head};
  m_head = node;
  if (!m_tail) m_tail = node;
  if (m_current) {
    ++m_position;
  } else {
    m_current = node;
    m_position = 0;
  }
  ++m_count;
  return true;
}

template <class T>
int QsPtrList<T>::insertSorted(T* data, int (*compare)(void*, void*)) {
  if (!data) return -1;
  if (!m_head || compare(data, m_head->data) <= 0) {
    prepend(data);
    return 0;
  }
  if (compare(data, m_tail->data) >= 0) {
    append(data);
    return m_count - 1;
  }
  // Here the head sorts before data and the tail after it, so both walks stop before the tail.
  // An element equal to the cursor's walks on from the cursor and goes after the equal ones.
  Element* node;
  int index;
  if (!m_current || compare(data, m_current->data) < 0) {
    node = m_head;
    index = 0;
  } else {
    node = m_current;
    index = m_position;
  }
  while (node->next && compare(data, node->next->data) >= 0) {
    node = node->next;
    ++index;
  }
  if (!node->next) return -1;  // only with an inconsistent comparison
  node->next = new Element{data, node->next};
  ++m_count;
  m_current = node->next;
  m_position = index + 1;
  return m_position;
}

template <class T>
bool QsPtrList<T>::goToStart() const {
  m_current = m_head;
  m_position = m_head ? 0 : -1;
  return m_head != nullptr;
}

template <class T>
bool QsPtrList<T>::goToEnd() const {
  m_current = m_tail;
  m_position = m_tail ? m_count - 1 : -1;
  return m_tail != nullptr;
}

template <class T>
bool QsPtrList<T>::goToNext() const {
  if (!m_current || !m_current->next) return false;
  m_current = m_current->next;
  ++m_position;
  return true;
}

template <class T>
bool QsPtrList<T>::goToPosition(int index) const {
  if (index < 0 || index >= m_count) return false;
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

template <class T>
bool QsPtrList<T>::goToData(const T* data) const {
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

template <class T>
bool QsPtrList<T>::removeFirstData() {
  if (!m_head) return false;
  Element* node = m_head;
  m_head = node->next;
  delete node;
  if (!m_head) {
    init();
    return true;
  }
  --m_count;
  if (m_current == node) {
    m_current = m_head;
    m_position = 0;
  } else if (m_current) {
    --m_position;
  }
  return true;
}

template <class T>
bool QsPtrList<T>::removeLastData() {
  if (!m_head) return false;
  if (m_head == m_tail) {
    delete m_head;
    init();
    return true;
  }
  goToPosition(m_count - 2);
  delete m_tail;
  m_tail = m_current;
  m_tail->next = nullptr;
  --m_count;
  return true;
}

template <class T>
void QsPtrList<T>::unlinkAfter(Element* previous) {
  Element* node = previous->next;
  previous->next = node->next;
  if (m_tail == node) m_tail = previous;
  delete node;
  --m_count;
}

template <class T>
bool QsPtrList<T>::removeData(int index) {
  if (index == 0) return removeFirstData();
  if (index == m_count - 1) return removeLastData();
  if (index < 0 || index >= m_count) return false;
  goToPosition(index - 1);
  unlinkAfter(m_current);
  return true;
}

template <class T>
bool QsPtrList<T>::removeData(const T* data) {
  if (!data || !m_head) return false;
  if (m_head->data == data) return removeFirstData();
  if (m_tail->data == data) return removeLastData();
  goToStart();
  while (m_current->next) {
    if (m_current->next->data == data) {
      unlinkAfter(m_current);
      return true;
    }
    goToNext();
  }
  return false;
}

template <class T>
bool QsPtrList<T>::removeAll(bool) {
  if (!m_head) return false;
  for (Element* node = m_head; node;) {
    Element* next = node->next;
    delete node;
    node = next;
  }
  init();
  return true;
}
