#pragma once

#include <cstddef>
#include <cstdint>

// One block of scratch memory: this header, then m_size data bytes, taken from the heap in one
// piece. The header is padded to the strictest scalar alignment so that the data behind it are
// aligned like the heap's own memory.
struct alignas(std::max_align_t) KCacheMemoryBloc {
  KCacheMemoryBloc* m_next;  // link in a manager's free list or a cache memory's chain
  int32_t m_size;            // data bytes behind the header

  unsigned char* getData() { return reinterpret_cast<unsigned char*>(this) + sizeof(KCacheMemoryBloc); }
};

// Recycles blocks of scratch memory: blocks that cache memories give back wait on a free list
// and are handed out again before the heap is asked for new ones.
class KCacheMemoryManager {
public:
  // Bytes of a block's header.
  static constexpr int32_t s_headerSize = static_cast<int32_t>(sizeof(KCacheMemoryBloc));
  // 64 KiB less a few heap headers, so that one block with its bookkeeping stays within 64 KiB.
  static constexpr int32_t s_defaultBlocSize = 65464;

  KCacheMemoryManager() : KCacheMemoryManager(s_defaultBlocSize) {}
  // Constant-initialised, so that the default manager is ready before any static constructor.
  constexpr explicit KCacheMemoryManager(int32_t blocSize) : m_blocSize(blocSize) {}
  ~KCacheMemoryManager();
  KCacheMemoryManager(const KCacheMemoryManager&) = delete;
  KCacheMemoryManager& operator=(const KCacheMemoryManager&) = delete;

  int32_t getBlocSize() const { return m_blocSize; }
  void setBlocSize(int32_t blocSize) { m_blocSize = blocSize; }

  // A block of at least len data bytes: the first large enough block of the free list, otherwise
  // a new one of max(len, bloc size) bytes from the heap; null when the heap refuses.
  KCacheMemoryBloc* newBloc(int32_t len);
  // Puts a block at the head of the free list; null is ignored.
  void freeBloc(KCacheMemoryBloc* bloc);
  // Returns the free list to the heap and resets the counters. Blocks held by cache memories
  // are not touched.
  void clear();

  // Bytes obtained from the heap since the last clear, headers included.
  int32_t getTotalSpace() const { return m_totalSpace; }
  // Data bytes of the blocks on the free list.
  int32_t getFreeSpace() const;
  // Header bytes of the blocks obtained from the heap.
  int32_t getLostSpace() const { return m_blocCount * s_headerSize; }
  // Data bytes of the blocks currently held by cache memories.
  int32_t getUsedSpace() const { return m_totalSpace - getFreeSpace() - getLostSpace(); }

private:
  KCacheMemoryBloc* m_freeList = nullptr;
  int32_t m_blocSize;
  int32_t m_totalSpace = 0;
  int32_t m_blocCount = 0;
};

// Scratch allocator for short-lived arrays: pieces are cut one after another from blocks of a
// manager, never freed one by one, and all given back at once by clear or destruction. Every
// piece starts on an address aligned for any scalar type.
class KCacheMemory {
public:
  static constexpr int32_t s_alignment = static_cast<int32_t>(alignof(std::max_align_t));

  // A null manager means the default manager of KCacheMemoryServer.
  explicit KCacheMemory(KCacheMemoryManager* manager = nullptr);
  ~KCacheMemory();
  KCacheMemory(const KCacheMemory&) = delete;
  KCacheMemory& operator=(const KCacheMemory&) = delete;

  // A piece of size bytes, valid until the next clear; null when no block could be had.
  // alloc(0) returns the cursor (null on an empty cache memory) and changes nothing.
  void* alloc(int32_t size);
  // Gives every block back to the manager, newest first.
  void clear();
  // When set, the free part of a block is zero-filled as the block is taken; switching it on
  // zero-fills the free rest of the current block.
  void setInitWithZeros(bool initWithZeros);

  KCacheMemoryManager* getManager() const { return m_manager; }
  int32_t getTotalSpace() const { return m_totalSpace; }
  int32_t getFreeSpace() const { return m_freeSpace; }
  int32_t getUsedSpace() const { return m_usedSpace; }
  // Headers, abandoned block tails and the padding that keeps pieces aligned.
  int32_t getLostSpace() const { return m_lostSpace; }

private:
  KCacheMemoryManager* m_manager;
  KCacheMemoryBloc* m_blocs = nullptr;
  unsigned char* m_cursor = nullptr;
  int32_t m_totalSpace = 0;
  int32_t m_freeSpace = 0;
  int32_t m_usedSpace = 0;
  int32_t m_lostSpace = 0;
  bool m_initWithZeros = false;
};

// Owns the default manager of every cache memory made without one, and reports its figures.
class KCacheMemoryServer {
public:
  static KCacheMemoryManager& getDefaultManager() { return m_defaultManager; }
  static int32_t getTotalSpace() { return m_defaultManager.getTotalSpace(); }
  static int32_t getFreeSpace() { return m_defaultManager.getFreeSpace(); }
  static int32_t getLostSpace() { return m_defaultManager.getLostSpace(); }
  static int32_t getUsedSpace() { return m_defaultManager.getUsedSpace(); }

private:
  static KCacheMemoryManager m_defaultManager;
};
