#include "kernel/KCacheMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t H = KCacheMemoryManager::s_headerSize;

bool isAligned(const void* p) {
  return reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t) == 0;
}

bool allBytesAre(const void* p, int32_t n, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (int32_t i = 0; i < n; ++i)
    if (bytes[i] != value) return false;
  return true;
}

// A private manager with small blocks, so that tests cross block boundaries quickly.
class CacheMemoryTest : public ::testing::Test {
protected:
  KCacheMemoryManager m_manager{256};
};

TEST_F(CacheMemoryTest, DefaultsAndDefaultManager) {
  KCacheMemoryManager manager;
  EXPECT_EQ(manager.getBlocSize(), 65464);
  KCacheMemory memory;
  EXPECT_EQ(memory.getManager(), &KCacheMemoryServer::getDefaultManager());
  KCacheMemory own(&m_manager);
  EXPECT_EQ(own.getManager(), &m_manager);
  EXPECT_EQ(H % static_cast<int32_t>(alignof(std::max_align_t)), 0);
}

TEST_F(CacheMemoryTest, FirstAllocTakesABlocAndCountsItsHeaderAsLost) {
  KCacheMemory memory(&m_manager);
  EXPECT_EQ(memory.alloc(0), nullptr);
  EXPECT_EQ(memory.getTotalSpace(), 0);

  auto* a = static_cast<unsigned char*>(memory.alloc(32));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(memory.getTotalSpace(), 256 + H);
  EXPECT_EQ(memory.getFreeSpace(), 256 - 32);
  EXPECT_EQ(memory.getUsedSpace(), 32);
  EXPECT_EQ(memory.getLostSpace(), H);
  EXPECT_EQ(m_manager.getTotalSpace(), 256 + H);
  EXPECT_EQ(m_manager.getLostSpace(), H);
  EXPECT_EQ(m_manager.getUsedSpace(), 256);
  EXPECT_EQ(m_manager.getFreeSpace(), 0);

  // Pieces follow one another; alloc(0) hands out the cursor without moving it.
  auto* b = static_cast<unsigned char*>(memory.alloc(16));
  EXPECT_EQ(b, a + 32);
  EXPECT_EQ(memory.alloc(0), a + 48);
  EXPECT_EQ(memory.alloc(0), a + 48);
  EXPECT_EQ(memory.getUsedSpace(), 48);
}

TEST_F(CacheMemoryTest, PiecesAreAlignedForAnyScalar) {
  KCacheMemory memory(&m_manager);
  const int32_t sizes[] = {4, 3, 12, 1, 8, 20, 16, 7};
  int32_t used = 0;
  for (int32_t size : sizes) {
    void* piece = memory.alloc(size);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(isAligned(piece)) << "piece of " << size << " bytes";
    used += size;
  }
  // Storing pointers and doubles is then well defined.
  auto* d = static_cast<double*>(memory.alloc(sizeof(double)));
  *d = 2.5;
  auto** p = static_cast<void**>(memory.alloc(sizeof(void*)));
  *p = d;
  EXPECT_EQ(*static_cast<double*>(*p), 2.5);
  used += static_cast<int32_t>(sizeof(double) + sizeof(void*));

  // The skipped bytes count as lost, so the figures still add up.
  EXPECT_EQ(memory.getUsedSpace(), used);
  EXPECT_EQ(memory.getTotalSpace(),
            memory.getUsedSpace() + memory.getFreeSpace() + memory.getLostSpace());
}

TEST_F(CacheMemoryTest, AbandonedTailIsLostAndBigRequestGetsExactBloc) {
  KCacheMemory memory(&m_manager);
  memory.alloc(240);
  ASSERT_EQ(memory.getFreeSpace(), 16);
  // Does not fit: a new block, the old tail of 16 bytes is lost with the new header.
  memory.alloc(32);
  EXPECT_EQ(memory.getLostSpace(), H + 16 + H);
  EXPECT_EQ(memory.getTotalSpace(), 2 * (256 + H));

  // Larger than the bloc size: a block of exactly that size, nothing left over.
  void* big = memory.alloc(1000);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(memory.getFreeSpace(), 0);
  EXPECT_EQ(memory.getTotalSpace(), 2 * (256 + H) + 1000 + H);
  EXPECT_EQ(m_manager.getUsedSpace(), 256 + 256 + 1000);
}

TEST_F(CacheMemoryTest, ClearRecyclesBlocsWithoutTheHeap) {
  KCacheMemory memory(&m_manager);
  void* first = memory.alloc(100);
  memory.alloc(400);
  const int32_t heapBytes = m_manager.getTotalSpace();
  ASSERT_EQ(m_manager.getUsedSpace(), 256 + 400);

  memory.clear();
  EXPECT_EQ(memory.getTotalSpace(), 0);
  EXPECT_EQ(memory.getUsedSpace(), 0);
  EXPECT_EQ(memory.getFreeSpace(), 0);
  EXPECT_EQ(memory.getLostSpace(), 0);
  EXPECT_EQ(m_manager.getFreeSpace(), 256 + 400);
  EXPECT_EQ(m_manager.getUsedSpace(), 0);

  // The same allocation takes the same block again: the heap figures do not move.
  EXPECT_EQ(memory.alloc(100), first);
  EXPECT_EQ(m_manager.getTotalSpace(), heapBytes);
  EXPECT_EQ(m_manager.getFreeSpace(), 400);
}

TEST_F(CacheMemoryTest, ManagerHandsOutFirstFitAndClearsItsFreeList) {
  KCacheMemoryBloc* small = m_manager.newBloc(10);
  KCacheMemoryBloc* large = m_manager.newBloc(1000);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(small->m_size, 256);
  EXPECT_EQ(large->m_size, 1000);
  EXPECT_EQ(m_manager.getTotalSpace(), 1256 + 2 * H);

  m_manager.freeBloc(small);
  m_manager.freeBloc(large);  // now the head of the free list
  m_manager.freeBloc(nullptr);
  // First fit from the head: a small request gets the large block.
  EXPECT_EQ(m_manager.newBloc(10), large);
  EXPECT_EQ(large->m_next, nullptr);
  EXPECT_EQ(m_manager.getFreeSpace(), 256);
  m_manager.freeBloc(large);

  m_manager.setBlocSize(512);
  m_manager.clear();
  EXPECT_EQ(m_manager.getTotalSpace(), 0);
  EXPECT_EQ(m_manager.getFreeSpace(), 0);
  EXPECT_EQ(m_manager.getLostSpace(), 0);
  EXPECT_EQ(m_manager.getBlocSize(), 512);
}

TEST_F(CacheMemoryTest, InitWithZeros) {
  // Dirty a block, give it back and take it again zero-filled.
  {
    KCacheMemory dirty(&m_manager);
    std::memset(dirty.alloc(256), 0xAB, 256);
  }
  KCacheMemory memory(&m_manager);
  memory.setInitWithZeros(true);
  void* a = memory.alloc(64);
  EXPECT_TRUE(allBytesAre(a, 256, 0));

  // Switching off leaves memory as it is; switching on again zero-fills only the free tail.
  memory.setInitWithZeros(false);
  std::memset(a, 0xCD, 256);
  EXPECT_TRUE(allBytesAre(a, 256, 0xCD));
  memory.setInitWithZeros(true);
  EXPECT_TRUE(allBytesAre(a, 64, 0xCD));
  EXPECT_TRUE(allBytesAre(static_cast<unsigned char*>(a) + 64, 192, 0));

  // Setting the value already set touches nothing.
  std::memset(a, 0xEF, 256);
  memory.setInitWithZeros(true);
  EXPECT_TRUE(allBytesAre(a, 256, 0xEF));
}

TEST_F(CacheMemoryTest, DestructionGivesBlocsBack) {
  {
    KCacheMemory memory(&m_manager);
    memory.alloc(10);
    memory.alloc(300);
  }
  EXPECT_EQ(m_manager.getUsedSpace(), 0);
  EXPECT_EQ(m_manager.getFreeSpace(), 256 + 300);
}

TEST_F(CacheMemoryTest, RequestTheCountersCannotHoldIsRefused) {
  KCacheMemory memory(&m_manager);
  void* a = memory.alloc(16);
  EXPECT_EQ(memory.alloc(INT32_MAX), nullptr);
  EXPECT_EQ(memory.getUsedSpace(), 16);
  EXPECT_EQ(m_manager.getTotalSpace(), 256 + H);
  // A later request that fits the current block still succeeds.
  EXPECT_EQ(memory.alloc(16), static_cast<unsigned char*>(a) + 16);
}

TEST(CacheMemoryServerTest, ReportsTheDefaultManager) {
  KCacheMemoryManager& manager = KCacheMemoryServer::getDefaultManager();
  {
    KCacheMemory memory;
    ASSERT_NE(memory.alloc(100), nullptr);
    EXPECT_GE(KCacheMemoryServer::getUsedSpace(), 65464);
    EXPECT_EQ(KCacheMemoryServer::getTotalSpace(), manager.getTotalSpace());
    EXPECT_EQ(KCacheMemoryServer::getLostSpace(), manager.getLostSpace());
  }
  EXPECT_EQ(KCacheMemoryServer::getUsedSpace(), 0);
  EXPECT_GE(KCacheMemoryServer::getFreeSpace(), 65464);
}

}  // namespace
