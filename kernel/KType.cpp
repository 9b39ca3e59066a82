/*
 * Keeps the registry of run-time types and answers which types derive from which. All types sit in
 * one array grouped by name bucket, and m_hash holds where each bucket starts, so a name lookup
 * scans one bucket. Each type also lists itself and its ancestors sorted by address, for binary
 * search. The registry owns its types and deletes them at exit.
 */
#include "kernel/KType.h"

#include "core/QsExit.h"

#include <algorithm>
#include <functional>

int32_t KType::m_numTypes = 0;
KType** KType::m_allTypes = nullptr;
int32_t KType::m_hash[KType::s_numBuckets] = {};

KType::KType(const KString& name) : m_name(name), m_compatibleTypes{this} {
  // The count is -1 after destroyAllTypes, so it must be zeroed before it serves as an array size.
  if (m_numTypes <= 0) {
    m_numTypes = 0;
    std::fill(m_hash, m_hash + s_numBuckets, 0);
    QsExit::addExitFun(&KType::destroyAllTypes);
  }
  const int bucket = computeHashCode(name);
  // Later buckets move up by one while this one keeps its start, so the new type goes first in its
  // bucket. With starts [0, 1, 1], adding to bucket 1 gives [0, 1, 2] and position 1.
  for (int b = bucket + 1; b < s_numBuckets; ++b) ++m_hash[b];
  const int at = m_hash[bucket];
  auto** all = new KType*[m_numTypes + 1];
  std::copy(m_allTypes, m_allTypes + at, all);
  all[at] = this;
  std::copy(m_allTypes + at, m_allTypes + m_numTypes, all + at + 1);
  delete[] m_allTypes;
  m_allTypes = all;
  ++m_numTypes;
}

void KType::setDerivedFrom(const KType& parent) {
  m_parents.push_back(&parent);
  // Takes the parent's ancestors as they stand now; those the parent gains later do not reach this
  // type.
  for (const KType* type : parent.m_compatibleTypes) addCompatibleType(type);
}

bool KType::isDerivedFrom(const KType& other) const {
  const int slot = findCompatibleType(&other);
  return slot < static_cast<int>(m_compatibleTypes.size()) && m_compatibleTypes[slot] == &other;
}

void KType::setConvertOffset(const KType& compatible, int offset) {
  const int slot = findCompatibleType(&compatible);
  // Offsets share the slots of the compatible types; nothing is stored while the offsets are not
  // built or the type is unrelated.
  if (slot < static_cast<int>(m_convertOffsets.size()) && m_compatibleTypes[slot] == &compatible) {
    m_convertOffsets[slot] = offset;
  }
}

const KType* KType::getParentFromIndex(int index) const {
  if (index < 0 || index >= getNumParents()) return nullptr;
  return m_parents[index];
}

const KType* KType::getParentFromBaseClass(const KType& base) const {
  for (const KType* parent : m_parents) {
    // A parent also matches when it is the base itself, since each type is compatible with itself.
    if (parent->isDerivedFrom(base)) return parent;
  }
  return nullptr;
}

KType* KType::getFromName(const KString& name) {
  if (m_numTypes <= 0) return nullptr;
  const int bucket = computeHashCode(name);
  const int first = m_hash[bucket];
  const int last = first + sizeOfHash(bucket);
  for (int i = first; i < last; ++i) {
    // Different names can share a bucket: "ab" and "ba" both sum to 195, so the full name decides.
    if (m_allTypes[i]->m_name.cmp(name) == 0) return m_allTypes[i];
  }
  return nullptr;
}

int KType::computeHashCode(const KString& name) {
  // Unsigned, so that a name long enough to overflow still gets a bucket; class names never do.
  uint32_t sum = 0;
  for (const char16_t* c = name.data(); *c; ++c) sum += *c;
  return static_cast<int>(sum % s_numBuckets);
}

int KType::sizeOfHash(int bucket) {
  if (bucket < 0 || bucket >= s_numBuckets) return 0;
  // The last bucket has no following start and ends at the type count.
  if (bucket == s_numBuckets - 1) return m_numTypes - m_hash[bucket];
  return m_hash[bucket + 1] - m_hash[bucket];
}

int KType::findCompatibleType(const KType* type) const {
  // std::less orders unrelated pointers consistently, which the built-in < does not guarantee.
  const auto slot = std::lower_bound(m_compatibleTypes.begin(), m_compatibleTypes.end(), type,
                                     std::less<const KType*>());
  return static_cast<int>(slot - m_compatibleTypes.begin());
}

void KType::addCompatibleType(const KType* type) {
  const int slot = findCompatibleType(type);
  if (slot < static_cast<int>(m_compatibleTypes.size()) && m_compatibleTypes[slot] == type) return;
  m_compatibleTypes.insert(m_compatibleTypes.begin() + slot, type);
  // A parent declared after the first cast: the offsets are built again by the next cast.
  m_convertOffsets.clear();
}

void KType::destroyAllTypes() {
  while (m_numTypes > 0) {
    --m_numTypes;
    delete m_allTypes[m_numTypes];
  }
  delete[] m_allTypes;
  m_allTypes = nullptr;
  // Any count of 0 or less makes lookups return null and the next constructor set up the registry
  // again.
  m_numTypes = -1;
}
