#pragma once

#include <cstddef>
#include <cstdint>

// The kit's memory pool: zero-filled, 8-byte aligned blocks, counted against a byte limit.
// A request that would pass the limit, or whose size overflows, gives null (an exhausted pool);
// callers treat null as "no memory" and go on. Blocks are freed with iwos_Free, which finds
// their pool again.
class IwMemPool {
public:
  explicit IwMemPool(size_t limitBytes = SIZE_MAX) : m_limit(limitBytes) {}
  IwMemPool(const IwMemPool&) = delete;
  IwMemPool& operator=(const IwMemPool&) = delete;

  // count elements of size bytes, zeroed; null on overflow or when the pool is exhausted.
  void* Calloc(size_t count, size_t size) const;
  static void Free(void* block);

  size_t GetBytesInUse() const { return m_inUse; }
  size_t GetLimit() const { return m_limit; }
  void SetLimit(size_t limitBytes) { m_limit = limitBytes; }

private:
  size_t m_limit;
  mutable size_t m_inUse = 0;
};
