#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes records by hand, as the companion would, for the tests and the fuzz seeds.
class RecordBytes {
public:
  RecordBytes& tag(char t) {
    bytes.push_back(static_cast<uint8_t>(t));
    return *this;
  }
  RecordBytes& i32(int32_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  RecordBytes& f32(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    return i32(bits);
  }
  RecordBytes& str(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // A companion material entry.
  RecordBytes& material(const std::string& name, const std::string& folder, const std::string& file) {
    tag('m').str(name).tag('c').f32(0.5f).f32(0.25f).f32(1).str(folder).str(file);
    return tag('s').f32(1).f32(1).f32(1).tag('g').f32(20).tag('t').f32(0).tag('b').f32(0).str("").str("");
  }

  std::vector<uint8_t> bytes;
};

// The triangle (0,0,0), (1,0,0), (0,1,0) named "a": one texture coordinate, no materials, one
// 'T' face of material -1 on corners 0, 1, 2.
inline RecordBytes triangleRecord() {
  RecordBytes r;
  r.str("a").i32(3);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) r.f32(v);
  r.i32(1).f32(0).f32(0).i32(0).i32(1).tag('T').i32(-1);
  for (int k = 0; k < 3; ++k) r.i32(k).i32(0).i32(0);
  r.str("");
  return r;
}
