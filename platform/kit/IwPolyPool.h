#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Storage for the many small objects of one polygonal b-rep (vertices, half-edges, loops):
// objects are made in chunks of fixed size, so that their addresses stay put, and a destroyed
// object's slot is reused by the next one made. The pool frees its chunks with itself; objects
// still alive then are not destroyed (their owner destroys them first). Kit-internal.
template <class T>
class IwPolyPool {
public:
  IwPolyPool() = default;
  IwPolyPool(const IwPolyPool&) = delete;
  IwPolyPool& operator=(const IwPolyPool&) = delete;

  template <class... Args>
  T* create(Args&&... args) {
    void* slot = m_free;
    if (slot) {
      m_free = static_cast<Slot*>(slot)->next;
    } else {
      if (m_chunks.empty() || m_used == kChunk) {
        m_chunks.push_back(std::make_unique<Slot[]>(kChunk));
        m_used = 0;
      }
      slot = &m_chunks.back()[m_used++];
    }
    return ::new (slot) T(std::forward<Args>(args)...);
  }

  void destroy(T* object) {
    if (!object) return;
    object->~T();
    Slot* slot = reinterpret_cast<Slot*>(object);
    slot->next = m_free;
    m_free = slot;
  }

private:
  static constexpr size_t kChunk = 1024;
  union Slot {
    Slot() : next(nullptr) {}
    Slot* next;
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  std::vector<std::unique_ptr<Slot[]>> m_chunks;
  size_t m_used = 0;
  Slot* m_free = nullptr;
};
