#pragma once

#include <cstdint>
#include <string>

// One named block of shared memory that this program and the companion application both open,
// with an 8-byte reference header (attach count, size; little-endian int32s) and a semaphore of
// count 1 that serialises access across the two processes. The names are a protocol shared with
// the companion: "kvsharedmemory-" and two lower-case hex digits per key byte for the data,
// that name with "-ref" for the header and with "-lock" for the semaphore; each is a POSIX
// object named "/" and that name, mode 0600.
//
// A POSIX object lives until it is unlinked, where the companion's protocol expects a block to
// live while someone holds it. So every holder of the data object keeps a shared flock on it,
// and whoever finds no holder left (the last one out, or the next exists() after a crash)
// unlinks all three objects: exists() answers whether either side still holds the block, a
// crashed holder included.
//
// Every operation reports failure by its result only. All calls come from one thread.
class SharedMemorySegment {
public:
  // How long lock() waits: a peer that died holding the semaphore must not hang the program.
  static constexpr int kDefaultLockSeconds = 25;

  explicit SharedMemorySegment(const std::string& key);
  // Detaches and releases what is still held.
  ~SharedMemorySegment();
  SharedMemorySegment(const SharedMemorySegment&) = delete;
  SharedMemorySegment& operator=(const SharedMemorySegment&) = delete;

  const std::string& getKey() const { return m_key; }
  const std::string& getDataName() const { return m_dataName; }
  const std::string& getLockName() const { return m_lockName; }
  const std::string& getRefName() const { return m_refName; }

  // Whether some process (this one included) holds the block.
  bool exists() const;
  // Makes the block of size bytes (or opens the one a peer made) and its header (count 0,
  // size) and holds both; does not attach. False for size <= 0 or an empty key.
  bool create(int32_t size);
  // Maps the block, read-write for mode 1 and read-only otherwise, and counts the attachment in
  // the header. The size is that of the mapping, never the peer-written header's.
  bool attach(int mode);
  bool isAttached() const;
  // The mapped block, null when not attached.
  uint8_t* data() const { return m_data; }
  // Bytes of the mapped block (0 when not attached) or, after create, the size created.
  int32_t size() const { return m_size; }
  // The header as it reads now; false when it is not mapped.
  bool readHeader(int32_t& attachCount, int32_t& size) const;

  // Re-entrant cross-process lock; false when the block no longer exists (the depth is then
  // reset) or the semaphore does not come within the time (seconds < 0: the default).
  bool lock() { return lock(-1); }
  bool lock(int seconds);
  // Undoes one level; the semaphore is posted when the last level goes.
  void unlock();
  int getLockDepth() const { return m_depth; }

  // Uncounts the attachment and unmaps both views; the handles stay.
  bool detach();
  // Unmaps what is mapped and closes the semaphore and both handles.
  bool release();
  // Closes both handles (the last holder out unlinks the objects) and unmaps the views.
  void closeHandles();

private:
  bool openSemaphore();
  void closeSemaphore();
  bool unmapViews();

  std::string m_key;
  std::string m_dataName;
  std::string m_lockName;
  std::string m_refName;
  int m_dataFd = -1;  // holds the shared flock
  int m_refFd = -1;
  uint8_t* m_data = nullptr;
  size_t m_dataLength = 0;
  uint8_t* m_header = nullptr;
  void* m_semaphore = nullptr;  // sem_t*
  // Whether the semaphore was opened while this object held the block, so that it is the one
  // that goes with the block (an unlinked one may linger otherwise).
  bool m_semaphoreWithBlock = false;
  int m_depth = 0;
  int32_t m_size = 0;
};
