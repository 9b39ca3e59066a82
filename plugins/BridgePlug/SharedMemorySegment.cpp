#include "plugins/BridgePlug/SharedMemorySegment.h"

#include "plugins/BridgePlug/BridgeBytes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kObjectMode = 0600;
constexpr size_t kHeaderBytes = 8;

std::string objectName(const std::string& name) { return "/" + name; }

int flockRetrying(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

bool sameObject(int fd, const std::string& name) {
  int check = shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (check < 0) return false;
  struct stat held {}, named {};
  bool same = fstat(fd, &held) == 0 && fstat(check, &named) == 0 && held.st_ino == named.st_ino &&
              held.st_dev == named.st_dev;
  close(check);
  return same;
}

// Opens the data object and takes a holder's shared flock on it. The last holder out may unlink
// the name between our open and our lock: then the name no longer leads to what we hold, and we
// open again (a new object where flags create one).
int openHolding(const std::string& name, int flags) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = shm_open(name.c_str(), flags | O_CLOEXEC, kObjectMode);
    if (fd < 0) return -1;
    if (flockRetrying(fd, LOCK_SH) == 0 && sameObject(fd, name)) return fd;
    close(fd);
    if (!(flags & O_CREAT)) return -1;
  }
  return -1;
}

// True when some process holds the data object. When none does (all left, or crashed: the
// kernel drops a dead process's flocks), the three objects are unlinked, the data object last,
// so that a peer that opened it meanwhile sees the name change and starts afresh.
bool heldOrUnlink(const std::string& data, const std::string& ref, const std::string& lock) {
  int fd = shm_open(data.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  if (flockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return true;
  }
  shm_unlink(ref.c_str());
  sem_unlink(lock.c_str());
  if (sameObject(fd, data)) shm_unlink(data.c_str());
  close(fd);
  return false;
}

}  // namespace

SharedMemorySegment::SharedMemorySegment(const std::string& key) : m_key(key) {
  static const char kDigits[] = "0123456789abcdef";
  m_dataName = "kvsharedmemory-";
  for (unsigned char c : key) {
    m_dataName += kDigits[c >> 4];
    m_dataName += kDigits[c & 15];
  }
  m_lockName = m_dataName + "-lock";
  m_refName = m_dataName + "-ref";
}

SharedMemorySegment::~SharedMemorySegment() {
  if (m_data && m_header) detach();
  release();
}

bool SharedMemorySegment::exists() const {
  return heldOrUnlink(objectName(m_dataName), objectName(m_refName), objectName(m_lockName));
}

bool SharedMemorySegment::create(int32_t size) {
  closeHandles();
  if (size <= 0 || m_key.empty()) return false;
  m_dataFd = openHolding(objectName(m_dataName), O_RDWR | O_CREAT);
  m_refFd = shm_open(objectName(m_refName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kObjectMode);
  struct stat dataStat {}, refStat {};
  if (m_dataFd < 0 || m_refFd < 0 || fstat(m_dataFd, &dataStat) != 0 ||
      fstat(m_refFd, &refStat) != 0) {
    closeHandles();
    return false;
  }
  // An object the peer made already keeps its size, as a named mapping does.
  if (dataStat.st_size == 0 && ftruncate(m_dataFd, size) != 0) {
    closeHandles();
    return false;
  }
  if (refStat.st_size < static_cast<off_t>(kHeaderBytes) &&
      ftruncate(m_refFd, kHeaderBytes) != 0) {
    closeHandles();
    return false;
  }
  void* header = mmap(nullptr, kHeaderBytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_refFd, 0);
  if (header != MAP_FAILED) {
    writeInt32LE(static_cast<uint8_t*>(header), 0);
    writeInt32LE(static_cast<uint8_t*>(header) + 4, size);
    munmap(header, kHeaderBytes);
  }
  m_size = size;
  return true;
}

bool SharedMemorySegment::attach(int mode) {
  if (!lock()) return false;
  if (m_data && m_header) {
    unlock();
    return true;
  }
  const bool writable = mode == 1;
  if (m_dataFd < 0 || m_refFd < 0) {
    if (m_dataFd < 0) m_dataFd = openHolding(objectName(m_dataName), writable ? O_RDWR : O_RDONLY);
    if (m_refFd < 0) m_refFd = shm_open(objectName(m_refName).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (m_dataFd < 0 || m_refFd < 0) {
      closeHandles();
      unlock();
      return false;
    }
  }
  struct stat dataStat {}, refStat {};
  bool mapped = fstat(m_dataFd, &dataStat) == 0 && fstat(m_refFd, &refStat) == 0 &&
                refStat.st_size >= static_cast<off_t>(kHeaderBytes) && dataStat.st_size > 0;
  if (mapped) {
    void* header = mmap(nullptr, kHeaderBytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_refFd, 0);
    void* data = mmap(nullptr, static_cast<size_t>(dataStat.st_size),
                      writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, m_dataFd, 0);
    if (header != MAP_FAILED) m_header = static_cast<uint8_t*>(header);
    if (data != MAP_FAILED) {
      m_data = static_cast<uint8_t*>(data);
      m_dataLength = static_cast<size_t>(dataStat.st_size);
    }
    mapped = m_header && m_data;
  }
  if (!mapped) {
    closeHandles();
    unlock();
    return false;
  }
  writeInt32LE(m_header, readInt32LE(m_header) + 1);
  m_size = static_cast<int32_t>(std::min<size_t>(m_dataLength, INT32_MAX));
  unlock();
  return true;
}

bool SharedMemorySegment::isAttached() const { return m_data && exists(); }

bool SharedMemorySegment::readHeader(int32_t& attachCount, int32_t& size) const {
  if (!m_header) return false;
  attachCount = readInt32LE(m_header);
  size = readInt32LE(m_header + 4);
  return true;
}

bool SharedMemorySegment::openSemaphore() {
  // A semaphore opened before this object held the block may have been unlinked with it by the
  // last holder out: take the one that goes with the block now.
  if (m_semaphore && !m_semaphoreWithBlock) closeSemaphore();
  if (!m_semaphore) {
    sem_t* semaphore = sem_open(objectName(m_lockName).c_str(), O_CREAT, kObjectMode, 1);
    if (semaphore == SEM_FAILED) return false;
    m_semaphore = semaphore;
    m_semaphoreWithBlock = m_dataFd >= 0;
  }
  return true;
}

void SharedMemorySegment::closeSemaphore() {
  if (m_semaphore) sem_close(static_cast<sem_t*>(m_semaphore));
  m_semaphore = nullptr;
}

bool SharedMemorySegment::lock(int seconds) {
  if (!exists()) {
    // A dead block keeps no lock level.
    if (m_depth > 0) {
      m_depth = 1;
      unlock();
    }
    return false;
  }
  if (m_depth > 0) {
    ++m_depth;
    return true;
  }
  if (!openSemaphore()) return false;
  if (seconds < 0) seconds = kDefaultLockSeconds;
  struct timespec deadline {};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += seconds;
  int result;
  do {
    result = sem_clockwait(static_cast<sem_t*>(m_semaphore), CLOCK_MONOTONIC, &deadline);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return false;
  m_depth = 1;
  return true;
}

void SharedMemorySegment::unlock() {
  if (m_depth > 1) {
    --m_depth;
    return;
  }
  // Only a level this object holds is given back: posting more would let both sides in.
  if (m_depth == 1 && m_semaphore) sem_post(static_cast<sem_t*>(m_semaphore));
  m_depth = 0;
}

bool SharedMemorySegment::unmapViews() {
  bool ok = true;
  if (m_data) ok = munmap(m_data, m_dataLength) == 0 && ok;
  if (m_header) ok = munmap(m_header, kHeaderBytes) == 0 && ok;
  m_data = nullptr;
  m_header = nullptr;
  m_dataLength = 0;
  return ok;
}

bool SharedMemorySegment::detach() {
  if (!m_data || !m_header) return false;
  if (!lock()) return false;
  int32_t count = readInt32LE(m_header);
  if (count > 0) writeInt32LE(m_header, count - 1);
  bool ok = unmapViews();
  unlock();
  return ok;
}

bool SharedMemorySegment::release() {
  if (m_depth > 0) {
    m_depth = 1;
    unlock();
  }
  bool ok = unmapViews();
  closeSemaphore();
  closeHandles();
  return ok;
}

void SharedMemorySegment::closeHandles() {
  unmapViews();
  bool held = m_dataFd >= 0;
  if (m_refFd >= 0) close(m_refFd);
  if (m_dataFd >= 0) close(m_dataFd);
  m_refFd = -1;
  m_dataFd = -1;
  m_semaphoreWithBlock = false;
  // The last holder out unlinks the objects.
  if (held) exists();
}
