/*
 * Checks the replaceable set of math kernels: square roots, matrices, quaternions, Euler angles,
 * eigenvalues, factoring and finally the exchange of the set itself. Matrices are 16 floats stored
 * column by column, with the translation in elements 12 to 14; quaternions keep the scalar part
 * first. Many tests compare a specialised routine with the general product or rebuild the input
 * from the result, so a fault in a shared kernel such as multMatrices can show up in many places.
 * The last tests install their own sets, and their fixture puts a plain one back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/EnhancedMathFunctions.h"
#include "core/Vector3f.h"
#include "core/tests/TestHelpers.h"

using CoreTests::kPi;

namespace {


// Looks the set up on each call. A stored reference would dangle once another set is installed,
// because that destroys the former one.
EnhancedMathFunctions& emf() { return *EnhancedMathFunctions::getCurrent(); }

// The tolerance is absolute, and 0 demands equal values, used where the arithmetic is expected to
// be exact.
void expectMatrix(const float* actual, const float* expected, float eps = 1e-6f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], eps) << "element " << i;
}

void setDiag(float* m, float a, float b, float c, float d) {
  emf().setZero(m);
  m[0] = a;
  m[5] = b;
  m[10] = c;
  m[15] = d;
}

// A general matrix with a projective row, well conditioned.
constexpr float kGeneral[16] = {2, 1, 0, 0.5f, -1, 3, 1, 0, 0.5f, 0, 4, 0.25f, 1, 2, 3, 1};

}  // namespace

TEST(EnhancedMathFunctionsTest, InvSqrtSeedAndNewtonSteps) {
  struct Case {
    float x;
    int steps;
    float expected;
  } cases[] = {
      {4.0f, 0, 0.4990234375f},  // table entry 255 with exponent 2^-2
      {4.0f, 1, 0.49999714f},
      {4.0f, 2, 0.5f},
      {1.0f, 0, 0.998046875f},  // entry 64, set to 255
  };
  for (const Case& c : cases)
    EXPECT_EQ(emf().invSqrt(c.x, c.steps), c.expected) << c.x << " " << c.steps;
  // Omitting the step count means one Newton step: 0.4990234 * (1.5 - 2 * 0.4990234²) =
  // 0.49999714.
  EXPECT_EQ(emf().invSqrt(4.0f), 0.49999714f);
  EXPECT_EQ(emf().invSqrt(4.0f, -3), 0.4990234375f);  // no steps for n <= 0
  for (float x : {0.3f, 0.5f, 0.75f, 1.0f, 2.0f, 3.7f, 100.0f, 12345.0f}) {
    // The seed may be off by 1 percent, and three steps must bring it within a millionth. Both
    // bounds are divided by sqrt(x), which makes them relative to the result.
    EXPECT_NEAR(emf().invSqrt(x, 0), 1.0 / std::sqrt(x), 0.01 / std::sqrt(x)) << x;
    EXPECT_NEAR(emf().invSqrt(x, 3), 1.0 / std::sqrt(x), 1e-6 / std::sqrt(x)) << x;
  }
  EXPECT_FLOAT_EQ(emf().msqrt(4.0f, 2), 2.0f);
  // The root is the reciprocal of invSqrt, so it inherits the error of the single default step and
  // isn't exactly 2.
  EXPECT_EQ(emf().msqrt(4.0f), float(1.0 / 0.49999714f));
}

TEST(EnhancedMathFunctionsTest, CrossAndDeterminants) {
  const float a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, c[3] = {0, 0, 1};
  float r[3];
  emf().cross(r, a, b);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_EQ(r[2], 1.0f);
  EXPECT_EQ(emf().det3(a, b, c), 1.0);
  // Swapping two vectors flips the sign of the determinant.
  EXPECT_EQ(emf().det3(b, a, c), -1.0);
  EXPECT_EQ(emf().det2(1, 2, 3, 4), -2.0f);
  EXPECT_EQ(emf().dot3(a, a), 1.0f);
  float d[16];
  setDiag(d, 2, 3, 4, 5);
  EXPECT_EQ(emf().det4(d), 120.0f);
  // The matrix form of det3 covers the upper-left 3x3 part: 2 * 3 * 4 = 24, without the last
  // factor 5.
  EXPECT_EQ(emf().det3(d), 24.0f);
  float inv[16], prod[16];
  ASSERT_TRUE(emf().inverseMatrix(inv, kGeneral));
  // Determinants of a matrix and its inverse multiply to 1, which checks both routines without
  // knowing either value.
  EXPECT_NEAR(emf().det4(kGeneral) * emf().det4(inv), 1.0f, 1e-5f);
  emf().multMatrices(prod, kGeneral, inv);
  float id[16];
  emf().setIdentity(id);
  expectMatrix(prod, id, 1e-6f);
}

TEST(EnhancedMathFunctionsTest, InverseMatrix) {
  float m[16], r[16], expected[16];
  // Powers of two have exact reciprocals, so the comparison below can use tolerance 0.
  setDiag(m, 2, 4, 8, 1);
  ASSERT_TRUE(emf().inverseMatrix(r, m));
  setDiag(expected, 0.5f, 0.25f, 0.125f, 1);
  expectMatrix(r, expected, 0);

  const float t[3] = {1, 2, 3}, minusT[3] = {-1, -2, -3};
  emf().setTranslate(m, t);
  ASSERT_TRUE(emf().inverseMatrix(r, m));
  emf().setTranslate(expected, minusT);
  expectMatrix(r, expected, 0);

  // Singular: a zero column (and a zero row); the result keeps its former values.
  for (int zeroAt : {4, 1}) {
    emf().copyMat4fTo(m, kGeneral);
    // For 4 this clears elements 4 to 7, the second column; for 1 it clears elements 1, 5, 9 and
    // 13, the second row.
    for (int k = 0; k < 4; ++k) m[zeroAt == 4 ? 4 + k : 1 + 4 * k] = 0.0f;
    for (int i = 0; i < 16; ++i) r[i] = float(100 + i);
    EXPECT_FALSE(emf().inverseMatrix(r, m));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], float(100 + i));
  }
  EXPECT_TRUE(emf().inverse3(r, kGeneral));
  EXPECT_TRUE(emf().inverseAffine(r, kGeneral));
}

TEST(EnhancedMathFunctionsTest, ProductsFollowColumnOrder) {
  float t[16], s[16], r[16];
  const float tv[3] = {1, 0, 0}, sv[3] = {2, 2, 2}, p[3] = {1, 1, 1};
  emf().setTranslate(t, tv);
  emf().setScale(s, sv);
  emf().multMatrices(r, t, s);  // scale first, then translate
  float out[3];
  // Scaling takes (1, 1, 1) to (2, 2, 2) and the translation then adds 1 to x, giving 3. The other
  // order would give (1 + 1) * 2 = 4.
  emf().multMatrixVec3f(out, r, p);
  EXPECT_EQ(out[0], 3.0f);
  EXPECT_EQ(out[1], 2.0f);
  EXPECT_EQ(out[2], 2.0f);
  EXPECT_EQ(r[12], 1.0f);
  emf().multAffineMatrices(r, t, s);
  emf().multAffineMatrixVec3f(out, r, p);
  EXPECT_EQ(out[0], 3.0f);
  // A direction ignores the translation, so x stays at the scaled 2.
  emf().multAffineMatrixVec3fAsDir(out, r, p);
  EXPECT_EQ(out[0], 2.0f);

  // A zero projective row gives the zero point.
  float m[16];
  emf().setIdentity(m);
  // This makes w zero for any point. The kernel has to catch that case, as dividing would give
  // infinities or NaN.
  m[15] = 0.0f;
  out[0] = 9;
  emf().multMatrixVec3f(out, m, p);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.0f);

  const float v4[4] = {1, 2, 3, 1};
  float out4[4];
  emf().multMatrixVec4f(out4, kGeneral, v4);
  // Element 0 of the result uses elements 0, 4, 8 and 12 of the matrix, its first row.
  EXPECT_FLOAT_EQ(out4[0], 2 * 1 - 1 * 2 + 0.5f * 3 + 1);
  EXPECT_FLOAT_EQ(out4[3], 0.5f + 0.75f + 1);
}

TEST(EnhancedMathFunctionsTest, InPlaceRotationsMatchProducts) {
  float rot[16], expected[16], m[16];
  for (int axis = 0; axis < 3; ++axis) {
    const float angle = 0.7f;
    float e[3] = {0, 0, 0};
    // One nonzero Euler angle gives a pure rotation about that axis, which serves as the reference
    // for both in-place forms. Left multiplication mixes rows of the general matrix and right
    // multiplication mixes columns, so swapping the two would be noticed.
    e[axis] = angle;
    emf().eulerToMatrix(rot, e);

    emf().multMatrices(expected, rot, kGeneral);
    emf().copyMat4fTo(m, kGeneral);
    if (axis == 0) emf().multLeftByRotateX(m, angle);
    if (axis == 1) emf().multLeftByRotateY(m, angle);
    if (axis == 2) emf().multLeftByRotateZ(m, angle);
    expectMatrix(m, expected, 1e-6f);

    emf().multMatrices(expected, kGeneral, rot);
    emf().copyMat4fTo(m, kGeneral);
    if (axis == 0) emf().multRightByRotateX(m, angle);
    if (axis == 1) emf().multRightByRotateY(m, angle);
    if (axis == 2) emf().multRightByRotateZ(m, angle);
    expectMatrix(m, expected, 1e-6f);
  }
}

TEST(EnhancedMathFunctionsTest, TranslateAndScaleInPlace) {
  float m[16], t[16], expected[16];
  const float v[3] = {1, -2, 3}, s[3] = {2, 3, 4};
  emf().copyMat4fTo(m, kGeneral);
  // A translation from the left adds multiples of the fourth row to the others. With that row set
  // to (0, 0, 0, 1), only the last column changes.
  m[3] = m[7] = m[11] = 0;
  m[15] = 1;
  float affine[16];
  emf().copyMat4fTo(affine, m);

  emf().setTranslate(t, v);
  emf().multMatrices(expected, affine, t);
  emf().multRightByTranslate(m, v);
  expectMatrix(m, expected, 1e-6f);

  emf().copyMat4fTo(m, affine);
  emf().multMatrices(expected, t, affine);
  emf().multLeftByTranslate(m, v);
  expectMatrix(m, expected, 1e-6f);

  emf().setScale(t, s);
  emf().copyMat4fTo(m, affine);
  emf().multMatrices(expected, t, affine);
  emf().multLeftByScale(m, s);
  expectMatrix(m, expected, 1e-6f);

  emf().copyMat4fTo(m, affine);
  emf().multMatrices(expected, affine, t);
  emf().multRightByScale(m, s);
  expectMatrix(m, expected, 1e-6f);
}

TEST(EnhancedMathFunctionsTest, SpecialInverses) {
  float m[16], r[16], expected[16];
  setDiag(m, 2, 4, 5, 1);
  for (int i = 0; i < 16; ++i) r[i] = 7;
  ASSERT_TRUE(emf().inverseScale(r, m));
  setDiag(expected, 0.5f, 0.25f, 0.2f, 1);
  expectMatrix(r, expected, 0);
  m[5] = 0;
  for (int i = 0; i < 16; ++i) r[i] = 7;
  // A zero factor has no reciprocal. Both forms report failure and write nothing, so the target
  // keeps its 7s and the in-place matrix its first factor.
  EXPECT_FALSE(emf().inverseScale(r, m));
  EXPECT_FALSE(emf().inverseScale(m));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], 7.0f);
  EXPECT_EQ(m[0], 2.0f);

  // Rigid motion: rotation about Z by 90 degrees, then translation (1, 2, 3).
  const float axis[3] = {0, 0, 1}, t[3] = {1, 2, 3};
  emf().setRotate(m, axis, kPi / 2);
  emf().multLeftByTranslate(m, t);
  // All 16 elements of the product are compared below, so elements that the call might not write
  // have to hold identity values beforehand.
  emf().setIdentity(r);
  ASSERT_TRUE(emf().inverseRotateAndTr(r, m));
  float prod[16], id[16];
  emf().multAffineMatrices(prod, r, m);
  emf().setIdentity(id);
  expectMatrix(prod, id, 1e-6f);
  // Takes only the translation from the matrix. The rotated input has about 0 in element 0, yet
  // the result has 1 there, so the rotation is ignored.
  ASSERT_TRUE(emf().inverseTranslate(r, m));
  EXPECT_EQ(r[12], -1.0f);
  EXPECT_EQ(r[0], 1.0f);
}

TEST(EnhancedMathFunctionsTest, ProjectionOntoPlane) {
  // Onto z = 2 (n = (0, 0, 1), d = -2) along (1, 0, 1).
  const float n[3] = {0, 0, 1}, dir[3] = {1, 0, 1}, p[3] = {0, 0, 0};
  float r[16], out[3];
  emf().setIdentity(r);
  // From the origin, two steps along (1, 0, 1) reach the plane z = 2 at (2, 0, 2).
  emf().setProjection(r, n, -2, dir);
  emf().multAffineMatrixVec3f(out, r, p);
  EXPECT_FLOAT_EQ(out[0], 2);
  EXPECT_FLOAT_EQ(out[1], 0);
  EXPECT_FLOAT_EQ(out[2], 2);
  const float parallel[3] = {1, 0, 0};
  for (int i = 0; i < 16; ++i) r[i] = 3;
  // A direction parallel to the plane doesn't meet it, so no projection exists and the matrix is
  // left as it was. No status is checked here; the untouched 3s are the sign.
  emf().setProjection(r, n, -2, parallel);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], 3.0f);
}

TEST(EnhancedMathFunctionsTest, AxisQuaternions) {
  float q[4];
  const float tiny[3] = {0, 0, 0.00005f}, z2[3] = {0, 0, 2};
  // An axis this short has no dependable direction, so the result is the identity rotation
  // whatever the angle.
  emf().axisToQuaternionU(q, tiny, 1.0f);
  EXPECT_EQ(q[0], 1.0f);
  EXPECT_EQ(q[3], 0.0f);
  // The axis of length 2 is made unit first; otherwise the last component would be 2. The expected
  // scalar part is computed in double, because the single-precision pi leaves a cosine slightly
  // off 0.
  emf().axisToQuaternionU(q, z2, kPi);
  EXPECT_EQ(q[0], float(std::cos(double(kPi) / 2)));
  EXPECT_EQ(q[1], 0.0f);
  EXPECT_EQ(q[2], 0.0f);
  EXPECT_EQ(q[3], 1.0f);

  float axis[3], angle;
  const float axisZ[3] = {0, 0, 1};
  emf().axisToQuaternion(q, axisZ, 1.2f);
  emf().quaternionToAxis(axis, &angle, q);
  EXPECT_FLOAT_EQ(angle, 1.2f);
  EXPECT_FLOAT_EQ(axis[2], 1.0f);
  const float identity[4] = {1, 0, 0, 0};
  // The identity has no axis, and a zero vector with angle 0 stands for it. Callers shouldn't
  // normalize that axis.
  emf().quaternionToAxis(axis, &angle, identity);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis[0], 0.0f);

  float m[16];
  emf().axisToMatrix(m, axisZ, 1.2f);
  emf().matrixToAxis(axis, &angle, m);
  EXPECT_NEAR(angle, 1.2f, 1e-6f);
  EXPECT_NEAR(axis[2], 1.0f, 1e-6f);
}

TEST(EnhancedMathFunctionsTest, QuaternionProducts) {
  const float axisZ[3] = {0, 0, 1};
  float a[4], b[4], r[4], expected[4];
  emf().axisToQuaternion(a, axisZ, 0.3f);
  emf().axisToQuaternion(b, axisZ, 0.5f);
  emf().axisToQuaternion(expected, axisZ, 0.8f);
  // Rotations about one axis add their angles, 0.3 + 0.5 = 0.8, so the expected product needs no
  // multiplication.
  emf().multQuaternions(r, a, b);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], expected[i], 1e-7f);
  emf().multQuaternions(a, a, b);  // r may be an input
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], expected[i], 1e-7f);
  // Undoes the product above, again with the result written over an input, and must return to the
  // angle 0.3.
  emf().divQuaternionsU(a, a, b);
  emf().axisToQuaternion(expected, axisZ, 0.3f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], expected[i], 1e-7f);

  const float q[4] = {0, 3, 0, 4};
  // The inverse is the conjugate divided by the squared length, 9 + 16 = 25. For the zero
  // quaternion below that divisor would be 0.
  emf().inverseQuaternion(r, q);
  EXPECT_FLOAT_EQ(r[1], -3.0f / 25);
  EXPECT_FLOAT_EQ(r[3], -4.0f / 25);
  const float zero[4] = {0, 0, 0, 0};
  emf().inverseQuaternion(r, zero);
  EXPECT_EQ(r[0], 0.0f);

  // Rotation of (1, 0, 0) by a quarter turn about Z.
  const float v[3] = {1, 0, 0};
  float out[3];
  emf().axisToQuaternion(a, axisZ, kPi / 2);
  emf().applyQuatOn(out, a, v);
  EXPECT_NEAR(out[0], 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);

  float d;
  emf().dotQuaternions(&d, q, q);
  EXPECT_EQ(d, 25.0f);
}

TEST(EnhancedMathFunctionsTest, SlerpOfEqualInputsIsAValidRotation) {
  const float axisY[3] = {0, 1, 0};
  float a[4], b[4], r[4];
  emf().axisToQuaternion(a, axisY, 0.9f);
  for (float t : {0.0f, 0.3f, 1.0f}) {
    emf().quaternionSLERP(r, a, a, t);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r[i], a[i]) << "t " << t;
  }
  // The same orientation with the opposite sign takes the shorter arc: still a.
  const float minusA[4] = {-a[0], -a[1], -a[2], -a[3]};
  // Both signs describe the same rotation, but their dot product is -1. Without turning one of
  // them round, the halfway weights would cancel to zero.
  emf().quaternionSLERP(r, a, minusA, 0.5f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r[i], a[i]);

  // Nearly equal inputs: a normalisable result between them.
  emf().axisToQuaternion(b, axisY, 0.9f + 2e-7f);
  emf().quaternionSLERP(r, a, b, 0.5f);
  const double n = std::sqrt(double(r[0]) * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
  // With the angle between the inputs near 1e-7, sine weights would shrink the result almost to
  // nothing. The bound demands a length that can still be normalised, and the comparison divides
  // by it.
  ASSERT_GT(n, 1e-4);
  EXPECT_NEAR(r[0] / n, a[0], 1e-6);
  EXPECT_NEAR(r[2] / n, a[2], 1e-6);

  // Distinct inputs keep the unnormalised weights sin((1-t)w) and sin(tw).
  emf().axisToQuaternion(b, axisY, 0.1f);
  float d;
  emf().dotQuaternions(&d, a, b);
  const double omega = float(std::acos(double(d)));
  // At t = 0 the result is a times sin(omega). Half the angle difference is 0.4, so its length is
  // about 0.39, and callers must normalise before using it as a rotation.
  emf().quaternionSLERP(r, a, b, 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r[i], float(std::sin(omega) * a[i]));
}

TEST(EnhancedMathFunctionsTest, EulerRoundTrips) {
  const float e[3] = {0.1f, 0.2f, 0.3f};
  float m[16], back[3];
  emf().eulerToMatrix(m, e);
  emf().matrixToEuler(back, m);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(back[i], e[i]);

  // Rz(e2) Ry(e1) Rx(e0): X rotated first.
  const float ex[3] = {kPi / 2, 0, 0};
  emf().eulerToMatrix(m, ex);
  const float yAxis[3] = {0, 1, 0};
  float out[3];
  emf().multAffineMatrixVec3fAsDir(out, m, yAxis);
  // A quarter turn about x takes the y axis to z, which fixes the direction of positive rotation.
  EXPECT_NEAR(out[2], 1.0f, 1e-7f);

  float q[4];
  emf().eulerToQuaternion(q, e);
  emf().quaternionToEuler(back, q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-6f);
  float mq[16];
  emf().quaternionToMatrix(mq, q);
  emf().eulerToMatrix(m, e);
  expectMatrix(mq, m, 1e-6f);

  // Both poles map back to the same matrix.
  for (float pitch : {kPi / 2, -kPi / 2}) {
    // At a pitch of a quarter turn, the first and third angles turn about the same line, so only
    // their combination counts: 0.7 - 0.4 at the upper pole, 0.7 + 0.4 at the lower. The
    // conversion sets the first angle to 0 and puts all of it into the third, so the angles differ
    // from the input while the matrix agrees.
    const float pole[3] = {0.4f, pitch, 0.7f};
    float mp[16], ep[3], again[16];
    emf().eulerToMatrix(mp, pole);
    emf().matrixToEuler(ep, mp);
    EXPECT_EQ(ep[0], 0.0f);
    EXPECT_GE(std::fabs(double(ep[1])), std::numbers::pi / 2);
    emf().eulerToMatrix(again, ep);
    expectMatrix(again, mp, 1e-6f);

    // The same pole with m2 one rounding step beyond -1 or 1 gives the same angles, not NaN.
    mp[2] = std::nextafter(mp[2], 2.0f * mp[2]);
    float beyond[3];
    emf().matrixToEuler(beyond, mp);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(beyond[i], ep[i]);
  }
}

TEST(EnhancedMathFunctionsTest, RotationMatrixToQuaternion) {
  const float axes[][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, -2, 3}, {-1, -1, -1}};
  for (const auto& axis : axes)
    for (float angle : {0.0f, 0.5f, 2.0f, 3.0f, kPi, 3.14f}) {
      float q[4], m[16], back[4], m2[16];
      emf().setRotate(m, axis, angle);
      emf().RotMatrixToQuaternion(back, m);
      emf().quaternionToMatrix(m2, back);
      for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        EXPECT_NEAR(m2[i], m[i], 2e-6f) << "angle " << angle << " element " << i;
      emf().axisToQuaternionU(q, axis, angle);
      float d;
      emf().dotQuaternions(&d, q, back);
      // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
      EXPECT_NEAR(std::fabs(d), 1.0f, 2e-6f);
    }
}

TEST(EnhancedMathFunctionsTest, JacobiEigenvalues) {
  float m[16], evalues[3], evectors[3][3];
  int count = -1;
  setDiag(m, 3, 1, 2, 1);
  emf().jacobi3(evalues, evectors, count, m);
  // A diagonal matrix needs no rotations, and the preset -1 shows that the count is written. The
  // eigenvalues keep the order of the diagonal, 3, 1, 2, so callers that want them sorted have to
  // do it.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(evalues[0], 3.0f);
  EXPECT_EQ(evalues[1], 1.0f);
  EXPECT_EQ(evalues[2], 2.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(evectors[i][j], i == j ? 1.0f : 0.0f);

  const float sym[16] = {4, 1, 2, 0, 1, 3, 0.5f, 0, 2, 0.5f, 5, 0, 0, 0, 0, 1};
  emf().jacobi3(evalues, evectors, count, sym);
  EXPECT_GT(count, 0);
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 3; ++i) {
      double av = 0;
      // Eigenvector p is column p of evectors, hence [j][p]. The matrix times this vector must
      // equal the eigenvalue times the vector.
      for (int j = 0; j < 3; ++j) av += sym[4 * i + j] * evectors[j][p];
      EXPECT_NEAR(av, evalues[p] * evectors[i][p], 1e-5);
    }
}

TEST(EnhancedMathFunctionsTest, PolarFactor) {
  // Rotation about (1, 2, 3) times diag(2, 3, 4), translated.
  const float axis[3] = {1, 2, 3}, sv[3] = {2, 3, 4};
  float rot[16], s[16], m[16];
  emf().setRotate(rot, axis, 0.8f);
  emf().setScale(s, sv);
  emf().multMatrices(m, rot, s);
  m[12] = 5;
  float r[16], u[16], proj[16], scale[3], t[3];
  // The scale is given along the axes held in r. Turning into those axes, scaling, turning back
  // and then applying u rebuilds the matrix. The translation comes back separately in t.
  ASSERT_TRUE(emf().factor(r, scale, u, t, proj, m));
  EXPECT_EQ(t[0], 5.0f);
  // Rebuild u * r^T * S * r.
  float rt[16], sm[16], a[16], b[16], c[16];
  emf().transpose(rt, r);
  emf().setScale(sm, scale);
  emf().multMatrices(a, u, rt);
  emf().multMatrices(b, a, sm);
  emf().multMatrices(c, b, r);
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(c[i], m[i], 2e-5f) << i;

  float singular[16];
  // The determinant is 1e-13, close enough to zero to be refused, and the rotation output must
  // keep its marker 9.
  setDiag(singular, 1e-13f, 1, 1, 1);
  for (int i = 0; i < 16; ++i) r[i] = 9;
  EXPECT_FALSE(emf().factor(r, scale, u, t, proj, singular));
  EXPECT_EQ(r[0], 9.0f);
}

namespace {

// A set that counts its destructions and overrides one basic kernel.
class TracingSet : public EnhancedMathFunctions {
public:
  static int s_destroyed;
  // The value 42 cannot come from the small vectors used below, so it reveals that a caller went
  // through this override.
  void cross(float* const r, const float*, const float*) override { r[0] = r[1] = r[2] = 42.0f; }
  void quaternionToMatrix(float* const r, const float*) override { setZero(r); }

protected:
  // Being protected, it rules out stack objects and a delete from the tests. A set is created with
  // new and destroyed when another takes its place.
  ~TracingSet() override { ++s_destroyed; }
};
int TracingSet::s_destroyed = 0;

class MathSetInstall : public ::testing::Test {
protected:
  // Installs a plain set after each test, pass or fail, so later tests in the same process don't
  // compute with the tracing kernels. It also destroys the set that the test left installed.
  void TearDown() override { (new EnhancedMathFunctions)->setDefault(); }
};

}  // namespace

TEST_F(MathSetInstall, NewSetReplacesAndDestroysThePrevious) {
  auto* first = new TracingSet;
  first->setDefault();
  EXPECT_EQ(EnhancedMathFunctions::getCurrent(), first);
  // Counted after the first installation, so only the destruction caused by the second set is
  // measured.
  const int before = TracingSet::s_destroyed;
  auto* second = new TracingSet;
  second->setDefault();
  EXPECT_EQ(EnhancedMathFunctions::getCurrent(), second);
  EXPECT_EQ(TracingSet::s_destroyed, before + 1);
}

TEST_F(MathSetInstall, ReinstallingTheCurrentSetChangesNothing) {
  auto* set = new TracingSet;
  set->setDefault();
  const int before = TracingSet::s_destroyed;
  // Treating this as an ordinary replacement would destroy the very set being installed and leave
  // the current pointer dangling.
  set->setDefault();
  EXPECT_EQ(TracingSet::s_destroyed, before);
  EXPECT_EQ(EnhancedMathFunctions::getCurrent(), set);
  // Still usable: the cross product runs through it.
  const Vector3f c = Vector3f(1, 0, 0).cross(Vector3f(0, 1, 0));
  EXPECT_EQ(c.x(), 42.0f);
}

TEST_F(MathSetInstall, CompositesUseTheOverriddenKernels) {
  (new TracingSet)->setDefault();
  float m[16];
  const float axis[3] = {0, 0, 1};
  // The real matrix would have cos(1) in element 0 and 1 in element 15. Zeros in both show that
  // the rotation is built by the overridden quaternionToMatrix.
  EnhancedMathFunctions::getCurrent()->setRotate(m, axis, 1.0f);
  EXPECT_EQ(m[0], 0.0f);
  EXPECT_EQ(m[15], 0.0f);
  Vector3f out;
  // Reaches the same set from the vector class: the 42 shows that the orthogonal vector comes from
  // the current cross kernel.
  Vector3f(0, 0, 5).findOrthogonalVector(out);
  EXPECT_EQ(out.y(), 42.0f);
}
