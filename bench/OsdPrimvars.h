#pragma once
// Point values in the form OpenSubdiv's primvar refiner interpolates (Clear, AddWithWeight), for
// the programs that compare our subdivision with OpenSubdiv's.

struct OsdPoint3 {
  float v[3];
  void Clear(void* = nullptr) { v[0] = v[1] = v[2] = 0.0f; }
  void AddWithWeight(const OsdPoint3& s, float w) {
    v[0] += w * s.v[0];
    v[1] += w * s.v[1];
    v[2] += w * s.v[2];
  }
};

struct OsdPoint2 {
  float v[2];
  void Clear(void* = nullptr) { v[0] = v[1] = 0.0f; }
  void AddWithWeight(const OsdPoint2& s, float w) {
    v[0] += w * s.v[0];
    v[1] += w * s.v[1];
  }
};
