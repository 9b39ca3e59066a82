#include "core/EnhancedMathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// The straightforward forms of the two kernels, element by element in double: the vector forms
// must give these bits exactly.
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

// Random matrices and points, plain and mixed with zeros of both signs, infinities, NaNs,
// denormals and huge values, through the current kernels and the portable ones.
TEST(MatrixKernelsTest, VectorFormsGiveTheBitsOfTheElementwiseForms) {
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<float> value(-10.0f, 10.0f);
  std::uniform_int_distribution<int> pick(0, 9);
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, NAN, INFINITY, -INFINITY, 1e-40f, 3e38f, 1e-20f};
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  const EnhancedMathFunctions::MatrixKernels& portable = EnhancedMathFunctions::matrixKernels(true);
  for (int t = 0; t < 200000; ++t) {
    float a[16], b[16], v[3];
    const bool special = t % 3 == 1;
    const bool sparse = t % 3 == 2;
    for (int i = 0; i < 16; ++i) {
      a[i] = value(rng);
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
