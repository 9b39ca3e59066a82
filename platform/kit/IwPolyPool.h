#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Storage for the many small objects of one polygonal b-rep (vertices, half-edges, loops):
// objects are made in chunks of fixed size, so that their addresses stay put, and a destroyed
// object's slot is reused by the next one made. The pool frees its chunks with itself; objects
// still alive then are not destroyed (their owner destroys those that own something first).
// Kit-internal.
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
        // Slots are left as they are: a slot's link is written when it joins the free list.
        m_chunks.push_back(std::unique_ptr<Slot[]>(new Slot[kChunk]));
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

  // Every object made has a slot number below SlotCount(), its own among the live objects.
  size_t SlotCount() const { return m_chunks.size() * kChunk; }

  // Slot numbers by address, for tables indexed by slot: chunk starts sorted once, each
  // address found among them (the chunks are few; a table over the slots is visited in about
  // the order the objects were made, unlike a table by address).
  class Slots {
  public:
    explicit Slots(const IwPolyPool& pool) {
      m_starts.reserve(pool.m_chunks.size());
      for (size_t c = 0; c < pool.m_chunks.size(); ++c)
        m_starts.emplace_back(reinterpret_cast<uintptr_t>(pool.m_chunks[c].get()), c * kChunk);
      std::sort(m_starts.begin(), m_starts.end());
    }
    // The slot of an object the pool made. Objects are mostly asked for in about the order they
    // were made: the chunk of the last answer is tried first.
    size_t Of(const T* object) const {
      const uintptr_t at = reinterpret_cast<uintptr_t>(object);
      if (m_last < m_starts.size() && at - m_starts[m_last].first < kChunk * sizeof(Slot))
        return m_starts[m_last].second + (at - m_starts[m_last].first) / sizeof(Slot);
      auto chunk = std::upper_bound(m_starts.begin(), m_starts.end(), std::make_pair(at, SIZE_MAX));
      --chunk;
      m_last = static_cast<size_t>(chunk - m_starts.begin());
      return chunk->second + (at - chunk->first) / sizeof(Slot);
    }

  private:
    std::vector<std::pair<uintptr_t, size_t>> m_starts;
    mutable size_t m_last = SIZE_MAX;
  };

private:
  static constexpr size_t kChunk = 1024;
  union Slot {
    Slot() {}
    Slot* next;
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  std::vector<std::unique_ptr<Slot[]>> m_chunks;
  size_t m_used = 0;
  Slot* m_free = nullptr;
};
