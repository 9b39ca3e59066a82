#include "core/EnhancedMathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>

namespace {

// The straightforward forms of the kernels, element by element in double: the vector forms must
// give these bits exactly.
void referenceProduct(float* r, const float* a, const float* b) {
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double(a[i + 4 * k]) * b[k + 4 * j];
      r[i + 4 * j] = static_cast<float>(sum);
    }
}

void referenceTransform(float* r, const float* m, const float* v) {
  const double x = v[0], y = v[1], z = v[2];
  const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
  if (w == 0.0) {
    r[0] = r[1] = r[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) r[i] = static_cast<float>((m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i]) / w);
}

// Gauss-Jordan elimination with partial pivoting, row by row with branches and skipped zero
// columns, in double.
bool referenceInverse(float* const r, const float* m) {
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
  if (std::fabs(r3[0]) > std::fabs(r2[0])) std::swap(r3, r2);
  if (std::fabs(r2[0]) > std::fabs(r1[0])) std::swap(r2, r1);
  if (std::fabs(r1[0]) > std::fabs(r0[0])) std::swap(r1, r0);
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
  if (std::fabs(r3[1]) > std::fabs(r2[1])) std::swap(r3, r2);
  if (std::fabs(r2[1]) > std::fabs(r1[1])) std::swap(r2, r1);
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
  if (std::fabs(r3[2]) > std::fabs(r2[2])) std::swap(r3, r2);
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
    for (int j = 0; j < 4; ++j) r[4 * i + j] = static_cast<float>(rows[i][4 + j]);
  return true;
}

// Bit for bit, except that any NaN matches any NaN (which NaN an operation passes on is not
// fixed, not even between optimisation levels).
bool sameBits(const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return false;
  }
  return true;
}

}  // namespace

// Random matrices and points (the inverse of each matrix too): plain, of small integers, and
// mixed with zeros of both signs, infinities, NaNs, denormals and huge values, through the
// current kernels and the portable ones.
TEST(MatrixKernelsTest, VectorFormsGiveTheBitsOfTheElementwiseForms) {
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<float> value(-10.0f, 10.0f);
  std::uniform_int_distribution<int> pick(0, 9);
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, NAN, INFINITY, -INFINITY, 1e-40f, 3e38f, 1e-20f};
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  const EnhancedMathFunctions::MatrixKernels& portable = EnhancedMathFunctions::matrixKernels(true);
  for (int t = 0; t < 200000; ++t) {
    float a[16], b[16], v[3];
    const bool special = t % 4 == 1;
    const bool sparse = t % 4 == 2;
    const bool integers = t % 4 == 3;  // exact cancellations and ties between pivots
    for (int i = 0; i < 16; ++i) {
      a[i] = integers ? float(pick(rng) - 4) : value(rng);
      b[i] = value(rng);
      if (special && pick(rng) < 3) a[i] = specials[pick(rng)];
      if (special && pick(rng) < 3) b[i] = specials[pick(rng)];
      if (sparse && pick(rng) < 6) a[i] = pick(rng) < 5 ? 0.0f : -0.0f;
    }
    for (int i = 0; i < 3; ++i) v[i] = special && pick(rng) < 2 ? specials[pick(rng)] : value(rng);

    float expected[16], actual[16], portableOut[16];
    referenceProduct(expected, a, b);
    emf->multMatrices(actual, a, b);
    portable.multMatrices(portableOut, a, b);
    ASSERT_TRUE(sameBits(expected, actual, 16)) << "product, case " << t;
    ASSERT_TRUE(sameBits(expected, portableOut, 16)) << "portable product, case " << t;

    referenceTransform(expected, a, v);
    emf->multMatrixVec3f(actual, a, v);
    portable.multMatrixVec3f(portableOut, a, v);
    ASSERT_TRUE(sameBits(expected, actual, 3)) << "transform, case " << t;
    ASSERT_TRUE(sameBits(expected, portableOut, 3)) << "portable transform, case " << t;

    for (int i = 0; i < 16; ++i) expected[i] = actual[i] = portableOut[i] = 7.0f;
    const bool invertible = referenceInverse(expected, a);
    ASSERT_EQ(emf->inverseMatrix(actual, a), invertible) << "inverse, case " << t;
    ASSERT_TRUE(sameBits(expected, actual, 16)) << "inverse, case " << t;
    ASSERT_EQ(portable.inverseMatrix(portableOut, a), invertible) << "portable inverse, case " << t;
    ASSERT_TRUE(sameBits(expected, portableOut, 16)) << "portable inverse, case " << t;
  }
}

// The result may be one of the operands: everything is read before anything is written.
TEST(MatrixKernelsTest, ProductIntoAnOperand) {
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  float a[16], b[16], expected[16];
  for (int i = 0; i < 16; ++i) {
    a[i] = float(i + 1);
    b[i] = float(16 - i) * 0.5f;
  }
  referenceProduct(expected, a, b);
  float left[16];
  std::memcpy(left, a, sizeof left);
  emf->multMatrices(left, left, b);
  EXPECT_TRUE(sameBits(expected, left, 16));
  float right[16];
  std::memcpy(right, b, sizeof right);
  emf->multMatrices(right, a, right);
  EXPECT_TRUE(sameBits(expected, right, 16));
}
