#pragma once

#include "platform/kit/IwStatus.h"

// The kit's double-precision vectors and points. Equality is the kit's point equality: the
// coordinate differences, summed, stay below 1e-12 times (the largest absolute coordinate + 1),
// a relative test rather than a tolerance, which joining curves end to end relies on.
class IwVector3d {
public:
  IwVector3d() = default;
  IwVector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

  double x() const { return m_x; }
  double y() const { return m_y; }
  double z() const { return m_z; }
  void Set(double x, double y, double z) { m_x = x, m_y = y, m_z = z; }
  double operator[](int i) const { return i == 0 ? m_x : i == 1 ? m_y : m_z; }

  IwVector3d operator+(const IwVector3d& v) const { return {m_x + v.m_x, m_y + v.m_y, m_z + v.m_z}; }
  IwVector3d operator-(const IwVector3d& v) const { return {m_x - v.m_x, m_y - v.m_y, m_z - v.m_z}; }
  IwVector3d operator-() const { return {-m_x, -m_y, -m_z}; }
  IwVector3d operator*(double s) const { return {m_x * s, m_y * s, m_z * s}; }
  IwVector3d operator/(double s) const { return {m_x / s, m_y / s, m_z / s}; }
  IwVector3d& operator+=(const IwVector3d& v) { return *this = *this + v; }
  IwVector3d& operator-=(const IwVector3d& v) { return *this = *this - v; }
  IwVector3d& operator*=(double s) { return *this = *this * s; }
  bool operator==(const IwVector3d& v) const;
  bool operator!=(const IwVector3d& v) const { return !(*this == v); }

  double Dot(const IwVector3d& v) const { return m_x * v.m_x + m_y * v.m_y + m_z * v.m_z; }
  IwVector3d Cross(const IwVector3d& v) const {
    return {m_y * v.m_z - m_z * v.m_y, m_z * v.m_x - m_x * v.m_z, m_x * v.m_y - m_y * v.m_x};
  }
  // Inline (the builtins spare every includer <cmath>): the polygonal code asks them in its
  // innermost loops.
  double Length() const { return __builtin_sqrt(Dot(*this)); }
  double DistanceBetween(const IwVector3d& v) const { return (*this - v).Length(); }

  // Scales to length 1; 1001 (unchanged) for a zero or non-finite vector.
  IwStatus Unitize() {
    const double length = Length();
    if (!(length > 0.0) || !__builtin_isfinite(length)) return IW_FAILURE;
    m_x /= length;
    m_y /= length;
    m_z /= length;
    return IW_SUCCESS;
  }
  // Angle to v in radians, 0 … pi; 1001 when either vector is zero.
  IwStatus AngleBetween(const IwVector3d& v, double& angle) const;
  // Angle from this vector to v counter-clockwise about axis, 0 … 2 pi.
  IwStatus CCWAngleBetween(const IwVector3d& v, const IwVector3d& axis, double& angle) const;
  // Unit x along this vector, z along x cross hint, y = z cross x; 1001 when this vector is zero
  // or parallel to the hint.
  IwStatus MakeUnitOrthoVectors(const IwVector3d& hint, IwVector3d& xAxis, IwVector3d& yAxis,
                                IwVector3d& zAxis) const;

private:
  double m_x = 0.0, m_y = 0.0, m_z = 0.0;
};

using IwPoint3d = IwVector3d;

class IwVector2d {
public:
  IwVector2d() = default;
  IwVector2d(double x, double y) : m_x(x), m_y(y) {}

  double x() const { return m_x; }
  double y() const { return m_y; }
  void Set(double x, double y) { m_x = x, m_y = y; }

  IwVector2d operator+(const IwVector2d& v) const { return {m_x + v.m_x, m_y + v.m_y}; }
  IwVector2d operator-(const IwVector2d& v) const { return {m_x - v.m_x, m_y - v.m_y}; }
  IwVector2d operator*(double s) const { return {m_x * s, m_y * s}; }
  bool operator==(const IwVector2d& v) const;
  bool operator!=(const IwVector2d& v) const { return !(*this == v); }

  double Dot(const IwVector2d& v) const { return m_x * v.m_x + m_y * v.m_y; }
  double Length() const;
  IwStatus Unitize();

private:
  double m_x = 0.0, m_y = 0.0;
};

using IwPoint2d = IwVector2d;
