#pragma once

#include "platform/kit/IwMemPool.h"

#include <cstddef>
#include <cstdint>
#include <new>

// The kit's context: every kit object is allocated in one and every kit algorithm receives it.
// A program makes one, at start-up, and keeps it to the end; a few algorithms make local ones.
// The four construction values are the kit's pool sizing hints (defaults 1000, 200, 200, 200);
// the context's memory pool holds the C records of its curves and surfaces.
class IwContext {
public:
  explicit IwContext(int32_t value0 = 1000, int32_t value1 = 200, int32_t value2 = 200,
                     int32_t value3 = 200);
  IwContext(const IwContext&) = delete;
  IwContext& operator=(const IwContext&) = delete;

  // Construction value i (0 to 3).
  int32_t getConstructionValue(int i) const { return m_values[i]; }

  IwMemPool& GetMemPool() { return m_pool; }
  const IwMemPool* GetMemPoolPointer() const { return &m_pool; }

private:
  int32_t m_values[4];
  IwMemPool m_pool;
};

// Context-aware allocation of kit objects: `new (context) IwBSplineCurve(...)`. The objects are
// released with plain delete through their virtual destructors, so the storage is the global
// heap's.
inline void* operator new(std::size_t size, IwContext&) { return ::operator new(size); }
inline void operator delete(void* block, IwContext&) noexcept { ::operator delete(block); }
