/*
 * Implements general 4x4 arithmetic on top of emf(), plus a facing test for projections.
 * Operations that mix elements, such as inversion, transposition and products, read from a copy of
 * the old matrix, while negate and abs work element by element on the same array. The free
 * operators write into a new matrix and leave their operands alone.
 */
#include "core/Matrix4f.h"

#include <cmath>
#include <cstring>

#include "core/CurrentMath.h"
#include "core/Vector3f.h"
#include "core/Vector4f.h"

using CurrentMath::emf;

Matrix4f::Matrix4f(int k) {
  // Any other k writes nothing here and keeps the identity left by default construction.
  if (k == 0) emf()->setZero(m_m);
}

Matrix4f::Matrix4f(const float* m) { std::memcpy(m_m, m, sizeof m_m); }

void Matrix4f::setValue(const Mat4fBase& m) { emf()->copyMat4fTo(m_m, m.getValue()); }

void Matrix4f::setZero() { emf()->setZero(m_m); }

void Matrix4f::setIdentity() { emf()->setIdentity(m_m); }

const Matrix4f& Matrix4f::inverse(bool& ok) {
  const Matrix4f copy(*this);
  ok = emf()->inverseMatrix(m_m, copy.m_m);
  return *this;
}

const Matrix4f& Matrix4f::transpose() {
  const Matrix4f copy(*this);
  emf()->transpose(m_m, copy.m_m);
  return *this;
}

void Matrix4f::getTranspose(Matrix4f& dst) const {
  // The copy lets dst be this very matrix.
  const Matrix4f copy(*this);
  emf()->transpose(dst.m_m, copy.m_m);
}

const Matrix4f& Matrix4f::negate() {
  emf()->neg(m_m, m_m);
  return *this;
}

const Matrix4f& Matrix4f::abs() {
  emf()->abs(m_m, m_m);
  return *this;
}

void Matrix4f::multLeftBy(const Mat4fBase& a) {
  const Matrix4f copy(*this);
  emf()->multMatrices(m_m, a.getValue(), copy.m_m);
}

void Matrix4f::multRightBy(const Mat4fBase& a) {
  const Matrix4f copy(*this);
  emf()->multMatrices(m_m, copy.m_m, a.getValue());
}

Matrix4f& Matrix4f::operator*=(const Mat4fBase& a) {
  multRightBy(a);
  return *this;
}

// The determinant of the x, y and w components of the projected point and of two tangents at it
// gives the orientation of the projected tangent frame.
bool Matrix4f::isFront(const Vector3f& p, const Vector3f& n) const {
  const double nx = n.x(), ny = n.y(), nz = n.z();
  Vector4f u, v;
  // u is n x axis and v is n x u, so u x v is n times the squared length of u, a positive factor
  // that keeps the sign. The 0.5 split keeps that factor above 0.25 for axis Z and at least 0.75
  // for axis X, so the tangents never vanish.
  if (std::fabs(n.x()) > 0.5f) {  // auxiliary axis Z
    u.setValue(float(ny), float(-nx), 0.0f, 0.0f);
    v.setValue(float(nz * nx), float(nz * ny), float(nz * nz - 1.0), 0.0f);
  } else {  // auxiliary axis X
    u.setValue(0.0f, float(nz), float(-ny), 0.0f);
    v.setValue(float(nx * nx - 1.0), float(nx * ny), float(nz * nx), 0.0f);
  }
  Vector4f r1, r2, r3;
  multRightVec4f(r1, Vector4f(p));
  multRightVec4f(r2, u);
  multRightVec4f(r3, v);
  auto minor = [](float a, float b, float c, float d) {
    return double(static_cast<float>(double(a) * b - double(c) * d));
  };
  // Expansion along the w components. With the identity matrix, p at the origin and n = (0, 0,
  // -1), u = (0, -1, 0) and v = (-1, 0, 0) give f = -1, hence true. An edge-on surface gives 0,
  // hence false.
  const float f = static_cast<float>(r1.w() * minor(r2.x(), r3.y(), r2.y(), r3.x()) -
                                     r3.w() * minor(r2.x(), r1.y(), r2.y(), r1.x()) -
                                     r2.w() * minor(r1.x(), r3.y(), r3.x(), r1.y()));
  return f < 0.0f;
}

Vector3f operator*(const Mat4fBase& m, const Vector3f& v) {
  Vector3f out;
  emf()->multMatrixVec3f(out.getValue(), m.getValue(), v.getValue());
  return out;
}

// Also takes mixed operands, such as a MatRot4f with a Matrix4f, and applies b first.
Matrix4f operator*(const Mat4fBase& a, const Mat4fBase& b) {
  Matrix4f out;
  emf()->multMatrices(out.getValue(), a.getValue(), b.getValue());
  return out;
}

Matrix4f operator+(const Mat4fBase& a, const Mat4fBase& b) {
  Matrix4f out;
  emf()->addMatrices(out.getValue(), a.getValue(), b.getValue());
  return out;
}

Matrix4f operator-(const Mat4fBase& a, const Mat4fBase& b) {
  Matrix4f out;
  emf()->subMatrices(out.getValue(), a.getValue(), b.getValue());
  return out;
}

Matrix4f operator*(float k, const Mat4fBase& m) {
  Matrix4f out;
  emf()->multMatrixScalar(out.getValue(), m.getValue(), k);
  return out;
}
