#pragma once

#include <cstdint>
#include <vector>

// The kit's growable array: carries lists into and out of kit calls. Sizes and indices are the
// kit's 32-bit unsigned long.
template <class T>
class IwTA {
public:
  IwTA() = default;
  explicit IwTA(uint32_t reserve) { m_items.reserve(reserve); }

  uint32_t GetSize() const { return static_cast<uint32_t>(m_items.size()); }
  // Grows with default values or shrinks to n elements.
  void SetSize(uint32_t n) { m_items.resize(n); }
  void ReSize(uint32_t n) { m_items.reserve(n); }
  void Add(const T& item) { m_items.push_back(item); }
  void RemoveAll() { m_items.clear(); }
  void RemoveAt(uint32_t index) {
    if (index < m_items.size()) m_items.erase(m_items.begin() + index);
  }
  // True with the index of the first element equal to item; false (index untouched) when absent.
  bool FindElement(const T& item, uint32_t& index) const {
    for (uint32_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == item) {
        index = i;
        return true;
      }
    return false;
  }

  T& operator[](uint32_t i) { return m_items[i]; }
  const T& operator[](uint32_t i) const { return m_items[i]; }

  T* data() { return m_items.data(); }
  const T* data() const { return m_items.data(); }
  typename std::vector<T>::iterator begin() { return m_items.begin(); }
  typename std::vector<T>::iterator end() { return m_items.end(); }
  typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
  typename std::vector<T>::const_iterator end() const { return m_items.end(); }

private:
  std::vector<T> m_items;
};
