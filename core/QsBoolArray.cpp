/*
 * Stores flags eight to a byte and does its counts, searches and set operations mostly a byte at a
 * time, with lookup tables built at compile time. Range writes go through fillBits, which stops at
 * the end of the storage. Shrinking changes only the bit count, so stale bits may stay in the
 * spare positions: readers mask the last byte or bound the index they find, and resize overwrites
 * those bits when it grows the array. The BitMgr functions apply the tables to single integers.
 */
#include "core/QsBoolArray.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// Per-byte lookup tables; "no such bit" is 8.
struct ByteTables {
  std::array<uint8_t, 256> numBits1{}, firstBit0{}, firstBit1{}, lastBit0{}, lastBit1{};
};

// For x = 0x28 (bits 3 and 5 set) the entries are numBits1 2, firstBit1 3, lastBit1 5, firstBit0 0
// and lastBit0 7.
constexpr ByteTables makeTables() {
  ByteTables t;
  for (int x = 0; x < 256; ++x) {
    int ones = 0, first0 = 8, first1 = 8, last0 = 8, last1 = 8;
    for (int b = 0; b < 8; ++b) {
      bool bit = (x >> b) & 1;
      ones += bit;
      if (bit) {
        // The value 8 also means "not seen yet", so first1 keeps the lowest match while last1 is
        // overwritten up to the highest.
        if (first1 == 8) first1 = b;
        last1 = b;
      } else {
        if (first0 == 8) first0 = b;
        last0 = b;
      }
    }
    t.numBits1[x] = uint8_t(ones);
    t.firstBit0[x] = uint8_t(first0);
    t.firstBit1[x] = uint8_t(first1);
    t.lastBit0[x] = uint8_t(last0);
    t.lastBit1[x] = uint8_t(last1);
  }
  return t;
}

// Being a compile-time constant, the tables are ready even for arrays used during static
// initialization.
constexpr ByteTables s_tables = makeTables();

// The block every empty array shares: the two stop bytes and no data.
uint8_t s_emptyBlock[2] = {1, 1};

// lowBits(3) is 7, the mask of bits 0 to 2. lowBits(0) is 0, so a size that is a multiple of 8
// needs its own case wherever a full last byte is meant.
constexpr uint8_t lowBits(int n) { return uint8_t((1u << n) - 1); }  // n in 0 ... 7

int bytesFor(int bits) { return (bits + 7) / 8; }

}  // namespace

// Equal begin and end pointers give a capacity of 0, which also marks the block as shared and not
// to be deleted.
QsBoolArray::QsBoolArray() : m_block(s_emptyBlock), m_dataBegin(s_emptyBlock + 1), m_dataEnd(s_emptyBlock + 1), m_numBits(0) {}

// The delegated constructor runs first because assign reads the capacity and may call freeBlock.
QsBoolArray::QsBoolArray(int n, bool value) : QsBoolArray() { assign(n, value); }

QsBoolArray::QsBoolArray(const QsBoolArray& other) : QsBoolArray() { copy(other, false); }

QsBoolArray& QsBoolArray::operator=(const QsBoolArray& other) {
  copy(other, false);
  return *this;
}

QsBoolArray::~QsBoolArray() { freeBlock(); }

// Frees only an owned block, recognized by its non-zero capacity. The pointers are left dangling,
// so a caller that goes on using the array must install a new block at once.
void QsBoolArray::freeBlock() {
  if (m_dataEnd > m_dataBegin) delete[] m_block;
}

// Replaces the storage by a new block of exactly bytes data bytes (contents undefined). The old
// block is not freed: callers may still read it.
void QsBoolArray::useNewBlock(int bytes) {
  m_block = new uint8_t[bytes + 2];
  m_block[0] = 1;
  m_block[bytes + 1] = 1;
  m_dataBegin = m_block + 1;
  m_dataEnd = m_dataBegin + bytes;
}

// Masks the first and last bytes and fills those between whole. From 3 to 13, head is 0xF8 on byte
// 0 and tail is 0x1F on byte 1, so bits 3 to 12 change.
void QsBoolArray::fillBits(int from, int to, bool value) {
  to = std::min(to, capacityBits());
  if (from >= to) return;
  int firstByte = from >> 3, lastByte = (to - 1) >> 3;
  uint8_t head = uint8_t(~lowBits(from & 7));
  // When to is a multiple of 8 the last byte is covered entirely; lowBits(0) would leave it
  // untouched.
  uint8_t tail = (to & 7) ? lowBits(to & 7) : uint8_t(0xFF);
  auto write = [&](int byte, uint8_t mask) {
    if (value)
      m_dataBegin[byte] |= mask;
    else
      m_dataBegin[byte] &= uint8_t(~mask);
  };
  // Within one byte both limits must apply together, hence the intersection of the masks.
  if (firstByte == lastByte) {
    write(firstByte, head & tail);
    return;
  }
  write(firstByte, head);
  if (lastByte > firstByte + 1) std::memset(m_dataBegin + firstByte + 1, value ? 0xFF : 0, lastByte - firstByte - 1);
  write(lastByte, tail);
}

void QsBoolArray::copy(const QsBoolArray& other, bool fill) {
  // Copying onto itself leaves the bits alone and only refills the spare positions.
  if (this == &other) {
    fillBits(m_numBits, capacityBits(), fill);
    return;
  }
  // Existing storage is reused when large enough. The old block can go before the copy because
  // other is a different array here.
  if (other.m_numBits > capacityBits()) {
    freeBlock();
    useNewBlock(bytesFor(other.m_numBits));
  }
  m_numBits = other.m_numBits;
  if (m_numBits > 0) std::memcpy(m_dataBegin, other.m_dataBegin, bytesFor(m_numBits));
  fillBits(m_numBits, capacityBits(), fill);
}

void QsBoolArray::swap(QsBoolArray& other) {
  std::swap(m_block, other.m_block);
  std::swap(m_dataBegin, other.m_dataBegin);
  std::swap(m_dataEnd, other.m_dataEnd);
  std::swap(m_numBits, other.m_numBits);
}

// Fills the whole capacity, spare positions included, and does not shrink the storage when n is
// smaller.
void QsBoolArray::assign(int n, bool value) {
  if (n > capacityBits()) {
    freeBlock();
    useNewBlock(bytesFor(n));
  }
  m_numBits = n;
  std::memset(m_dataBegin, value ? 0xFF : 0, capacityBytes());
}

// The source must not lie in this array's own block, which may be freed before the bytes are read.
void QsBoolArray::assign(int n, const char* bytes) {
  if (n > capacityBits()) {
    freeBlock();
    useNewBlock(bytesFor(n));
  }
  m_numBits = n;
  if (n > 0) std::memcpy(m_dataBegin, bytes, bytesFor(n));
}

void QsBoolArray::assign(int n, const int* indexes, int size) {
  if (size == -1) {
    set(n, indexes);
    return;
  }
  // In this form n counts the indexes and size is the new bit count; out-of-range indexes are
  // skipped instead of growing the array.
  assign(size, false);
  for (int i = 0; i < n; ++i)
    if (indexes[i] >= 0 && indexes[i] < size) set(indexes[i]);
}

// Shrinking keeps the block, so pointers into it stay valid; growing past the capacity replaces
// it. From 5 to 20 bits, one byte is copied into a block of three and bits 5 to 23 take fill.
void QsBoolArray::resize(int n, bool fill) {
  if (n > capacityBits()) {
    uint8_t* oldBlock = m_block;
    uint8_t* oldData = m_dataBegin;
    int oldBytes = capacityBytes();
    useNewBlock(bytesFor(n));
    if (oldBytes > 0) std::memcpy(m_dataBegin, oldData, oldBytes);
    // m_numBits must still be the old size here: the copied last byte can hold stale bits from
    // there on.
    fillBits(m_numBits, capacityBits(), fill);
    if (oldBytes > 0) delete[] oldBlock;
  } else if (n > m_numBits) {
    // Growth within the capacity must refill too, since an earlier shrink or erase may have left
    // set bits behind.
    fillBits(m_numBits, capacityBits(), fill);
  }
  m_numBits = n;
}

void QsBoolArray::clearArray() {
  if (m_dataEnd <= m_dataBegin) return;
  delete[] m_block;
  m_block = s_emptyBlock;
  m_dataBegin = m_dataEnd = s_emptyBlock + 1;
  m_numBits = 0;
}

void QsBoolArray::setAutoResize(int index) {
  if (m_numBits <= index) resize(index + 1, false);
  set(index);
}

void QsBoolArray::clearAutoResize(int index) {
  if (m_numBits <= index) resize(index + 1, false);
  clear(index);
}

// A bit added by the growth starts at 0, so toggling it gives 1.
void QsBoolArray::toggleAutoResize(int index) {
  if (m_numBits <= index) resize(index + 1, false);
  toggle(index);
}

void QsBoolArray::set(int index, int count) {
  if (index < 0) return;
  // A count of zero or less is treated as 1, so at least one bit is written.
  count = std::max(count, 1);
  if (index + count > m_numBits) resize(index + count, false);
  fillBits(index, index + count, true);
}

// Clearing past the end grows the array as well, exactly as setting does.
void QsBoolArray::clear(int index, int count) {
  if (index < 0) return;
  count = std::max(count, 1);
  if (index + count > m_numBits) resize(index + count, false);
  fillBits(index, index + count, false);
}

void QsBoolArray::set(int n, const int* indexes) {
  if (n < 1) return;
  // Finding the maximum first means at most one reallocation for the list. If all indexes are
  // negative, nothing grows and nothing is written.
  int largest = *std::max_element(indexes, indexes + n);
  if (largest >= m_numBits) resize(largest + 1, false);
  for (int i = 0; i < n; ++i)
    if (indexes[i] >= 0) set(indexes[i]);
}

void QsBoolArray::clear(int n, const int* indexes) {
  if (n < 1) return;
  int largest = *std::max_element(indexes, indexes + n);
  if (largest >= m_numBits) resize(largest + 1, false);
  for (int i = 0; i < n; ++i)
    if (indexes[i] >= 0) clear(indexes[i]);
}

// An index equal to size() is refused, so this cannot append.
void QsBoolArray::insert(int index, bool value) {
  if (index < 0 || index >= m_numBits) return;
  resize(m_numBits + 1, false);
  int indexByte = index >> 3;
  // Runs from the top byte down so that each byte takes bit 7 of its lower neighbour before that
  // neighbour is shifted.
  for (int byte = (m_numBits - 1) >> 3; byte > indexByte; --byte)
    m_dataBegin[byte] = uint8_t((m_dataBegin[byte] << 1) | (m_dataBegin[byte - 1] >> 7));
  // Bits below the index stay and the rest move up by one. With index 2 and old 0x0D, the result
  // is 0x19, after which bit 2 is overwritten with value.
  uint8_t keep = lowBits(index & 7);
  uint8_t old = m_dataBegin[indexByte];
  m_dataBegin[indexByte] = uint8_t((old & keep) | ((old << 1) & ~keep));
  if (value)
    set(index);
  else
    clear(index);
}

// Moves each higher bit down one place, so the cost grows with the distance to the end. The former
// last bit stays as a spare bit and the storage keeps its size.
void QsBoolArray::erase(int index) {
  if (index < 0 || index >= m_numBits) return;
  for (int i = index + 1; i < m_numBits; ++i) {
    if (getNoSizeTest(i))
      set(i - 1);
    else
      clear(i - 1);
  }
  --m_numBits;
}

bool QsBoolArray::getIndexesSet(QsArray<int>& out) const {
  out.clear();
  // Passing i + 1 equal to the size makes findFirst return -1, which ends the loop.
  for (int i = findFirst(true, 0); i >= 0; i = findFirst(true, i + 1)) out.push_back(i);
  return !out.empty();
}

bool QsBoolArray::getIndexesCleared(QsArray<int>& out) const {
  out.clear();
  for (int i = findFirst(false, 0); i >= 0; i = findFirst(false, i + 1)) out.push_back(i);
  return !out.empty();
}

void QsBoolArray::setAll() { fillBits(0, m_numBits, true); }

void QsBoolArray::clearAll() { fillBits(0, m_numBits, false); }

// Flips only the bits below the size; the spare ones keep their values.
void QsBoolArray::inverse() {
  int whole = m_numBits >> 3;
  for (int i = 0; i < whole; ++i) m_dataBegin[i] = uint8_t(~m_dataBegin[i]);
  if (m_numBits & 7) m_dataBegin[whole] ^= lowBits(m_numBits & 7);
}

// Flips the entire storage, so spare bits change as well, unlike in inverse().
void QsBoolArray::toggleAll() {
  if (m_numBits == 0) return;
  for (uint8_t* p = m_dataBegin; p != m_dataEnd; ++p) *p = uint8_t(~*p);
}

int QsBoolArray::getNumberOfBitSet() const {
  int whole = m_numBits >> 3;
  int count = 0;
  for (int i = 0; i < whole; ++i) count += s_tables.numBits1[m_dataBegin[i]];
  // The mask keeps spare bits out of the count.
  if (m_numBits & 7) count += s_tables.numBits1[m_dataBegin[whole] & lowBits(m_numBits & 7)];
  return count;
}

// Spare bits are masked off, so arrays with different histories or capacities still compare equal.
bool QsBoolArray::operator==(const QsBoolArray& other) const {
  if (m_numBits != other.m_numBits) return false;
  int whole = m_numBits >> 3;
  if (whole > 0 && std::memcmp(m_dataBegin, other.m_dataBegin, whole) != 0) return false;
  if (m_numBits & 7) {
    uint8_t mask = lowBits(m_numBits & 7);
    return (m_dataBegin[whole] & mask) == (other.m_dataBegin[whole] & mask);
  }
  return true;
}

int QsBoolArray::findFirst(bool value, int start) const {
  if (start >= m_numBits) return -1;
  start = std::max(start, 0);
  int byte = start >> 3;
  // Bits below start are forced to the value not searched for, so the first byte cannot match too
  // early.
  uint8_t below = lowBits(start & 7);
  uint8_t x = value ? uint8_t(m_dataBegin[byte] & ~below) : uint8_t(m_dataBegin[byte] | below);
  // The trailing stop byte (1) ends both scans.
  uint8_t none = value ? 0 : 0xFF;
  while (x == none) x = m_dataBegin[++byte];
  int index = 8 * byte + (value ? s_tables.firstBit1[x] : s_tables.firstBit0[x]);
  // A hit on a spare bit or on the stop byte lies at or beyond the size. As the scan ascends, no
  // valid match can have been passed.
  return index < m_numBits ? index : -1;
}

int QsBoolArray::findLast(bool value, int start) const {
  if (start < 0) return -1;
  start = std::min(start, m_numBits - 1);
  if (start < 0) return -1;
  int byte = start >> 3;
  // Covers the bits above start: for start 5 it is 0xC0, and for start 7 it is 0.
  uint8_t above = uint8_t(~((2u << (start & 7)) - 1));
  uint8_t x = value ? uint8_t(m_dataBegin[byte] & ~above) : uint8_t(m_dataBegin[byte] | above);
  // The leading stop byte (1) ends both scans.
  uint8_t none = value ? 0 : 0xFF;
  while (x == none) x = m_dataBegin[--byte];
  // Byte -1 is the leading stop byte, reached only when no data byte matched.
  if (byte < 0) return -1;
  return 8 * byte + (value ? s_tables.lastBit1[x] : s_tables.lastBit0[x]);
}

// The result takes the larger size. For 10 and 30 bits, byte 0 is combined whole, byte 1 is
// combined under a mask, and bytes 2 and 3 are copied from the longer array.
void QsBoolArray::combine(const QsBoolArray& other, bool exclusive) {
  if (other.m_numBits == 0) return;
  uint8_t* oldBlock = m_block;
  const uint8_t* mine = m_dataBegin;
  bool replaced = other.m_numBits > capacityBits();
  bool ownedOld = m_dataEnd > m_dataBegin;
  // The old block stays alive because mine still points into it; it is deleted only after the last
  // read.
  if (replaced) useNewBlock(bytesFor(other.m_numBits));
  const uint8_t* theirs = other.m_dataBegin;
  int minBits = std::min(m_numBits, other.m_numBits);
  int maxBits = std::max(m_numBits, other.m_numBits);
  const uint8_t* longer = m_numBits >= other.m_numBits ? mine : theirs;
  const uint8_t* shorter = longer == mine ? theirs : mine;
  auto op = [exclusive](uint8_t a, uint8_t b) { return uint8_t(exclusive ? a ^ b : a | b); };
  int whole = minBits >> 3;
  for (int i = 0; i < whole; ++i) m_dataBegin[i] = op(mine[i], theirs[i]);
  int next = whole;
  if (minBits & 7) {
    // Masking the shorter operand keeps its spare bits from leaking into positions that are valid
    // in the result.
    m_dataBegin[whole] = op(longer[whole], uint8_t(shorter[whole] & lowBits(minBits & 7)));
    next = whole + 1;
  }
  for (int i = next; i < bytesFor(maxBits); ++i) m_dataBegin[i] = longer[i];
  m_numBits = maxBits;
  if (replaced && ownedOld) delete[] oldBlock;
}

void QsBoolArray::set(const QsBoolArray& other) { combine(other, false); }

void QsBoolArray::toggle(const QsBoolArray& other) { combine(other, true); }

// Only the size shrinks; bits beyond it remain in storage as spare bits.
void QsBoolArray::inter(const QsBoolArray& other) {
  if (m_numBits == 0) return;
  int minBits = std::min(m_numBits, other.m_numBits);
  for (int i = 0; i < bytesFor(minBits); ++i) m_dataBegin[i] &= other.m_dataBegin[i];
  m_numBits = minBits;
}

void QsBoolArray::clear(const QsBoolArray& other) {
  int minBits = std::min(m_numBits, other.m_numBits);
  int whole = minBits >> 3;
  for (int i = 0; i < whole; ++i) m_dataBegin[i] &= uint8_t(~other.m_dataBegin[i]);
  // Without the mask, spare bits of a shorter other could clear valid bits here.
  if (minBits & 7) m_dataBegin[whole] &= uint8_t(~(other.m_dataBegin[whole] & lowBits(minBits & 7)));
}

// Intersects a temporary copy, leaving both operands unchanged.
bool QsBoolArray::hasInter(const QsBoolArray& other) const {
  QsBoolArray common(*this);
  common.inter(other);
  return common.findFirst(true) >= 0;
}

bool QsBoolArray::bitTest(const QsBoolArray& other) const {
  // Only bits up to the last one set in other matter, so a longer other can still pass when its
  // extra bits are 0. With none set, the answer is true.
  int n = other.findLast(true) + 1;
  if (n == 0) return true;
  if (n > m_numBits) return false;
  int whole = n >> 3;
  for (int i = 0; i < whole; ++i)
    if ((m_dataBegin[i] & other.m_dataBegin[i]) != other.m_dataBegin[i]) return false;
  if (n & 7) {
    uint8_t mask = lowBits(n & 7);
    uint8_t theirs = other.m_dataBegin[whole] & mask;
    return (m_dataBegin[whole] & theirs) == theirs;
  }
  return true;
}

int QsBoolArray::getNumBitsAt1(unsigned char x) { return s_tables.numBits1[x]; }
int QsBoolArray::getFirstBitAt0(unsigned char x) { return s_tables.firstBit0[x]; }
int QsBoolArray::getFirstBitAt1(unsigned char x) { return s_tables.firstBit1[x]; }
int QsBoolArray::getLastBitAt0(unsigned char x) { return s_tables.lastBit0[x]; }
int QsBoolArray::getLastBitAt1(unsigned char x) { return s_tables.lastBit1[x]; }

namespace {

uint8_t byteOf(uint32_t x, int i) { return uint8_t(x >> (8 * i)); }

// Lowest byte first: the first table entry below 8, plus 8 per byte passed; 8 * bytes when none.
int firstBit(uint32_t x, int bytes, const std::array<uint8_t, 256>& table) {
  for (int i = 0; i < bytes; ++i) {
    // An entry of 8 sends the search to the next byte. For 0x0400, byte 0 gives 8 and byte 1 gives
    // 2, so the result is 10.
    int entry = table[byteOf(x, i)];
    if (entry < 8) return 8 * i + entry;
  }
  return 8 * bytes;
}

// Highest byte first; when no byte matches, the lowest byte's entry (8).
int lastBit(uint32_t x, int bytes, const std::array<uint8_t, 256>& table) {
  for (int i = bytes - 1; i > 0; --i) {
    int entry = table[byteOf(x, i)];
    if (entry < 8) return 8 * i + entry;
  }
  return table[byteOf(x, 0)];
}

int numBits1(uint32_t x, int bytes) {
  int count = 0;
  for (int i = 0; i < bytes; ++i) count += s_tables.numBits1[byteOf(x, i)];
  return count;
}

}  // namespace

int BitMgr::getNumBits1(uint8_t x) { return s_tables.numBits1[x]; }
int BitMgr::getFirstBit1(uint8_t x) { return s_tables.firstBit1[x]; }
int BitMgr::getFirstBit0(uint8_t x) { return s_tables.firstBit0[x]; }
int BitMgr::getLastBit1(uint8_t x) { return s_tables.lastBit1[x]; }
int BitMgr::getLastBit0(uint8_t x) { return s_tables.lastBit0[x]; }

// The value is widened to 32 bits, so the byte count must be 2: otherwise searches for a 0 bit
// would find the added upper zeros.
int BitMgr::getNumBits1(uint16_t x) { return numBits1(x, 2); }
int BitMgr::getFirstBit1(uint16_t x) { return firstBit(x, 2, s_tables.firstBit1); }
int BitMgr::getFirstBit0(uint16_t x) { return firstBit(x, 2, s_tables.firstBit0); }
int BitMgr::getLastBit1(uint16_t x) { return lastBit(x, 2, s_tables.lastBit1); }
int BitMgr::getLastBit0(uint16_t x) { return lastBit(x, 2, s_tables.lastBit0); }

int BitMgr::getNumBits1(uint32_t x) { return numBits1(x, 4); }
int BitMgr::getFirstBit1(uint32_t x) { return firstBit(x, 4, s_tables.firstBit1); }
int BitMgr::getFirstBit0(uint32_t x) { return firstBit(x, 4, s_tables.firstBit0); }
int BitMgr::getLastBit1(uint32_t x) { return lastBit(x, 4, s_tables.lastBit1); }
int BitMgr::getLastBit0(uint32_t x) { return lastBit(x, 4, s_tables.lastBit0); }
