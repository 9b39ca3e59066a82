#pragma once

class Vector3f;

// Homogeneous point or RGBA quadruple of four floats (x, y, z, w). Norms and normalisation
// include w.
class Vector4f {
public:
  constexpr Vector4f() : m_v{0.0f, 0.0f, 0.0f, 0.0f} {}
  constexpr Vector4f(float x, float y, float z, float w) : m_v{x, y, z, w} {}
  explicit Vector4f(const float* v) : m_v{v[0], v[1], v[2], v[3]} {}
  // (v, 1).
  Vector4f(const Vector3f& v);
  constexpr Vector4f(const Vector4f&) = default;
  Vector4f& operator=(const Vector4f&) = default;

  float x() const { return m_v[0]; }
  float y() const { return m_v[1]; }
  float z() const { return m_v[2]; }
  float w() const { return m_v[3]; }
  float& x() { return m_v[0]; }
  float& y() { return m_v[1]; }
  float& z() { return m_v[2]; }
  float& w() { return m_v[3]; }
  float operator[](int i) const { return m_v[i]; }
  float& operator[](int i) { return m_v[i]; }

  const float* getValue() const { return m_v; }
  float* getValue() { return m_v; }
  void getValue(float& x, float& y, float& z, float& w) const;
  void setValue(float x, float y, float z, float w);
  void setValue(const float* v);

  static void add(Vector4f& out, const Vector4f& a, const Vector4f& b);
  static void sub(Vector4f& out, const Vector4f& a, const Vector4f& b);
  static void mult(Vector4f& out, const Vector4f& v, float s);
  // out = v / s through the reciprocal; a zero divisor writes nothing.
  static void div(Vector4f& out, const Vector4f& v, float s);
  static void inverse(Vector4f& out, const Vector4f& v);
  static float dot(const Vector4f& a, const Vector4f& b);

  Vector4f operator*(float s) const;
  Vector4f& operator*=(float s);
  // A zero divisor gives the zero vector.
  Vector4f operator/(float s) const;
  // A zero divisor leaves the vector unchanged.
  Vector4f& operator/=(float s);
  Vector4f operator+(const Vector4f& b) const;
  Vector4f operator-(const Vector4f& b) const;
  Vector4f& operator+=(const Vector4f& b);
  Vector4f& operator-=(const Vector4f& b);

  float norm2() const;
  float norm() const;
  float normalize();
  float normalize(float length);

  static const Vector4f m_zero;

private:
  float m_v[4];
};
