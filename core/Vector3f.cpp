/*
 * Implements the arithmetic, products, lengths and angles of a three-float vector. Operators
 * forward to static functions taking an out parameter; the coordinate-wise ones compute all three
 * results before setValue() stores any, so out may be an operand, as the compound operators
 * require. Dot products and norms all come from dotD(), and the float forms round its result.
 * Cross products are handed to the current EnhancedMathFunctions object, so one must be available
 * before cross() or anything built on it, such as angleOrientD() or findOrthogonalVector(), is
 * called.
 */
#include "core/Vector3f.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/EnhancedMathFunctions.h"

// constinit fixes these constants at compile time, so initialisers of static objects elsewhere can
// read them whatever the order in which they run.
constinit const Vector3f Vector3f::m_zero{};
constinit const Vector3f Vector3f::m_axis[6] = {{1.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 0.0f},
                                                {0.0f, 0.0f, 1.0f},  {-1.0f, 0.0f, 0.0f},
                                                {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};

Vector3f::Vector3f(const Vector3f& a, const Vector3f& b)
    : m_v{b.m_v[0] - a.m_v[0], b.m_v[1] - a.m_v[1], b.m_v[2] - a.m_v[2]} {}

void Vector3f::getValue(float& x, float& y, float& z) const {
  x = m_v[0];
  y = m_v[1];
  z = m_v[2];
}

void Vector3f::getValue(float* out) const {
  out[0] = m_v[0];
  out[1] = m_v[1];
  out[2] = m_v[2];
}

void Vector3f::setValue(float x, float y, float z) {
  m_v[0] = x;
  m_v[1] = y;
  m_v[2] = z;
}

void Vector3f::setValue(const float* v) { setValue(v[0], v[1], v[2]); }

void Vector3f::add(Vector3f& out, const Vector3f& a, const Vector3f& b) {
  out.setValue(a.m_v[0] + b.m_v[0], a.m_v[1] + b.m_v[1], a.m_v[2] + b.m_v[2]);
}

void Vector3f::sub(Vector3f& out, const Vector3f& a, const Vector3f& b) {
  out.setValue(a.m_v[0] - b.m_v[0], a.m_v[1] - b.m_v[1], a.m_v[2] - b.m_v[2]);
}

void Vector3f::mult(Vector3f& out, const Vector3f& v, float s) {
  out.setValue(v.m_v[0] * s, v.m_v[1] * s, v.m_v[2] * s);
}

void Vector3f::div(Vector3f& out, const Vector3f& v, float s) {
  if (s == 0.0f) return;
  mult(out, v, 1.0f / s);
}

void Vector3f::inverse(Vector3f& out, const Vector3f& v) {
  out.setValue(-v.m_v[0], -v.m_v[1], -v.m_v[2]);
}

float Vector3f::dot(const Vector3f& a, const Vector3f& b) { return static_cast<float>(dotD(a, b)); }

double Vector3f::dotD(const Vector3f& a, const Vector3f& b) {
  // The product of two floats fits exactly in a double, so only the additions round here.
  return double(a.m_v[0]) * b.m_v[0] + double(a.m_v[1]) * b.m_v[1] + double(a.m_v[2]) * b.m_v[2];
}

void Vector3f::cross(Vector3f& out, const Vector3f& a, const Vector3f& b) {
  EnhancedMathFunctions::getCurrent()->cross(out.m_v, a.m_v, b.m_v);
}

int Vector3f::compFloat(float a, float b, float eps) {
  const float d = a - b;
  // A NaN difference fails both tests and therefore compares as 0, the same as equal values.
  if (d < -eps) return -1;
  if (d > eps) return 1;
  return 0;
}

float Vector3f::dot(const Vector3f& b) const { return dot(*this, b); }

double Vector3f::dotD(const Vector3f& b) const { return dotD(*this, b); }

float Vector3f::operator*(const Vector3f& b) const { return dot(*this, b); }

Vector3f Vector3f::operator*(float s) const {
  Vector3f out;
  mult(out, *this, s);
  return out;
}

Vector3f& Vector3f::operator*=(float s) {
  mult(*this, *this, s);
  return *this;
}

Vector3f Vector3f::operator/(float s) const {
  // out starts as the zero vector, and that is what remains when div() returns without writing.
  Vector3f out;
  div(out, *this, s);
  return out;
}

Vector3f& Vector3f::operator/=(float s) {
  div(*this, *this, s);
  return *this;
}

Vector3f Vector3f::operator+(const Vector3f& b) const {
  Vector3f out;
  add(out, *this, b);
  return out;
}

Vector3f Vector3f::operator-(const Vector3f& b) const {
  Vector3f out;
  sub(out, *this, b);
  return out;
}

Vector3f& Vector3f::operator+=(const Vector3f& b) {
  add(*this, *this, b);
  return *this;
}

Vector3f& Vector3f::operator-=(const Vector3f& b) {
  sub(*this, *this, b);
  return *this;
}

Vector3f Vector3f::cross(const Vector3f& b) const {
  Vector3f out;
  cross(out, *this, b);
  return out;
}

Vector3f Vector3f::operator^(const Vector3f& b) const { return cross(b); }

Vector3f& Vector3f::selfCross(const Vector3f& b) {
  // The product is completed in a separate vector, so no operand is overwritten while it is still
  // being read.
  const Vector3f product = cross(b);
  *this = product;
  return *this;
}

Vector3f Vector3f::multCoords(const Vector3f& b) const {
  return {m_v[0] * b.m_v[0], m_v[1] * b.m_v[1], m_v[2] * b.m_v[2]};
}

float Vector3f::norm2() const { return static_cast<float>(norm2D()); }

float Vector3f::norm() const { return std::sqrt(norm2()); }

double Vector3f::norm2D() const { return dotD(*this, *this); }

double Vector3f::normD() const { return std::sqrt(norm2D()); }

float Vector3f::normalize() {
  const float n = norm();
  // norm2() is rounded to float before the root, so a vector with coordinates near 1e-23 also has
  // n = 0 and stays as it is.
  if (n == 0.0f) return 0.0f;
  mult(*this, *this, 1.0f / n);
  return n;
}

float Vector3f::normalize(float length) {
  const float n = norm();
  if (n == 0.0f) return 0.0f;
  const float k = n / length;
  // This guards the reciprocal below. Normally (0, 3, 4) scaled to 10 has n = 5 and k = 0.5, is
  // multiplied by 2 to give (0, 6, 8), and 0.5 is returned. A length of 0 makes k infinite and its
  // reciprocal 0, which gives the zero vector.
  if (k == 0.0f) return 0.0f;
  mult(*this, *this, 1.0f / k);
  return k;
}

void Vector3f::swap(Vector3f& other) {
  for (int i = 0; i < 3; ++i) std::swap(m_v[i], other.m_v[i]);
}

bool Vector3f::equals(const Vector3f& b) const {
  return m_v[0] == b.m_v[0] && m_v[1] == b.m_v[1] && m_v[2] == b.m_v[2];
}

bool Vector3f::equalsEps(const Vector3f& b, float eps) const {
  for (int i = 0; i < 3; ++i) {
    const float d = m_v[i] - b.m_v[i];
    if (d < -eps || d > eps) return false;
  }
  return true;
}

double Vector3f::angleD(const Vector3f& b) const {
  const double p = normD() * b.normD();
  if (p == 0.0) return 0.0;
  const double c = dotD(b) / p;
  // Rounding can carry c slightly outside [-1, 1], where acos() returns a NaN, so the ends are
  // handled apart. A c that is itself a NaN fails both tests and gives 0.
  if (c <= -1.0) return std::numbers::pi;
  if (c < 1.0) return std::acos(c);
  return 0.0;
}

float Vector3f::angle(const Vector3f& b) const { return static_cast<float>(angleD(b)); }

double Vector3f::cos(const Vector3f& b) const {
  const double p = normD() * b.normD();
  // 1 is the cosine of the 0 that angleD() returns for a zero vector, so the two agree.
  if (p == 0.0) return 1.0;
  const double c = dotD(b) / p;
  if (c < -1.0) return -1.0;
  if (c > 1.0) return 1.0;
  return c;
}

double Vector3f::angleOrientD(const Vector3f& b, const Vector3f& n) const {
  const double a = angleD(b);
  const float s = n.dot(cross(b));
  // With this = +X and b = +Y, n = +Z gives s = 1 and the angle pi/2, while n = -Z gives s = -1
  // and 3pi/2. Parallel vectors have s = 0 and take the second branch: equal directions return 2pi
  // rather than 0, opposite ones pi.
  return s > 0.0f ? a : 2.0 * std::numbers::pi - a;
}

float Vector3f::angleOrient(const Vector3f& b, const Vector3f& n) const {
  return static_cast<float>(angleOrientD(b, n));
}

void Vector3f::findOrthogonalVector(Vector3f& out) const {
  const float ax = std::fabs(m_v[0]), ay = std::fabs(m_v[1]), az = std::fabs(m_v[2]);
  // The axis of the smallest coordinate is the one furthest from parallel to this vector, which
  // keeps the product well away from zero length. For (1, 2, 3) axis 0 stays chosen and the result
  // is (0, -3, 2). A zero vector gives a zero result.
  int axis = 0;
  if (ay < ax) axis = 1;
  if (az < std::fabs(m_v[axis])) axis = 2;
  cross(out, m_axis[axis], *this);
}

bool Vector3f::makeOrthogonalTo(const Vector3f& n) {
  // d must be taken before the loop, since the loop changes the coordinates it is computed from.
  // With n = (0, 0, 1), (1, 2, 3) has d = 3 and becomes (1, 2, 0).
  const float d = dot(n);
  for (int i = 0; i < 3; ++i) m_v[i] -= d * n.m_v[i];
  return true;
}

Vector3f operator*(float s, const Vector3f& v) { return v * s; }

Vector3f operator-(const Vector3f& v) { return {-v.x(), -v.y(), -v.z()}; }

bool isZero(const Vector3f& v) { return isZero(v.x()) && isZero(v.y()) && isZero(v.z()); }

bool isZero(const Vector3f& v, float eps) {
  return isZero(v.x(), eps) && isZero(v.y(), eps) && isZero(v.z(), eps);
}

// The tolerance applies to each coordinate, not to the distance: a difference of 0.00009 on all
// three axes still counts as equal, although its length is about 0.00016.
bool areEqual(const Vector3f& a, const Vector3f& b) { return isZero(a - b); }
