/*
 * Gives 4x4 matrices element access, comparison, products with vectors and factoring into simpler
 * transforms. Copying, vector products and factoring go to the math-function set current at the
 * time of the call, while comparison and column normalisation work on the sixteen floats directly.
 */
#include "core/Mat4fBase.h"

#include "core/EnhancedMathFunctions.h"
#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "core/Matrix4f.h"
#include "core/Vector3f.h"
#include "core/Vector4f.h"

// Constant-initialised, so it is ready before any dynamic initialiser runs; the default
// constructor copies it, and static matrices rely on that.
constinit const Mat4fBase Mat4fBase::m_identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

Mat4fBase::Mat4fBase() : Mat4fBase(m_identity) {}

void Mat4fBase::getValue(float& m0, float& m1, float& m2, float& m3, float& m4, float& m5,
                         float& m6, float& m7, float& m8, float& m9, float& m10, float& m11,
                         float& m12, float& m13, float& m14, float& m15) const {
  float* out[16] = {&m0, &m1, &m2,  &m3,  &m4,  &m5,  &m6,  &m7,
                    &m8, &m9, &m10, &m11, &m12, &m13, &m14, &m15};
  for (int i = 0; i < 16; ++i) *out[i] = m_m[i];
}

void Mat4fBase::setValue(float m0, float m1, float m2, float m3, float m4, float m5, float m6,
                         float m7, float m8, float m9, float m10, float m11, float m12, float m13,
                         float m14, float m15) {
  const float in[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
  for (int i = 0; i < 16; ++i) m_m[i] = in[i];
}

void Mat4fBase::getCopy(float* dst) const {
  EnhancedMathFunctions::getCurrent()->copyMat4fTo(dst, m_m);
}

bool Mat4fBase::equals(const Mat4fBase& other, float tol) const {
  for (int i = 0; i < 16; ++i) {
    const float d = m_m[i] - other.m_m[i];
    // Negated so that a NaN difference, for which both comparisons are false, counts as unequal.
    if (!(d <= tol && -d <= tol)) return false;
  }
  return true;
}

void Mat4fBase::multRightVec3f(Vector3f& dst, const Vector3f& src) const {
  EnhancedMathFunctions::getCurrent()->multMatrixVec3f(dst.getValue(), m_m, src.getValue());
}

void Mat4fBase::multRightVec4f(Vector4f& dst, const Vector4f& src) const {
  EnhancedMathFunctions::getCurrent()->multMatrixVec4f(dst.getValue(), m_m, src.getValue());
}

void Mat4fBase::getTransform(Vector3f& t, MatRot4f& r, Vector3f& s, MatRot4f& so,
                             const Vector3f* centre) const {
  EnhancedMathFunctions* emf = EnhancedMathFunctions::getCurrent();
  Matrix4f matrix(*this);
  // Re-expresses the matrix with centre as origin: T(-centre) * M * T(centre). With centre (1, 0,
  // 0), a scale by 2 with translation (-1, 0, 0) keeps its block and gets translation 2 - 1 - 1 =
  // 0, so t comes out zero.
  if (centre) {
    const MatAff4f toOrigin = MatAff4f::translate(-*centre);
    const MatAff4f back = MatAff4f::translate(*centre);
    Matrix4f tmp;
    emf->multMatrices(tmp.getValue(), toOrigin.getValue(), m_m);
    emf->multMatrices(matrix.getValue(), tmp.getValue(), back.getValue());
  }
  float proj[16];
  emf->factor(so.getValue(), s.getValue(), r.getValue(), t.getValue(), proj, matrix.getValue());
}

bool Mat4fBase::orthoNormalizeMatrix(MatRot4f&) const { return true; }

bool Mat4fBase::normalizeMatrix(MatAff4f& out, Vector3f& scale) const {
  float* o = out.getValue();
  for (int c = 0; c < 3; ++c) {
    Vector3f column(m_m + 4 * c);
    // normalize() returns the former length: column (3, 0, 4) gives scale 5 and (0.6, 0, 0.8).
    // Columns are not made perpendicular to each other, so shear stays in out.
    scale[c] = column.normalize();
    for (int i = 0; i < 3; ++i) o[4 * c + i] = column[i];
  }
  for (int i = 12; i < 15; ++i) o[i] = m_m[i];
  return true;
}
