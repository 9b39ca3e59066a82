#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// The list of a loop's half-edges and of a face's loops: the kit's array interface (IwTA's
// calls) over storage that holds its first N items in the object itself. Nearly every loop of
// a mesh has three or four sides and nearly every face one loop, so a face and its loop need no
// allocation of their own beyond the objects, and walking a face reads its loop and sides
// without a further jump through memory. Items are pointers (trivially copied). Callers meet it
// through IwPolyLoop::PolyEdges and IwPolyFace::PolyLoops.
template <class T, uint32_t N>
class IwPolyList {
  static_assert(std::is_trivially_copyable<T>::value, "the list copies its items as bytes");
  static_assert(N > 0, "at least one item is held inline");

public:
  IwPolyList() = default;
  IwPolyList(const IwPolyList& other) { Assign(other.data(), other.m_size); }
  IwPolyList(IwPolyList&& other) noexcept { take(other); }
  IwPolyList& operator=(const IwPolyList& other) {
    if (this != &other) Assign(other.data(), other.m_size);
    return *this;
  }
  IwPolyList& operator=(IwPolyList&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }
  ~IwPolyList() { release(); }

  uint32_t GetSize() const { return m_size; }
  bool empty() const { return m_size == 0; }
  // Grows with default values or shrinks to n items.
  void SetSize(uint32_t n) {
    ReSize(n);
    T* items = data();
    for (uint32_t k = m_size; k < n; ++k) items[k] = T{};
    m_size = n;
  }
  // Room for n items without growing.
  void ReSize(uint32_t n) {
    if (n > m_capacity) grow(n);
  }
  void Add(const T& item) {
    if (m_size == m_capacity) {
      const T copy = item;  // item may be one of ours
      grow(m_capacity * 2);
      data()[m_size++] = copy;
      return;
    }
    data()[m_size++] = item;
  }
  void RemoveAll() { m_size = 0; }
  // The list becomes items[0], ..., items[n − 1] (items must not be the list's own).
  void Assign(const T* items, uint32_t n) {
    m_size = 0;
    ReSize(n);
    if (n) std::memcpy(data(), items, n * sizeof(T));
    m_size = n;
  }
  void RemoveAt(uint32_t index) {
    if (index >= m_size) return;
    T* items = data();
    std::memmove(items + index, items + index + 1, (m_size - index - 1) * sizeof(T));
    --m_size;
  }
  // True with the index of the first item equal to item; false (index untouched) when absent.
  bool FindElement(const T& item, uint32_t& index) const {
    const T* items = data();
    for (uint32_t i = 0; i < m_size; ++i)
      if (items[i] == item) {
        index = i;
        return true;
      }
    return false;
  }

  T& operator[](uint32_t i) { return data()[i]; }
  const T& operator[](uint32_t i) const { return data()[i]; }
  T* data() { return m_capacity > N ? m_heap : m_inline; }
  const T* data() const { return m_capacity > N ? m_heap : m_inline; }
  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }

private:
  void grow(uint32_t atLeast) {
    const uint32_t capacity = std::max(atLeast, m_capacity * 2);
    T* items = new T[capacity];
    std::memcpy(items, data(), m_size * sizeof(T));
    release();
    m_heap = items;
    m_capacity = capacity;
  }
  // other's items become ours; other is left empty.
  void take(IwPolyList& other) {
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    if (other.m_capacity > N) {
      m_heap = other.m_heap;
    } else {
      std::memcpy(m_inline, other.m_inline, other.m_size * sizeof(T));
    }
    other.m_size = 0;
    other.m_capacity = N;
  }
  void release() {
    if (m_capacity > N) delete[] m_heap;
    m_capacity = N;
  }

  uint32_t m_size = 0;
  uint32_t m_capacity = N;
  union {
    T* m_heap;
    T m_inline[N];
  };
};
