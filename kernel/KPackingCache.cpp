/*
 * Reduces several parallel per-corner index arrays to one index per corner by sorting the corners
 * on their tuples and numbering the distinct tuples. The calls build on each other: init sets the
 * number of corners, addArray registers arrays, packIndices numbers the corners,
 * buildOriginalToPacked maps one array's elements to packed ones, and fillPackedElements reorders
 * data with that map. The registered index memory is borrowed and read again at each of these
 * steps, so it has to stay alive and unchanged until the last one.
 */
#include "kernel/KPackingCache.h"

#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "kernel/KCacheMemory.h"
#include "kernel/KConvertAlgo.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool KPackingArray::areSame(const KPackingArray& a, const KPackingArray& b, int n) {
  if (a.m_count != b.m_count) return false;
  if (a.m_indices == b.m_indices) return true;
  if (!a.m_indices || !b.m_indices) return false;
  return n <= 0 || std::memcmp(a.m_indices, b.m_indices, static_cast<size_t>(n) * sizeof(int)) == 0;
}

KPackingCache::KPackingCache(const KPackingCache& other)
    : m_arrays(other.m_arrays),
      m_packedStorage(other.m_packedStorage),
      m_numIndices(other.m_numIndices),
      m_numPackedElements(other.m_numPackedElements) {
  m_packedIndices = other.m_packedIndices;
  // The packed numbers live either in the source's storage or in a registered array. Only the
  // first case is redirected; a borrowed pointer stays as it is, valid for as long as its owner
  // keeps the array.
  if (other.m_packedIndices && other.m_packedIndices == other.m_packedStorage.begin())
    m_packedIndices = m_packedStorage.begin();
}

KPackingCache& KPackingCache::operator=(const KPackingCache& other) {
  if (this != &other) {
    m_arrays = other.m_arrays;
    m_packedStorage = other.m_packedStorage;
    m_numIndices = other.m_numIndices;
    m_numPackedElements = other.m_numPackedElements;
    // Packed numbers held in the source's storage are read from the copy's own storage, so the
    // copy stays valid when the source goes.
    m_packedIndices = other.m_packedIndices;
    if (other.m_packedIndices && other.m_packedIndices == other.m_packedStorage.begin())
      m_packedIndices = m_packedStorage.begin();
  }
  return *this;
}

// m_numIndices drops to 0, and with no entries to compare areSame goes by the counts alone, so
// init has to run before arrays are added.
void KPackingCache::clear() {
  m_packedStorage.clear();
  m_packedIndices = nullptr;
  m_numIndices = 0;
  m_numPackedElements = 0;
}

void KPackingCache::init(int n) {
  clear();
  m_numIndices = n;
}

int KPackingCache::addArray(const KPackingArray& a) {
  if (a.m_count == 0 || !a.m_indices) return -1;
  for (int i = 0; i < m_arrays.size(); ++i)
    if (KPackingArray::areSame(a, m_arrays[i], m_numIndices)) return i;
  m_arrays.push_back(a);
  return m_arrays.size() - 1;
}

bool KPackingCache::packIndices(bool& packed) {
  const int numArrays = m_arrays.size();
  if (numArrays == 0) {
    packed = false;
    m_packedIndices = nullptr;
    m_numIndices = 0;
    m_numPackedElements = 0;
    return false;
  }
  // The array's own indices are handed out without a copy. Its count is taken as it is, so
  // elements that no corner uses keep their numbers here, whereas the sort below numbers only
  // tuples that occur.
  if (numArrays == 1) {
    packed = false;
    m_packedIndices = m_arrays[0].m_indices;
    m_numPackedElements = m_arrays[0].m_count;
    return true;
  }
  packed = true;
  const int n = m_numIndices;
  int maxCount = 0;
  for (const KPackingArray& a : m_arrays) maxCount = std::max(maxCount, a.m_count);

  // Scratch: a counting table of maxCount + 1 entries, then a permutation buffer of n entries.
  KCacheMemoryManager manager(KCacheMemoryManager::s_defaultBlocSize);
  KCacheMemory memory(&manager);
  auto* counts = static_cast<int*>(memory.alloc((n + maxCount + 1) * static_cast<int>(sizeof(int))));
  if (!counts) {
    m_packedIndices = nullptr;
    m_numPackedElements = 0;
    return false;
  }
  int* scratch = counts + maxCount + 1;

  m_packedStorage.clear();
  m_packedStorage.resize(n, 0);
  m_packedIndices = m_packedStorage.begin();
  int* storage = m_packedStorage.begin();

  // Stable least-significant-first counting sort, last array first. Each pass moves the
  // permutation into the other buffer; starting in the right one leaves the final order in the
  // scratch buffer and the storage free for the packed numbers.
  int* from = numArrays % 2 == 0 ? scratch : storage;
  int* to = numArrays % 2 == 0 ? storage : scratch;
  for (int i = 0; i < n; ++i) from[i] = i;
  for (int r = numArrays - 1; r >= 0; --r) {
    const int* keys = m_arrays[r].m_indices;
    const int count = m_arrays[r].m_count;
    std::fill(counts, counts + count + 1, 0);
    // Counting each key one place higher makes the running sum leave in counts[k] the number of
    // keys below k, which is the first place for key k. Keys 1 0 0 0 give counts 0 3 1, then 0 3
    // 4: key 0 starts at place 0, key 1 at place 3.
    for (int i = 0; i < n; ++i) ++counts[keys[from[i]] + 1];
    for (int k = 0; k < count; ++k) counts[k + 1] += counts[k];
    // Reading the corners in their present order keeps equal keys in that order, which preserves
    // the work of the passes already done on later arrays.
    for (int i = 0; i < n; ++i) to[counts[keys[from[i]]]++] = from[i];
    std::swap(from, to);
  }
  const int* order = from;

  // Equal tuples are now neighbours, so each corner is compared only with the one that opened the
  // current group. Arrays {0, 1, 0, 1} and {1, 0, 0, 0} give the order 2, 0, 1, 3, and corners 0
  // to 3 get the packed numbers 1, 2, 0, 2.
  int current = -1;
  int opener = -1;
  for (int i = 0; i < n; ++i) {
    const int corner = order[i];
    bool same = opener >= 0;
    for (int r = 0; same && r < numArrays; ++r)
      same = m_arrays[r].m_indices[corner] == m_arrays[r].m_indices[opener];
    if (!same) {
      ++current;
      opener = corner;
    }
    storage[corner] = current;
  }
  m_numPackedElements = current + 1;
  memory.clear();
  manager.clear();
  return true;
}

bool KPackingCache::buildOriginalToPacked(int arrayIndex, QsArray<int>& starts, QsArray<int>& list,
                                          bool simplify) {
  if (!m_packedIndices || arrayIndex < 0 || arrayIndex >= m_arrays.size()) {
    starts.assign(1, 0);
    list.clear();
    return false;
  }
  const KPackingArray& array = m_arrays[arrayIndex];
  KConvertAlgo::buildA2B(array.m_count, m_numPackedElements, m_numIndices, array.m_indices,
                         m_packedIndices, starts, list);
  if (simplify) {
    // A list is dropped only when it is the identity, so that filling from what is left writes
    // every element where it belongs: equal counts alone do not make starts the identity (an
    // element can become two packed elements while another becomes none).
    auto isIdentity = [](const QsArray<int>& a) {
      for (int k = 0; k < a.size(); ++k)
        if (a[k] != k) return false;
      return true;
    };
    // For two elements, starts of {0, 1, 2} is dropped, while {0, 2, 2} stays: element 0 became
    // two packed elements and element 1 none.
    const bool startsIdentity = isIdentity(starts);
    if (isIdentity(list)) list.clear();
    if (startsIdentity) starts.clear();
  }
  return true;
}

template <class T>
void KPackingCache::fill(T* packed, const T* original, const QsArray<int>* starts,
                         const QsArray<int>* list) const {
  // An emptied list must come in as null, since an empty starts array would end the loop at once
  // and write nothing. With starts {0, 2, 3} and list {0, 2, 1}, original[0] goes to packed[0] and
  // packed[2], original[1] to packed[1].
  if (starts && list) {
    for (int i = 0; i + 1 < starts->size(); ++i)
      for (int j = (*starts)[i]; j < (*starts)[i + 1]; ++j) packed[(*list)[j]] = original[i];
  } else if (starts) {
    for (int i = 0; i + 1 < starts->size(); ++i)
      for (int k = (*starts)[i]; k < (*starts)[i + 1]; ++k) packed[k] = original[i];
  } else if (list) {
    for (int i = 0; i < list->size(); ++i) packed[(*list)[i]] = original[i];
  } else {
    std::copy(original, original + m_numPackedElements, packed);
  }
}

void KPackingCache::fillPackedElements(Vector3f* packed, const Vector3f* original, const QsArray<int>* starts,
                                       const QsArray<int>* list) const {
  fill(packed, original, starts, list);
}

void KPackingCache::fillPackedElements(Vector2f* packed, const Vector2f* original, const QsArray<int>* starts,
                                       const QsArray<int>* list) const {
  fill(packed, original, starts, list);
}
