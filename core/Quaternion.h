#pragma once

class MatRot4f;
class Vector3f;

// Rotation quaternion of four floats (w, x, y, z), w the scalar part; (1, 0, 0, 0) is the
// identity. The rotation by a about the unit axis u is (cos(a/2), u sin(a/2)). Operations go
// through the current math-function set.
class Quaternion {
public:
  Quaternion() : m_q{1.0f, 0.0f, 0.0f, 0.0f} {}
  Quaternion(const Quaternion&) = default;
  Quaternion& operator=(const Quaternion&) = default;
  // The axis is normalised; one shorter than 0.0001 gives the identity.
  Quaternion(const Vector3f& axis, float angle);
  // The rotation taking the direction from onto to.
  Quaternion(const Vector3f& from, const Vector3f& to);
  // Euler angles: Rz(e2) * Ry(e1) * Rx(e0).
  Quaternion(float e0, float e1, float e2);
  // Not normalised.
  explicit Quaternion(const MatRot4f& m);

  // Equal directions give the identity, opposite ones a half turn about an axis orthogonal to
  // from.
  void setValue(const Vector3f& from, const Vector3f& to);
  void setValue(float e0, float e1, float e2);
  void setValue(const MatRot4f& m);

  const float* getValue() const { return m_q; }
  void getValue(float& e0, float& e1, float& e2) const;
  // The rotation matrix, no translation.
  void getValue(MatRot4f& m) const;

  float norm() const;
  // Divides by norm() and returns it; a zero quaternion becomes undefined (0/0).
  float normalize();
  float dot(const Quaternion& q) const;

  // this = q * this.
  void multLeftBy(const Quaternion& q);
  // this = this * q.
  void multRightBy(const Quaternion& q);
  // this = this * conj(q), the quotient for a unit q.
  void div(const Quaternion& q);
  Quaternion& operator*=(const Quaternion& q);
  Quaternion& operator/=(const Quaternion& q);
  Quaternion operator*(const Quaternion& q);
  Quaternion operator/(const Quaternion& q);
  Quaternion operator+(const Quaternion& q);
  Quaternion operator-(const Quaternion& q);

  // v rotated by this quaternion (scaled by the squared norm for a non-unit quaternion).
  Vector3f applyOn(const Vector3f& v) const;
  // Spherical interpolation along the shorter arc, not divided by sin(omega): callers normalise.
  // Equal (or nearly equal) orientations give their linear interpolation, a valid rotation.
  void setSLERP(const Quaternion& a, const Quaternion& b, float t);

private:
  float m_q[4];
};
