/*
 * Checks Quaternion against known rotations: construction from axis and angle, two directions,
 * Euler angles and matrices, then products, norm and slerp. Most tests build a quaternion, apply
 * it to a vector and compare with a result worked out by hand, while others compare the four
 * components, stored as w, x, y, z. Exact comparison is used where two routes must give the same
 * floats, and a tolerance where rounding may differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/MatRot4f.h"
#include "core/Quaternion.h"
#include "core/Vector3f.h"
#include "core/tests/TestHelpers.h"

using CoreTests::expectNear;
using CoreTests::kPi;

namespace {


// With the default eps of 0 the components must match exactly.
void expectQuat(const Quaternion& q, float w, float x, float y, float z, float eps = 0) {
  EXPECT_NEAR(q.getValue()[0], w, eps);
  EXPECT_NEAR(q.getValue()[1], x, eps);
  EXPECT_NEAR(q.getValue()[2], y, eps);
  EXPECT_NEAR(q.getValue()[3], z, eps);
}

void expectSame(const Quaternion& a, const Quaternion& b) {
  // Compares components, not rotations: q and -q turn vectors alike but would differ here.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.getValue()[i], b.getValue()[i]) << i;
}


}  // namespace

TEST(QuaternionTest, AxisAngleRotatesVectors) {
  expectQuat(Quaternion(), 1, 0, 0, 0);
  const Quaternion q(Vector3f(0, 0, 1), kPi / 2);
  expectNear(q.applyOn(Vector3f(1, 0, 0)), Vector3f(0, 1, 0), 1e-7f);
  expectSame(Quaternion(Vector3f(0, 0, 2), kPi / 2), q);  // the axis is normalised
  // An axis this short has no usable direction, so the result is the identity whatever the angle.
  expectQuat(Quaternion(Vector3f(0, 0, 0.00001f), 1.0f), 1, 0, 0, 0);
  // A non-unit quaternion scales by its squared norm.
  Quaternion twice = Quaternion(q) + q;
  // The components of 2q give a squared norm of 4, so the rotated (0, 1, 0) comes out as (0, 4,
  // 0).
  expectNear(twice.applyOn(Vector3f(1, 0, 0)), Vector3f(0, 4, 0), 1e-6f);
}

TEST(QuaternionTest, FromDirections) {
  expectSame(Quaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0)),
             Quaternion(Vector3f(0, 0, 1), kPi / 2));
  // Only directions count: the lengths 1 and 3 differ, yet no turn is needed.
  expectQuat(Quaternion(Vector3f(1, 0, 0), Vector3f(3, 0, 0)), 1, 0, 0, 0);
  const Vector3f a(0.3f, -0.5f, 0.8f), b(-1, 2, 0.5f);
  // A unit quaternion keeps lengths, so both vectors are brought to length 1 before comparing.
  Vector3f unitB = b;
  unitB.normalize();
  Vector3f unitA = a;
  unitA.normalize();
  expectNear(Quaternion(a, b).applyOn(unitA), unitB, 1e-6f);
}

TEST(QuaternionTest, OppositeDirectionsGiveAHalfTurn) {
  // The cross product of opposite vectors is zero and gives no axis, so one must be chosen
  // separately. The inputs cover axis-aligned, oblique, negative and non-unit vectors.
  const Vector3f froms[] = {{1, 0, 0}, {0, 0, 5}, {0.3f, -0.5f, 0.8f}, {0, -2, 0}};
  for (const Vector3f& from : froms) {
    Quaternion q(from, -from);
    const float* v = q.getValue();
    EXPECT_NEAR(v[0], 0.0f, 1e-7f);  // cos of a quarter turn: a half-turn rotation
    const Vector3f axis(v[1], v[2], v[3]);
    EXPECT_NEAR(axis.norm(), 1.0f, 1e-6f);
    EXPECT_NEAR(axis.dot(from), 0.0f, 1e-6f);  // orthogonal to from
    Vector3f unit = from;
    unit.normalize();
    expectNear(q.applyOn(unit), -unit, 1e-6f);
    Quaternion viaSetter;
    viaSetter.setValue(from, -from);
    expectSame(viaSetter, q);
  }
  // (1, 0, 0) to (-1, 0, 0): the axis of findOrthogonalVector, (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  const Quaternion q(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
  EXPECT_EQ(q.getValue()[3], -1.0f);
}

TEST(QuaternionTest, EulerAnglesAndMatrices) {
  const Quaternion q(0.1f, 0.2f, 0.3f);
  float e0, e1, e2;
  q.getValue(e0, e1, e2);
  EXPECT_FLOAT_EQ(e0, 0.1f);
  EXPECT_FLOAT_EQ(e1, 0.2f);
  EXPECT_FLOAT_EQ(e2, 0.3f);

  MatRot4f m;
  // Puts a stale translation in the matrix to prove that getValue overwrites it with 0.
  m.getValue()[12] = 9;
  q.getValue(m);
  EXPECT_EQ(m.getValue()[12], 0.0f);
  EXPECT_TRUE(m.equalsAff(MatRot4f(0.1f, 0.2f, 0.3f, Vector3f()), 1e-6f));
  const Quaternion back(m);
  expectQuat(back, q.getValue()[0], q.getValue()[1], q.getValue()[2], q.getValue()[3], 1e-6f);

  MatRot4f withT;
  withT.setValue(q, Vector3f(1, 2, 3));
  // Elements 12 to 14 hold the translation, so 13 is its y.
  EXPECT_EQ(withT.getValue()[13], 2.0f);
  EXPECT_TRUE(withT.equalsAff(MatRot4f(0.1f, 0.2f, 0.3f, Vector3f(1, 2, 3)), 1e-6f));

  // A half turn comes back as a half turn.
  const MatRot4f half(Vector3f(0, 1, 0), kPi, Vector3f());
  Quaternion h;
  h.setValue(half);
  // The diagonal (-1, 1, -1) sums to -1, which makes w 0, so the axis must come from the other
  // components. Rotating a vector accepts either sign of the quaternion.
  expectNear(h.applyOn(Vector3f(1, 0, 0)), Vector3f(-1, 0, 0), 1e-6f);
}

TEST(QuaternionTest, Products) {
  const Quaternion a(Vector3f(0, 0, 1), 0.3f), b(Vector3f(0, 0, 1), 0.5f);
  // Rotations about one axis add their angles.
  const Quaternion ab = Quaternion(a) * b;
  // The components hold half the angle: (0.3 + 0.5) / 2 = 0.4.
  expectQuat(ab, std::cos(0.4f), 0, 0, std::sin(0.4f), 1e-7f);
  Quaternion acc = a;
  acc *= b;
  expectSame(acc, ab);
  acc /= b;
  expectQuat(acc, a.getValue()[0], 0, 0, a.getValue()[3], 1e-7f);
  expectSame(Quaternion(ab) / b, acc);
  Quaternion left = a;
  left.multLeftBy(b);
  // Both turns share the z axis, so the order of the factors changes the result by rounding at
  // most.
  expectQuat(left, ab.getValue()[0], 0, 0, ab.getValue()[3], 1e-7f);
  Quaternion right = a;
  right.multRightBy(b);
  expectSame(right, ab);
  right.div(b);
  expectSame(right, acc);
  EXPECT_FLOAT_EQ(a.dot(a), 1.0f);
  // a * b applies b first.
  const Quaternion x(Vector3f(1, 0, 0), kPi / 2), y(Vector3f(0, 1, 0), kPi / 2);
  // x takes (0, 1, 0) to (0, 0, 1), then y takes that to (1, 0, 0). With the factors swapped, y
  // leaves (0, 1, 0) alone and x sends it to (0, 0, 1).
  expectNear((Quaternion(y) * x).applyOn(Vector3f(0, 1, 0)), Vector3f(1, 0, 0), 1e-6f);
  expectNear((Quaternion(x) * y).applyOn(Vector3f(0, 1, 0)), Vector3f(0, 0, 1), 1e-6f);
  expectNear((Quaternion(y) * x).applyOn(Vector3f(0, 0, 1)), Vector3f(0, -1, 0), 1e-6f);
  expectNear((Quaternion(x) * y).applyOn(Vector3f(0, 0, 1)), Vector3f(1, 0, 0), 1e-6f);
}

TEST(QuaternionTest, NormAndNormalize) {
  // About (0, 3, 0, 4): sums of half turns about Y and Z (their w is -4.4e-8).
  Quaternion y(Vector3f(0, 1, 0), kPi), z(Vector3f(0, 0, 1), kPi);
  Quaternion q = y + y;
  q = q + y;
  for (int i = 0; i < 4; ++i) q = q + z;
  // The seven small w terms add up to about -3e-7, whose square is far too small to move the float
  // norm from 5.
  EXPECT_EQ(q.norm(), 5.0f);
  EXPECT_EQ(q.normalize(), 5.0f);
  EXPECT_FLOAT_EQ(q.getValue()[2], 0.6f);
  EXPECT_FLOAT_EQ(q.getValue()[3], 0.8f);
}

TEST(QuaternionTest, SlerpOfEqualOrientationsIsValid) {
  const Quaternion a;
  Quaternion r;
  for (float t : {0.0f, 0.5f, 1.0f}) {
    r.setSLERP(a, a, t);
    // Equal orientations have omega = 0, where plain sine weights would all vanish. The norm is
    // checked before normalising because a zero quaternion has no orientation to recover.
    EXPECT_GT(r.norm(), 0.5f);
    r.normalize();
    expectQuat(r, 1, 0, 0, 0);
  }
  const Quaternion b(Vector3f(1, 2, 3), 1.0f);
  r.setSLERP(b, b, 0.5f);
  r.normalize();
  expectQuat(r, b.getValue()[0], b.getValue()[1], b.getValue()[2], b.getValue()[3], 1e-7f);

  // Distinct orientations: halfway after normalising, and sin(omega) * a at t = 0.
  const Quaternion c(Vector3f(0, 0, 1), 1.0f);
  r.setSLERP(a, c, 0.5f);
  r.normalize();
  // Half of a turn by 1.0 is 0.5, stored as the half angle 0.25.
  expectQuat(r, std::cos(0.25f), 0, 0, std::sin(0.25f), 1e-6f);
  r.setSLERP(a, c, 0);
  // Omega is 0.5, half the turn of c, so w is about 0.479 rather than 1: the result of setSLERP
  // has to be normalised before use as a rotation.
  EXPECT_NEAR(r.getValue()[0], std::sin(0.5f), 1e-6f);
}
