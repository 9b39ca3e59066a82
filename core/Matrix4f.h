#pragma once

#include "core/Mat4fBase.h"

// A general, possibly projective 4x4 matrix: camera and projection matrices.
class Matrix4f : public Mat4fBase {
public:
  Matrix4f() = default;
  // 0 gives the zero matrix, any other value the identity.
  explicit Matrix4f(int k);
  Matrix4f(const Mat4fBase& m) : Mat4fBase(m) {}
  Matrix4f(const Matrix4f&) = default;
  Matrix4f& operator=(const Matrix4f&) = default;
  // Sixteen floats in storage order.
  explicit Matrix4f(const float* m);
  Matrix4f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
           float m9, float m10, float m11, float m12, float m13, float m14, float m15)
      : Mat4fBase(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15) {}

  using Mat4fBase::setValue;
  void setValue(const Mat4fBase& m);
  void setZero();
  void setIdentity();

  // Inverts in place; on failure ok is false and the matrix is unchanged.
  const Matrix4f& inverse(bool& ok);
  const Matrix4f& transpose();
  void getTranspose(Matrix4f& dst) const;
  const Matrix4f& negate();
  const Matrix4f& abs();

  // this = a * this.
  void multLeftBy(const Mat4fBase& a);
  // this = this * a.
  void multRightBy(const Mat4fBase& a);
  Matrix4f& operator*=(const Mat4fBase& a);

  // Facing test with this matrix a projection and n a unit normal at p: true when two tangents
  // u, v at p (u x v = n) project to a clockwise frame, that is when the determinant of the x, y
  // and w components of the projected p, u and v is negative.
  bool isFront(const Vector3f& p, const Vector3f& n) const;
};

// Projective transform of a point (zero vector for a zero weight).
Vector3f operator*(const Mat4fBase& m, const Vector3f& v);
Matrix4f operator*(const Mat4fBase& a, const Mat4fBase& b);
Matrix4f operator+(const Mat4fBase& a, const Mat4fBase& b);
Matrix4f operator-(const Mat4fBase& a, const Mat4fBase& b);
Matrix4f operator*(float k, const Mat4fBase& m);
