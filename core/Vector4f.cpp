/*
 * Implements the arithmetic and lengths of a four-float vector, treating w like the other
 * coordinates throughout. Operators forward to the static functions, whose loops read and write
 * the same index in each step, so out may be an operand, as the compound operators require. Both
 * normalize() forms build on norm(), and so on dot().
 */
#include "core/Vector4f.h"

#include <cmath>

#include "core/Vector3f.h"

constinit const Vector4f Vector4f::m_zero{};

// Because w becomes 1, the norm of the converted vector differs from that of v: (2, 2, 4) turns
// into (2, 2, 4, 1), whose norm is 5.
Vector4f::Vector4f(const Vector3f& v) : m_v{v.x(), v.y(), v.z(), 1.0f} {}

void Vector4f::getValue(float& x, float& y, float& z, float& w) const {
  x = m_v[0];
  y = m_v[1];
  z = m_v[2];
  w = m_v[3];
}

void Vector4f::setValue(float x, float y, float z, float w) {
  m_v[0] = x;
  m_v[1] = y;
  m_v[2] = z;
  m_v[3] = w;
}

void Vector4f::setValue(const float* v) { setValue(v[0], v[1], v[2], v[3]); }

void Vector4f::add(Vector4f& out, const Vector4f& a, const Vector4f& b) {
  for (int i = 0; i < 4; ++i) out.m_v[i] = a.m_v[i] + b.m_v[i];
}

void Vector4f::sub(Vector4f& out, const Vector4f& a, const Vector4f& b) {
  for (int i = 0; i < 4; ++i) out.m_v[i] = a.m_v[i] - b.m_v[i];
}

void Vector4f::mult(Vector4f& out, const Vector4f& v, float s) {
  for (int i = 0; i < 4; ++i) out.m_v[i] = v.m_v[i] * s;
}

void Vector4f::div(Vector4f& out, const Vector4f& v, float s) {
  if (s == 0.0f) return;
  mult(out, v, 1.0f / s);
}

void Vector4f::inverse(Vector4f& out, const Vector4f& v) {
  for (int i = 0; i < 4; ++i) out.m_v[i] = -v.m_v[i];
}

float Vector4f::dot(const Vector4f& a, const Vector4f& b) {
  // Summing in double leaves a single rounding to float, at the return.
  double sum = 0.0;
  for (int i = 0; i < 4; ++i) sum += double(a.m_v[i]) * b.m_v[i];
  return static_cast<float>(sum);
}

Vector4f Vector4f::operator*(float s) const {
  Vector4f out;
  mult(out, *this, s);
  return out;
}

Vector4f& Vector4f::operator*=(float s) {
  mult(*this, *this, s);
  return *this;
}

Vector4f Vector4f::operator/(float s) const {
  // The zero vector set here is the result when div() skips a zero divisor.
  Vector4f out;
  div(out, *this, s);
  return out;
}

Vector4f& Vector4f::operator/=(float s) {
  div(*this, *this, s);
  return *this;
}

Vector4f Vector4f::operator+(const Vector4f& b) const {
  Vector4f out;
  add(out, *this, b);
  return out;
}

Vector4f Vector4f::operator-(const Vector4f& b) const {
  Vector4f out;
  sub(out, *this, b);
  return out;
}

Vector4f& Vector4f::operator+=(const Vector4f& b) {
  add(*this, *this, b);
  return *this;
}

Vector4f& Vector4f::operator-=(const Vector4f& b) {
  sub(*this, *this, b);
  return *this;
}

float Vector4f::norm2() const { return dot(*this, *this); }

float Vector4f::norm() const { return std::sqrt(norm2()); }

float Vector4f::normalize() {
  const float n = norm();
  if (n == 0.0f) return 0.0f;
  mult(*this, *this, 1.0f / n);
  return n;
}

float Vector4f::normalize(float length) {
  const float n = norm();
  if (n == 0.0f) return 0.0f;
  const float k = n / length;
  // An infinite length gives k = 0 and leaves the vector unchanged. For a finite one, (2, 2, 4, 1)
  // scaled to 10 has k = 5 / 10 = 0.5, becomes (4, 4, 8, 2) and returns 0.5.
  if (k == 0.0f) return 0.0f;
  mult(*this, *this, 1.0f / k);
  return k;
}
