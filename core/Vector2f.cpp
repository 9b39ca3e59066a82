/*
 * Implements the arithmetic, lengths and angles of a two-float vector. The operators pass their
 * operands to the static add(), sub(), mult() and div(), which write through setValue(). Both
 * results are computed as arguments before either coordinate is stored, so out may be one of the
 * operands; the compound operators depend on this. Lengths, and through them normalisation and the
 * angle between two vectors, rest on the static dot().
 */
#include "core/Vector2f.h"

#include <cmath>
#include <numbers>

#include "core/Vector3f.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

constinit const Vector2f Vector2f::m_zero{};

Vector2f::Vector2f(const Vector2f& a, const Vector2f& b)
    : m_v{b.m_v[0] - a.m_v[0], b.m_v[1] - a.m_v[1]} {}

void Vector2f::getValue(float& x, float& y) const {
  x = m_v[0];
  y = m_v[1];
}

void Vector2f::setValue(float x, float y) {
  m_v[0] = x;
  m_v[1] = y;
}

void Vector2f::setValue(const float* v) { setValue(v[0], v[1]); }

void Vector2f::add(Vector2f& out, const Vector2f& a, const Vector2f& b) {
  out.setValue(a.m_v[0] + b.m_v[0], a.m_v[1] + b.m_v[1]);
}

void Vector2f::sub(Vector2f& out, const Vector2f& a, const Vector2f& b) {
  out.setValue(a.m_v[0] - b.m_v[0], a.m_v[1] - b.m_v[1]);
}

void Vector2f::mult(Vector2f& out, const Vector2f& v, float s) {
  out.setValue(v.m_v[0] * s, v.m_v[1] * s);
}

void Vector2f::div(Vector2f& out, const Vector2f& v, float s) {
  out.setValue(v.m_v[0] / s, v.m_v[1] / s);
}

float Vector2f::dot(const Vector2f& a, const Vector2f& b) {
  return static_cast<float>(double(a.m_v[0]) * b.m_v[0] + double(a.m_v[1]) * b.m_v[1]);
}

int Vector2f::compFloat(float a, float b, float eps) { return Vector3f::compFloat(a, b, eps); }

float Vector2f::dot(const Vector2f& b) const { return dot(*this, b); }

float Vector2f::cross(const Vector2f& b) const {
  return static_cast<float>(double(m_v[0]) * b.m_v[1] - double(m_v[1]) * b.m_v[0]);
}

Vector2f Vector2f::operator*(float s) const {
  Vector2f out;
  mult(out, *this, s);
  return out;
}

Vector2f& Vector2f::operator*=(float s) {
  mult(*this, *this, s);
  return *this;
}

Vector2f Vector2f::operator/(float s) const {
  Vector2f out;
  div(out, *this, s);
  return out;
}

Vector2f& Vector2f::operator/=(float s) {
  div(*this, *this, s);
  return *this;
}

Vector2f Vector2f::operator+(const Vector2f& b) const {
  Vector2f out;
  add(out, *this, b);
  return out;
}

Vector2f Vector2f::operator-(const Vector2f& b) const {
  Vector2f out;
  sub(out, *this, b);
  return out;
}

Vector2f& Vector2f::operator+=(const Vector2f& b) {
  add(*this, *this, b);
  return *this;
}

Vector2f& Vector2f::operator-=(const Vector2f& b) {
  sub(*this, *this, b);
  return *this;
}

float Vector2f::norm2() const { return dot(*this, *this); }

float Vector2f::norm() const { return std::sqrt(norm2()); }

float Vector2f::normalize() {
  const float n = norm();
  if (n == 0.0f) return 0.0f;
  div(*this, *this, n);
  return n;
}

float Vector2f::normalize(float length) {
  const float n = norm();
  if (n == 0.0f) return 0.0f;
  // The divisor is relative to the wanted length: (3, 4) scaled to 10 has n = 5 and k = 0.5,
  // becomes (6, 8) and returns 0.5, not the former length.
  const float k = n / length;
  div(*this, *this, k);
  return k;
}

float Vector2f::angle() const {
  const float x = m_v[0], y = m_v[1];
  if (x == 0.0f) return y >= 0.0f ? kPi / 2 : -kPi / 2;
  // atan() covers only (-pi/2, pi/2), so the quadrant comes from the signs: (-1, -1) gives pi/4 +
  // pi = 5pi/4, and (1, -1) gives -pi/4 + 2pi = 7pi/4.
  const float a = std::atan(y / x);
  if (x < 0.0f) return a + kPi;
  if (y >= 0.0f) return a;
  return a + 2 * kPi;
}

float Vector2f::angle(const Vector2f& b) const {
  const float p = norm() * b.norm();
  if (p == 0.0f) return 0.0f;
  const float c = dot(b) / p;
  // Rounding can push c slightly past -1 or 1, where acos() would return a NaN, so both ends are
  // answered without calling it.
  if (c <= -1.0f) return kPi;
  if (c < 1.0f) return std::acos(c);
  return 0.0f;
}
