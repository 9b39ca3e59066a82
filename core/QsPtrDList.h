#pragma once

#include <cstdint>

// One node of a QsPtrDList.
struct s_QsPtrDListElement {
  void* data = nullptr;
  s_QsPtrDListElement* prev = nullptr;  // null at the head
  s_QsPtrDListElement* next = nullptr;  // null at the tail
};

// Doubly linked list of untyped borrowed pointers with a cursor (a node and its index); the
// framework keeps its tool and feed stacks in it. The list never deletes what its pointers
// designate.
class QsPtrDList {
public:
  using Element = s_QsPtrDListElement;

  QsPtrDList() { init(); }
  QsPtrDList(const QsPtrDList& other);
  QsPtrDList& operator=(const QsPtrDList& other);
  virtual ~QsPtrDList();

  bool append(void* data);
  bool prepend(void* data);
  // Inserts so that data ends at index (0 ... size()); false on an empty list.
  bool insert(void* data, int index);
  // Reverses the order; the cursor goes to the new head. False below two elements.
  bool reverseList();

  void* getFirstData() const { return m_head ? m_head->data : nullptr; }
  void* getLastData() const { return m_tail ? m_tail->data : nullptr; }
  void* getCurrentData() const { return m_current ? m_current->data : nullptr; }
  int getCurrentPosition() const { return m_position; }
  // Both move the cursor to index; null when the index is invalid.
  void* getData(int index) { return goToPosition(index) ? m_current->data : nullptr; }
  Element* getElement(int index) { return goToPosition(index) ? m_current : nullptr; }

  int size();
  bool isEmpty();

  bool goToStart();
  bool goToEnd();
  bool goToNext();
  bool goToPrev();
  bool goToPosition(int index);
  bool goToData(const void* data);

  bool removeFirstData();
  bool removeLastData();
  bool removeData(int index);
  bool removeData(const void* data);
  // Frees every node; the data are never deleted (the flag has no effect).
  bool removeAll(bool deleteData = false);

protected:
  void init();
  void copy(const QsPtrDList& other);

  Element* m_head;
  Element* m_tail;
  Element* m_current;
  int32_t m_position;
  int32_t m_count;

private:
  void unlink(Element* node);
};
