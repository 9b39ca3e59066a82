#pragma once

#include "core/Mat4fBase.h"

// An affine 4x4 matrix: its operations treat the projective row as (0, 0, 0, 1).
class MatAff4fBase : public Mat4fBase {
public:
  MatAff4fBase() = default;
  MatAff4fBase(const MatAff4fBase& m);
  MatAff4fBase& operator=(const MatAff4fBase&) = default;

  // -tol <= m_i - other_i <= tol for the twelve affine elements; the projective row is ignored.
  bool equalsAff(const MatAff4fBase& other, float tol) const;
  // False when an element is infinite or NaN.
  bool testFiniteAndNAN() const;
  // Point with translation, no division.
  void multRightVec3f(Vector3f& dst, const Vector3f& src) const;
  // Direction: no translation.
  void multRightVec3fAsDir(Vector3f& dst, const Vector3f& src) const;
  void setIdentity();
};

MatAff4fBase operator*(const MatAff4fBase& a, const MatAff4fBase& b);
// All sixteen elements scaled, element 15 included.
MatAff4fBase operator*(float k, const MatAff4fBase& m);
Vector3f operator*(const MatAff4fBase& m, const Vector3f& v);
