/*
 * Checks a growable bit array and the byte-level bit helpers beside it. Most tests write the
 * expected content as text, turn text into an array with fromBits and read arrays back with bits,
 * character i standing for bit i. Bits are packed eight to a byte, lowest bit first, so a size
 * that is no multiple of eight leaves spare bits in the last byte; many cases show that these
 * never leak into comparisons, counts or searches. Sizes near 8, 16 and 24 exercise the byte
 * boundaries. StorageProbe exposes the storage where a test depends on reuse or exact growth.
 */
#include "core/QsBoolArray.h"
#include "core/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CoreTests::items;

namespace {

// "1" for a set bit, "0" for a cleared one, bit 0 first.
std::string bits(const QsBoolArray& a) {
  std::string out;
  // Reads only below size(), so spare bits in the last byte never show up in the text.
  for (int i = 0; i < a.size(); ++i) out += a.get(i) ? '1' : '0';
  return out;
}

// The inverse of bits. The array starts cleared, so a character other than '1' leaves its bit at
// 0.
QsBoolArray fromBits(const std::string& text) {
  QsBoolArray a(static_cast<int>(text.size()), false);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '1') a.set(static_cast<int>(i));
  return a;
}


// Shows the storage: its size in bytes and where it lies.
class StorageProbe : public QsBoolArray {
public:
  using QsBoolArray::capacityBytes;
  // Comparing this pointer before and after a call tells whether the storage was reallocated.
  const uint8_t* data() const { return m_dataBegin; }
};

}  // namespace

TEST(QsBoolArrayTest, NewArrayIsEmpty) {
  QsBoolArray a, b;
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.findFirst(true), -1);
  EXPECT_EQ(a.findFirst(true, 0), -1);
  EXPECT_EQ(a.findLast(true, 5), -1);
  EXPECT_EQ(a.getNumberOfBitSet(), 0);
  EXPECT_TRUE(a == b);
  // Reading outside the size gives false instead of failing.
  EXPECT_FALSE(a.get(3));
}

TEST(QsBoolArrayTest, SetAutoResizeGrowsExactly) {
  StorageProbe a;
  // The size becomes index + 1, here 21, and 21 bits need 3 bytes; the capacity shows that no
  // slack is added.
  a.setAutoResize(20);
  EXPECT_EQ(a.size(), 21);
  EXPECT_EQ(a.getNumberOfBitSet(), 1);
  EXPECT_TRUE(a.get(20));
  EXPECT_EQ(a.findFirst(true), 20);
  EXPECT_EQ(a.capacityBytes(), 3);
}

TEST(QsBoolArrayTest, ResizeFillsNewBits) {
  QsBoolArray a(3, false);
  // Bits 3 to 7 share a byte with the old bits, so they must be filled without disturbing bits 0
  // to 2; bits 8 to 15 are a whole new byte.
  a.resize(16, true);
  EXPECT_EQ(bits(a), "0001111111111111");
  a.set(0);
  a.resize(2, false);
  EXPECT_EQ(bits(a), "10");

  StorageProbe b;
  b.assign(24, false);
  const uint8_t* storage = b.data();
  // Shrinking keeps the 3 bytes, and growing back to 24 bits reuses them. Bits 4 to 23 must take
  // the new fill value, not what was stored there before.
  b.resize(4, false);
  b.resize(24, true);
  EXPECT_EQ(bits(b), "000011111111111111111111");
  EXPECT_EQ(b.data(), storage);
  // The 25th bit is the first that needs a fourth byte.
  b.resize(25, false);
  EXPECT_EQ(b.capacityBytes(), 4);
}

TEST(QsBoolArrayTest, Equality) {
  QsBoolArray a = fromBits("1010000011110000");
  QsBoolArray b = fromBits("1010000011110000");
  EXPECT_TRUE(a == b);
  // Bit 15 is the last bit of the second full byte, so a comparison that stops early would miss
  // it.
  b.toggle(15);
  EXPECT_FALSE(a == b);
  // An extra cleared bit makes the arrays unequal: the sizes must match too.
  EXPECT_FALSE(fromBits("101") == fromBits("1010"));
  // Spare bits beyond the size never count.
  QsBoolArray c = fromBits("11111111");
  c.resize(3, false);
  EXPECT_TRUE(c == fromBits("111"));
}

TEST(QsBoolArrayTest, RunsAndLists) {
  QsBoolArray a(8, true);
  a.clear(0, 8);
  EXPECT_EQ(a.getNumberOfBitSet(), 0);
  a.set(5, 0);  // a count below 1 counts as 1
  EXPECT_EQ(bits(a), "00000100");
  a.set(6, 12);  // grows to 18 bits
  EXPECT_EQ(bits(a), "000001111111111111");
  // Arguments are first bit and count: 7 to 15 are cleared, leaving 5, 6, 16 and 17 set.
  a.clear(7, 9);
  EXPECT_EQ(bits(a), "000001100000000011");
  a.set(-1, 3);
  EXPECT_EQ(a.size(), 18);

  QsBoolArray list;
  const int indexes[] = {3, -2, 9};
  // The count comes before the list. The negative index is skipped, and 9 grows the array to 10
  // bits.
  list.set(3, indexes);
  EXPECT_EQ(bits(list), "0001000001");
  // A count of 1 uses only the first index, 3, so bit 9 stays set.
  list.clear(1, indexes);
  EXPECT_EQ(bits(list), "0000000001");
  QsArray<int> more{0, 1};
  // Setting from a list adds to the bits already set; bit 9 survives.
  list.set(more);
  EXPECT_EQ(bits(list), "1100000001");

  QsBoolArray assigned;
  // Unlike set, this form fixes the size by its last argument, so an index past it is dropped
  // instead of growing the array.
  assigned.assign(3, indexes, 5);  // 9 lies outside the size 5
  EXPECT_EQ(bits(assigned), "00010");
  // The casts are needed because 0x81 does not fit a signed char, and braces reject a narrowing
  // conversion.
  const char bytes[] = {char(0x81), char(0x01)};
  // The lowest bit of each byte comes first: 0x81 gives 10000001, then the two low bits of 0x01
  // give 10.
  assigned.assign(10, bytes);
  EXPECT_EQ(bits(assigned), "1000000110");
}

TEST(QsBoolArrayTest, InsertAndErase) {
  QsBoolArray a = fromBits("1100110011");
  a.insert(a.size(), true);  // not at the end
  EXPECT_EQ(a.size(), 10);
  // Bits from index 3 on move up by one: 110 stays in front, then the new 1, then 0110011.
  a.insert(3, true);
  EXPECT_EQ(bits(a), "11010110011");
  a.insert(0, false);
  EXPECT_EQ(bits(a), "011010110011");
  a.erase(1);
  EXPECT_EQ(bits(a), "01010110011");
  a.erase(a.size() - 1);
  EXPECT_EQ(bits(a), "0101011001");
  // Seventeen bits occupy two full bytes and one bit of a third; the only set bit has to move from
  // 16 to 17.
  QsBoolArray wide = fromBits("00000000000000001");
  wide.insert(2, true);  // carries across two byte boundaries
  EXPECT_EQ(bits(wide), "001000000000000001");
  a.erase(-1);
  EXPECT_EQ(a.size(), 10);
}

TEST(QsBoolArrayTest, IndexLists) {
  // The old 7 shows that the output list is emptied even when nothing is found and the call
  // returns false.
  QsArray<int> out{7};
  EXPECT_FALSE(QsBoolArray(5, false).getIndexesSet(out));
  EXPECT_TRUE(out.empty());
  QsBoolArray a = fromBits("0100000001");
  EXPECT_TRUE(a.getIndexesSet(out));
  EXPECT_EQ(items(out), (std::vector<int>{1, 9}));
  EXPECT_TRUE(a.getIndexesCleared(out));
  EXPECT_EQ(items(out), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(QsBoolArrayTest, WholeArrayOperations) {
  QsBoolArray a = fromBits("1010000011");
  a.inverse();
  EXPECT_EQ(bits(a), "0101111100");
  // Has the same effect as inverse, so the second flip restores the original bits.
  a.toggleAll();
  EXPECT_EQ(bits(a), "1010000011");
  EXPECT_EQ(a.getNumberOfBitSet(), 4);
  // Counts 10 - 4 = 6 within the size, not the cleared bits of the two stored bytes.
  EXPECT_EQ(a.getNumberOfBitCleared(), 6);
  a.setAll();
  EXPECT_EQ(bits(a), "1111111111");
  // Bits 10 and 11 lie in a byte already in use, so resize has to write them itself.
  a.resize(12, false);  // spare bits were left alone
  EXPECT_EQ(bits(a), "111111111100");
  a.clearAll();
  EXPECT_EQ(a.getNumberOfBitSet(), 0);
}

TEST(QsBoolArrayTest, Searches) {
  QsBoolArray full(10, true);
  // The array occupies 16 stored bits, but only the 10 within the size may be reported.
  EXPECT_EQ(full.findFirst(false, 0), -1);
  EXPECT_EQ(full.findFirst(true, -4), 0);
  EXPECT_EQ(full.findLast(false), -1);

  QsBoolArray a(12, false);
  a.set(9);
  // The start index is included and out-of-range starts are handled by direction: findLast takes
  // 100 as the last bit, and finds nothing from -1, while findFirst takes -4 as 0.
  EXPECT_EQ(a.findLast(true, 100), 9);
  EXPECT_EQ(a.findLast(true, 8), -1);
  EXPECT_EQ(a.findFirst(true, 9), 9);
  EXPECT_EQ(a.findFirst(true, 10), -1);
  EXPECT_EQ(a.findFirst(false, 9), 10);
  EXPECT_EQ(a.findLast(false), 11);
  EXPECT_EQ(a.findLast(true, -1), -1);

  // Spare bits set beyond the size are never found.
  QsBoolArray spare(16, true);
  spare.resize(3, false);
  spare.clear(0, 3);
  EXPECT_EQ(spare.findFirst(true), -1);

  QsBoolArray wide(40, false);
  wide.set(33);
  // Bit 33 lies in the fifth byte, so the search has to leave its starting byte and pass three
  // empty ones.
  EXPECT_EQ(wide.findFirst(true, 1), 33);
  EXPECT_EQ(wide.findLast(true, 39), 33);
  wide.setAll();
  wide.clear(2);
  EXPECT_EQ(wide.findLast(false, 39), 2);
  // Bit 2 is clear but lies before the start in the same byte, so that byte must be masked before
  // it is examined.
  EXPECT_EQ(wide.findFirst(false, 3), -1);
}

TEST(QsBoolArrayTest, UnionAndSymmetricDifference) {
  QsBoolArray empty;
  QsBoolArray three = fromBits("101");
  empty.merge(three);
  EXPECT_TRUE(empty == three);

  struct Case {
    const char* mine;
    const char* theirs;
    const char* unionBits;
    const char* xorBits;
  };
  // The shorter operand counts as padded with zeros and the result has the longer size: 100000001
  // with 01 gives nine bits both ways round.
  for (const Case& c : {Case{"1100", "1010", "1110", "0110"},
                        Case{"100000001", "01", "110000001", "110000001"},
                        Case{"01", "110000001", "110000001", "100000001"},
                        Case{"1111111100000000", "1", "1111111100000000", "0111111100000000"}}) {
    QsBoolArray u = fromBits(c.mine);
    u.set(fromBits(c.theirs));
    EXPECT_EQ(bits(u), c.unionBits) << c.mine << " | " << c.theirs;
    QsBoolArray x = fromBits(c.mine);
    x.toggle(fromBits(c.theirs));
    EXPECT_EQ(bits(x), c.xorBits) << c.mine << " ^ " << c.theirs;
  }
  QsBoolArray same = fromBits("1011");
  same.merge(QsBoolArray());
  EXPECT_EQ(bits(same), "1011");
}

TEST(QsBoolArrayTest, IntersectionDifferenceAndTests) {
  QsBoolArray a = fromBits("1111000011");
  // An intersection takes the shorter size: ten bits with four leave four, and with an empty array
  // none.
  a.inter(fromBits("1010"));
  EXPECT_EQ(bits(a), "1010");
  a.inter(QsBoolArray());
  EXPECT_EQ(a.size(), 0);

  QsBoolArray d = fromBits("1111111111");
  // Clears the bits set in the other array. The size stays 10, also with the shorter operand
  // below.
  d.clear(fromBits("0100000001"));
  EXPECT_EQ(bits(d), "1011111110");
  d.clear(fromBits("1"));
  EXPECT_EQ(bits(d), "0011111110");

  EXPECT_TRUE(fromBits("0011").hasInter(fromBits("0110")));
  // Within the four common bits, 0011 and 1100 do not meet; set bits past the shorter size cannot
  // count.
  EXPECT_FALSE(fromBits("0011").hasInter(fromBits("1100111")));

  QsBoolArray self = fromBits("0110");
  // Asks whether the other array's set bits are all set here, so an array passes against itself
  // and an empty one passes against anything.
  EXPECT_TRUE(self.bitTest(self));
  EXPECT_TRUE(self.bitTest(fromBits("0100000")));  // other longer, but its set bits fit
  EXPECT_FALSE(self.bitTest(fromBits("01101")));   // one extra set bit beyond the size
  EXPECT_FALSE(self.bitTest(fromBits("1")));
  EXPECT_TRUE(self.bitTest(QsBoolArray()));
}

TEST(QsBoolArrayTest, CopySwapAndClear) {
  QsBoolArray a = fromBits("10101");
  QsBoolArray b;
  b = a;
  EXPECT_TRUE(a == b);
  QsBoolArray c = fromBits("11");
  // Exchanges the sizes as well as the bits, 2 and 5 here.
  c.swap(a);
  EXPECT_EQ(bits(a), "11");
  EXPECT_EQ(bits(c), "10101");
  QsBoolArray filled;
  filled.copy(fromBits("101"), true);
  EXPECT_EQ(bits(filled), "101");
  // Drops the bits themselves, so the size becomes 0 instead of the bits becoming 0.
  filled.clearArray();
  EXPECT_EQ(filled.size(), 0);
  filled.setAutoResize(2);
  EXPECT_EQ(bits(filled), "001");
  // Toggling bit 4 grows the array from 3 to 5 bits, 00101; clearing bit 2 then gives 00001.
  filled.toggleAutoResize(4);
  filled.clearAutoResize(2);
  EXPECT_EQ(bits(filled), "00001");
}

TEST(QsBoolArrayTest, ByteTables) {
  // In the position fields, 8 means that the byte has no such bit.
  struct Case {
    unsigned char x;
    int ones, first0, first1, last0, last1;
  };
  // 0x12 is 00010010 in binary: bits 1 and 4 are set, so the first set bit is 1, the last is 4,
  // and bits 0 and 7 are the outermost cleared ones.
  for (const Case& c : {Case{0, 0, 0, 8, 7, 8}, Case{255, 8, 8, 0, 8, 7}, Case{0x12, 2, 0, 1, 7, 4}}) {
    EXPECT_EQ(QsBoolArray::getNumBitsAt1(c.x), c.ones);
    EXPECT_EQ(QsBoolArray::getNumBitsAt0(c.x), 8 - c.ones);
    EXPECT_EQ(QsBoolArray::getFirstBitAt0(c.x), c.first0);
    EXPECT_EQ(QsBoolArray::getFirstBitAt1(c.x), c.first1);
    EXPECT_EQ(QsBoolArray::getLastBitAt0(c.x), c.last0);
    EXPECT_EQ(QsBoolArray::getLastBitAt1(c.x), c.last1);
  }
}

TEST(BitMgrTest, WiderValues) {
  EXPECT_EQ(BitMgr::getNumBits1(uint16_t(0x0F01)), 5);
  EXPECT_EQ(BitMgr::getNumBits0(uint16_t(0x0F01)), 11);
  // The low byte is empty, so the result is 8 plus the position in the high byte.
  EXPECT_EQ(BitMgr::getFirstBit1(uint16_t(0x0100)), 8);
  // A failed search for the first bit gives the width of the type, 16 here and 32 below.
  EXPECT_EQ(BitMgr::getFirstBit1(uint16_t(0)), 16);
  EXPECT_EQ(BitMgr::getFirstBit0(uint16_t(0xFFFF)), 16);
  EXPECT_EQ(BitMgr::getLastBit1(uint16_t(0x0101)), 8);
  EXPECT_EQ(BitMgr::getLastBit1(uint16_t(0x0003)), 1);
  EXPECT_EQ(BitMgr::getLastBit1(uint16_t(0)), 8);  // no set bit: the low byte's entry

  EXPECT_EQ(BitMgr::getNumBits1(uint32_t(0xF0000001u)), 5);
  EXPECT_EQ(BitMgr::getNumBits0(uint32_t(0xF0000001u)), 27);
  // The set bit is bit 4 of the third byte: 16 + 4 = 20.
  EXPECT_EQ(BitMgr::getFirstBit1(uint32_t(0x00100000u)), 20);
  EXPECT_EQ(BitMgr::getFirstBit1(uint32_t(0)), 32);
  EXPECT_EQ(BitMgr::getFirstBit0(uint32_t(0xFFFFFFFFu)), 32);
  EXPECT_EQ(BitMgr::getFirstBit0(uint32_t(0x00FFFFFFu)), 24);
  EXPECT_EQ(BitMgr::getLastBit1(uint32_t(0x80000001u)), 31);
  EXPECT_EQ(BitMgr::getLastBit1(uint32_t(0x00010000u)), 16);
  EXPECT_EQ(BitMgr::getLastBit0(uint32_t(0xFFFFFF7Fu)), 7);
  // A failed search for the last bit gives 8 even for 32 bits, so a caller cannot test for the
  // width here.
  EXPECT_EQ(BitMgr::getLastBit0(uint32_t(0xFFFFFFFFu)), 8);
  EXPECT_EQ(BitMgr::getFirstBit1(uint8_t(0x40)), 6);
  EXPECT_EQ(BitMgr::getBitOrdering(), 1);
}
