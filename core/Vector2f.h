#pragma once

// Planar point of two floats (texture coordinates, normalised screen positions). Unlike
// Vector3f, division does not test for a zero divisor and normalisation divides by the length.
class Vector2f {
public:
  constexpr Vector2f() : m_v{0.0f, 0.0f} {}
  constexpr Vector2f(float x, float y) : m_v{x, y} {}
  explicit Vector2f(const float* v) : m_v{v[0], v[1]} {}
  // The vector from a to b.
  Vector2f(const Vector2f& a, const Vector2f& b);
  constexpr Vector2f(const Vector2f&) = default;
  Vector2f& operator=(const Vector2f&) = default;

  float x() const { return m_v[0]; }
  float y() const { return m_v[1]; }
  float& x() { return m_v[0]; }
  float& y() { return m_v[1]; }
  float operator[](int i) const { return m_v[i]; }
  float& operator[](int i) { return m_v[i]; }

  const float* getValue() const { return m_v; }
  float* getValue() { return m_v; }
  void getValue(float& x, float& y) const;
  void setValue(float x, float y);
  void setValue(const float* v);

  static void add(Vector2f& out, const Vector2f& a, const Vector2f& b);
  static void sub(Vector2f& out, const Vector2f& a, const Vector2f& b);
  static void mult(Vector2f& out, const Vector2f& v, float s);
  static void div(Vector2f& out, const Vector2f& v, float s);
  static float dot(const Vector2f& a, const Vector2f& b);
  static int compFloat(float a, float b, float eps);

  float dot(const Vector2f& b) const;
  // x * b.y - y * b.x.
  float cross(const Vector2f& b) const;
  Vector2f operator*(float s) const;
  Vector2f& operator*=(float s);
  Vector2f operator/(float s) const;
  Vector2f& operator/=(float s);
  Vector2f operator+(const Vector2f& b) const;
  Vector2f operator-(const Vector2f& b) const;
  Vector2f& operator+=(const Vector2f& b);
  Vector2f& operator-=(const Vector2f& b);

  float norm2() const;
  float norm() const;
  float normalize();
  float normalize(float length);

  // Polar angle in [0, 2pi), except -pi/2 on the negative y axis; pi/2 for the zero vector.
  float angle() const;
  // Unsigned angle to b, 0 when either vector is zero.
  float angle(const Vector2f& b) const;

  static const Vector2f m_zero;

private:
  float m_v[2];
};
