#pragma once

#include <cstdint>
#include <vector>

// Byte-wise radix sort of fixed-size records, used to bring identical records (coincident
// points, for one) together. Row r's key is the sequence of the bytes at
// columns[k].data + r * columns[k].stride, the first column the most significant; the order is
// that of the raw bytes, not a numeric order of the records' fields. Only indices are sorted: the
// records stay where they are and must stay valid until the last sort or getUniqueRows.
class BinarySort {
 public:
  // One byte of every row: the byte of row 0 (not owned) and the distance to the next row's.
  struct Column {
    const unsigned char* data;
    uint32_t stride;
  };

  BinarySort() = default;
  BinarySort(const BinarySort&) = delete;
  BinarySort& operator=(const BinarySort&) = delete;

  // Records of size bytes starting at data, one per row: appends one column per byte, in memory
  // order.
  void addItem(const unsigned char* data, unsigned int size);
  // Appends one column of one byte per row.
  void addColumn(const unsigned char* data);

  // order (room for n) receives the permutation of 0 ... n - 1 that sorts the rows; rows with
  // equal keys keep increasing index order. Every column must reach n rows.
  void sort(int n, int* order);
  // Marks in flags (room for (n + 7) / 8 bytes, bit i = bit i % 8 of byte i / 8) the first row
  // of each run of equal rows in a sorted order, and returns the number of distinct rows.
  int getUniqueRows(int n, const int* order, unsigned char* flags) const;

 private:
  // One stable counting-sort pass over one column, from source to destination.
  static void radixSort(const Column* column, const int* source, int* destination, int n);
  bool rowsDiffer(int a, int b) const;

  std::vector<Column> m_columns;
};
