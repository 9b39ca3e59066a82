#pragma once

#include "core/QsArray.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The byte level of the ".qdl" document files (layout in applayer/corvane/README.md): values
// little-endian, floats as their bits, arrays as a 64-bit count and the raw elements, texts as a
// 32-bit byte count and UTF-8. The arrays are copied as they lie in memory, so the machine must
// be little-endian, as every one Quadrel builds for is.
static_assert(std::endian::native == std::endian::little, "the document files are little-endian");

// Appends values to a growing byte buffer, and frames chunks: a four-letter tag, the payload's
// 64-bit length, the payload, and the XXH3-64 of tag, length and payload.
class VxQdlOut {
public:
  void u8(uint8_t value) { m_bytes.push_back(value); }
  void flag(bool value) { u8(value ? 1 : 0); }
  void u32(uint32_t value) { raw(&value, sizeof value); }
  void i32(int32_t value) { raw(&value, sizeof value); }
  void u64(uint64_t value) { raw(&value, sizeof value); }
  void f32(float value) { raw(&value, sizeof value); }
  void f64(double value) { raw(&value, sizeof value); }
  void floats(const float* values, size_t count) { raw(values, count * sizeof(float)); }
  void text(const std::string& value);
  // A count, then the elements' bytes (plain values of 4, 8 or 12 bytes).
  template <class T>
  void array(const QsArray<T>& values) {
    u64(uint64_t(values.size()));
    if (values.size() > 0) raw(values.begin(), size_t(values.size()) * sizeof(T));
  }
  // The same for a vector whose elements are perElement values each (a point of three doubles).
  template <class T>
  void values(const std::vector<T>& values, size_t perElement = 1) {
    u64(uint64_t(values.size() / perElement));
    if (!values.empty()) raw(values.data(), values.size() * sizeof(T));
  }
  void raw(const void* data, size_t size);

  // A chunk is open from begin to end; chunks do not nest.
  void beginChunk(const char tag[4]);
  void endChunk();

  const std::vector<uint8_t>& bytes() const { return m_bytes; }
  std::vector<uint8_t>& bytes() { return m_bytes; }

private:
  std::vector<uint8_t> m_bytes;
  size_t m_chunkStart = 0;
};

// Reads values from a span of bytes. Every read checks the bytes left first; a failed read
// answers false and leaves the cursor at the end, so that every later read fails too. Array
// counts are checked against the bytes left before anything is allocated.
class VxQdlIn {
public:
  VxQdlIn(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  size_t remaining() const { return m_size - m_at; }
  bool failed() const { return m_failed; }
  bool u8(uint8_t& value) { return raw(&value, sizeof value); }
  // Only 0 and 1 are flags.
  bool flag(bool& value);
  bool u32(uint32_t& value) { return raw(&value, sizeof value); }
  bool i32(int32_t& value) { return raw(&value, sizeof value); }
  bool u64(uint64_t& value) { return raw(&value, sizeof value); }
  // Only finite values are read (no NaN, no infinity).
  bool f32(float& value);
  bool f64(double& value);
  bool floats(float* values, size_t count);
  bool text(std::string& value);
  // A count of records each at least minBytes long, checked against the bytes left.
  bool count(uint32_t& value, size_t minBytes);
  template <class T>
  bool array(QsArray<T>& values) {
    uint64_t n = 0;
    if (!u64(n)) return false;
    if (n > remaining() / sizeof(T) || n > uint64_t(INT32_MAX)) return fail();
    values.clear();
    values.resize(int(n));
    return n == 0 || raw(values.begin(), size_t(n) * sizeof(T));
  }
  // A count of elements of perElement values each, then the values.
  template <class T>
  bool values(std::vector<T>& values, size_t perElement = 1) {
    uint64_t n = 0;
    if (!u64(n)) return false;
    if (n > remaining() / (sizeof(T) * perElement)) return fail();
    values.assign(size_t(n) * perElement, T());
    return n == 0 || raw(values.data(), values.size() * sizeof(T));
  }
  bool raw(void* out, size_t size);
  bool skip(size_t size);
  bool fail() {
    m_failed = true;
    m_at = m_size;
    return false;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  bool m_failed = false;
};

// XXH3-64 of a chunk's tag, length and payload, as the chunk ends with it.
uint64_t vxQdlChecksum(const uint8_t* data, size_t size);
