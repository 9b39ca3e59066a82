#include "kernel/KCacheMemory.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

KCacheMemoryManager KCacheMemoryServer::m_defaultManager;

KCacheMemoryManager::~KCacheMemoryManager() { clear(); }

KCacheMemoryBloc* KCacheMemoryManager::newBloc(int32_t len) {
  // First fit: a recycled block may be much larger than asked.
  for (KCacheMemoryBloc** link = &m_freeList; *link; link = &(*link)->m_next) {
    KCacheMemoryBloc* bloc = *link;
    if (bloc->m_size >= len) {
      *link = bloc->m_next;
      bloc->m_next = nullptr;
      return bloc;
    }
  }
  const int32_t size = std::max(len, m_blocSize);
  // The counters are 32-bit: a block they cannot count is refused like one the heap refuses.
  if (size > INT32_MAX - s_headerSize || m_totalSpace > INT32_MAX - s_headerSize - size) return nullptr;
  auto* bloc = static_cast<KCacheMemoryBloc*>(std::malloc(static_cast<size_t>(size) + s_headerSize));
  if (!bloc) return nullptr;
  ++m_blocCount;
  m_totalSpace += size + s_headerSize;
  bloc->m_size = size;
  bloc->m_next = nullptr;
  return bloc;
}

void KCacheMemoryManager::freeBloc(KCacheMemoryBloc* bloc) {
  if (!bloc) return;
  bloc->m_next = m_freeList;
  m_freeList = bloc;
}

void KCacheMemoryManager::clear() {
  while (m_freeList) {
    KCacheMemoryBloc* next = m_freeList->m_next;
    std::free(m_freeList);
    m_freeList = next;
  }
  m_totalSpace = 0;
  m_blocCount = 0;
}

int32_t KCacheMemoryManager::getFreeSpace() const {
  int32_t space = 0;
  for (const KCacheMemoryBloc* bloc = m_freeList; bloc; bloc = bloc->m_next) space += bloc->m_size;
  return space;
}

KCacheMemory::KCacheMemory(KCacheMemoryManager* manager)
    : m_manager(manager ? manager : &KCacheMemoryServer::getDefaultManager()) {}

KCacheMemory::~KCacheMemory() { clear(); }

void* KCacheMemory::alloc(int32_t size) {
  if (size > m_freeSpace) {
    KCacheMemoryBloc* bloc = m_manager ? m_manager->newBloc(size) : nullptr;
    if (!bloc) return nullptr;
    bloc->m_next = m_blocs;
    m_blocs = bloc;
    // The abandoned tail of the previous block and the new header can never be handed out.
    m_lostSpace += m_freeSpace + KCacheMemoryManager::s_headerSize;
    m_freeSpace = bloc->m_size;
    m_totalSpace += bloc->m_size + KCacheMemoryManager::s_headerSize;
    m_cursor = bloc->getData();
    if (m_initWithZeros && m_freeSpace > 0) std::memset(m_cursor, 0, static_cast<size_t>(m_freeSpace));
  }
  void* piece = m_cursor;
  if (size == 0) return piece;
  m_usedSpace += size;
  m_freeSpace -= size;
  m_cursor += size;
  // Skip to the next aligned address so that the following piece can hold any scalar. Block
  // data start aligned, so only the rest of a piece whose size is not a multiple of the
  // alignment is skipped, and counted as lost.
  const auto misalign = static_cast<int32_t>(reinterpret_cast<uintptr_t>(m_cursor) % s_alignment);
  if (misalign != 0) {
    const int32_t pad = std::min(s_alignment - misalign, m_freeSpace);
    m_freeSpace -= pad;
    m_cursor += pad;
    m_lostSpace += pad;
  }
  return piece;
}

void KCacheMemory::clear() {
  while (m_blocs) {
    KCacheMemoryBloc* next = m_blocs->m_next;
    m_manager->freeBloc(m_blocs);
    m_blocs = next;
  }
  m_cursor = nullptr;
  m_totalSpace = 0;
  m_freeSpace = 0;
  m_usedSpace = 0;
  m_lostSpace = 0;
}

void KCacheMemory::setInitWithZeros(bool initWithZeros) {
  if (initWithZeros == m_initWithZeros) return;
  m_initWithZeros = initWithZeros;
  if (initWithZeros && m_freeSpace > 0) std::memset(m_cursor, 0, static_cast<size_t>(m_freeSpace));
}
