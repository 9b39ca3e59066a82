#pragma once

#include <cmath>
#include <cstdint>

// Common body of the integer pairs Vector2s, Vector2i and Vector2ui (pixel positions and sizes,
// index pairs). Sums, differences and products wrap in the width of the coordinate; dot and norm2
// are 32-bit sums that wrap. Normalisation truncates toward zero, so (3, 4) normalizes to (0, 0).
template <typename T, typename Self>
class IntVector2 {
public:
  constexpr IntVector2() : m_v{0, 0} {}
  constexpr IntVector2(T x, T y) : m_v{x, y} {}
  explicit IntVector2(const T* v) : m_v{v[0], v[1]} {}

  T x() const { return m_v[0]; }
  T y() const { return m_v[1]; }
  T& x() { return m_v[0]; }
  T& y() { return m_v[1]; }
  T operator[](int i) const { return m_v[i]; }
  T& operator[](int i) { return m_v[i]; }

  const T* getValue() const { return m_v; }
  T* getValue() { return m_v; }
  void getValue(T& x, T& y) const {
    x = m_v[0];
    y = m_v[1];
  }
  void setValue(T x, T y) {
    m_v[0] = x;
    m_v[1] = y;
  }
  void setValue(const T* v) { setValue(v[0], v[1]); }

  static void add(Self& out, const Self& a, const Self& b) {
    out.setValue(wrap(u(a.m_v[0]) + u(b.m_v[0])), wrap(u(a.m_v[1]) + u(b.m_v[1])));
  }
  static void sub(Self& out, const Self& a, const Self& b) {
    out.setValue(wrap(u(a.m_v[0]) - u(b.m_v[0])), wrap(u(a.m_v[1]) - u(b.m_v[1])));
  }
  static void mult(Self& out, const Self& v, T s) {
    out.setValue(wrap(u(v.m_v[0]) * u(s)), wrap(u(v.m_v[1]) * u(s)));
  }
  static int dot(const Self& a, const Self& b) {
    return static_cast<int32_t>(u(a.m_v[0]) * u(b.m_v[0]) + u(a.m_v[1]) * u(b.m_v[1]));
  }

  int dot(const Self& b) const { return dot(self(), b); }
  Self operator*(T s) const {
    Self out;
    mult(out, self(), s);
    return out;
  }
  Self& operator*=(T s) {
    mult(self(), self(), s);
    return self();
  }
  Self operator+(const Self& b) const {
    Self out;
    add(out, self(), b);
    return out;
  }
  Self operator-(const Self& b) const {
    Self out;
    sub(out, self(), b);
    return out;
  }
  Self& operator+=(const Self& b) {
    add(self(), self(), b);
    return self();
  }
  Self& operator-=(const Self& b) {
    sub(self(), self(), b);
    return self();
  }
  bool operator==(const Self& b) const { return m_v[0] == b.m_v[0] && m_v[1] == b.m_v[1]; }
  bool operator!=(const Self& b) const { return !(*this == b); }

  int norm2() const { return dot(self(), self()); }
  float norm() const { return std::sqrt(static_cast<float>(norm2())); }
  // Divides by the length (truncating) and returns it; a zero vector stays and gives 0.
  float normalize() { return divideBy(norm()); }
  // Divides by k = norm() / length (truncating) and returns k.
  float normalize(int length) {
    const float n = norm();
    if (n == 0.0f) return 0.0f;
    return divideBy(n / static_cast<float>(length));
  }

protected:
  // Coordinates as unsigned 32-bit values (sign-extended for signed types), where wrapping is
  // defined.
  static uint32_t u(T v) { return static_cast<uint32_t>(v); }
  static T wrap(uint32_t v) { return static_cast<T>(v); }

  float divideBy(float k) {
    if (k == 0.0f) return 0.0f;
    for (T& c : m_v) c = static_cast<T>(std::trunc(static_cast<double>(c) / k));
    return k;
  }

  T m_v[2];

private:
  const Self& self() const { return static_cast<const Self&>(*this); }
  Self& self() { return static_cast<Self&>(*this); }
};
