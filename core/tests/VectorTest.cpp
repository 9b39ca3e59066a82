/*
 * Pins down the arithmetic of the 2D, 3D and 4D vector types, with most weight on the edge cases:
 * zero and infinite lengths, NaN, integer truncation and wrapping, and division by zero. The types
 * do not agree everywhere, so a result shown for one must not be assumed for another. Inputs are
 * mostly small whole numbers such as (3, 4), whose length 5 is exact, which lets many results be
 * compared without a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/Vector2f.h"
#include "core/Vector2i.h"
#include "core/Vector2s.h"
#include "core/Vector2ui.h"
#include "core/Vector3f.h"
#include "core/Vector4f.h"
#include "core/tests/TestHelpers.h"

using CoreTests::expectFloatVec;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kPiDouble = std::numbers::pi;


}  // namespace

TEST(VectorTest, LayoutIsPackedCoordinates) {
  static_assert(sizeof(Vector2f) == 2 * sizeof(float));
  static_assert(sizeof(Vector3f) == 3 * sizeof(float));
  static_assert(sizeof(Vector4f) == 4 * sizeof(float));
  static_assert(sizeof(Vector2s) == 4 && sizeof(Vector2i) == 8 && sizeof(Vector2ui) == 8);
  Vector3f a[2] = {{1, 2, 3}, {4, 5, 6}};
  // With no padding, float 5 from the start of the array is 3 + 2, the z of the second vector.
  EXPECT_EQ(a[0].getValue()[5], 6.0f);
  EXPECT_EQ(&a[1][0], a[0].getValue() + 3);
}

TEST(VectorTest, Constants) {
  expectFloatVec(Vector3f::m_zero, 0, 0, 0);
  // The three positive axes come first and the negatives follow in the same order, so the opposite
  // of axis i is (i + 3) % 6.
  const float expected[6][3] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},
                                {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (int i = 0; i < 6; ++i)
    expectFloatVec(Vector3f::m_axis[i], expected[i][0], expected[i][1], expected[i][2]);
  EXPECT_EQ(Vector2s::m_zero, Vector2s(0, 0));
  EXPECT_EQ(Vector2ui::m_zero, Vector2ui(0u, 0u));
  EXPECT_EQ(Vector4f::m_zero.norm2(), 0.0f);
}

TEST(VectorTest, FromTwoPointsAndNormalize) {
  Vector3f v(Vector3f(1, 2, 3), Vector3f(4, 6, 3));
  // The vector runs from the first point to the second: (4 - 1, 6 - 2, 3 - 3).
  expectFloatVec(v, 3, 4, 0);
  EXPECT_EQ(v.norm(), 5.0f);
  EXPECT_EQ(v.normalize(), 5.0f);
  expectFloatVec(v, 0.6f, 0.8f, 0);

  Vector3f w(3, 4, 0);
  // The return value is the divisor, not the old length: 5 / 10 = 0.5, and 3 / 0.5 = 6.
  EXPECT_EQ(w.normalize(10), 0.5f);
  expectFloatVec(w, 6, 8, 0);

  Vector3f zero;
  // A zero vector has no direction; it stays as it is and the returned 0 tells the caller.
  EXPECT_EQ(zero.normalize(), 0.0f);
  EXPECT_EQ(zero.normalize(2), 0.0f);
  EXPECT_TRUE(zero.equals(Vector3f::m_zero));

  Vector3f u(3, 4, 0);
  EXPECT_EQ(u.normalize(kInf), 0.0f);  // infinite length: divisor 0, left unchanged
  expectFloatVec(u, 3, 4, 0);

  Vector2f p(3, 4);
  EXPECT_EQ(p.normalize(10), 0.5f);
  EXPECT_FLOAT_EQ(p.x(), 6);
  EXPECT_FLOAT_EQ(p.y(), 8);

  Vector4f q(Vector3f(1, 2, 3));
  EXPECT_EQ(q.w(), 1.0f);
  // The w of 1 counts as well: 1 + 4 + 9 + 1 = 15.
  EXPECT_EQ(q.norm2(), 15.0f);
}

TEST(VectorTest, IntegerNormalizeTruncates) {
  Vector2i a(3, 4);
  EXPECT_EQ(a.normalize(), 5.0f);
  // 3 / 5 and 4 / 5 lie below 1 and truncate to 0, so normalising an integer vector to unit length
  // can lose it entirely.
  EXPECT_EQ(a, Vector2i(0, 0));
  Vector2i b(3, 4);
  EXPECT_EQ(b.normalize(10), 0.5f);
  EXPECT_EQ(b, Vector2i(6, 8));
  Vector2i c(3, 4);
  c.normalize(100);  // divisor is the float nearest 0.05, slightly above it
  // 3 / 0.05 comes to about 59.9999991 and truncates to 59. Rounding the quotient to float before
  // truncating would give 60, so the precision of the division matters here.
  EXPECT_EQ(c, Vector2i(59, 79));
  Vector2s s(0, 0);
  EXPECT_EQ(s.normalize(), 0.0f);
  Vector2ui u(30u, 40u);
  EXPECT_EQ(u.normalize(10), 5.0f);
  EXPECT_EQ(u, Vector2ui(6u, 8u));
}

TEST(VectorTest, IntegerArithmeticWraps) {
  // 32767 + 1 wraps to the lowest 16-bit value, and -32768 - 1 to the highest.
  EXPECT_EQ(Vector2s(32767, -32768) + Vector2s(1, -1), Vector2s(-32768, 32767));
  EXPECT_EQ(Vector2i(INT32_MAX, 0) + Vector2i(1, 0), Vector2i(INT32_MIN, 0));
  EXPECT_EQ(Vector2s(-3, 4).dot(Vector2s(5, 6)), 9);
  EXPECT_EQ(Vector2s(-32768, -32768).norm2(), INT32_MIN);  // 2^31 wraps
  EXPECT_EQ(Vector2ui(2u, 3u).dot(Vector2ui(4u, 5u)), 23);
  // Division truncates toward zero: -9 / 2 gives -4, not -5.
  EXPECT_EQ(Vector2s(7, -9) / int16_t(2), Vector2s(3, -4));
  EXPECT_NE(Vector2i(1, 2), Vector2i(1, 3));
}

TEST(VectorTest, CompFloatIsInclusive) {
  EXPECT_EQ(Vector3f::compFloat(1.0f, 1.00005f, 0.0001f), 0);
  EXPECT_EQ(Vector3f::compFloat(1.0f, 1.1f, 0.0001f), -1);
  EXPECT_EQ(Vector3f::compFloat(1.1f, 1.0f, 0.0001f), 1);
  // The difference equals the tolerance exactly, as 0.5 has an exact float form, and still counts
  // as equal.
  EXPECT_EQ(Vector2f::compFloat(1.5f, 1.0f, 0.5f), 0);
  // A NaN is neither above nor below the other value, so the result is 0; a 0 here does not prove
  // that the numbers are close.
  EXPECT_EQ(Vector3f::compFloat(kNaN, 1.0f, 0.1f), 0);
}

TEST(VectorTest, ToleranceTests) {
  EXPECT_TRUE(isZero(0.5f, 0.5f));
  EXPECT_TRUE(isZero(0.00005f));
  EXPECT_FALSE(isZero(0.0002f));
  // Unlike compFloat, isZero rejects a NaN, even with a wide tolerance.
  EXPECT_FALSE(isZero(kNaN));
  EXPECT_FALSE(isZero(kNaN, 1.0f));
  EXPECT_TRUE(isZero(0.0001f));
  EXPECT_TRUE(isZero(-0.0001f));
  // The next float above the default tolerance is already too large, which fixes the limit to the
  // last bit.
  EXPECT_FALSE(isZero(std::nextafter(0.0001f, 1.0f)));
  EXPECT_TRUE(isZero(0.0001f, 0.0001f));
  EXPECT_TRUE(areEqual(1.0f, 1.00005f));
  EXPECT_FALSE(areEqual(1.0f, 1.001f));
  EXPECT_TRUE(areEqual(2.0f, 2.25f, 0.25f));
  EXPECT_TRUE(isZero(Vector3f(0.00005f, -0.00005f, 0)));
  EXPECT_FALSE(isZero(Vector3f(0, 0, kNaN)));
  // The tolerance applies to each coordinate, not to the length, which is about 0.17 here.
  EXPECT_TRUE(isZero(Vector3f(0.1f, -0.1f, 0.1f), 0.1f));
  EXPECT_TRUE(areEqual(Vector3f(1, 2, 3), Vector3f(1.00005f, 2, 3)));
  EXPECT_FALSE(areEqual(Vector3f(1, 2, 3), Vector3f(1, 2.001f, 3)));
  EXPECT_TRUE(testFiniteAndNAN(1.0f));
  EXPECT_FALSE(testFiniteAndNAN(kNaN));
  EXPECT_FALSE(testFiniteAndNAN(-kInf));
  EXPECT_FALSE(testFiniteAndNAN(std::numeric_limits<double>::infinity()));
}

TEST(VectorTest, EqualityForms) {
  const Vector3f a(1, 2, 3);
  EXPECT_TRUE(a.equals(Vector3f(1, 2, 3)));
  // A NaN differs from itself, so equals fails even for identical vectors.
  EXPECT_FALSE(Vector3f(kNaN, 0, 0).equals(Vector3f(kNaN, 0, 0)));
  EXPECT_TRUE(a.equalsEps(Vector3f(1.5f, 2, 3), 0.5f));
  EXPECT_FALSE(a.equalsEps(Vector3f(1.6f, 2, 3), 0.5f));
  EXPECT_TRUE(a.equalsEps(Vector3f(kNaN, 2, 3), 0.5f));  // a NaN difference is not rejected
}

TEST(VectorTest, DivisionByZero) {
  // Starts from recognisable values, so that an output left untouched by div shows.
  Vector3f out(7, 8, 9);
  Vector3f::div(out, Vector3f(1, 2, 3), 0);
  expectFloatVec(out, 7, 8, 9);
  // The operator returns a new vector, which is zero for a zero divisor, whereas /= below keeps
  // the old coordinates.
  expectFloatVec(Vector3f(1, 2, 3) / 0, 0, 0, 0);
  Vector3f v(1, 2, 3);
  v /= 0;
  expectFloatVec(v, 1, 2, 3);
  // Vector2f does not special-case a zero divisor: the float division gives infinity.
  const Vector2f p = Vector2f(1, 2) / 0;
  EXPECT_EQ(p.x(), kInf);
  EXPECT_EQ(p.y(), kInf);
  Vector4f q(1, 2, 3, 4);
  q /= 0;
  EXPECT_EQ(q.w(), 4.0f);
  EXPECT_EQ((Vector4f(1, 2, 3, 4) / 0).norm2(), 0.0f);
  expectFloatVec(Vector3f(2, 4, 6) / 2, 1, 2, 3);
}

TEST(VectorTest, PolarAngle) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    float x, y, expected;
  } cases[] = {
      {0, -1, -pi / 2}, {1, -1, 7 * pi / 4}, {-1, 0, pi}, {0, 0, pi / 2}, {1, 1, pi / 4}, {1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Vector2f(c.x, c.y).angle(), c.expected) << c.x << "," << c.y;
  EXPECT_FLOAT_EQ(Vector2f(1, 0).angle(Vector2f(-1, 0)), pi);
  EXPECT_EQ(Vector2f(1, 0).angle(Vector2f(0, 0)), 0.0f);
  EXPECT_EQ(Vector2f(1, 0).cross(Vector2f(0, 1)), 1.0f);
}

TEST(VectorTest, AnglesBetweenVectors) {
  const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  EXPECT_EQ(x.angleD(Vector3f(-1, 0, 0)), kPiDouble);
  EXPECT_EQ(x.angleD(Vector3f::m_zero), 0.0);
  // The cosine with a zero vector is taken as 1, which agrees with the angle of 0 above.
  EXPECT_EQ(x.cos(Vector3f::m_zero), 1.0);
  EXPECT_DOUBLE_EQ(x.cos(Vector3f(-2, 0, 0)), -1.0);
  EXPECT_DOUBLE_EQ(x.angleOrientD(y, z), kPiDouble / 2);
  // The last argument sets the sense of turning: seen about -z the quarter turn goes the long way,
  // 2 pi - pi / 2.
  EXPECT_DOUBLE_EQ(x.angleOrientD(y, -z), 3 * kPiDouble / 2);
  // Equal directions give a full turn, not 0, so a caller that sums or compares angles must allow
  // for 2 pi.
  EXPECT_EQ(x.angleOrientD(x, z), 2 * kPiDouble);  // parallel vectors
  EXPECT_FLOAT_EQ(x.angle(y), float(kPiDouble / 2));
}

TEST(VectorTest, CrossProductForms) {
  const Vector3f x(1, 0, 0), y(0, 1, 0);
  expectFloatVec(x.cross(y), 0, 0, 1);
  expectFloatVec(x ^ y, 0, 0, 1);
  Vector3f out;
  Vector3f::cross(out, y, x);
  expectFloatVec(out, 0, 0, -1);
  Vector3f a(1, 2, 3);
  a.selfCross(a);  // b may be this
  expectFloatVec(a, 0, 0, 0);
  Vector3f b(2, 0, 0);
  b.selfCross(y);
  expectFloatVec(b, 0, 0, 2);
}

TEST(VectorTest, OrthogonalVectors) {
  Vector3f out;
  Vector3f(0, 0, 5).findOrthogonalVector(out);  // x and y tie: the x axis is used
  EXPECT_TRUE(out.equals(Vector3f(0, -5, 0)));
  Vector3f(3, 1, 2).findOrthogonalVector(out);  // smallest is y: (0,1,0) x (3,1,2)
  // The result is the plain cross product, so its length depends on the input and is not 1.
  EXPECT_TRUE(out.equals(Vector3f(2, 0, -3)));
  Vector3f::m_zero.findOrthogonalVector(out);
  EXPECT_TRUE(out.equals(Vector3f::m_zero));

  Vector3f v(1, 2, 3);
  EXPECT_TRUE(v.makeOrthogonalTo(Vector3f(0, 0, 1)));
  // The part along z, 3, is removed and the rest is not rescaled.
  expectFloatVec(v, 1, 2, 0);
}

TEST(VectorTest, DotProductsAndOperators) {
  const Vector3f a(1, 2, 3), b(4, 5, 6);
  // Between two vectors * is the dot product, 4 + 10 + 18; the product by coordinate is
  // multCoords.
  EXPECT_EQ(a * b, 32.0f);
  EXPECT_EQ(a.dotD(b), 32.0);
  expectFloatVec(2.0f * a, 2, 4, 6);
  expectFloatVec(-a, -1, -2, -3);
  expectFloatVec(a.multCoords(b), 4, 10, 18);
  Vector3f c = a, d = b;
  c.swap(d);
  expectFloatVec(c, 4, 5, 6);
  expectFloatVec(d, 1, 2, 3);
  // Accumulated in double, rounded once: 1e8 + 1 - 1e8 keeps the 1.
  EXPECT_EQ(Vector3f(1e8f, 1, -1e8f).dot(Vector3f(1, 1, 1)), 1.0f);
}
