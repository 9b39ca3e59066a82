/*
 * Supplies copying, comparison, validity checks and products for affine matrices, delegating the
 * arithmetic to the current math-function set. The free operators write into a fresh local result,
 * so an operand may appear twice, as in a * a.
 */
#include "core/MatAff4fBase.h"

#include "core/CurrentMath.h"
#include "core/Vector3f.h"

using CurrentMath::emf;

MatAff4fBase::MatAff4fBase(const MatAff4fBase& m) : Mat4fBase() { emf()->copyMat4fTo(m_m, m.m_m); }

bool MatAff4fBase::equalsAff(const MatAff4fBase& other, float tol) const {
  // Compares the three upper rows only; elements 3, 7, 11 and 15, the projective row, do not
  // affect the result.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) {
      const float d = m_m[4 * c + r] - other.m_m[4 * c + r];
      if (d < -tol || d > tol) return false;
    }
  return true;
}

bool MatAff4fBase::testFiniteAndNAN() const {
  for (float v : m_m)
    if (!::testFiniteAndNAN(v)) return false;
  return true;
}

void MatAff4fBase::multRightVec3f(Vector3f& dst, const Vector3f& src) const {
  emf()->multAffineMatrixVec3f(dst.getValue(), m_m, src.getValue());
}

void MatAff4fBase::multRightVec3fAsDir(Vector3f& dst, const Vector3f& src) const {
  emf()->multAffineMatrixVec3fAsDir(dst.getValue(), m_m, src.getValue());
}

void MatAff4fBase::setIdentity() { emf()->setIdentity(m_m); }

MatAff4fBase operator*(const MatAff4fBase& a, const MatAff4fBase& b) {
  MatAff4fBase out;
  emf()->multAffineMatrices(out.getValue(), a.getValue(), b.getValue());
  return out;
}

MatAff4fBase operator*(float k, const MatAff4fBase& m) {
  MatAff4fBase out;
  emf()->multMatrixScalar(out.getValue(), m.getValue(), k);
  return out;
}

Vector3f operator*(const MatAff4fBase& m, const Vector3f& v) {
  Vector3f out;
  emf()->multAffineMatrixVec3f(out.getValue(), m.getValue(), v.getValue());
  return out;
}
