/*
 * Converts between int32 values and four bytes, lowest first, at any alignment.
 */
#pragma once

#include <cstdint>

// Little-endian int32 fields of the shared blocks, whatever the host's order.
inline int32_t readInt32LE(const uint8_t* p) {
  // The bytes become unsigned before shifting, so a high top byte cannot overflow int: FE FF FF FF
  // gives -2.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

inline void writeInt32LE(uint8_t* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
