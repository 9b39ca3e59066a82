#include "core/IDGenerator.h"

namespace {
constexpr int32_t kPoolStart = 1;
constexpr int32_t kPoolCount = 0x7FFFFFFE;
// The highest identifier the pool can hold: one below the largest int, so that no interval end
// (start + count) and no successor (id + 1) ever leaves the int range.
constexpr int32_t kPoolLast = kPoolStart + kPoolCount - 1;
}  // namespace

IDGenerator::IDGenerator() { clear(); }

IDGenerator::IDGenerator(const IDGenerator& other) { copyNodes(other); }

IDGenerator& IDGenerator::operator=(const IDGenerator& other) {
  if (this != &other) {
    freeNodes();
    copyNodes(other);
  }
  return *this;
}

IDGenerator::~IDGenerator() { freeNodes(); }

void IDGenerator::freeNodes() {
  while (m_freeList) {
    IDList* next = m_freeList->next;
    delete m_freeList;
    m_freeList = next;
  }
}

void IDGenerator::copyNodes(const IDGenerator& other) {
  IDList** link = &m_freeList;
  for (const IDList* node = other.m_freeList; node; node = node->next) {
    *link = new IDList{node->start, node->count, nullptr};
    link = &(*link)->next;
  }
}

void IDGenerator::clear() {
  freeNodes();
  m_freeList = new IDList{kPoolStart, kPoolCount, nullptr};
}

int IDGenerator::generateID() {
  if (!m_freeList) clear();
  IDList* first = m_freeList;
  if (first->count == 0) return -1;
  int id = first->start;
  ++first->start;
  --first->count;
  if (first->count == 0 && first->next) {
    m_freeList = first->next;
    delete first;
  }
  return id;
}

int IDGenerator::generateID(int wanted) {
  if (!m_freeList) clear();
  if (wanted > kPoolLast) return generateID();
  IDList* previous = nullptr;
  for (IDList* node = m_freeList; node; previous = node, node = node->next) {
    if (wanted < node->start) return generateID();
    int64_t end = int64_t(node->start) + node->count;
    if (wanted >= end) continue;
    if (wanted == node->start) {
      node->start = wanted + 1;
      --node->count;
      // The last remaining node stays, empty, as the exhausted pool: an empty list would be
      // rebuilt as a full pool by the next generateID().
      if (node->count == 0 && (previous || node->next)) {
        (previous ? previous->next : m_freeList) = node->next;
        delete node;
      }
    } else if (wanted == end - 1) {
      --node->count;
    } else {
      node->next = new IDList{wanted + 1, static_cast<int32_t>(end - wanted - 1), node->next};
      node->count = wanted - node->start;
    }
    return wanted;
  }
  return generateID();
}

bool IDGenerator::freeID(int id) {
  if (id < 0 || id > kPoolLast || !m_freeList) return false;
  IDList* previous = nullptr;
  IDList* node = m_freeList;
  while (node && int64_t(node->start) + node->count < id) {
    previous = node;
    node = node->next;
  }
  if (!node) return false;
  int64_t end = int64_t(node->start) + node->count;
  if (id == end) {
    // An adjacent following interval may already hold id.
    if (node->next && node->next->start == id) return false;
    ++node->count;
  } else if (id == int64_t(node->start) - 1) {
    node->start = id;
    ++node->count;
  } else if (id >= node->start) {
    return false;
  } else {
    (previous ? previous->next : m_freeList) = new IDList{id, 1, node};
  }
  return true;
}
