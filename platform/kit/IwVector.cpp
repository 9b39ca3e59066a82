/*
 * Implements the vectors' relative equality, angles and orthonormal frame. The angle and frame
 * functions test lengths first and write their results only on success; CCWAngleBetween builds on
 * AngleBetween.
 */
#include "platform/kit/IwVector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRelativeEquality = 1e-12;

bool pointsEqual(const double* a, const double* b, int n) {
  double difference = 0.0, largest = 0.0;
  for (int i = 0; i < n; ++i) {
    difference += std::fabs(a[i] - b[i]);
    largest = std::max({largest, std::fabs(a[i]), std::fabs(b[i])});
  }
  // Near coordinate 1000 the bound is about 1e-9, near the origin 1e-12. A NaN makes the test
  // false, so a vector holding one does not equal itself.
  return difference < kRelativeEquality * (largest + 1.0);
}

}  // namespace

bool IwVector3d::operator==(const IwVector3d& v) const {
  const double a[3] = {m_x, m_y, m_z}, b[3] = {v.m_x, v.m_y, v.m_z};
  return pointsEqual(a, b, 3);
}

IwStatus IwVector3d::AngleBetween(const IwVector3d& v, double& angle) const {
  const double lengths = Length() * v.Length();
  if (!(lengths > 0.0) || !std::isfinite(lengths)) return IW_FAILURE;
  // atan2 of the sine and cosine keeps small angles accurate where acos would not.
  angle = std::atan2(Cross(v).Length(), Dot(v));
  return IW_SUCCESS;
}

IwStatus IwVector3d::CCWAngleBetween(const IwVector3d& v, const IwVector3d& axis,
                                     double& angle) const {
  if (AngleBetween(v, angle) != IW_SUCCESS) return IW_FAILURE;
  // The side of the axis picks the turn: from (1, 0, 0) to (0, -1, 0) about +z the dot is -1, so
  // pi/2 becomes 3 pi/2.
  if (Cross(v).Dot(axis) < 0.0) angle = 2.0 * M_PI - angle;
  return IW_SUCCESS;
}

IwStatus IwVector3d::MakeUnitOrthoVectors(const IwVector3d& hint, IwVector3d& xAxis,
                                          IwVector3d& yAxis, IwVector3d& zAxis) const {
  IwVector3d x = *this;
  if (x.Unitize() != IW_SUCCESS) return IW_FAILURE;
  IwVector3d z = x.Cross(hint);
  // The length of z is the hint's length times the sine of the angle between them, so the test
  // scales with the hint; a zero hint fails too, as 0 <= 0.
  if (z.Length() <= kRelativeEquality * hint.Length() || z.Unitize() != IW_SUCCESS)
    return IW_FAILURE;
  xAxis = x;
  zAxis = z;
  yAxis = z.Cross(x);
  return IW_SUCCESS;
}

bool IwVector2d::operator==(const IwVector2d& v) const {
  const double a[2] = {m_x, m_y}, b[2] = {v.m_x, v.m_y};
  return pointsEqual(a, b, 2);
}

double IwVector2d::Length() const { return std::sqrt(Dot(*this)); }

IwStatus IwVector2d::Unitize() {
  const double length = Length();
  if (!(length > 0.0) || !std::isfinite(length)) return IW_FAILURE;
  *this = *this * (1.0 / length);
  return IW_SUCCESS;
}
