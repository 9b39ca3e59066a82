#pragma once

#include <cstdint>

// Base of objects identified by a small non-negative integer key (an error identifier, a
// control index) and kept in a QsKeyArray. The destructor is virtual because the array deletes
// the objects it owns through this base.
class QsKey {
public:
  QsKey() = default;
  explicit QsKey(int key) : m_key(key) {}
  QsKey(const QsKey&) = default;
  QsKey& operator=(const QsKey&) = default;
  virtual ~QsKey() = default;

  int getKey() const { return m_key; }

protected:
  // Only before the object joins an array: the array indexes objects by key.
  void setKey(int key) { m_key = key; }

private:
  int32_t m_key = 0;
};
