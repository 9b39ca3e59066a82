#pragma once

#include "platform/kit/IwVector.h"

// A right-handed orthonormal frame: origin, x and y axes, z = x cross y.
class IwAxis2Placement {
public:
  IwAxis2Placement() = default;

  // x becomes the unit x axis, y the unit axis orthogonal to it in the plane of x and y;
  // 1001 (unchanged) when x is zero or parallel to y.
  IwStatus SetCanonical(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yAxis) {
    IwVector3d x, y, z;
    if (xAxis.MakeUnitOrthoVectors(yAxis, x, y, z) != IW_SUCCESS) return IW_FAILURE;
    m_origin = origin, m_x = x, m_y = y, m_z = z;
    return IW_SUCCESS;
  }
  const IwVector3d& GetOrigin() const { return m_origin; }
  const IwVector3d& GetXAxis() const { return m_x; }
  const IwVector3d& GetYAxis() const { return m_y; }
  const IwVector3d& GetZAxis() const { return m_z; }
  // origin + x·X + y·Y + z·Z
  IwVector3d ToGlobal(const IwVector3d& p) const {
    return m_origin + m_x * p.x() + m_y * p.y() + m_z * p.z();
  }

private:
  IwVector3d m_origin, m_x{1, 0, 0}, m_y{0, 1, 0}, m_z{0, 0, 1};
};
