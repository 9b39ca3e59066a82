/*
 * Sorts row indices with one stable counting pass per key byte, from the last column back to the
 * first, so an earlier column overrides later ones and ties keep the order already reached.
 * Columns must be added before sorting and accumulate across calls. getUniqueRows relies on the
 * finished order, since it compares only neighbours.
 */
#include "core/BinarySort.h"

#include <cstddef>
#include <numeric>
#include <utility>

void BinarySort::addItem(const unsigned char* data, unsigned int size) {
  m_columns.reserve(m_columns.size() + size);
  for (unsigned int k = 0; k < size; ++k) m_columns.push_back(Column{data + k, size});
}

void BinarySort::addColumn(const unsigned char* data) { m_columns.push_back(Column{data, 1}); }

void BinarySort::sort(int n, int* order) {
  if (n <= 0) return;
  std::vector<int> scratch(static_cast<std::size_t>(n));
  // Least significant column first; the buffers start so that the last pass writes into order.
  int* source = order;
  int* destination = scratch.data();
  // Three columns write order, scratch, order; with no columns the identity goes straight into
  // order.
  if (m_columns.size() % 2 == 1) std::swap(source, destination);
  std::iota(source, source + n, 0);
  for (std::size_t c = m_columns.size(); c-- > 0;) {
    radixSort(&m_columns[c], source, destination, n);
    std::swap(source, destination);
  }
}

void BinarySort::radixSort(const Column* column, const int* source, int* destination, int n) {
  int start[256] = {};
  for (int r = 0; r < n; ++r) ++start[column->data[static_cast<std::size_t>(r) * column->stride]];
  int sum = 0;
  for (int& s : start) {
    const int count = s;
    s = sum;
    sum += count;
  }
  // Reading source forwards keeps ties stable; counts 2, 0, 3 have become first slots 0, 2, 2.
  for (int i = 0; i < n; ++i) {
    const int r = source[i];
    destination[start[column->data[static_cast<std::size_t>(r) * column->stride]]++] = r;
  }
}

bool BinarySort::rowsDiffer(int a, int b) const {
  for (const Column& c : m_columns)
    if (c.data[static_cast<std::size_t>(a) * c.stride] !=
        c.data[static_cast<std::size_t>(b) * c.stride])
      return true;
  return false;
}

int BinarySort::getUniqueRows(int n, const int* order, unsigned char* flags) const {
  if (n <= 0) return 0;
  flags[0] = 1;
  // Byte 0 was set whole above; nine rows clear just flags[1].
  for (int i = 1; i <= (n - 1) / 8; ++i) flags[i] = 0;
  int unique = 1;
  for (int i = 1; i < n; ++i) {
    if (rowsDiffer(order[i], order[i - 1])) {
      flags[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
      ++unique;
    }
  }
  return unique;
}
