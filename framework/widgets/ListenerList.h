#pragma once

#include <algorithm>
#include <vector>

// The listener lists of containers and windows: plain pointers in order of addition, never
// owned. A dispatch walks a copy taken when it begins and calls an entry only while it is still
// in the live list, so a callback that adds or removes listeners neither crashes the walk nor
// skips or repeats the others; listeners added meanwhile wait for the next event.
template <class L>
class ListenerList {
public:
  // Appends; null is ignored, and so is a listener already listed unless duplicates are allowed.
  void add(L* listener, bool allowDuplicates) {
    if (!listener) return;
    if (!allowDuplicates && find(listener)) return;
    m_listeners.push_back(listener);
  }
  // Removes every occurrence (a list without duplicates has at most one).
  void remove(L* listener) {
    if (!listener) return;
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
  }
  void clear() { m_listeners.clear(); }
  int size() const { return static_cast<int>(m_listeners.size()); }
  L* get(int index) const {
    return index >= 0 && index < size() ? m_listeners[static_cast<size_t>(index)] : nullptr;
  }
  bool find(L* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
  }

  // Calls call(listener) for each entry; with onlyListening, only for those whose listening is on.
  template <class Call>
  void dispatch(bool onlyListening, Call call) const {
    const std::vector<L*> snapshot = m_listeners;
    for (size_t i = 0; i < snapshot.size(); ++i) {
      L* listener = snapshot[i];
      if (!listener || !stillListed(snapshot, i)) continue;
      if (onlyListening && !listener->isListeningEnabled()) continue;
      call(listener);
    }
  }

private:
  // Entry i of the snapshot is still listed when the live list holds at least as many copies of
  // it as the snapshot does up to i (a removal takes every copy).
  bool stillListed(const std::vector<L*>& snapshot, size_t i) const {
    const L* listener = snapshot[i];
    const auto before = std::count(snapshot.begin(), snapshot.begin() + static_cast<long>(i) + 1, listener);
    return std::count(m_listeners.begin(), m_listeners.end(), listener) >= before;
  }

  std::vector<L*> m_listeners;
};
