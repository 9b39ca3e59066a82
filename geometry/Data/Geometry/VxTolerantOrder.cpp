#include "geometry/Data/Geometry/VxTolerantOrder.h"

#include "core/Vector3f.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// True when b, following a in exact order, joins a's class.
bool chained(float a, float b, float tol) {
  const bool aNan = std::isnan(a);
  const bool bNan = std::isnan(b);
  if (aNan || bNan) return aNan && bNan;
  return Vector3f::compFloat(b, a, tol) == 0;
}

// An unsigned key in the exact order of floats: -0 with +0, every NaN after every number.
uint32_t floatKey(float f) {
  if (std::isnan(f)) return 0xFFFFFFFFu;
  if (f == 0.0f) f = 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

float keyValue(uint64_t key) {
  const uint32_t k = static_cast<uint32_t>(key >> 32);
  if (k == 0xFFFFFFFFu) return std::numeric_limits<float>::quiet_NaN();
  const uint32_t bits = (k & 0x80000000u) ? (k & 0x7FFFFFFFu) : ~k;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Sorts keys[begin, end) ascending: small runs by comparison, large ones by an LSD radix sort
// one byte at a time (a byte that is the same in every key costs one counting pass, no move).
void sortKeys(uint64_t* keys, int begin, int end, std::vector<uint64_t>& scratch) {
  const int n = end - begin;
  if (n < 2) return;
  if (n <= 512) {
    std::sort(keys + begin, keys + end);
    return;
  }
  uint64_t* in = keys + begin;
  if (scratch.size() < static_cast<size_t>(n)) scratch.resize(n);
  uint64_t* out = scratch.data();
  bool inScratch = false;
  for (int shift = 0; shift < 64; shift += 8) {
    int count[257] = {};
    for (int k = 0; k < n; ++k) ++count[((in[k] >> shift) & 0xFF) + 1];
    bool trivial = false;
    for (int b = 1; b <= 256 && !trivial; ++b) trivial = count[b] == n;
    if (trivial) continue;
    for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
    for (int k = 0; k < n; ++k) out[count[(in[k] >> shift) & 0xFF]++] = in[k];
    std::swap(in, out);
    inScratch = !inScratch;
  }
  if (inScratch) std::copy(in, in + n, keys + begin);
}

}  // namespace

void tolerantLexOrder(QsArray<int>& order, int n, const float* coords, int stride, int dims, float tol,
                      QsArray<int>* classes) {
  order.assignArithmeticalSuite(std::max(n, 0), 0, 1);
  if (n <= 0) {
    if (classes) classes->clear();
    return;
  }
  auto value = [&](int i, int level) { return coords[static_cast<long>(i) * stride + level]; };
  // cls[k]: the class of the tuple at sorted position k. Classes are numbered along the order,
  // so each class is a contiguous run of positions: ordering by (class, value, index) is sorting
  // every run by (value, index) in place, one 64-bit key (value key, index) per tuple.
  // The work arrays are kept per thread: cleaning large meshes again and again would otherwise
  // pay for fresh pages every time.
  static thread_local std::vector<int> clsBuffer, nextBuffer;
  static thread_local std::vector<uint64_t> keyBuffer, scratch;
  for (std::vector<int>* b : {&clsBuffer, &nextBuffer})
    if (b->size() < static_cast<size_t>(n)) b->resize(n);
  if (keyBuffer.size() < static_cast<size_t>(n)) keyBuffer.resize(n);
  int* cls = clsBuffer.data();
  int* next = nextBuffer.data();
  uint64_t* keys = keyBuffer.data();
  if (dims <= 0) std::fill(cls, cls + n, 0);
  for (int level = 0; level < dims; ++level) {
    // Sort each class by this coordinate exactly, then split it where neighbours are farther
    // apart than tol. Before the first level everything is one class.
    int current = -1;
    for (int begin = 0; begin < n;) {
      int end = begin + 1;
      if (level == 0)
        end = n;
      else
        while (end < n && cls[end] == cls[begin]) ++end;
      for (int k = begin; k < end; ++k)
        keys[k] = (static_cast<uint64_t>(floatKey(value(order[k], level))) << 32) | static_cast<uint32_t>(order[k]);
      sortKeys(keys, begin, end, scratch);
      float previous = 0.0f;
      for (int k = begin; k < end; ++k) {
        order[k] = static_cast<int>(static_cast<uint32_t>(keys[k]));
        const float v = keyValue(keys[k]);
        if (k == begin || !chained(previous, v, tol)) ++current;
        next[k] = current;
        previous = v;
      }
      begin = end;
    }
    std::swap(cls, next);
  }
  // Ties of the last class: by index.
  for (int begin = 0; begin < n;) {
    int end = begin + 1;
    while (end < n && cls[end] == cls[begin]) ++end;
    if (end - begin > 1) std::sort(order.vbegin() + begin, order.vbegin() + end);
    begin = end;
  }
  if (classes) {
    classes->resize(n);
    for (int k = 0; k < n; ++k) (*classes)[order[k]] = cls[k];
  }
}
