/*
 * Keeps two arrays in step: the objects in order of addition, and a table from key to position.
 * Lookups read the table first, and additions and removals update both.
 */
#include "core/QsKeyArray.h"

QsKeyArray::~QsKeyArray() { deletePtrArray(m_keys); }

QsKey* QsKeyArray::getKey(int index) const {
  if (index < 0 || index >= m_keys.size()) return nullptr;
  return m_keys[index];
}

bool QsKeyArray::addKey(QsKey* object) {
  int key = object ? object->getKey() : -1;
  int index = getKeyIndex(key);
  if (index < 0) {
    // A null object arrives as key -1, which setKeyIndex refuses before anything is stored.
    if (!setKeyIndex(key, m_keys.size())) return false;
    m_keys.push_back(object);
    return true;
  }
  // Adding the object already held must not delete it.
  if (m_keys[index] != object) {
    delete m_keys[index];
    m_keys[index] = object;
  }
  return true;
}

bool QsKeyArray::removeKey(QsKey* object) {
  if (!object) return false;
  int key = object->getKey();
  int index = getKeyIndex(key);
  if (index < 0) return false;
  m_indexOfKey[key] = -1;
  m_keys.erase(index);
  // Objects behind the gap move down one: with keys 5, 7, 9 held, removing 7 changes the entry of
  // 9 from 2 to 1.
  for (int i = index; i < m_keys.size(); ++i) --m_indexOfKey[m_keys[i]->getKey()];
  return true;
}

void QsKeyArray::clear() {
  m_keys.clear();
  m_indexOfKey.clear();
}

void QsKeyArray::swap(QsKeyArray& other) {
  m_keys.swap(other.m_keys);
  m_indexOfKey.swap(other.m_indexOfKey);
}

int QsKeyArray::getKeyIndex(int key) const {
  if (key < 0 || key >= m_indexOfKey.size()) return -1;
  return m_indexOfKey[key];
}

bool QsKeyArray::setKeyIndex(int key, int index) {
  if (key < 0) return false;
  if (key >= m_indexOfKey.size()) m_indexOfKey.resize(key + 1, -1);
  m_indexOfKey[key] = index;
  return true;
}
