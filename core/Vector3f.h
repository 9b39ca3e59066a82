#pragma once

#include "core/Tolerance.h"

// Point and direction of three floats, the value type of every geometric interface. Nothing but
// the coordinates is stored, so an array of Vector3f is an array of float triples (OpenGL reads
// it as such). Sums of products are accumulated in double and rounded to float once; the forms
// whose names end in D work and return in double. Cross products go through the current
// math-function set.
class Vector3f {
public:
  constexpr Vector3f() : m_v{0.0f, 0.0f, 0.0f} {}
  constexpr Vector3f(float x, float y, float z) : m_v{x, y, z} {}
  explicit Vector3f(const float* v) : m_v{v[0], v[1], v[2]} {}
  // The vector from a to b.
  Vector3f(const Vector3f& a, const Vector3f& b);
  constexpr Vector3f(const Vector3f&) = default;
  Vector3f& operator=(const Vector3f&) = default;

  float x() const { return m_v[0]; }
  float y() const { return m_v[1]; }
  float z() const { return m_v[2]; }
  float& x() { return m_v[0]; }
  float& y() { return m_v[1]; }
  float& z() { return m_v[2]; }
  // i in 0..2, not tested.
  float operator[](int i) const { return m_v[i]; }
  float& operator[](int i) { return m_v[i]; }

  const float* getValue() const { return m_v; }
  float* getValue() { return m_v; }
  void getValue(float& x, float& y, float& z) const;
  void getValue(float* out) const;
  void setValue(float x, float y, float z);
  void setValue(const float* v);

  static void add(Vector3f& out, const Vector3f& a, const Vector3f& b);
  static void sub(Vector3f& out, const Vector3f& a, const Vector3f& b);
  static void mult(Vector3f& out, const Vector3f& v, float s);
  // out = v / s through the reciprocal; a zero divisor writes nothing.
  static void div(Vector3f& out, const Vector3f& v, float s);
  static void inverse(Vector3f& out, const Vector3f& v);
  static float dot(const Vector3f& a, const Vector3f& b);
  static double dotD(const Vector3f& a, const Vector3f& b);
  static void cross(Vector3f& out, const Vector3f& a, const Vector3f& b);
  // -1 when a - b < -eps, 1 when a - b > eps, else 0 (the difference rounded to float).
  static int compFloat(float a, float b, float eps);

  float dot(const Vector3f& b) const;
  double dotD(const Vector3f& b) const;
  // Dot product.
  float operator*(const Vector3f& b) const;
  Vector3f operator*(float s) const;
  Vector3f& operator*=(float s);
  // A zero divisor gives the zero vector.
  Vector3f operator/(float s) const;
  // A zero divisor leaves the vector unchanged.
  Vector3f& operator/=(float s);
  Vector3f operator+(const Vector3f& b) const;
  Vector3f operator-(const Vector3f& b) const;
  Vector3f& operator+=(const Vector3f& b);
  Vector3f& operator-=(const Vector3f& b);

  Vector3f cross(const Vector3f& b) const;
  Vector3f operator^(const Vector3f& b) const;
  // this = this x b; b may be this.
  Vector3f& selfCross(const Vector3f& b);
  Vector3f multCoords(const Vector3f& b) const;

  float norm2() const;
  float norm() const;
  double norm2D() const;
  double normD() const;
  // Scales to unit length and returns the former length; a zero vector stays and gives 0.
  float normalize();
  // Scales to the given length and returns the divisor norm() / length (0 and unchanged for a
  // zero vector or an infinite length).
  float normalize(float length);

  void swap(Vector3f& other);
  // Exact equality (a NaN coordinate is never equal).
  bool equals(const Vector3f& b) const;
  bool operator==(const Vector3f& b) const { return equals(b); }
  bool operator!=(const Vector3f& b) const { return !equals(b); }
  // -eps <= this - b <= eps for every coordinate; a NaN difference is not rejected.
  bool equalsEps(const Vector3f& b, float eps) const;

  // Unsigned angle in radians, 0 when either vector is zero.
  double angleD(const Vector3f& b) const;
  float angle(const Vector3f& b) const;
  // Cosine of the angle clamped to [-1, 1]; 1 when either vector is zero.
  double cos(const Vector3f& b) const;
  // Angle in [0, 2pi] turning this onto b about n: the angle when n . (this x b) > 0, else
  // 2pi - angle.
  double angleOrientD(const Vector3f& b, const Vector3f& n) const;
  float angleOrient(const Vector3f& b, const Vector3f& n) const;

  // out = e x this with e the axis of the smallest coordinate (ties to the lower axis): orthogonal
  // to this, not normalised.
  void findOrthogonalVector(Vector3f& out) const;
  // this -= (this . n) n for a unit n; always true.
  bool makeOrthogonalTo(const Vector3f& n);

  static const Vector3f m_zero;
  // +X, +Y, +Z, -X, -Y, -Z.
  static const Vector3f m_axis[6];

private:
  float m_v[3];
};

Vector3f operator*(float s, const Vector3f& v);
Vector3f operator-(const Vector3f& v);

bool isZero(const Vector3f& v);
bool isZero(const Vector3f& v, float eps);
bool areEqual(const Vector3f& a, const Vector3f& b);
