#pragma once

#include <cstdint>

// One link of an identifier list: an identifier and the next item. Copies are shallow.
class KIdItem {
public:
  KIdItem() = default;
  KIdItem(int32_t id, KIdItem* next) : m_id(id), m_next(next) {}

  int32_t getId() const { return m_id; }
  void setId(int32_t id) { m_id = id; }
  KIdItem* getNext() const { return m_next; }
  void setNext(KIdItem* next) { m_next = next; }
  void clear() {
    m_id = 0;
    m_next = nullptr;
  }

private:
  int32_t m_id = 0;
  KIdItem* m_next = nullptr;
};

// Generator of small integer identifiers from 0 up that hands freed identifiers out again, the
// most recently freed first. An identifier is issued at most once at a time: freeing one that is
// not issued (never generated, or already freed) changes nothing.
class KIdManager {
public:
  KIdManager() = default;
  KIdManager(const KIdManager& other);
  KIdManager& operator=(const KIdManager& other);
  ~KIdManager() { clear(); }

  int32_t generateId();
  void freeId(int32_t id);
  // The highest identifier issued so far (-1 for a new manager).
  int32_t getIdMax() const { return m_state.getId() - 1; }
  void clear();

private:
  bool isFree(int32_t id) const;
  void copyFrom(const KIdManager& other);

  // id: the next never-issued identifier; next: the head of the freed list (owned items).
  KIdItem m_state;
};
