/*
 * Forwards quaternion algebra and conversions to emf(), with m_q as operand or destination. The
 * norm, the scaling and the choice of axis for opposite directions are worked out here. The
 * constructors share the setValue() overloads, apart from the axis and angle one, which calls
 * emf() directly.
 */
#include "core/Quaternion.h"

#include <cmath>
#include <numbers>

#include "core/CurrentMath.h"
#include "core/MatRot4f.h"
#include "core/Vector3f.h"

using CurrentMath::emf;

Quaternion::Quaternion(const Vector3f& axis, float angle) {
  emf()->axisToQuaternionU(m_q, axis.getValue(), angle);
}

Quaternion::Quaternion(const Vector3f& from, const Vector3f& to) { setValue(from, to); }

Quaternion::Quaternion(float e0, float e1, float e2) { setValue(e0, e1, e2); }

Quaternion::Quaternion(const MatRot4f& m) { setValue(m); }

void Quaternion::setValue(const Vector3f& from, const Vector3f& to) {
  Vector3f axis;
  Vector3f::cross(axis, from, to);
  const float angle = from.angle(to);
  // Parallel directions leave an axis too short for axisToQuaternionU, which then gives the
  // identity; right for equal directions, but opposite ones need a half turn about some axis
  // orthogonal to from.
  if (axis.norm() < tol && angle > std::numbers::pi / 2) {
    from.findOrthogonalVector(axis);
    emf()->axisToQuaternionU(m_q, axis.getValue(), std::numbers::pi_v<float>);
    return;
  }
  emf()->axisToQuaternionU(m_q, axis.getValue(), angle);
}

void Quaternion::setValue(float e0, float e1, float e2) {
  const float e[3] = {e0, e1, e2};
  emf()->eulerToQuaternion(m_q, e);
}

void Quaternion::setValue(const MatRot4f& m) { emf()->RotMatrixToQuaternion(m_q, m.getValue()); }

void Quaternion::getValue(float& e0, float& e1, float& e2) const {
  float e[3];
  emf()->quaternionToEuler(e, m_q);
  e0 = e[0];
  e1 = e[1];
  e2 = e[2];
}

void Quaternion::getValue(MatRot4f& m) const {
  emf()->quaternionToMatrix(m.getValue(), m_q);
  float* v = m.getValue();
  // Clears whatever m held in these three elements, so the result carries the rotation alone.
  v[12] = v[13] = v[14] = 0.0f;
}

float Quaternion::norm() const {
  double sum = 0.0;
  // Summing in double limits rounding; only the total is narrowed. Components 1, 2, 2, 4 sum to 25
  // and give 5.
  for (float c : m_q) sum += double(c) * c;
  return std::sqrt(static_cast<float>(sum));
}

float Quaternion::normalize() {
  // Taken once, before the loop changes the components, and returned as the old length: 0, 0, 3, 4
  // becomes 0, 0, 0.6, 0.8 with result 5. The quaternion must not be zero, since n is the divisor.
  const float n = norm();
  for (float& c : m_q) c /= n;
  return n;
}

float Quaternion::dot(const Quaternion& q) const {
  float d;
  emf()->dotQuaternions(&d, m_q, q.m_q);
  return d;
}

void Quaternion::multLeftBy(const Quaternion& q) {
  // The product overwrites m_q, so the old value is read from a copy. Here q is the left operand.
  const Quaternion copy(*this);
  emf()->multQuaternions(m_q, q.m_q, copy.m_q);
}

void Quaternion::multRightBy(const Quaternion& q) {
  const Quaternion copy(*this);
  emf()->multQuaternions(m_q, copy.m_q, q.m_q);
}

void Quaternion::div(const Quaternion& q) {
  // The quotient overwrites m_q, so the dividend comes from a copy.
  const Quaternion copy(*this);
  emf()->divQuaternionsU(m_q, copy.m_q, q.m_q);
}

Quaternion& Quaternion::operator*=(const Quaternion& q) {
  // Multiplying on the right gives a *= b the operand order of a * b.
  multRightBy(q);
  return *this;
}

Quaternion& Quaternion::operator/=(const Quaternion& q) {
  div(q);
  return *this;
}

Quaternion Quaternion::operator*(const Quaternion& q) {
  Quaternion out;
  // Writing to a separate object leaves both operands intact, even for q * q.
  emf()->multQuaternions(out.m_q, m_q, q.m_q);
  return out;
}

Quaternion Quaternion::operator/(const Quaternion& q) {
  Quaternion out;
  emf()->divQuaternionsU(out.m_q, m_q, q.m_q);
  return out;
}

Quaternion Quaternion::operator+(const Quaternion& q) {
  Quaternion out;
  emf()->addQuaternions(out.m_q, m_q, q.m_q);
  return out;
}

Quaternion Quaternion::operator-(const Quaternion& q) {
  Quaternion out;
  emf()->subQuaternions(out.m_q, m_q, q.m_q);
  return out;
}

Vector3f Quaternion::applyOn(const Vector3f& v) const {
  Vector3f out;
  emf()->applyQuatOn(out.getValue(), m_q, v.getValue());
  return out;
}

void Quaternion::setSLERP(const Quaternion& a, const Quaternion& b, float t) {
  emf()->quaternionSLERP(m_q, a.m_q, b.m_q, t);
}
