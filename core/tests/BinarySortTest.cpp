#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BinarySort.h"

namespace {

bool bit(const unsigned char* flags, int i) { return (flags[i / 8] >> (i % 8)) & 1; }

}  // namespace

TEST(BinarySortTest, RecordsSortAndUniqueRows) {
  const unsigned char records[3][2] = {{0x01, 0x02}, {0x00, 0x05}, {0x01, 0x02}};
  BinarySort sorter;
  sorter.addItem(&records[0][0], 2);
  int order[3] = {-1, -1, -1};
  sorter.sort(3, order);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[2], 2);

  unsigned char flags[1] = {0xFF};
  EXPECT_EQ(sorter.getUniqueRows(3, order, flags), 2);
  EXPECT_TRUE(bit(flags, 0));
  EXPECT_TRUE(bit(flags, 1));
  EXPECT_FALSE(bit(flags, 2));
  EXPECT_EQ(flags[0], 0x03);  // the bits beyond n are cleared too
}

TEST(BinarySortTest, EdgeCounts) {
  const unsigned char bytes[4] = {3, 1, 2, 0};
  BinarySort sorter;
  int order[4] = {-7, -7, -7, -7};
  sorter.sort(0, order);
  EXPECT_EQ(order[0], -7);
  unsigned char flags[2] = {0xAA, 0xAA};
  EXPECT_EQ(sorter.getUniqueRows(0, order, flags), 0);
  EXPECT_EQ(flags[0], 0xAA);

  // Without columns the order is the identity and every row is equal.
  sorter.sort(4, order);
  EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(sorter.getUniqueRows(4, order, flags), 1);

  sorter.addColumn(bytes);
  sorter.sort(1, order);
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(sorter.getUniqueRows(1, order, flags), 1);
  sorter.sort(4, order);
  EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{3, 1, 2, 0}));
}

TEST(BinarySortTest, FirstColumnMostSignificantAndStable) {
  // Two columns from separate arrays with their own strides; 20 rows so that the flags span
  // three bytes.
  const int n = 20;
  std::vector<unsigned char> high(n);
  std::vector<unsigned short> low(n);
  for (int r = 0; r < n; ++r) {
    high[r] = static_cast<unsigned char>((r * 7) % 3);
    low[r] = static_cast<unsigned short>(r % 2);
  }
  BinarySort sorter;
  sorter.addColumn(high.data());
  // Both bytes of each short, low byte first in memory (little-endian); the high byte is 0.
  sorter.addItem(reinterpret_cast<const unsigned char*>(low.data()), 2);
  std::vector<int> order(n);
  sorter.sort(n, order.data());

  for (int i = 1; i < n; ++i) {
    const int a = order[i - 1];
    const int b = order[i];
    const bool ascending = high[a] < high[b] || (high[a] == high[b] && low[a] < low[b]) ||
                           (high[a] == high[b] && low[a] == low[b] && a < b);
    EXPECT_TRUE(ascending) << i;
  }
  std::vector<unsigned char> flags(3, 0xFF);
  EXPECT_EQ(sorter.getUniqueRows(n, order.data(), flags.data()), 6);
  int set = 0;
  for (int i = 0; i < n; ++i) set += bit(flags.data(), i);
  EXPECT_EQ(set, 6);
  for (int i = n; i < 24; ++i) EXPECT_FALSE(bit(flags.data(), i));
}
