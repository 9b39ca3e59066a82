#pragma once

#include "core/QsArray.h"

#include <cstdint>

// Growable array of bits, eight flags a byte, bit i being bit (i mod 8) of byte i / 8. Used for
// every per-element flag set (selections, visited marks, masks). The storage is exact (it grows
// to (size + 7) / 8 bytes with no spare room) and sits between two stop bytes of value 1 that end
// the byte scans of the searches. Every empty array shares one static block. Bits of the last
// bytes at positions size() and above are spare: no query reports them.
class QsBoolArray {
public:
  QsBoolArray();
  QsBoolArray(int n, bool value);
  QsBoolArray(const QsBoolArray& other);
  QsBoolArray& operator=(const QsBoolArray& other);
  ~QsBoolArray();

  int size() const { return m_numBits; }

  // Copies other's bits; every storage bit from the size on becomes fill.
  void copy(const QsBoolArray& other, bool fill);
  void swap(QsBoolArray& other);
  // n bits, all value (the storage is filled); old bits are not kept.
  void assign(int n, bool value);
  // n bits copied from (n + 7) / 8 bytes.
  void assign(int n, const char* bytes);
  // size -1: set(n, indexes). Otherwise size cleared bits with the listed ones in range set.
  void assign(int n, const int* indexes, int size);
  // New bits (and the storage beyond the old size) become fill; bits below both sizes stay.
  void resize(int n, bool fill);
  // Gives the storage back: an empty array on the shared block.
  void clearArray();

  bool get(int index) const { return index < m_numBits && getNoSizeTest(index); }
  bool operator[](int index) const { return get(index); }
  // The operations without a range test require 0 <= index < size().
  bool getNoSizeTest(int index) const { return getAsMask(index) != 0; }
  int getAsMask(int index) const { return m_dataBegin[index >> 3] & bitMask(index); }
  void set(int index) { m_dataBegin[index >> 3] |= bitMask(index); }
  void clear(int index) { m_dataBegin[index >> 3] &= static_cast<uint8_t>(~bitMask(index)); }
  void toggle(int index) { m_dataBegin[index >> 3] ^= bitMask(index); }
  void setAutoResize(int index);
  void clearAutoResize(int index);
  void toggleAutoResize(int index);

  // The bits index ... index + count - 1 (count at least 1), growing the array to hold them.
  void set(int index, int count);
  void clear(int index, int count);
  // The n listed indexes, growing the array to hold the largest; negative ones are skipped.
  void set(int n, const int* indexes);
  void clear(int n, const int* indexes);
  void set(const QsArray<int>& indexes) { set(indexes.size(), indexes.begin()); }
  // Inserts a bit before index (0 <= index < size()); the bits above move up.
  void insert(int index, bool value);
  void erase(int index);
  bool getIndexesSet(QsArray<int>& out) const;
  bool getIndexesCleared(QsArray<int>& out) const;

  void setAll();
  void clearAll();
  void inverse();
  void toggleAll();
  int getNumberOfBitSet() const;
  int getNumberOfBitCleared() const { return m_numBits - getNumberOfBitSet(); }
  bool operator==(const QsBoolArray& other) const;

  // Bit indexes, -1 when there is none.
  int findFirst(bool value, int start) const;
  int findLast(bool value, int start) const;
  int findFirst(bool value) const { return findFirst(value, 0); }
  int findLast(bool value) const { return findLast(value, m_numBits - 1); }

  // Set algebra; the shorter array counts as extended with 0 bits.
  void set(const QsBoolArray& other);  // union
  void merge(const QsBoolArray& other) { set(other); }
  void toggle(const QsBoolArray& other);  // symmetric difference
  void inter(const QsBoolArray& other);   // intersection, to the smaller size
  void clear(const QsBoolArray& other);   // difference, size unchanged
  bool hasInter(const QsBoolArray& other) const;
  // True when every bit set in other is set here.
  bool bitTest(const QsBoolArray& other) const;

  static int getNumBitsAt1(unsigned char x);
  static int getNumBitsAt0(unsigned char x) { return 8 - getNumBitsAt1(x); }
  static int getFirstBitAt0(unsigned char x);
  static int getFirstBitAt1(unsigned char x);
  static int getLastBitAt0(unsigned char x);
  static int getLastBitAt1(unsigned char x);

protected:
  int capacityBytes() const { return static_cast<int>(m_dataEnd - m_dataBegin); }
  int capacityBits() const { return 8 * capacityBytes(); }

private:
  static uint8_t bitMask(int index) { return static_cast<uint8_t>(1u << (index & 7)); }
  void useNewBlock(int bytes);
  void freeBlock();
  // Sets the storage bits from .. to - 1 (to at most the capacity in bits) to value.
  void fillBits(int from, int to, bool value);
  // Union or symmetric difference.
  void combine(const QsBoolArray& other, bool exclusive);

protected:
  uint8_t* m_block;
  uint8_t* m_dataBegin;
  uint8_t* m_dataEnd;
  int32_t m_numBits;
};

// Bit order of the system: bit 0 is the least significant bit.
enum e_bitOrder : int32_t { e_lowBitFirst = 1 };

// Counts and searches of single 8-, 16- and 32-bit values through the bit array's byte tables.
// A first-bit search without a match gives the width; a last-bit search without a match gives 8.
class BitMgr {
public:
  static int getNumBits1(uint8_t x);
  static int getNumBits0(uint8_t x) { return 8 - getNumBits1(x); }
  static int getFirstBit1(uint8_t x);
  static int getFirstBit0(uint8_t x);
  static int getLastBit1(uint8_t x);
  static int getLastBit0(uint8_t x);

  static int getNumBits1(uint16_t x);
  static int getNumBits0(uint16_t x) { return 16 - getNumBits1(x); }
  static int getFirstBit1(uint16_t x);
  static int getFirstBit0(uint16_t x);
  static int getLastBit1(uint16_t x);
  static int getLastBit0(uint16_t x);

  static int getNumBits1(uint32_t x);
  static int getNumBits0(uint32_t x) { return 32 - getNumBits1(x); }
  static int getFirstBit1(uint32_t x);
  static int getFirstBit0(uint32_t x);
  static int getLastBit1(uint32_t x);
  static int getLastBit0(uint32_t x);

  static e_bitOrder getBitOrdering() { return e_lowBitFirst; }
};
