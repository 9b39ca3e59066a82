#include "core/Plane.h"

#include <cmath>

Plane::Plane() : normal(0.0f, 0.0f, 1.0f), distance(0.0f) {}

Plane::Plane(const Vector3f& n, const Vector3f& p) : normal(0.0f, 0.0f, 0.0f), distance(0.0f) {
  setNormal(n);
  distance = -normal.dot(p);
}

void Plane::setNormal(const Vector3f& v) {
  const float n = v.norm();
  if (isZero(n)) return;
  normal = v / n;
}

void Plane::setFromNormalPoint(const Vector3f& n, const Vector3f& p) {
  setNormal(n);
  distance = -normal.dot(p);
}

void Plane::setFrom3Pts(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
  Vector3f n;
  Vector3f::cross(n, b - a, c - a);
  setNormal(n);
  distance = -normal.dot(a);
}

void Plane::findPoint(Vector3f& out) const {
  // Both the squared length and the factor are single-precision values.
  const float n2 = normal.norm2();
  const float k = static_cast<float>(-static_cast<double>(distance) / n2);
  out = normal * k;
}

void Plane::setMediator(const Vector3f& a, const Vector3f& b) {
  setNormal(b - a);
  const Vector3f m = (a + b) * 0.5f;
  distance = -normal.dot(m);
}

void Plane::findUVAxis(QsLine& u, QsLine& v) const {
  // Auxiliary axis: the one of the normal's smallest coordinate, ties to the lower axis, so that
  // it is as far from the normal as an axis can be.
  const float ax = std::fabs(normal.x());
  const float ay = std::fabs(normal.y());
  const float az = std::fabs(normal.z());
  int axis = 2;
  if (ax <= ay && ax <= az)
    axis = 0;
  else if (ay <= az)
    axis = 1;

  Vector3f p;
  findPoint(p);
  Vector3f a;
  Vector3f::cross(a, Vector3f::m_axis[axis], normal);
  u.origin = p;
  u.setDir(a);
  Vector3f b;
  Vector3f::cross(b, normal, a);
  v.origin = p;
  v.setDir(b);
}
