#pragma once

#include "core/QsArray.h"
#include "core/QsKey.h"

// Owning collection of QsKey objects, in the order they were added, found by key in constant
// time through a table indexed by key value (so keys should be small and dense). Keys are unique:
// adding an object whose key is present replaces (and deletes) the one held. The array deletes
// the objects it still holds when it is destroyed; removeKey and clear hand them back to the
// caller. A copy starts empty (the objects stay with their owner) and arrays are not assigned.
class QsKeyArray {
public:
  QsKeyArray() = default;
  QsKeyArray(const QsKeyArray&) {}
  QsKeyArray& operator=(const QsKeyArray&) = delete;
  ~QsKeyArray();

  int getNumKeys() const { return m_keys.size(); }
  // The object at position index, null outside 0 ... getNumKeys() - 1.
  QsKey* getKey(int index) const;
  QsKey* findKey(int key) const { return getKey(getKeyIndex(key)); }
  // Takes ownership; false for a null object or a negative key.
  bool addKey(QsKey* object);
  // Removes the object held under object's key and gives it back undeleted; false when absent.
  bool removeKey(QsKey* object);
  // Empties the array without deleting the objects.
  void clear();
  void swap(QsKeyArray& other);

private:
  int getKeyIndex(int key) const;
  bool setKeyIndex(int key, int index);

  QsArray<QsKey*> m_keys;        // in the order of addition
  QsArray<int> m_indexOfKey;     // by key value: position in m_keys, or -1
};
