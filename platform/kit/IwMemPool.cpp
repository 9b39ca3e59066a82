/*
 * Hands out zeroed blocks, each behind a small header that records its size and pool, so that a
 * block can be freed from its address alone.
 */
#include "platform/kit/IwMemPool.h"

#include <cstdlib>
#include <new>

namespace {

// Every block starts with its size and pool, 16 bytes, so the caller's part stays 16-aligned.
struct BlockHeader {
  size_t size;
  const IwMemPool* pool;
};
static_assert(sizeof(BlockHeader) == 16);

}  // namespace

void* IwMemPool::Calloc(size_t count, size_t size) const {
  size_t bytes = 0, total = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
  if (__builtin_add_overflow(bytes, sizeof(BlockHeader), &total)) return nullptr;
  // The limit counts the callers' bytes, not the headers. With a limit of 100 and 60 in use, a
  // request for 50 fails because 60 > 50.
  if (bytes > m_limit || m_inUse > m_limit - bytes) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::calloc(1, total));
  if (!header) return nullptr;
  header->size = bytes;
  header->pool = this;
  m_inUse += bytes;
  return header + 1;
}

void IwMemPool::Free(void* block) {
  if (!block) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  header->pool->m_inUse -= header->size;
  std::free(header);
}
