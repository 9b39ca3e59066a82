/*
 * Encodes values into a growing buffer and decodes them through a bounds-checked cursor. Writers
 * call beginChunk, append the payload, then endChunk, which fills in the length and appends the
 * checksum. The reader's methods here handle values only, so matching tags and checksums is left
 * to its caller.
 */
#include "applayer/corvane/VxQdlStream.h"

#include <cmath>

#include <xxhash.h>

uint64_t vxQdlChecksum(const uint8_t* data, size_t size) { return XXH3_64bits(data, size); }

void VxQdlOut::raw(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void VxQdlOut::text(const std::string& value) {
  u32(uint32_t(value.size()));
  raw(value.data(), value.size());
}

void VxQdlOut::beginChunk(const char tag[4]) {
  m_chunkStart = m_bytes.size();
  raw(tag, 4);
  u64(0);
}

void VxQdlOut::endChunk() {
  // The 12 is the tag's 4 bytes plus the length's 8: with a 5-byte payload, 17 - 12 gives 5. The
  // length must be patched before hashing, since the checksum covers it.
  const uint64_t length = m_bytes.size() - m_chunkStart - 12;
  std::memcpy(m_bytes.data() + m_chunkStart + 4, &length, sizeof length);
  u64(vxQdlChecksum(m_bytes.data() + m_chunkStart, m_bytes.size() - m_chunkStart));
}

bool VxQdlIn::raw(void* out, size_t size) {
  // Comparing with the bytes left, not adding size to the cursor, cannot overflow.
  if (size > remaining()) return fail();
  if (size) std::memcpy(out, m_data + m_at, size);
  m_at += size;
  return true;
}

bool VxQdlIn::skip(size_t size) {
  if (size > remaining()) return fail();
  m_at += size;
  return true;
}

bool VxQdlIn::flag(bool& value) {
  uint8_t byte = 0;
  if (!u8(byte)) return false;
  if (byte > 1) return fail();
  value = byte == 1;
  return true;
}

bool VxQdlIn::f32(float& value) {
  if (!raw(&value, sizeof value)) return false;
  // A non-finite value is already stored when this fails, so callers must check the result.
  return std::isfinite(value) || fail();
}

bool VxQdlIn::f64(double& value) {
  if (!raw(&value, sizeof value)) return false;
  return std::isfinite(value) || fail();
}

bool VxQdlIn::floats(float* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!f32(values[i])) return false;
  return true;
}

bool VxQdlIn::text(std::string& value) {
  uint32_t n = 0;
  if (!u32(n)) return false;
  if (n > remaining()) return fail();
  value.assign(reinterpret_cast<const char*>(m_data + m_at), n);
  m_at += n;
  return true;
}

bool VxQdlIn::count(uint32_t& value, size_t minBytes) {
  if (!u32(value)) return false;
  // Dividing avoids overflow: 30 bytes left at minBytes 12 allow 2 records.
  return minBytes == 0 || value <= remaining() / minBytes || fail();
}
