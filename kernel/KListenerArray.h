#pragma once

#include "core/QsArray.h"

#include <cstdint>
#include <vector>

// The listeners of one event firer, in order of registration; it does not own them. Lists
// change safely while they are being notified: a firer brackets its walk with startReadArray
// and endReadArray, takes getNumListeners() once before the loop and skips null entries. While
// a walk is in progress a removed listener leaves a null slot, so the indices of every walk in
// progress (nested ones included) stay valid; the slots are compacted when the outermost walk
// ends. A listener added meanwhile lies beyond the count the walk took, so it is first called
// by the next notification.
template <class T>
class KListenerArray {
public:
  // A null listener is ignored; a listener added twice is notified twice.
  void addListener(T* listener) {
    if (listener) m_listeners.push_back(listener);
  }
  // Removes the first slot holding the listener; nothing when it is not listed.
  void removeListener(T* listener) {
    if (listener) removeListener(m_listeners.find(listener, 0));
  }
  void removeListener(int index) {
    if (index < 0 || index >= getNumListeners()) return;
    if (m_readCount > 0) {
      m_listeners[index] = nullptr;
      m_hasRemoved = true;
    } else {
      m_listeners.erase(index);
    }
  }

  // Null slots included.
  int getNumListeners() const { return m_listeners.size(); }
  // Null for a removed slot or an index out of range.
  T* getListener(int index) const {
    return index < 0 || index >= getNumListeners() ? nullptr : m_listeners[index];
  }

  void startReadArray() { ++m_readCount; }
  void endReadArray() {
    if (m_readCount-- == 1 && m_hasRemoved) removeNullListeners();
  }

private:
  void removeNullListeners() {
    std::erase(static_cast<std::vector<T*>&>(m_listeners), nullptr);
    m_hasRemoved = false;
  }

  int32_t m_readCount = 0;
  bool m_hasRemoved = false;
  QsArray<T*> m_listeners;
};
