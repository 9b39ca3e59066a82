/*
 * Builds rigid motions and composes them, with the images of X, Y and Z in elements 0-2, 4-6 and
 * 8-10 and the translation in 12-14. The setValue overloads write a rotation and then the
 * translation, and the rotate-around and from-to setters add further translations on either side.
 * The arithmetic is delegated to emf(). In-place inversion, transposition and matrix products
 * first copy the old matrix, because the result overwrites it.
 */
#include "core/MatRot4f.h"

#include <initializer_list>
#include <numbers>

#include "core/CurrentMath.h"
#include "core/Matrix4f.h"
#include "core/Quaternion.h"
#include "core/Vector3f.h"

using CurrentMath::emf;

namespace {

// Touches only elements 12 to 14. It runs after the rotation is written, so t stands whatever that
// step left there.
void setTranslation(float* m, const Vector3f& t) {
  m[12] = t.x();
  m[13] = t.y();
  m[14] = t.z();
}

}  // namespace

MatRot4f::MatRot4f(const Vector3f& axis, float angle, const Vector3f& t) {
  setValue(axis, angle, t);
}

MatRot4f::MatRot4f(float e0, float e1, float e2, const Vector3f& t) { setValue(e0, e1, e2, t); }

MatRot4f::MatRot4f(const Vector3f& from, const Vector3f& to, const Vector3f& t) {
  setValue(from, to, t);
}

void MatRot4f::setValue(const Vector3f& axis, float angle, const Vector3f& t) {
  float q[4];
  emf()->axisToQuaternionU(q, axis.getValue(), angle);
  emf()->quaternionToMatrix(m_m, q);
  setTranslation(m_m, t);
}

void MatRot4f::setValue(float e0, float e1, float e2, const Vector3f& t) {
  const float e[3] = {e0, e1, e2};
  emf()->eulerToMatrix(m_m, e);
  setTranslation(m_m, t);
}

void MatRot4f::setValue(const Quaternion& q, const Vector3f& t) {
  emf()->quaternionToMatrix(m_m, q.getValue());
  setTranslation(m_m, t);
}

void MatRot4f::setValue(const Vector3f& from, const Vector3f& to, const Vector3f& t) {
  Vector3f c;
  Vector3f::cross(c, from, to);
  const float angle = from.angle(to);
  // c is not normalised, so the threshold scales with both lengths; for unit vectors it means a
  // sine of about 0.0001. X to Y gives c = (0, 0, 1) and a quarter turn.
  if (c.norm2() >= 1e-8) {
    setValue(c, angle, t);
  } else if (angle <= std::numbers::pi / 2) {
    emf()->setTranslate(m_m, t.getValue());
  } else {
    // For opposite directions c is too short to give an axis, and any perpendicular one serves.
    Vector3f o;
    from.findOrthogonalVector(o);
    setValue(o, std::numbers::pi_v<float>, t);
  }
}

void MatRot4f::setRotateAround(const Vector3f& axis, float angle, const Vector3f& ctr) {
  // Passing ctr as the translation already gives T(ctr) * R. A half turn about Z around (1, 0, 0)
  // ends with translation (2, 0, 0).
  setValue(axis, angle, ctr);
  multRightByTranslate(-ctr);
}

void MatRot4f::setRotateAround(float e0, float e1, float e2, const Vector3f& ctr) {
  setValue(e0, e1, e2, ctr);
  multRightByTranslate(-ctr);
}

void MatRot4f::setRotateAround(const Vector3f& from, const Vector3f& to, const Vector3f& ctr) {
  setValue(from, to, ctr);
  multRightByTranslate(-ctr);
}

void MatRot4f::setFromTo(const Vector3f& fromDir, const Vector3f& toDir, const Vector3f& fromPt,
                         const Vector3f& toPt) {
  // Starting without translation lets toPt be added unrotated. For X to Y, fromPt (1, 0, 0) and
  // toPt (5, 0, 0), the translation becomes (0, -1, 0), then (5, -1, 0).
  setValue(fromDir, toDir, Vector3f::m_zero);
  multRightByTranslate(-fromPt);
  multLeftByTranslate(toPt);
}

void MatRot4f::setFromXYZ2Axis(const Vector3f& a, const Vector3f& b, const Vector3f& c,
                               const Vector3f& o) {
  Mat4fBase::setValue(a.x(), a.y(), a.z(), 0, b.x(), b.y(), b.z(), 0, c.x(), c.y(), c.z(), 0, o.x(),
                      o.y(), o.z(), 1);
}

void MatRot4f::setFromAxis2XYZ(const Vector3f& a, const Vector3f& b, const Vector3f& c,
                               const Vector3f& o) {
  // The axes become rows, so a point p maps to its dot products of p - o with a, b and c.
  for (int j = 0; j < 3; ++j) {
    m_m[4 * j] = a[j];
    m_m[4 * j + 1] = b[j];
    m_m[4 * j + 2] = c[j];
  }
  m_m[12] = -a.dot(o);
  m_m[13] = -b.dot(o);
  m_m[14] = -c.dot(o);
  m_m[3] = m_m[7] = m_m[11] = 0.0f;
  m_m[15] = 1.0f;
}

void MatRot4f::setFromAxis2Axis(const Vector3f& a1, const Vector3f& b1, const Vector3f& c1,
                                const Vector3f& a2, const Vector3f& b2, const Vector3f& c2,
                                const Vector3f& o1, const Vector3f& o2) {
  // Goes through the XYZ frame; the first frame must be orthonormal for this step to invert it.
  setFromAxis2XYZ(a1, b1, c1, o1);
  MatRot4f toSecond;
  toSecond.setFromXYZ2Axis(a2, b2, c2, o2);
  multLeftBy(toSecond);
}

bool MatRot4f::setFromMatrix4f(const Mat4fBase& m) {
  Matrix4f a(m);
  float* v = a.getValue();
  for (int i : {3, 7, 11, 12, 13, 14}) v[i] = 0.0f;
  // A zero weight stays 0 and fails the identity test below. A uniform scale by 2 fails too, with
  // 4 on the diagonal of p.
  if (v[15] != 0.0f) v[15] = 1.0f;
  Matrix4f at;
  a.getTranspose(at);
  const Matrix4f p = a * at;
  if (!p.equals(m_identity, 0.0001f)) return false;
  emf()->copyMat4fTo(m_m, m.getValue());
  return true;
}

void MatRot4f::getEuler(float* e) const { emf()->matrixToEuler(e, m_m); }

void MatRot4f::getEuler(float& e0, float& e1, float& e2) const {
  float e[3];
  getEuler(e);
  e0 = e[0];
  e1 = e[1];
  e2 = e[2];
}

const MatRot4f& MatRot4f::inverse() {
  const MatRot4f copy(*this);
  emf()->inverseRotateAndTr(m_m, copy.m_m);
  return *this;
}

const MatRot4f& MatRot4f::transpose3() {
  const MatRot4f copy(*this);
  emf()->transposeAffine(m_m, copy.m_m);
  return *this;
}

void MatRot4f::getInverse(MatRot4f& out, bool& ok) const {
  // No copy is taken here, so out should be another matrix; inverse() is the in-place form.
  ok = emf()->inverseRotateAndTr(out.m_m, m_m);
}

void MatRot4f::getTranspose3(MatRot4f& out) const { emf()->transposeAffine(out.m_m, m_m); }

void MatRot4f::multLeftBy(const MatRot4f& a) {
  const MatRot4f copy(*this);
  emf()->multAffineMatrices(m_m, a.m_m, copy.m_m);
}

void MatRot4f::multRightBy(const MatRot4f& a) {
  const MatRot4f copy(*this);
  emf()->multAffineMatrices(m_m, copy.m_m, a.m_m);
}

MatRot4f& MatRot4f::operator*=(const MatRot4f& a) {
  multRightBy(a);
  return *this;
}

void MatRot4f::multLeftByTranslate(const Vector3f& v) {
  emf()->multLeftByTranslate(m_m, v.getValue());
}

void MatRot4f::multRightByTranslate(const Vector3f& v) {
  emf()->multRightByTranslate(m_m, v.getValue());
}

MatRot4f operator*(const MatRot4f& a, const MatRot4f& b) {
  MatRot4f out;
  emf()->multAffineMatrices(out.getValue(), a.getValue(), b.getValue());
  return out;
}
