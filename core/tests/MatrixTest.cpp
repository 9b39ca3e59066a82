/*
 * Checks the 4x4 matrix classes by building small transforms whose results can be worked out by
 * hand, applying them to points and comparing the outcome. Elements are stored column by column: 0
 * to 2, 4 to 6 and 8 to 10 form the 3x3 block, 12 to 14 the translation, and 3, 7, 11 and 15 the
 * projective row. Many tests reuse one matrix, so a setter has to overwrite what the previous step
 * left in it. Where a call may fail or write just part of its output, the target is filled with
 * recognisable values first, so that an unwanted write shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "core/Matrix4f.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "core/Vector4f.h"
#include "core/tests/TestHelpers.h"

using CoreTests::expectNear;
using CoreTests::kPi;

namespace {

// One float step below 1: the last float of coordinates of magnitude 1.
constexpr float kLastFloat = 1.0f / (1 << 24);


// Compares without tolerance, so it suits inputs whose results floats represent exactly, such as
// small integers. EXPECT_EQ takes -0 and 0 as equal, and a NaN component fails.
void expectExact(const Vector3f& v, const Vector3f& expected) {
  EXPECT_EQ(v.x(), expected.x());
  EXPECT_EQ(v.y(), expected.y());
  EXPECT_EQ(v.z(), expected.z());
}

}  // namespace

TEST(MatrixTest, StorageIsColumnMajorWithTranslationAt12) {
  const MatAff4f t = MatAff4f::translate(Vector3f(1, 2, 3));
  EXPECT_EQ(t.getValue()[12], 1.0f);
  EXPECT_EQ(t.getValue()[14], 3.0f);
  // Column 0 first: element 1 is row 1 of column 0.
  Matrix4f m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  Vector4f out;
  // Multiplying by (1, 0, 0, 0) picks out column 0, the first four constructor arguments: (1, 2,
  // 3, 4).
  m.multRightVec4f(out, Vector4f(1, 0, 0, 0));
  EXPECT_EQ(out.y(), 2.0f);
  EXPECT_EQ(out.w(), 4.0f);
  // A * B applies B first.
  const MatAff4f s = MatAff4f::scale(Vector3f(2, 2, 2));
  // The scale gives (2, 2, 2), then the translation gives (3, 4, 5). The opposite order would give
  // (4, 6, 8).
  expectExact(t * s * Vector3f(1, 1, 1), Vector3f(3, 4, 5));
  expectExact(Matrix4f(t) * Matrix4f(s) * Vector3f(1, 1, 1), Vector3f(3, 4, 5));
}

TEST(MatrixTest, ConstructorsAndIdentity) {
  // The integer argument is not a diagonal value: 7 gives the same identity as 1, while 0 gives
  // the zero matrix.
  EXPECT_TRUE(Matrix4f(7).equals(Mat4fBase::m_identity, 0));
  EXPECT_TRUE(Matrix4f(1).equals(Mat4fBase::m_identity, 0));
  const Matrix4f zero(0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zero.getValue()[i], 0.0f);
  EXPECT_TRUE(Matrix4f().equals(Mat4fBase::m_identity, 0));
  EXPECT_TRUE(MatRot4f().equals(Mat4fBase::m_identity, 0));
  const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const Matrix4f m(values);
  float copy[16];
  m.getCopy(copy);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(copy[i], values[i]);
}

TEST(MatrixTest, EqualsWithTolerance) {
  Matrix4f a, b;
  EXPECT_TRUE(a.equals(b, 0));
  // Element 15 goes from 1 to 1.5, a difference of exactly 0.5, so the tolerance of 0.5 below
  // tests the bound itself.
  b.getValue()[15] = 1.5f;
  EXPECT_FALSE(a.equals(b, 0));
  EXPECT_TRUE(a.equals(b, 0.5f));  // inclusive
  MatAff4f c, d;
  d.getValue()[3] = 9;
  d.getValue()[15] = 9;
  EXPECT_TRUE(c.equalsAff(d, 0));  // projective row ignored
  // Element 13 is the y translation, which equalsAff does compare. Since 0.25 is exact in binary,
  // the two tolerances fall just below and right on the difference.
  d.getValue()[13] = 0.25f;
  EXPECT_FALSE(c.equalsAff(d, 0.2f));
  EXPECT_TRUE(c.equalsAff(d, 0.25f));
  c.getValue()[6] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(c.testFiniteAndNAN());
  EXPECT_TRUE(d.testFiniteAndNAN());
}

TEST(MatrixTest, GeneralInverse) {
  Matrix4f m = MatAff4f::translate(Vector3f(1, 2, 3));
  bool ok = false;
  m.inverse(ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(m.equals(MatAff4f::translate(Vector3f(-1, -2, -3)), 0));

  // Starts as the identity; zeroing elements 2, 6, 10 and 14 makes the determinant 0. ok is still
  // true from the call above, so the failure has to be written into it, and the matrix must keep
  // its old contents.
  Matrix4f singular(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  for (int c = 0; c < 4; ++c) singular.getValue()[4 * c + 2] = 0;  // zero row 2
  const Matrix4f before = singular;
  singular.inverse(ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(singular.equals(before, 0));

  // An unequal scale after a rotation leaves a block that is not orthonormal, so its transpose is
  // not its inverse and a real 3x3 inversion is needed.
  MatAff4f a;
  a.setRotateAround(Vector3f(1, 1, 0), 0.7f, Vector3f(1, 2, 3));
  a.multLeftByScale(Vector3f(2, 3, 4));
  MatAff4f inv;
  a.getInverse(inv, ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE((a * inv).equalsAff(MatAff4f(), 1e-6f));
}

TEST(MatrixTest, ProjectivePointTransform) {
  // Identity 3x3 block with the projective row (0, 0, 1, 0): divides by z.
  Matrix4f m;
  m.getValue()[11] = 1;
  m.getValue()[15] = 0;
  // Here w equals z, so (2, 4, 2) is divided by 2. On the next line w is 0, and the result is the
  // zero vector instead of infinities or NaN.
  expectExact(m * Vector3f(2, 4, 2), Vector3f(1, 2, 1));
  expectExact(m * Vector3f(2, 4, 0), Vector3f(0, 0, 0));
  Vector3f out;
  m.multRightVec3f(out, Vector3f(3, 6, 3));
  expectExact(out, Vector3f(1, 2, 1));
  // The affine form ignores the projective row.
  MatAff4f a;
  a.getValue()[11] = 1;
  // A projective divide would use w = 2 + 1 = 3 here; the affine product returns the point
  // undivided.
  a.multRightVec3f(out, Vector3f(2, 4, 2));
  expectExact(out, Vector3f(2, 4, 2));
}

TEST(MatrixTest, MatrixArithmetic) {
  const Matrix4f a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  const Matrix4f sum = a + a;
  const Matrix4f twice = 2.0f * a;
  EXPECT_TRUE(sum.equals(twice, 0));
  EXPECT_TRUE((a - a).equals(Matrix4f(0), 0));
  Matrix4f t = a;
  t.transpose();
  // Element 1 of the transpose is element 4 of the original, which is 5.
  EXPECT_EQ(t.getValue()[1], 5.0f);
  Matrix4f t2;
  a.getTranspose(t2);
  EXPECT_TRUE(t.equals(t2, 0));
  Matrix4f n = a;
  n.negate();
  EXPECT_EQ(n.getValue()[3], -4.0f);
  // The elements of a are positive, so taking absolute values undoes the negation exactly.
  n.abs();
  EXPECT_TRUE(n.equals(a, 0));
  Matrix4f l = a, r = a;
  // l becomes t * l and r becomes r * t. The two products differ for this matrix, so swapping the
  // sides would be noticed.
  l.multLeftBy(t);
  r.multRightBy(t);
  EXPECT_TRUE(l.equals(t * a, 0));
  EXPECT_TRUE(r.equals(a * t, 0));
  r = a;
  r *= t;
  EXPECT_TRUE(r.equals(a * t, 0));
  // The affine scalar product scales element 15 too.
  EXPECT_EQ((2.0f * MatAff4f()).getValue()[15], 2.0f);
}

TEST(MatrixTest, ScaleAndRotateAroundPoints) {
  MatAff4f m;
  // A point p goes to centre + 2 * (p - centre): the centre (1, 0, 0) stays, and x = 2 goes to 1 +
  // 2 * 1 = 3.
  m.setScaleAround(Vector3f(2, 2, 2), Vector3f(1, 0, 0));
  expectExact(m * Vector3f(1, 0, 0), Vector3f(1, 0, 0));
  expectExact(m * Vector3f(2, 0, 0), Vector3f(3, 0, 0));

  // This overload stretches along one direction: the component along y is tripled, and the
  // perpendicular x axis keeps its length.
  m.setScale(Vector3f(0, 1, 0), 3);
  expectNear(m * Vector3f(0, 1, 0), Vector3f(0, 3, 0), 1e-6f);
  expectNear(m * Vector3f(1, 0, 0), Vector3f(1, 0, 0), 1e-6f);
  m.setScale(Vector3f(1, 0, 0), 3);
  expectExact(m * Vector3f(1, 1, 0), Vector3f(3, 1, 0));

  // The axis has length 2, so it must be normalised before use. Relative to the centre, (2, 1, 0)
  // is (1, 0, 0), which turns to (0, 1, 0) and lands on (1, 2, 0). The point (1, 1, 7) lies on the
  // axis and stays.
  m.setRotateAround(Vector3f(0, 0, 2), kPi / 2, Vector3f(1, 1, 0));
  expectNear(m * Vector3f(2, 1, 0), Vector3f(1, 2, 0), 1e-6f);
  expectNear(m * Vector3f(1, 1, 7), Vector3f(1, 1, 7), 1e-6f);

  m.setTranslate(Vector3f(1, 0, 0));
  // Doubles both the block and the translation: x = 2 * 1 + 2 = 4, while y and z become 2.
  m *= 2.0f;  // translation scaled too
  expectExact(m * Vector3f(1, 1, 1), Vector3f(4, 2, 2));

  m.setTranslate(Vector3f(1, 0, 0));
  // Multiplying on the right rotates first: (1, 0, 0) turns to (0, 1, 0) and is then moved to (1,
  // 1, 0). Rotating last would give (0, 2, 0).
  m.multRightByRotate(Vector3f(0, 0, 1), kPi / 2);
  expectNear(m * Vector3f(1, 0, 0), Vector3f(1, 1, 0), 1e-6f);
  m.setTranslate(Vector3f(1, 0, 0));
  m.multLeftByRotate(Vector3f(0, 0, 0.00001f), 1.0f);  // too short an axis: no rotation
  expectExact(m * Vector3f(0, 0, 0), Vector3f(1, 0, 0));
}

TEST(MatrixTest, ProjectionViewportAndBase) {
  MatAff4f m;
  // The plane is given as normal . p + d = 0, so d = -1 means z = 1. The last argument is the
  // direction in which points slide onto it.
  m.setProjection(Vector3f(0, 0, 1), -1, Vector3f(0, 0, 1));  // onto z = 1
  expectExact(m * Vector3f(3, 4, 9), Vector3f(3, 4, 1));
  const MatAff4f before = m;
  // The direction (1, 0, 0) runs parallel to the plane and never meets it, so no projection exists
  // and the matrix must stay as it was.
  m.setProjection(Vector3f(0, 0, 1), -1, Vector3f(1, 0, 0));
  EXPECT_TRUE(m.equals(before, 0));

  // Maps -1..1 to 0..size in x and y, and to 0..1 in z. The odd height 601 has the half size
  // 300.5, so an integer division would show up as a wrong corner.
  m.setNormalized2Viewport(Vector2s(800, 601));
  expectExact(m * Vector3f(-1, -1, -1), Vector3f(0, 0, 0));
  expectExact(m * Vector3f(1, 1, 1), Vector3f(800, 601, 1));

  // The first three vectors become the images of the x, y and z axes, and the last that of the
  // origin: (1, 0, 0) goes to (0, 1, 0) + (5, 5, 5). Transforming as a direction leaves the origin
  // out.
  m.setBase(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(5, 5, 5));
  expectExact(m * Vector3f(1, 0, 0), Vector3f(5, 6, 5));
  Vector3f dir;
  m.multRightVec3fAsDir(dir, Vector3f(0, 1, 0));
  expectExact(dir, Vector3f(-1, 0, 0));

  MatAff4f t = MatAff4f::translate(Vector3f(1, 2, 3));
  // Element 4 changes places with element 1 inside the 3x3 block, while the translation in element
  // 12 must not move.
  t.getValue()[4] = 5;
  t.transpose3();
  EXPECT_EQ(t.getValue()[1], 5.0f);
  EXPECT_EQ(t.getValue()[12], 1.0f);
}

TEST(MatrixTest, Decompositions) {
  const MatAff4f s = MatAff4f::scale(Vector3f(1, 2, 3));
  MatRot4f r;
  Vector3f scale;
  ASSERT_TRUE(s.getRSDecomp(r, scale));
  EXPECT_TRUE(r.equals(Mat4fBase::m_identity, 0));
  expectExact(scale, Vector3f(1, 2, 3));

  // A shear: the normalised columns (1, 0, 0) and (1/2, sqrt(3)/2, 0) have |c0 . c1| = 0.5.
  MatAff4f shear;
  shear.getValue()[4] = 1;
  shear.getValue()[5] = std::sqrt(3.0f);
  // The outputs start with values that a decomposition of this shear would not produce, so a
  // partial write before the failure is detected would be seen.
  MatRot4f untouched(Vector3f(0, 0, 1), 1.0f, Vector3f(1, 2, 3));
  const MatRot4f copy = untouched;
  Vector3f keep(7, 8, 9);
  EXPECT_FALSE(shear.getRSDecomp(untouched, keep));
  EXPECT_TRUE(untouched.equals(copy, 0));
  Vector3f t(4, 4, 4);
  EXPECT_FALSE(shear.getTRSDecomp(t, untouched, keep));
  expectExact(t, Vector3f(4, 4, 4));

  // T(t) * R * S(s).
  MatAff4f trs = MatAff4f::scale(Vector3f(2, 3, 4));
  // The translation of the left factor is added after rotation and scale, so it comes back exactly
  // as (7, 8, 9). The rotation is compared with a zero translation because t carries that part.
  trs.multLeftBy(MatRot4f(Vector3f(1, 2, 3), 0.6f, Vector3f(7, 8, 9)));
  ASSERT_TRUE(trs.getTRSDecomp(t, r, scale));
  expectExact(t, Vector3f(7, 8, 9));
  expectNear(scale, Vector3f(2, 3, 4), 1e-6f);
  EXPECT_TRUE(r.equalsAff(MatRot4f(Vector3f(1, 2, 3), 0.6f, Vector3f::m_zero), 1e-6f));

  MatAff4f ortho;
  // The block is mirrored, with determinant -24. The minus sign goes into scale.x, which leaves
  // the orthogonal factor a plain identity.
  const MatAff4f neg = MatAff4f::scale(Vector3f(-2, 3, 4));
  neg.getTMSDecomp(t, ortho, scale);
  expectExact(scale, Vector3f(-2, 3, 4));
  EXPECT_TRUE(ortho.equals(Mat4fBase::m_identity, 0));

  MatAff4f normalized;
  normalized.getValue()[15] = 5;  // not written
  // Column 1 has length 0 and cannot be normalised: it stays zero with scale 0, and the call still
  // returns true.
  EXPECT_TRUE(MatAff4f::scale(Vector3f(2, 0, 4)).normalizeMatrix(normalized, scale));
  expectExact(scale, Vector3f(2, 0, 4));
  EXPECT_EQ(normalized.getValue()[0], 1.0f);
  EXPECT_EQ(normalized.getValue()[5], 0.0f);
  EXPECT_EQ(normalized.getValue()[15], 5.0f);

  MatRot4f arg(Vector3f(0, 0, 1), 1.0f, Vector3f(1, 2, 3));
  const MatRot4f argCopy = arg;
  EXPECT_TRUE(s.orthoNormalizeMatrix(arg));
  EXPECT_TRUE(arg.equals(argCopy, 0));
}

TEST(MatrixTest, GetTransformFactorsScaleAndRotation) {
  MatAff4f m = MatAff4f::scale(Vector3f(2, 3, 4));
  m.multLeftBy(MatRot4f(Vector3f(0, 0, 1), 0.5f, Vector3f(1, 2, 3)));
  Vector3f t, s;
  MatRot4f r, so;
  m.getTransform(t, r, s, so, nullptr);
  expectExact(t, Vector3f(1, 2, 3));
  // r * so^T * S(s) * so rebuilds the block.
  MatRot4f soT;
  so.getTranspose3(soT);
  const MatAff4f rebuilt = r * soT * MatAff4f::scale(s) * so;
  MatAff4f block = m;
  // The rebuilt product has no translation, so it is cleared here before the comparison.
  block.getValue()[12] = block.getValue()[13] = block.getValue()[14] = 0;
  EXPECT_TRUE(rebuilt.equalsAff(block, 2e-5f));

  Vector3f t2, s2;
  MatRot4f r2, so2;
  // A centre at the origin must take the same path as a null centre, down to the last bit.
  const Vector3f origin;
  m.getTransform(t2, r2, s2, so2, &origin);
  expectExact(t2, t);
  expectExact(s2, s);
  EXPECT_TRUE(r2.equals(r, 0));
  EXPECT_TRUE(so2.equals(so, 0));

  // A scale about the centre (1, 1, 1) factors to no translation about that centre.
  MatAff4f around;
  // As a plain matrix this has the translation 1 - 2 * 1 = -1 on each axis; measured about the
  // centre, that offset disappears.
  around.setScaleAround(Vector3f(2, 2, 2), Vector3f(1, 1, 1));
  const Vector3f centre(1, 1, 1);
  around.getTransform(t2, r2, s2, so2, &centre);
  expectNear(t2, Vector3f(0, 0, 0), 1e-6f);

  // A singular block writes the translation only.
  MatAff4f flat = MatAff4f::scale(Vector3f(1, 1, 0));
  flat.getValue()[12] = 4;
  r = MatRot4f(Vector3f(1, 0, 0), 1, Vector3f(5, 5, 5));
  const MatRot4f rBefore = r;
  s.setValue(9, 9, 9);
  flat.getTransform(t, r, s, so, nullptr);
  EXPECT_EQ(t.x(), 4.0f);
  EXPECT_TRUE(r.equals(rBefore, 0));
  expectExact(s, Vector3f(9, 9, 9));
}

TEST(MatrixTest, RotationFromDirections) {
  // Same direction: a pure translation.
  MatRot4f m(Vector3f(0, 1, 0), Vector3f(0, 2, 0), Vector3f(1, 2, 3));
  EXPECT_TRUE(m.equals(MatAff4f::translate(Vector3f(1, 2, 3)), 0));
  // Opposite directions: a half turn about an axis perpendicular to from.
  m.setValue(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f::m_zero);
  expectNear(m * Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 1e-6f);
  // That y is reversed too shows the half turn is about z. A turn about y would also reverse x but
  // leave this point in place.
  expectNear(m * Vector3f(0, 1, 0), Vector3f(0, -1, 0), 1e-6f);
  // The translation is the image of the origin, not a point of the axis.
  m.setValue(Vector3f(0, 0, 1), 1.3f, Vector3f(4, 5, 6));
  expectExact(m * Vector3f(0, 0, 0), Vector3f(4, 5, 6));
}

TEST(MatrixTest, SetFromToMapsPointsToTheLastFloat) {
  MatRot4f m;
  // Turns the first direction onto the second and carries the third argument onto the fourth. (2,
  // 0, 0) is one x step from the source point, so it ends one y step from (0, 0, 5).
  m.setFromTo(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 5));
  expectExact(m * Vector3f(1, 0, 0), Vector3f(0, 0, 5));
  expectNear(m * Vector3f(2, 0, 0), Vector3f(0, 1, 5), kLastFloat);

  MatRot4f around;
  around.setRotateAround(Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
  expectNear(around * Vector3f(0, 0, 2), Vector3f(0, 1, 1), kLastFloat);
  // Two overloads for the same quarter turn, by Euler angles and by axis and angle: the offset (1,
  // 0, 0) from the centre becomes (0, 1, 0), giving (1, 1, 0).
  around.setRotateAround(0, 0, kPi / 2, Vector3f(1, 0, 0));
  expectNear(around * Vector3f(2, 0, 0), Vector3f(1, 1, 0), kLastFloat);
  around.setRotateAround(Vector3f(0, 0, 1), kPi / 2, Vector3f(1, 0, 0));
  expectNear(around * Vector3f(2, 0, 0), Vector3f(1, 1, 0), kLastFloat);
}

TEST(MatrixTest, FramesAndInverses) {
  const Vector3f a(0, 1, 0), b(0, 0, 1), c(1, 0, 0), o(1, 2, 3);
  MatRot4f toFrame, fromFrame;
  // toFrame sends x, y and z to a, b and c and the origin to o, so (1, 0, 0) becomes a + o = (1,
  // 3, 3). fromFrame is its inverse; the axes are a permutation of x, y and z, so the product is
  // exact.
  toFrame.setFromXYZ2Axis(a, b, c, o);
  fromFrame.setFromAxis2XYZ(a, b, c, o);
  EXPECT_TRUE((fromFrame * toFrame).equals(Mat4fBase::m_identity, 0));
  expectExact(toFrame * Vector3f(1, 0, 0), Vector3f(1, 3, 3));

  MatRot4f same;
  same.setFromAxis2Axis(a, b, c, a, b, c, o, o);
  EXPECT_TRUE(same.equals(Mat4fBase::m_identity, 0));
  MatRot4f shifted;
  // With equal axes, what remains is the move from the first origin to the second, a translation
  // by -o.
  shifted.setFromAxis2Axis(a, b, c, a, b, c, o, Vector3f(0, 0, 0));
  expectExact(shifted * o, Vector3f(0, 0, 0));

  MatRot4f r(Vector3f(1, 2, 3), 0.9f, Vector3f(4, 5, 6));
  MatRot4f inv = r;
  inv.inverse();
  EXPECT_TRUE((inv * r).equalsAff(MatAff4f(), 1e-6f));
  MatRot4f out;
  out.getValue()[15] = 3;
  bool ok = false;
  r.getInverse(out, ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(out.equalsAff(inv, 0));
  EXPECT_EQ(out.getValue()[15], 3.0f);  // projective row kept
  MatRot4f tr;
  r.getTranspose3(tr);
  EXPECT_EQ(tr.getValue()[1], r.getValue()[4]);
  MatRot4f t3 = r;
  t3.transpose3();
  // These nine indices are the 3x3 block; the projective row and the translation are left out
  // because the two methods treat them differently.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(t3.getValue()[i], tr.getValue()[i]);
  EXPECT_EQ(t3.getValue()[12], 4.0f);  // transpose3 keeps the translation
  EXPECT_EQ(tr.getValue()[12], 0.0f);  // getTranspose3 writes the block only

  MatRot4f left = r, right = r;
  left.multLeftBy(inv);
  right *= inv;
  EXPECT_TRUE(left.equalsAff(MatAff4f(), 1e-6f));
  EXPECT_TRUE(right.equalsAff(MatAff4f(), 1e-6f));
}

TEST(MatrixTest, OrthonormalityTest) {
  const MatRot4f rot(Vector3f(1, 1, 1), 0.4f, Vector3f(1, 2, 3));
  MatRot4f m;
  ASSERT_TRUE(m.setFromMatrix4f(rot));
  EXPECT_TRUE(m.equals(rot, 0));  // translation copied too

  Matrix4f noCorner(rot);
  // The block is still a rotation, so the corner element alone causes the rejection. On failure
  // the target keeps its identity.
  noCorner.getValue()[15] = 0;
  MatRot4f unchanged;
  EXPECT_FALSE(unchanged.setFromMatrix4f(noCorner));
  EXPECT_TRUE(unchanged.equals(Mat4fBase::m_identity, 0));
  EXPECT_FALSE(unchanged.setFromMatrix4f(MatAff4f::scale(Vector3f(1, 1, 1.01f))));
}

TEST(MatrixTest, EulerAnglesRoundTripThroughAMatrix) {
  // The middle angles lie inside -pi/2..pi/2. Beyond that range another triple describes the same
  // rotation, so a round trip could not be expected to return the input.
  const float cases[][3] = {
      {0.1f, 0.2f, 0.3f}, {-1.0f, 0.5f, 2.5f}, {3.0f, -1.2f, -0.4f}, {0, 0, 0}};
  for (const auto& e : cases) {
    MatRot4f m(e[0], e[1], e[2], Vector3f(1, 2, 3));
    float back[3];
    m.getEuler(back);
    EXPECT_NEAR(back[0], e[0], 2e-6f);
    EXPECT_NEAR(back[1], e[1], 2e-6f);
    EXPECT_NEAR(back[2], e[2], 2e-6f);
  }
  float e0, e1, e2;
  MatRot4f(0.1f, 0.2f, 0.3f, Vector3f()).getEuler(e0, e1, e2);
  EXPECT_FLOAT_EQ(e0, 0.1f);
  EXPECT_FLOAT_EQ(e1, 0.2f);
  EXPECT_FLOAT_EQ(e2, 0.3f);
  // Rz(e2) * Ry(e1) * Rx(e0) through MatAff4f::setRotate too.
  MatAff4f a;
  a.setRotate(kPi / 2, 0, kPi / 2);  // X: y -> z, then Z: x -> y
  expectNear(a * Vector3f(0, 1, 0), Vector3f(0, 0, 1), 1e-6f);
  expectNear(a * Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1e-6f);
}

TEST(MatrixTest, FacingTest) {
  // True when the x, y, w determinant of the projected point and two tangents is negative: the
  // tangent frame (u, v) with u x v = n turns clockwise on the projection plane.
  const Matrix4f identity;
  const Matrix4f flipY(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  const Matrix4f flipZ(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
  struct Case {
    Vector3f n;
    bool front;
  } cases[] = {
      {{0, 0, -1}, true},       {{0, 0, 1}, false},       {{-0.8f, 0, -0.6f}, true},
      {{0.8f, 0, 0.6f}, false}, {{0, 0.6f, -0.8f}, true}, {{0, -0.6f, 0.8f}, false},
  };
  // Under the identity, w is 1 and the tangents have w = 0, so the determinant reduces to n.z.
  // That is why the cases with negative n.z are the front ones.
  const Vector3f p(0.2f, 0.1f, 0);
  for (const Case& c : cases) {
    EXPECT_EQ(identity.isFront(p, c.n), c.front) << c.n.x() << " " << c.n.y() << " " << c.n.z();
    EXPECT_EQ(flipY.isFront(p, c.n), !c.front);  // a mirror reverses the turn
    EXPECT_EQ(flipZ.isFront(p, c.n), c.front);   // depth plays no part
  }
}
