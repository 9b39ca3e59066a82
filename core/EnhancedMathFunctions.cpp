#include "core/EnhancedMathFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

using std::numbers::pi;

float toF(double x) { return static_cast<float>(x); }

// Column-major element access: row r, column c.
constexpr int at(int r, int c) { return 4 * c + r; }

// Rotates the pair (x, y) of the Jacobi sweep in place.
void jacobiRotate(double& x, double& y, double s, double tau) {
  const double g = x;
  const double h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}

void jacobiRotate(float& x, float& y, double s, double tau) {
  double dx = x, dy = y;
  jacobiRotate(dx, dy, s, tau);
  x = toF(dx);
  y = toF(dy);
}

// Two doubles in one register (GCC and Clang vector extensions: SSE2 on every x86-64).
typedef double Double2 __attribute__((vector_size(16)));

Double2 splat2(double x) { return Double2{x, x}; }
Double2 load2(const float* p) { return Double2{double(p[0]), double(p[1])}; }

void multMatricesPortable(float* const r, const float* a, const float* b) {
  Double2 low[4], high[4];  // rows 0-1 and 2-3 of each column of a
  for (int k = 0; k < 4; ++k) {
    low[k] = load2(a + 4 * k);
    high[k] = load2(a + 4 * k + 2);
  }
  // Everything is read before r is written, so r may be a or b.
  Double2 outLow[4], outHigh[4];
  for (int j = 0; j < 4; ++j) {
    const Double2 b0 = splat2(b[4 * j]), b1 = splat2(b[4 * j + 1]), b2 = splat2(b[4 * j + 2]),
                  b3 = splat2(b[4 * j + 3]);
    outLow[j] = (((splat2(0.0) + low[0] * b0) + low[1] * b1) + low[2] * b2) + low[3] * b3;
    outHigh[j] = (((splat2(0.0) + high[0] * b0) + high[1] * b1) + high[2] * b2) + high[3] * b3;
  }
  for (int j = 0; j < 4; ++j) {
    r[4 * j] = toF(outLow[j][0]);
    r[4 * j + 1] = toF(outLow[j][1]);
    r[4 * j + 2] = toF(outHigh[j][0]);
    r[4 * j + 3] = toF(outHigh[j][1]);
  }
}

void multMatrixVec3fPortable(float* const r, const float* m, const float* v) {
  const Double2 x = splat2(v[0]), y = splat2(v[1]), z = splat2(v[2]);
  const Double2 low = ((load2(m) * x + load2(m + 4) * y) + load2(m + 8) * z) + load2(m + 12);
  const Double2 high = ((load2(m + 2) * x + load2(m + 6) * y) + load2(m + 10) * z) + load2(m + 14);
  const double w = high[1];
  if (w == 0.0) {
    r[0] = r[1] = r[2] = 0.0f;
    return;
  }
  const Double2 lowOut = low / splat2(w);
  const Double2 highOut = high / splat2(w);
  r[0] = toF(lowOut[0]);
  r[1] = toF(lowOut[1]);
  r[2] = toF(highOut[0]);
}

// Whole aligned pairs of a double array (the may_alias type keeps the access within the rules).
typedef double AliasingDouble2 __attribute__((vector_size(16), __may_alias__));
Double2 loadPair(const double* p) { return *reinterpret_cast<const AliasingDouble2*>(p); }
void storePair(double* p, Double2 v) { *reinterpret_cast<AliasingDouble2*>(p) = v; }

// Exchanges the two row pointers when c holds, without a branch.
void swapRowsIf(bool c, double*& a, double*& b) {
  const uintptr_t mask = uintptr_t(0) - uintptr_t(c);
  const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  const uintptr_t d = (x ^ y) & mask;
  a = reinterpret_cast<double*>(x ^ d);
  b = reinterpret_cast<double*>(y ^ d);
}

// Gauss-Jordan elimination with partial pivoting on a 4x8 array [M | I]. Row exchanges swap row
// pointers. The result is written only at the end, so a singular input leaves r untouched. The
// right-half columns where the pivot row holds 0 are skipped. This is the form of record;
// inverseMatrix below gives its bits faster, and falls back on it for a NaN or infinite
// multiplier, the one case where the skipped columns make a difference.
bool inverseMatrixGeneral(float* const r, const float* m) {
  double wtmp[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      wtmp[i][j] = m[4 * i + j];
      wtmp[i][4 + j] = (i == j) ? 1.0 : 0.0;
    }
  double* r0 = wtmp[0];
  double* r1 = wtmp[1];
  double* r2 = wtmp[2];
  double* r3 = wtmp[3];

  // First column.
  if (std::fabs(r3[0]) > std::fabs(r2[0])) swapPDouble(r3, r2);
  if (std::fabs(r2[0]) > std::fabs(r1[0])) swapPDouble(r2, r1);
  if (std::fabs(r1[0]) > std::fabs(r0[0])) swapPDouble(r1, r0);
  if (r0[0] == 0.0) return false;
  {
    const double m1 = r1[0] / r0[0], m2 = r2[0] / r0[0], m3 = r3[0] / r0[0];
    for (int j = 1; j < 4; ++j) {
      r1[j] -= m1 * r0[j];
      r2[j] -= m2 * r0[j];
      r3[j] -= m3 * r0[j];
    }
    for (int j = 4; j < 8; ++j) {
      const double s = r0[j];
      if (s != 0.0) {
        r1[j] -= m1 * s;
        r2[j] -= m2 * s;
        r3[j] -= m3 * s;
      }
    }
  }

  // Second column.
  if (std::fabs(r3[1]) > std::fabs(r2[1])) swapPDouble(r3, r2);
  if (std::fabs(r2[1]) > std::fabs(r1[1])) swapPDouble(r2, r1);
  if (r1[1] == 0.0) return false;
  {
    const double m2 = r2[1] / r1[1], m3 = r3[1] / r1[1];
    for (int j = 2; j < 4; ++j) {
      r2[j] -= m2 * r1[j];
      r3[j] -= m3 * r1[j];
    }
    for (int j = 4; j < 8; ++j) {
      const double s = r1[j];
      if (s != 0.0) {
        r2[j] -= m2 * s;
        r3[j] -= m3 * s;
      }
    }
  }

  // Third column.
  if (std::fabs(r3[2]) > std::fabs(r2[2])) swapPDouble(r3, r2);
  if (r2[2] == 0.0) return false;
  {
    const double m3 = r3[2] / r2[2];
    r3[3] -= m3 * r2[3];
    for (int j = 4; j < 8; ++j) r3[j] -= m3 * r2[j];
  }
  if (r3[3] == 0.0) return false;

  // Back substitution on the right halves.
  {
    const double s = 1.0 / r3[3];
    for (int j = 4; j < 8; ++j) r3[j] *= s;
  }
  {
    const double m2 = r2[3];
    const double s = 1.0 / r2[2];
    for (int j = 4; j < 8; ++j) r2[j] = s * (r2[j] - r3[j] * m2);
    const double m1 = r1[3];
    for (int j = 4; j < 8; ++j) r1[j] -= r3[j] * m1;
    const double m0 = r0[3];
    for (int j = 4; j < 8; ++j) r0[j] -= r3[j] * m0;
  }
  {
    const double m1 = r1[2];
    const double s = 1.0 / r1[1];
    for (int j = 4; j < 8; ++j) r1[j] = s * (r1[j] - r2[j] * m1);
    const double m0 = r0[2];
    for (int j = 4; j < 8; ++j) r0[j] -= r2[j] * m0;
  }
  {
    const double m0 = r0[1];
    const double s = 1.0 / r0[0];
    for (int j = 4; j < 8; ++j) r0[j] = s * (r0[j] - r1[j] * m0);
  }

  const double* rows[4] = {r0, r1, r2, r3};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[4 * i + j] = toF(rows[i][4 + j]);
  return true;
}

// Gauss-Jordan elimination as in inverseMatrixGeneral, with the same operations in the same
// order, arranged for speed: row exchanges select pointers without branching (pivots of
// arbitrary matrices are unpredictable) and the rows are updated two doubles at a time with
// whole aligned pairs only, so every store forwards to the loads that follow. Skipping the
// right-half columns where the pivot row holds 0 changes nothing while the multipliers are
// finite: no right-half entry can be -0 before the last elimination (they start as +0 and 1,
// and a difference is -0 only from a -0), and x - f * 0 is x for every other x and finite f.
bool inverseMatrixSse2(float* const r, const float* m) {
  alignas(16) double w[4][8];
  for (int i = 0; i < 4; ++i) {
    storePair(w[i], Double2{double(m[4 * i]), double(m[4 * i + 1])});
    storePair(w[i] + 2, Double2{double(m[4 * i + 2]), double(m[4 * i + 3])});
    storePair(w[i] + 4, Double2{i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0});
    storePair(w[i] + 6, Double2{i == 2 ? 1.0 : 0.0, i == 3 ? 1.0 : 0.0});
  }
  double* r0 = w[0];
  double* r1 = w[1];
  double* r2 = w[2];
  double* r3 = w[3];

  // First column.
  swapRowsIf(std::fabs(loadPair(r3)[0]) > std::fabs(loadPair(r2)[0]), r3, r2);
  swapRowsIf(std::fabs(loadPair(r2)[0]) > std::fabs(loadPair(r1)[0]), r2, r1);
  swapRowsIf(std::fabs(loadPair(r1)[0]) > std::fabs(loadPair(r0)[0]), r1, r0);
  const Double2 p0a = loadPair(r0), p0b = loadPair(r0 + 2), p0c = loadPair(r0 + 4), p0d = loadPair(r0 + 6);
  const double pivot0 = p0a[0];
  if (pivot0 == 0.0) return false;
  {
    const Double2 x1 = loadPair(r1), x2 = loadPair(r2), x3 = loadPair(r3);
    const Double2 f12 = Double2{x1[0], x2[0]} / splat2(pivot0);
    const double f1 = f12[0], f2 = f12[1], f3 = x3[0] / pivot0;
    if (!std::isfinite(f1) || !std::isfinite(f2) || !std::isfinite(f3)) return inverseMatrixGeneral(r, m);
    // Column 0 of the lower rows is computed along but never read again.
    const Double2 v1 = splat2(f1), v2 = splat2(f2), v3 = splat2(f3);
    storePair(r1, x1 - v1 * p0a);
    storePair(r1 + 2, loadPair(r1 + 2) - v1 * p0b);
    storePair(r1 + 4, loadPair(r1 + 4) - v1 * p0c);
    storePair(r1 + 6, loadPair(r1 + 6) - v1 * p0d);
    storePair(r2, x2 - v2 * p0a);
    storePair(r2 + 2, loadPair(r2 + 2) - v2 * p0b);
    storePair(r2 + 4, loadPair(r2 + 4) - v2 * p0c);
    storePair(r2 + 6, loadPair(r2 + 6) - v2 * p0d);
    storePair(r3, x3 - v3 * p0a);
    storePair(r3 + 2, loadPair(r3 + 2) - v3 * p0b);
    storePair(r3 + 4, loadPair(r3 + 4) - v3 * p0c);
    storePair(r3 + 6, loadPair(r3 + 6) - v3 * p0d);
  }

  // Second column.
  swapRowsIf(std::fabs(loadPair(r3)[1]) > std::fabs(loadPair(r2)[1]), r3, r2);
  swapRowsIf(std::fabs(loadPair(r2)[1]) > std::fabs(loadPair(r1)[1]), r2, r1);
  const Double2 p1a = loadPair(r1), p1b = loadPair(r1 + 2), p1c = loadPair(r1 + 4), p1d = loadPair(r1 + 6);
  const double pivot1 = p1a[1];
  if (pivot1 == 0.0) return false;
  {
    const Double2 f23 = Double2{loadPair(r2)[1], loadPair(r3)[1]} / splat2(pivot1);
    const double f2 = f23[0], f3 = f23[1];
    if (!std::isfinite(f2) || !std::isfinite(f3)) return inverseMatrixGeneral(r, m);
    const Double2 v2 = splat2(f2), v3 = splat2(f3);
    storePair(r2 + 2, loadPair(r2 + 2) - v2 * p1b);
    storePair(r2 + 4, loadPair(r2 + 4) - v2 * p1c);
    storePair(r2 + 6, loadPair(r2 + 6) - v2 * p1d);
    storePair(r3 + 2, loadPair(r3 + 2) - v3 * p1b);
    storePair(r3 + 4, loadPair(r3 + 4) - v3 * p1c);
    storePair(r3 + 6, loadPair(r3 + 6) - v3 * p1d);
  }

  // Third column; rows 0 and 1 keep the pairs read above from here on.
  swapRowsIf(std::fabs(loadPair(r3 + 2)[0]) > std::fabs(loadPair(r2 + 2)[0]), r3, r2);
  const Double2 p2b = loadPair(r2 + 2);
  const double pivot2 = p2b[0];
  if (pivot2 == 0.0) return false;
  Double2 a2 = loadPair(r2 + 4), b2 = loadPair(r2 + 6), a3 = loadPair(r3 + 4), b3 = loadPair(r3 + 6);
  double pivot3;
  {
    const Double2 x3 = loadPair(r3 + 2);
    const double f3 = x3[0] / pivot2;
    pivot3 = x3[1] - f3 * p2b[1];
    a3 -= splat2(f3) * a2;
    b3 -= splat2(f3) * b2;
  }
  if (pivot3 == 0.0) return false;

  // Back substitution on the right halves.
  {
    const Double2 s = splat2(1.0 / pivot3);
    a3 *= s;
    b3 *= s;
  }
  Double2 a1 = p1c, b1 = p1d, a0 = p0c, b0 = p0d;
  {
    const Double2 m2 = splat2(p2b[1]);
    const Double2 s = splat2(1.0 / pivot2);
    a2 = s * (a2 - a3 * m2);
    b2 = s * (b2 - b3 * m2);
    const Double2 m1 = splat2(p1b[1]);
    a1 -= a3 * m1;
    b1 -= b3 * m1;
    const Double2 m0 = splat2(p0b[1]);
    a0 -= a3 * m0;
    b0 -= b3 * m0;
  }
  {
    const Double2 m1 = splat2(p1b[0]);
    const Double2 s = splat2(1.0 / pivot1);
    a1 = s * (a1 - a2 * m1);
    b1 = s * (b1 - b2 * m1);
    const Double2 m0 = splat2(p0b[0]);
    a0 -= a2 * m0;
    b0 -= b2 * m0;
  }
  {
    const Double2 m0 = splat2(p0a[1]);
    const Double2 s = splat2(1.0 / pivot0);
    a0 = s * (a0 - a1 * m0);
    b0 = s * (b0 - b1 * m0);
  }
  const Double2 out[8] = {a0, b0, a1, b1, a2, b2, a3, b3};
  for (int k = 0; k < 8; ++k) {
    r[2 * k] = toF(out[k][0]);
    r[2 * k + 1] = toF(out[k][1]);
  }
  return true;
}

#if defined(__x86_64__) || defined(__i386__)
// The same operations four doubles at a time, for processors with AVX2 (chosen at run time: what
// ships targets baseline x86-64). AVX2 is asked for its lane broadcasts within registers; the
// arithmetic is plain AVX, never fused.
#define QS_AVX2 __attribute__((target("avx2")))
#define QS_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

QS_AVX2 void multMatricesAvx2(float* const r, const float* a, const float* b) {
  __m256d column[4];
  for (int k = 0; k < 4; ++k) column[k] = _mm256_cvtps_pd(_mm_loadu_ps(a + 4 * k));
  alignas(32) double bd[16];
  for (int j = 0; j < 4; ++j) _mm256_store_pd(bd + 4 * j, _mm256_cvtps_pd(_mm_loadu_ps(b + 4 * j)));
  __m128 out[4];
  for (int j = 0; j < 4; ++j) {
    __m256d sum = _mm256_add_pd(_mm256_setzero_pd(), _mm256_mul_pd(column[0], _mm256_broadcast_sd(bd + 4 * j)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(column[1], _mm256_broadcast_sd(bd + 4 * j + 1)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(column[2], _mm256_broadcast_sd(bd + 4 * j + 2)));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(column[3], _mm256_broadcast_sd(bd + 4 * j + 3)));
    out[j] = _mm256_cvtpd_ps(sum);
  }
  for (int j = 0; j < 4; ++j) _mm_storeu_ps(r + 4 * j, out[j]);
}

QS_AVX2 void multMatrixVec3fAvx2(float* const r, const float* m, const float* v) {
  // Each coordinate converted alone and then broadcast: fewer conversion steps than converting
  // four copies.
  const __m256d x = _mm256_set1_pd(double(v[0])), y = _mm256_set1_pd(double(v[1])), z = _mm256_set1_pd(double(v[2]));
  __m256d sum = _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(m)), x);
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(m + 4)), y));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(m + 8)), z));
  sum = _mm256_add_pd(sum, _mm256_cvtps_pd(_mm_loadu_ps(m + 12)));
  const __m256d w = _mm256_permute4x64_pd(sum, 0xFF);
  if (_mm256_cvtsd_f64(w) == 0.0) {
    r[0] = r[1] = r[2] = 0.0f;
    return;
  }
  // One division for the three quotients (the fourth lane, w / w, is not used).
  const __m128 q = _mm256_cvtpd_ps(_mm256_div_pd(sum, w));
  _mm_storel_pi(reinterpret_cast<__m64*>(r), q);
  _mm_store_ss(r + 2, _mm_movehl_ps(q, q));
}

// Lane k of v in every lane.
template <int k>
QS_AVX2_INLINE __m256d lane(__m256d v) {
  return _mm256_permute4x64_pd(v, k * 0x55);
}
QS_AVX2_INLINE __m256d magnitude(__m256d v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
// b where the mask (all ones or all zeros in each lane) is set, else a. Written out because GCC
// re-derives the mask of the intrinsic with an extra comparison on the critical path.
QS_AVX2_INLINE __m256d pick(__m256d a, __m256d b, __m256d mask) {
  __m256d out;
  asm("vblendvpd %3, %2, %1, %0" : "=x"(out) : "x"(a), "xm"(b), "x"(mask));
  return out;
}
QS_AVX2_INLINE __m256d greater(__m256d a, __m256d b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
QS_AVX2_INLINE __m256d isZero(__m256d a) { return _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ); }
// x - f * p, rounded twice as written.
QS_AVX2_INLINE __m256d subMul(__m256d x, __m256d f, __m256d p) { return _mm256_sub_pd(x, _mm256_mul_pd(f, p)); }
// |*p| in every float lane, and a > b on such values as a mask of whole double lanes (converting
// floats to double is exact, so the comparison is the same as in double).
QS_AVX2_INLINE __m256d magnitudeOfFloat(const float* p) {
  return _mm256_castps_pd(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), _mm256_broadcast_ss(p)));
}
QS_AVX2_INLINE __m256d greaterFloat(__m256d a, __m256d b) {
  return _mm256_castps_pd(_mm256_cmp_ps(_mm256_castpd_ps(a), _mm256_castpd_ps(b), _CMP_GT_OQ));
}

// inverseMatrixGeneral for finite input, in registers. The left halves of the rows (one register
// each) decide the pivots: each row exchange becomes a choice between two rows by a lane mask,
// the comparisons run on the column value broadcast to every lane, all pairs at once, and the same
// choices carry those values along, so the multipliers come from whole-register divisions without
// moving lanes. The right halves then follow from the recorded choices and multipliers; computing
// them last keeps the instructions waiting on the divisions few. The rows exchanged are those of
// inverseMatrixGeneral and every element gets the same operations in the same order. A zero pivot
// is noted and answered at the end (the arithmetic on the way is discarded).
QS_AVX2 bool inverseMatrixFiniteAvx2(float* const r, const float* m) {
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d in0 = _mm256_cvtps_pd(_mm_loadu_ps(m)), in1 = _mm256_cvtps_pd(_mm_loadu_ps(m + 4)),
                in2 = _mm256_cvtps_pd(_mm_loadu_ps(m + 8)), in3 = _mm256_cvtps_pd(_mm_loadu_ps(m + 12));

  // The row exchanges of each column are kept as lane masks, named by column and places: a32 is
  // set when, in the first column, the row then in place 3 moves up to place 2 (the search goes up
  // from the last row, as in inverseMatrixGeneral). fa1 … fa3, fb2, fb3 and fc3 are the
  // multipliers of the first, second and third columns for the rows in their new places.
  __m256d a32, a21, a10, b32, b21, c32, fa1, fa2, fa3, fb2, fb3, fc3;

  // First column: the exchanges (3, 2), (2, 1), (1, 0).
  __m256d row0, row1, row2, row3, pivot0, zero;
  {
    const __m256d mag0 = magnitudeOfFloat(m), mag1 = magnitudeOfFloat(m + 4), mag2 = magnitudeOfFloat(m + 8),
                  mag3 = magnitudeOfFloat(m + 12);
    a32 = greaterFloat(mag3, mag2);
    a21 = pick(greaterFloat(mag2, mag1), greaterFloat(mag3, mag1), a32);
    a10 = pick(greaterFloat(mag1, mag0), pick(greaterFloat(mag2, mag0), greaterFloat(mag3, mag0), a32), a21);
    const __m256d x0 = _mm256_set1_pd(double(m[0])), x1 = _mm256_set1_pd(double(m[4])),
                  x2 = _mm256_set1_pd(double(m[8])), x3 = _mm256_set1_pd(double(m[12]));
    const __m256d up2 = pick(in2, in3, a32), up1 = pick(in1, up2, a21);
    row3 = pick(in3, in2, a32);
    row2 = pick(up2, in1, a21);
    row1 = pick(up1, in0, a10);
    row0 = pick(in0, up1, a10);
    const __m256d y2 = pick(x2, x3, a32), y1 = pick(x1, y2, a21);
    pivot0 = pick(x0, y1, a10);
    zero = isZero(pivot0);
    fa1 = _mm256_div_pd(pick(y1, x0, a10), pivot0);
    fa2 = _mm256_div_pd(pick(y2, x1, a21), pivot0);
    fa3 = _mm256_div_pd(pick(x3, x2, a32), pivot0);
  }
  row1 = subMul(row1, fa1, row0);
  row2 = subMul(row2, fa2, row0);
  row3 = subMul(row3, fa3, row0);

  // Second column: the exchanges (3, 2), (2, 1).
  __m256d pivot1;
  {
    const __m256d x1 = lane<1>(row1), x2 = lane<1>(row2), x3 = lane<1>(row3);
    const __m256d mag1 = magnitude(x1), mag2 = magnitude(x2), mag3 = magnitude(x3);
    b32 = greater(mag3, mag2);
    b21 = pick(greater(mag2, mag1), greater(mag3, mag1), b32);
    const __m256d y2 = pick(x2, x3, b32);
    const __m256d up2 = pick(row2, row3, b32);
    row3 = pick(row3, row2, b32);
    row2 = pick(up2, row1, b21);
    row1 = pick(row1, up2, b21);
    pivot1 = pick(x1, y2, b21);
    zero = _mm256_or_pd(zero, isZero(pivot1));
    fb2 = _mm256_div_pd(pick(y2, x1, b21), pivot1);
    fb3 = _mm256_div_pd(pick(x3, x2, b32), pivot1);
  }
  row2 = subMul(row2, fb2, row1);
  row3 = subMul(row3, fb3, row1);

  // Third column: the exchange (3, 2), then the last pivot. Only the last element of the left
  // halves is still needed.
  __m256d pivot2, pivot3, last2;
  {
    const __m256d x2 = lane<2>(row2), x3 = lane<2>(row3);
    const __m256d w2 = lane<3>(row2), w3 = lane<3>(row3);
    c32 = greater(magnitude(x3), magnitude(x2));
    pivot2 = pick(x2, x3, c32);
    last2 = pick(w2, w3, c32);
    fc3 = _mm256_div_pd(pick(x3, x2, c32), pivot2);
    pivot3 = subMul(pick(w3, w2, c32), fc3, last2);
    zero = _mm256_or_pd(zero, _mm256_or_pd(isZero(pivot2), isZero(pivot3)));
  }
  const __m256d s3 = _mm256_div_pd(one, pivot3);

  // The right halves through the same exchanges and eliminations, from the identity.
  __m256d right0, right1, right2, right3;
  {
    const __m256d u0 = _mm256_setr_pd(1.0, 0.0, 0.0, 0.0), u1 = _mm256_setr_pd(0.0, 1.0, 0.0, 0.0),
                  u2 = _mm256_setr_pd(0.0, 0.0, 1.0, 0.0), u3 = _mm256_setr_pd(0.0, 0.0, 0.0, 1.0);
    __m256d up2 = pick(u2, u3, a32);
    const __m256d up1 = pick(u1, up2, a21);
    right3 = pick(u3, u2, a32);
    right2 = pick(up2, u1, a21);
    right1 = pick(up1, u0, a10);
    right0 = pick(u0, up1, a10);
    right1 = subMul(right1, fa1, right0);
    right2 = subMul(right2, fa2, right0);
    right3 = subMul(right3, fa3, right0);

    up2 = pick(right2, right3, b32);
    right3 = pick(right3, right2, b32);
    right2 = pick(up2, right1, b21);
    right1 = pick(right1, up2, b21);
    right2 = subMul(right2, fb2, right1);
    right3 = subMul(right3, fb3, right1);

    up2 = pick(right2, right3, c32);
    right3 = pick(right3, right2, c32);
    right3 = subMul(right3, fc3, up2);
    right2 = up2;
  }

  // Back substitution on the right halves.
  const __m256d s0 = _mm256_div_pd(one, pivot0), s1 = _mm256_div_pd(one, pivot1), s2 = _mm256_div_pd(one, pivot2);
  right3 = _mm256_mul_pd(right3, s3);
  right2 = _mm256_mul_pd(s2, subMul(right2, right3, last2));
  right1 = subMul(right1, right3, lane<3>(row1));
  right0 = subMul(right0, right3, lane<3>(row0));
  right1 = _mm256_mul_pd(s1, subMul(right1, right2, lane<2>(row1)));
  right0 = subMul(right0, right2, lane<2>(row0));
  right0 = _mm256_mul_pd(s0, subMul(right0, right1, lane<1>(row0)));
  if (_mm256_movemask_pd(zero) != 0) return false;
  _mm_storeu_ps(r, _mm256_cvtpd_ps(right0));
  _mm_storeu_ps(r + 4, _mm256_cvtpd_ps(right1));
  _mm_storeu_ps(r + 8, _mm256_cvtpd_ps(right2));
  _mm_storeu_ps(r + 12, _mm256_cvtpd_ps(right3));
  return true;
}

QS_AVX2 bool inverseMatrixAvx2(float* const r, const float* m) {
  // x - x is 0 for every finite x and NaN for an infinite or NaN one.
  const __m256 lo = _mm256_loadu_ps(m), hi = _mm256_loadu_ps(m + 8);
  const __m256 z = _mm256_add_ps(_mm256_sub_ps(lo, lo), _mm256_sub_ps(hi, hi));
  if (_mm256_movemask_ps(_mm256_cmp_ps(z, z, _CMP_UNORD_Q)) != 0) return inverseMatrixGeneral(r, m);
  return inverseMatrixFiniteAvx2(r, m);
}
#endif

}  // namespace

namespace {

constexpr EnhancedMathFunctions::MatrixKernels k_portableKernels{multMatricesPortable, multMatrixVec3fPortable,
                                                                  inverseMatrixSse2};
#if defined(__x86_64__) || defined(__i386__)
constexpr EnhancedMathFunctions::MatrixKernels k_avx2Kernels{multMatricesAvx2, multMatrixVec3fAvx2, inverseMatrixAvx2};
#endif

// Whether the AVX2 forms run: false until the library's initialisation has asked the processor,
// so a call made before (from another library's initialisation) takes the portable forms, which
// give the same bits.
bool s_useAvx2 = false;
#if defined(__x86_64__) || defined(__i386__)
bool chooseAvx2() {
  __builtin_cpu_init();  // this may run before the compiler's own start-up code has asked
  s_useAvx2 = __builtin_cpu_supports("avx2");
  return s_useAvx2;
}
[[maybe_unused]] const bool s_avx2Chosen = chooseAvx2();
#endif

}  // namespace

const EnhancedMathFunctions::MatrixKernels& EnhancedMathFunctions::matrixKernels(bool portable) {
#if defined(__x86_64__) || defined(__i386__)
  if (s_useAvx2 && !portable) return k_avx2Kernels;
#endif
  (void)portable;
  return k_portableKernels;
}

EnhancedMathFunctions* EnhancedMathFunctions::m_current =
    EnhancedMathFunctions::initDefaultMathFunctions();
uint8_t* EnhancedMathFunctions::m_invSqrtTable = EnhancedMathFunctions::initInvSqrtTable();

EnhancedMathFunctions::EnhancedMathFunctions() { initInvSqrtTable(); }

EnhancedMathFunctions* EnhancedMathFunctions::getCurrent() { return initDefaultMathFunctions(); }

EnhancedMathFunctions* EnhancedMathFunctions::initDefaultMathFunctions() {
  if (m_current) return m_current;
  (new EnhancedMathFunctions)->setDefault();
  return m_current;
}

uint8_t* EnhancedMathFunctions::initInvSqrtTable() {
  if (m_invSqrtTable) return m_invSqrtTable;
  auto* table = new uint8_t[128];
  for (uint32_t i = 0; i < 128; ++i) {
    const uint32_t xBits = (i | 0x1F80u) << 17;  // [0.5, 2) in 128 steps
    float x;
    std::memcpy(&x, &xBits, sizeof x);
    const float y = 1.0f / std::sqrt(x);
    uint32_t yBits;
    std::memcpy(&yBits, &y, sizeof y);
    table[i] = static_cast<uint8_t>((yBits + 0x2000u) >> 15);
  }
  // For x = 1 the rounding gives the mantissa of 1.0, whose exponent the seed formula cannot
  // express; 255 gives the largest mantissa of the lower octave instead.
  table[64] = 255;
  m_invSqrtTable = table;
  return table;
}

void EnhancedMathFunctions::setDefault() const {
  auto* self = const_cast<EnhancedMathFunctions*>(this);
  // Re-installing the current set must not destroy it.
  if (m_current == self) return;
  self->ref();
  if (m_current) m_current->unref();
  m_current = self;
}

void EnhancedMathFunctions::ref() {}

void EnhancedMathFunctions::unref() { delete this; }

float EnhancedMathFunctions::det2(float a, float b, float c, float d) const {
  return toF(double(a) * d - double(b) * c);
}

double EnhancedMathFunctions::det3(const float* a, const float* b, const float* c) const {
  const float m0 = toF(double(b[1]) * c[2] - double(b[2]) * c[1]);
  const float m1 = toF(double(b[0]) * c[2] - double(b[2]) * c[0]);
  const float m2 = toF(double(b[0]) * c[1] - double(c[0]) * b[1]);
  return double(m0) * a[0] - double(m1) * a[1] + double(m2) * a[2];
}

float EnhancedMathFunctions::dot3(const float* a, const float* b) const {
  return toF(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}

bool EnhancedMathFunctions::factor(float* r, float* s, float* u, float* t, float* proj,
                                   const float* m) const {
  auto* self = const_cast<EnhancedMathFunctions*>(this);
  float a[16];
  self->copyMat4fTo(a, m);
  self->setIdentity(proj);
  t[0] = m[12];
  t[1] = m[13];
  t[2] = m[14];
  a[3] = a[7] = a[11] = a[12] = a[13] = a[14] = 0.0f;
  a[15] = 1.0f;

  const double det = self->det3(a);
  const double sign = det < 0.0 ? -1.0 : 1.0;
  if (sign * det < 1e-12) return false;

  float at[16], b[16];
  self->transpose(at, a);
  self->multMatrices(b, at, a);

  float evalues[3];
  float evectors[3][3];
  int count = 0;
  self->jacobi3(evalues, evectors, count, b);

  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[4 * i + j] = evectors[i][j];
  r[3] = r[7] = r[11] = r[12] = r[13] = r[14] = 0.0f;
  r[15] = 1.0f;

  float si[16];
  self->setIdentity(si);
  for (int i = 0; i < 3; ++i) {
    s[i] = toF(sign * toF(std::sqrt(double(evalues[i]))));
    si[5 * i] = toF(1.0 / s[i]);
  }

  float rt[16], tmp1[16], tmp2[16];
  self->transpose(rt, r);
  self->multMatrices(tmp1, a, rt);
  self->multMatrices(tmp2, tmp1, si);
  self->multMatrices(u, tmp2, r);
  return true;
}

float* EnhancedMathFunctions::getMat4fCopy(const float* m) {
  auto* copy = new float[16];
  std::memcpy(copy, m, 16 * sizeof(float));
  return copy;
}

void EnhancedMathFunctions::copyMat4fTo(float* const r, const float* m) {
  std::memmove(r, m, 16 * sizeof(float));
}

void EnhancedMathFunctions::copyVec3fTo(float* const r, const float* v) {
  std::memmove(r, v, 3 * sizeof(float));
}

void EnhancedMathFunctions::cross(float* const r, const float* a, const float* b) {
  const double x = double(a[1]) * b[2] - double(a[2]) * b[1];
  const double y = double(a[2]) * b[0] - double(a[0]) * b[2];
  const double z = double(a[0]) * b[1] - double(b[0]) * a[1];
  r[0] = toF(x);
  r[1] = toF(y);
  r[2] = toF(z);
}

void EnhancedMathFunctions::setIdentity(float* const r) {
  for (int i = 0; i < 16; ++i) r[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void EnhancedMathFunctions::setZero(float* const r) {
  for (int i = 0; i < 16; ++i) r[i] = 0.0f;
}

void EnhancedMathFunctions::addMatrices(float* const r, const float* a, const float* b) {
  for (int i = 0; i < 16; ++i) r[i] = toF(double(a[i]) + b[i]);
}

void EnhancedMathFunctions::subMatrices(float* const r, const float* a, const float* b) {
  for (int i = 0; i < 16; ++i) r[i] = toF(double(a[i]) - b[i]);
}

// The product and the projective point transform are the two kernels the whole system leans on.
// Each element is computed in double, as sum = 0.0, then sum += a·b for k = 0 … 3 in order, and
// rounded to float once; the vector forms below perform exactly those operations on several
// elements at a time (two doubles in the baseline SSE2 registers, four with AVX2 where the
// processor has it), so every result is the same to the bit whichever form runs. Nothing here
// may be contracted into fused multiply-adds: this file is built with -ffp-contract=off.
void EnhancedMathFunctions::multMatrices(float* const r, const float* a, const float* b) {
#if defined(__x86_64__) || defined(__i386__)
  if (s_useAvx2) return multMatricesAvx2(r, a, b);
#endif
  multMatricesPortable(r, a, b);
}

void EnhancedMathFunctions::multMatrixVec3f(float* const r, const float* m, const float* v) {
#if defined(__x86_64__) || defined(__i386__)
  if (s_useAvx2) return multMatrixVec3fAvx2(r, m, v);
#endif
  multMatrixVec3fPortable(r, m, v);
}

void EnhancedMathFunctions::multMatrixVec4f(float* const r, const float* m, const float* v) {
  double out[4];
  for (int i = 0; i < 4; ++i) {
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) sum += double(m[i + 4 * j]) * v[j];
    out[i] = sum;
  }
  for (int i = 0; i < 4; ++i) r[i] = toF(out[i]);
}

void EnhancedMathFunctions::multMatrixScalar(float* const r, const float* m, float k) {
  for (int i = 0; i < 16; ++i) r[i] = toF(double(m[i]) * k);
}

// The general inverse: Gauss-Jordan elimination with partial pivoting as in inverseMatrixGeneral,
// in the form the processor runs fastest (see the forms above); every form gives its bits.
bool EnhancedMathFunctions::inverseMatrix(float* const r, const float* m) {
#if defined(__x86_64__) || defined(__i386__)
  if (s_useAvx2) return inverseMatrixAvx2(r, m);
#endif
  return inverseMatrixSse2(r, m);
}

void EnhancedMathFunctions::neg(float* const r, const float* m) {
  for (int i = 0; i < 16; ++i) r[i] = -m[i];
}

void EnhancedMathFunctions::transpose(float* const r, const float* m) {
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r[4 * c + row] = m[4 * row + c];
}

void EnhancedMathFunctions::abs(float* const r, const float* m) {
  for (int i = 0; i < 16; ++i) r[i] = std::fabs(m[i]);
}

float EnhancedMathFunctions::det4(const float* m) {
  // 2x2 minors of rows 2 and 3 for the column pair (a, b), rounded to float.
  auto minor = [m](int a, int b) {
    return double(toF(double(m[at(2, a)]) * m[at(3, b)] - double(m[at(2, b)]) * m[at(3, a)]));
  };
  // 3x3 minors of rows 1 to 3 for the columns (a, b, c).
  auto minor3 = [m, &minor](int a, int b, int c) {
    return m[at(1, a)] * minor(b, c) - m[at(1, b)] * minor(a, c) + m[at(1, c)] * minor(a, b);
  };
  const double det = m[at(0, 0)] * minor3(1, 2, 3) - m[at(0, 1)] * minor3(0, 2, 3) +
                     m[at(0, 2)] * minor3(0, 1, 3) - m[at(0, 3)] * minor3(0, 1, 2);
  return toF(det);
}

void EnhancedMathFunctions::setScale(float* const r, const float* v) {
  setZero(r);
  r[0] = v[0];
  r[5] = v[1];
  r[10] = v[2];
  r[15] = 1.0f;
}

void EnhancedMathFunctions::setTranslate(float* const r, const float* v) {
  setIdentity(r);
  r[12] = v[0];
  r[13] = v[1];
  r[14] = v[2];
}

void EnhancedMathFunctions::setRotate(float* const r, const float* euler) {
  eulerToMatrix(r, euler);
}

void EnhancedMathFunctions::setRotate(float* const r, const float* axis, float angle) {
  float q[4];
  axisToQuaternionU(q, axis, angle);
  quaternionToMatrix(r, q);
}

void EnhancedMathFunctions::setProjection(float* const r, const float* n, float d,
                                          const float* dir) {
  const float p = toF(double(n[0]) * dir[0] + double(n[1]) * dir[1] + double(n[2]) * dir[2]);
  if (p == 0.0f) return;
  const double k = 1.0 / p;
  const float c[3] = {toF(-dir[0] * k), toF(-dir[1] * k), toF(-dir[2] * k)};
  multAffineColRow(r, c, n);
  r[0] += 1.0f;
  r[5] += 1.0f;
  r[10] += 1.0f;
  const float f = -d;
  for (int i = 0; i < 3; ++i) r[12 + i] = toF(f * double(dir[i]) * k);
  r[15] = 1.0f;
}

float EnhancedMathFunctions::det3(const float* m) {
  const float a = toF(double(m[5]) * m[10] - double(m[6]) * m[9]);
  const float b = toF(double(m[4]) * m[10] - double(m[6]) * m[8]);
  const float c = toF(double(m[9]) * m[4] - double(m[5]) * m[8]);
  return toF(double(a) * m[0] - double(b) * m[1] + double(c) * m[2]);
}

void EnhancedMathFunctions::multAffineMatrices(float* const r, const float* a, const float* b) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      double sum = 0.0;
      for (int k = 0; k < 3; ++k) sum += double(a[i + 4 * k]) * b[k + 4 * j];
      r[i + 4 * j] = toF(sum);
    }
  for (int i = 0; i < 3; ++i) {
    double sum = a[12 + i];
    for (int k = 0; k < 3; ++k) sum += double(a[i + 4 * k]) * b[12 + k];
    r[12 + i] = toF(sum);
  }
  r[3] = r[7] = r[11] = 0.0f;
  r[15] = 1.0f;
}

void EnhancedMathFunctions::multAffineMatrixVec3f(float* const r, const float* m, const float* v) {
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = double(m[i]) * v[0] + double(m[4 + i]) * v[1] + double(m[8 + i]) * v[2] + m[12 + i];
  for (int i = 0; i < 3; ++i) r[i] = toF(out[i]);
}

void EnhancedMathFunctions::multAffineMatrixVec3fAsDir(float* const r, const float* m,
                                                       const float* v) {
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = double(m[i]) * v[0] + double(m[4 + i]) * v[1] + double(m[8 + i]) * v[2];
  for (int i = 0; i < 3; ++i) r[i] = toF(out[i]);
}

void EnhancedMathFunctions::multAffineColRow(float* const r, const float* c, const float* w) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) r[4 * j + i] = toF(double(c[i]) * w[j]);
  r[3] = r[7] = 0.0f;
}

void EnhancedMathFunctions::transposeAffine(float* const r, const float* m) {
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r[4 * c + row] = m[4 * row + c];
}

void EnhancedMathFunctions::multLeftByRotate(float* const r, const float* m, const float* axis,
                                             float angle) {
  float q[4], rot[16];
  axisToQuaternionU(q, axis, angle);
  quaternionToMatrix(rot, q);
  multAffineMatrices(r, rot, m);
}

void EnhancedMathFunctions::multRightByRotate(float* const r, const float* m, const float* axis,
                                              float angle) {
  float q[4], rot[16];
  axisToQuaternionU(q, axis, angle);
  quaternionToMatrix(rot, q);
  multAffineMatrices(r, m, rot);
}

void EnhancedMathFunctions::multLeftByRotateX(float* const m, float a) {
  const double c = std::cos(a), s = std::sin(a);
  for (int col = 0; col < 4; ++col) {
    const double y = m[4 * col + 1], z = m[4 * col + 2];
    m[4 * col + 1] = toF(y * c - z * s);
    m[4 * col + 2] = toF(y * s + z * c);
  }
}

void EnhancedMathFunctions::multRightByRotateX(float* const m, float a) {
  const double c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const double p = m[4 + i], q = m[8 + i];
    m[4 + i] = toF(p * c + q * s);
    m[8 + i] = toF(q * c - p * s);
  }
}

void EnhancedMathFunctions::multLeftByRotateY(float* const m, float a) {
  const double c = std::cos(a), s = std::sin(a);
  for (int col = 0; col < 4; ++col) {
    const double x = m[4 * col], z = m[4 * col + 2];
    m[4 * col] = toF(x * c + z * s);
    m[4 * col + 2] = toF(z * c - x * s);
  }
}

void EnhancedMathFunctions::multRightByRotateY(float* const m, float a) {
  const double c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const double p = m[i], q = m[8 + i];
    m[i] = toF(p * c - q * s);
    m[8 + i] = toF(p * s + q * c);
  }
}

void EnhancedMathFunctions::multLeftByRotateZ(float* const m, float a) {
  const double c = std::cos(a), s = std::sin(a);
  for (int col = 0; col < 4; ++col) {
    const double x = m[4 * col], y = m[4 * col + 1];
    m[4 * col] = toF(x * c - y * s);
    m[4 * col + 1] = toF(x * s + y * c);
  }
}

void EnhancedMathFunctions::multRightByRotateZ(float* const m, float a) {
  const double c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const double p = m[i], q = m[4 + i];
    m[i] = toF(p * c + q * s);
    m[4 + i] = toF(q * c - p * s);
  }
}

void EnhancedMathFunctions::multLeftByTranslate(float* const m, const float* v) {
  for (int i = 0; i < 3; ++i) m[12 + i] = toF(double(m[12 + i]) + v[i]);
}

void EnhancedMathFunctions::multRightByTranslate(float* const m, const float* v) {
  for (int i = 0; i < 3; ++i)
    m[12 + i] = toF(double(m[12 + i]) + double(m[i]) * v[0] + double(m[4 + i]) * v[1] +
                    double(m[8 + i]) * v[2]);
}

void EnhancedMathFunctions::multLeftByScale(float* const m, const float* v) {
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 3; ++i) m[4 * c + i] = toF(double(m[4 * c + i]) * v[i]);
}

void EnhancedMathFunctions::multRightByScale(float* const m, const float* v) {
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) m[4 * c + i] = toF(double(m[4 * c + i]) * v[c]);
}

bool EnhancedMathFunctions::inverse3(float* const r, const float* m) { return inverseMatrix(r, m); }

bool EnhancedMathFunctions::inverseAffine(float* const r, const float* m) {
  return inverseMatrix(r, m);
}

bool EnhancedMathFunctions::inverseScale(float* const m) {
  if (m[0] == 0.0f || m[5] == 0.0f || m[10] == 0.0f) return false;
  m[0] = toF(1.0 / m[0]);
  m[5] = toF(1.0 / m[5]);
  m[10] = toF(1.0 / m[10]);
  return true;
}

bool EnhancedMathFunctions::inverseScale(float* const r, const float* m) {
  if (m[0] == 0.0f || m[5] == 0.0f || m[10] == 0.0f) return false;
  const float d[3] = {toF(1.0 / m[0]), toF(1.0 / m[5]), toF(1.0 / m[10])};
  setScale(r, d);
  return true;
}

bool EnhancedMathFunctions::inverseTranslate(float* const m) {
  m[12] = -m[12];
  m[13] = -m[13];
  m[14] = -m[14];
  return true;
}

bool EnhancedMathFunctions::inverseTranslate(float* const r, const float* m) {
  const float t[3] = {-m[12], -m[13], -m[14]};
  setTranslate(r, t);
  return true;
}

bool EnhancedMathFunctions::inverseRotate(float* const r, const float* m) {
  transposeAffine(r, m);
  return true;
}

bool EnhancedMathFunctions::inverseRotateAndTr(float* const r, const float* m) {
  r[12] = -toF(double(m[0]) * m[12] + double(m[1]) * m[13] + double(m[2]) * m[14]);
  r[13] = -toF(double(m[4]) * m[12] + double(m[5]) * m[13] + double(m[6]) * m[14]);
  r[14] = -toF(double(m[8]) * m[12] + double(m[9]) * m[13] + double(m[10]) * m[14]);
  transposeAffine(r, m);
  return true;
}

void EnhancedMathFunctions::addQuaternions(float* const r, const float* a, const float* b) {
  for (int i = 0; i < 4; ++i) r[i] = toF(double(a[i]) + b[i]);
}

void EnhancedMathFunctions::subQuaternions(float* const r, const float* a, const float* b) {
  for (int i = 0; i < 4; ++i) r[i] = toF(double(a[i]) - b[i]);
}

void EnhancedMathFunctions::multQuaternions(float* const r, const float* a, const float* b) {
  const double a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
  const double b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
  r[0] = toF(a0 * b0 - a1 * b1 - a2 * b2 - a3 * b3);
  r[1] = toF(a0 * b1 + b0 * a1 + (a2 * b3 - a3 * b2));
  r[2] = toF(a0 * b2 + b0 * a2 + (a3 * b1 - a1 * b3));
  r[3] = toF(a0 * b3 + b0 * a3 + (a1 * b2 - a2 * b1));
}

void EnhancedMathFunctions::divQuaternionsU(float* const r, const float* a, const float* b) {
  const float conj[4] = {b[0], -b[1], -b[2], -b[3]};
  multQuaternions(r, a, conj);
}

void EnhancedMathFunctions::conjugateQuaternion(float* const r, const float* q) {
  r[0] = q[0];
  r[1] = -q[1];
  r[2] = -q[2];
  r[3] = -q[3];
}

void EnhancedMathFunctions::inverseQuaternion(float* const r, const float* q) {
  const float n =
      toF(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
  if (n == 0.0f) {
    r[0] = r[1] = r[2] = r[3] = 0.0f;
    return;
  }
  const float k = toF(1.0 / n);
  conjugateQuaternion(r, q);
  for (int i = 0; i < 4; ++i) r[i] = toF(double(r[i]) * k);
}

void EnhancedMathFunctions::inverseQuaternionU(float* const r, const float* q) {
  conjugateQuaternion(r, q);
}

void EnhancedMathFunctions::applyQuatOn(float* const r, const float* q, const float* v) {
  const float* u = q + 1;
  const double uu = double(u[0]) * u[0] + double(u[1]) * u[1] + double(u[2]) * u[2];
  const double uv = double(u[0]) * v[0] + double(u[1]) * v[1] + double(u[2]) * v[2];
  const double c = double(q[0]) * q[0] - uu;
  const float f1 = toF(2.0 * uv);
  const float f2 = toF(2.0 * q[0]);
  float uxv[3];
  cross(uxv, u, v);
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = c * v[i] + double(f1) * u[i] + double(f2) * uxv[i];
  for (int i = 0; i < 3; ++i) r[i] = toF(out[i]);
}

void EnhancedMathFunctions::dotQuaternions(float* r, const float* a, const float* b) {
  *r = toF(double(a[0]) * b[0]);
  for (int i = 1; i < 4; ++i) *r = toF(double(*r) + double(a[i]) * b[i]);
}

void EnhancedMathFunctions::quaternionSLERP(float* const r, const float* a, const float* b,
                                            float t) {
  float d;
  dotQuaternions(&d, a, b);
  const double sb = d < 0.0f ? -1.0 : 1.0;  // the shorter arc: b enters negated
  const float omega = toF(std::acos(sb * d));
  // Equal inputs (and inputs whose rounded dot product reaches 1, where the arc cosine is 0 or
  // undefined) would give sin(0) weights and a zero quaternion; interpolate linearly instead,
  // which is exact for equal inputs and a valid rotation for nearly equal ones.
  if (!(omega > 0.0f)) {
    for (int i = 0; i < 4; ++i) r[i] = toF((1.0 - t) * a[i] + sb * t * b[i]);
    return;
  }
  const double s0 = std::sin(double(omega) * (1.0 - t));
  const double s1 = std::sin(double(t) * omega);
  for (int i = 0; i < 4; ++i) r[i] = toF(s0 * a[i] + sb * s1 * b[i]);
}

void EnhancedMathFunctions::quaternionLERP(float* const r, const float* a, const float* b,
                                           float t) {
  float d;
  dotQuaternions(&d, a, b);
  const double sb = d < 0.0f ? -1.0 : 1.0;
  for (int i = 0; i < 4; ++i) r[i] = toF((1.0 - t) * a[i] + sb * t * b[i]);
}

void EnhancedMathFunctions::axisToQuaternion(float* const r, const float* axis, float angle) {
  const double half = double(angle) / 2.0;
  const float s = toF(std::sin(half));
  r[0] = toF(std::cos(half));
  for (int i = 0; i < 3; ++i) r[1 + i] = toF(double(axis[i]) * s);
}

void EnhancedMathFunctions::axisToQuaternionU(float* const r, const float* axis, float angle) {
  const float len = toF(
      std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]));
  if (len < 0.0001) {
    r[0] = 1.0f;
    r[1] = r[2] = r[3] = 0.0f;
    return;
  }
  const double half = double(angle) / 2.0;
  const float k = toF(std::sin(half) / len);
  r[0] = toF(std::cos(half));
  for (int i = 0; i < 3; ++i) r[1 + i] = toF(double(axis[i]) * k);
}

void EnhancedMathFunctions::quaternionToAxis(float* const axis, float* angle, const float* q) {
  *angle = toF(2.0 * toF(std::acos(double(q[0]))));
  const float len = toF(std::sqrt(double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]));
  if (len == 0.0f) {
    *angle = 0.0f;
    axis[0] = axis[1] = axis[2] = 0.0f;
    return;
  }
  const double k = 1.0 / len;
  for (int i = 0; i < 3; ++i) axis[i] = toF(q[1 + i] * k);
}

void EnhancedMathFunctions::quaternionToMatrix(float* const r, const float* q) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  r[0] = toF(2.0 * (x * x + w * w) - 1.0);
  r[1] = toF(2.0 * (x * y + w * z));
  r[2] = toF(2.0 * (x * z - w * y));
  r[4] = toF(2.0 * (x * y - w * z));
  r[5] = toF(2.0 * (y * y + w * w) - 1.0);
  r[6] = toF(2.0 * (y * z + w * x));
  r[8] = toF(2.0 * (x * z + w * y));
  r[9] = toF(2.0 * (y * z - w * x));
  r[10] = toF(2.0 * (z * z + w * w) - 1.0);
  r[3] = r[7] = r[11] = r[12] = r[13] = r[14] = 0.0f;
  r[15] = 1.0f;
}

// The scalar part comes from the trace when the trace dominates; otherwise the largest diagonal
// element gives the best-conditioned vector component, and the sign is chosen so that w >= 0 as
// from the trace. Exact half turns (w = 0) keep the pivot component positive.
int EnhancedMathFunctions::RotMatrixToQuaternion(float* const r, const float* m) {
  const double m0 = m[0], m5 = m[5], m10 = m[10];
  const double trace = m0 + m5 + m10;
  double q[4];
  if (trace > m0 && trace > m5 && trace > m10 && trace + 1.0 > 0.0) {
    const double w = std::sqrt(trace + 1.0) * 0.5;
    const double k = 0.25 / w;
    q[0] = w;
    q[1] = (double(m[6]) - m[9]) * k;
    q[2] = (double(m[8]) - m[2]) * k;
    q[3] = (double(m[1]) - m[4]) * k;
  } else {
    int p;  // pivot: 0 for x, 1 for y, 2 for z
    if (m5 < m10)
      p = m10 < m0 ? 0 : 2;
    else
      p = m5 <= m0 ? 0 : 1;
    const double diag[3] = {m0, m5, m10};
    const double c = std::sqrt(std::max(0.0, diag[p] * 2.0 - trace + 1.0)) * 0.5;
    const double k = 0.25 / c;
    // Sums and differences of the off-diagonal pairs (xy, xz, yz) and the scalar numerators.
    const double xy = double(m[4]) + m[1], xz = double(m[8]) + m[2], yz = double(m[9]) + m[6];
    const double wx = double(m[6]) - m[9], wy = double(m[8]) - m[2], wz = double(m[1]) - m[4];
    if (p == 0) {
      q[1] = c;
      q[2] = xy * k;
      q[3] = xz * k;
      q[0] = wx * k;
    } else if (p == 1) {
      q[2] = c;
      q[1] = xy * k;
      q[3] = yz * k;
      q[0] = wy * k;
    } else {
      q[3] = c;
      q[1] = xz * k;
      q[2] = yz * k;
      q[0] = wz * k;
    }
    if (q[0] < 0.0)
      for (double& v : q) v = -v;
  }
  for (int i = 0; i < 4; ++i) r[i] = toF(q[i]);
  return 0;
}

void EnhancedMathFunctions::eulerToQuaternion(float* const r, const float* euler) {
  const double c0 = std::cos(euler[0] / 2.0), s0 = std::sin(euler[0] / 2.0);
  const double c1 = std::cos(euler[1] / 2.0), s1 = std::sin(euler[1] / 2.0);
  const double c2 = std::cos(euler[2] / 2.0), s2 = std::sin(euler[2] / 2.0);
  r[0] = toF(c0 * c1 * c2 + s0 * s1 * s2);
  r[1] = toF(s0 * c1 * c2 - c0 * s1 * s2);
  r[2] = toF(c0 * s1 * c2 + s0 * c1 * s2);
  r[3] = toF(c0 * c1 * s2 - s0 * s1 * c2);
}

void EnhancedMathFunctions::quaternionToEuler(float* const euler, const float* q) {
  float m[16];
  quaternionToMatrix(m, q);
  matrixToEuler(euler, m);
}

void EnhancedMathFunctions::eulerToMatrix(float* const r, const float* euler) {
  const double c0 = toF(std::cos(double(euler[0]))), s0 = toF(std::sin(double(euler[0])));
  const double c1 = toF(std::cos(double(euler[1]))), s1 = toF(std::sin(double(euler[1])));
  const double c2 = toF(std::cos(double(euler[2]))), s2 = toF(std::sin(double(euler[2])));
  r[0] = toF(c2 * c1);
  r[1] = toF(s2 * c1);
  r[2] = toF(-s1);
  r[4] = toF(s1 * s0 * c2 - s2 * c0);
  r[5] = toF(s1 * s0 * s2 + c2 * c0);
  r[6] = toF(s0 * c1);
  r[8] = toF(s1 * c0 * c2 + s2 * s0);
  r[9] = toF(s2 * s1 * c0 - c2 * s0);
  r[10] = toF(c0 * c1);
  r[3] = r[7] = r[11] = r[12] = r[13] = r[14] = 0.0f;
  r[15] = 1.0f;
}

int EnhancedMathFunctions::matrixToEuler(float* const euler, const float* m) {
  // A rotation assembled in float can carry |m2| a rounding step above 1, where the arc sine is
  // undefined; such a matrix is at the pole.
  const float e1 = toF(std::asin(std::clamp(-double(m[2]), -1.0, 1.0)));
  // The float nearest asin(1) lies above pi/2, so the poles are recognised by >= and <=.
  if (e1 >= pi / 2) {
    euler[0] = 0.0f;
    euler[1] = e1;
    euler[2] = toF(std::atan2(-double(m[4]), double(m[8])));
  } else if (e1 <= -pi / 2) {
    // With e0 = 0 at this pole m4 = -sin e2 and m8 = -cos e2.
    euler[0] = 0.0f;
    euler[1] = e1;
    euler[2] = toF(std::atan2(-double(m[4]), -double(m[8])));
  } else {
    euler[0] = toF(std::atan2(double(m[6]), double(m[10])));
    euler[1] = e1;
    euler[2] = toF(std::atan2(double(m[1]), double(m[0])));
  }
  return 0;
}

void EnhancedMathFunctions::axisToMatrix(float* const r, const float* axis, float angle) {
  float q[4];
  axisToQuaternion(q, axis, angle);
  quaternionToMatrix(r, q);
}

int EnhancedMathFunctions::matrixToAxis(float* const axis, float* angle, const float* m) {
  float q[4];
  RotMatrixToQuaternion(q, m);
  quaternionToAxis(axis, angle, q);
  return 0;
}

// Seed from the table (indexed by the lowest exponent bit and the top six mantissa bits), then
// n Newton steps, each rounded to float.
float EnhancedMathFunctions::invSqrt(float x, int n) {
  const uint8_t* table = initInvSqrtTable();
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const uint32_t e = (bits >> 23) & 255u;
  const uint32_t index = (bits >> 17) & 127u;
  const uint32_t seedBits = (((380u - e) >> 1) << 23) | (uint32_t(table[index]) << 15);
  float y;
  std::memcpy(&y, &seedBits, sizeof y);
  for (int i = 0; i < n; ++i) {
    const double yd = y;
    y = toF(yd * (3.0 - yd * yd * x) * 0.5);
  }
  return y;
}

float EnhancedMathFunctions::invSqrt(float x) { return invSqrt(x, 1); }

float EnhancedMathFunctions::msqrt(float x, int n) { return toF(1.0 / invSqrt(x, n)); }

float EnhancedMathFunctions::msqrt(float x) { return toF(1.0 / invSqrt(x)); }

// Cyclic Jacobi rotations on the symmetric 3x3 block m[4i + j].
void EnhancedMathFunctions::jacobi3(float* evalues, float (*evectors)[3], int& count,
                                    const float* m) {
  double a[3][3];
  double b[3], z[3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      a[i][j] = m[4 * i + j];
      evectors[i][j] = (i == j) ? 1.0f : 0.0f;
    }
    b[i] = m[5 * i];
    evalues[i] = m[5 * i];
    z[i] = 0.0;
  }
  count = 0;
  float* d = evalues;
  static constexpr int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};

  for (int sweep = 0; sweep < 50; ++sweep) {
    const double sm = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    if (sm == 0.0) return;
    const double thresh = sweep < 3 ? double(0.2f) * sm / 9.0 : 0.0;
    for (const auto& pq : pairs) {
      const int p = pq[0], q = pq[1];
      ++count;
      const double g = 100.0 * std::fabs(a[p][q]);
      const double dp = std::fabs(double(d[p])), dq = std::fabs(double(d[q]));
      if (sweep > 3 && dp + g == dp && dq + g == dq) {
        a[p][q] = 0.0;
      } else if (std::fabs(a[p][q]) > thresh) {
        double h = double(d[q]) - d[p];
        double t;
        if (std::fabs(h) + g == std::fabs(h)) {
          t = a[p][q] / h;
        } else {
          const double theta = 0.5 * h / a[p][q];
          t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
          if (theta < 0.0) t = -t;
        }
        const double c = 1.0 / std::sqrt(1.0 + t * t);
        const double s = t * c;
        const double tau = s / (1.0 + c);
        h = t * a[p][q];
        z[p] -= h;
        z[q] += h;
        d[p] = toF(d[p] - h);
        d[q] = toF(d[q] + h);
        a[p][q] = 0.0;
        for (int j = 0; j < p; ++j) jacobiRotate(a[j][p], a[j][q], s, tau);
        for (int j = p + 1; j < q; ++j) jacobiRotate(a[p][j], a[j][q], s, tau);
        for (int j = q + 1; j < 3; ++j) jacobiRotate(a[p][j], a[q][j], s, tau);
        for (int j = 0; j < 3; ++j) jacobiRotate(evectors[j][p], evectors[j][q], s, tau);
      }
    }
    for (int p = 0; p < 3; ++p) {
      b[p] += z[p];
      d[p] = toF(b[p]);
      z[p] = 0.0;
    }
  }
}

double absDouble(double x) { return x < 0 ? -x : x; }

void swapPDouble(double*& a, double*& b) {
  double* t = a;
  a = b;
  b = t;
}
