#pragma once

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "applayer/corvane/VxBaseClass.h"

#include <cstdint>

// The NURBS extension of a shape: the curve it was built from, its sampling density (points per
// span, "range") and the tessellation tolerances.
class VxNurbsExt : public VxBaseClass {
  K_DECLARE_CLASS(VxNurbsExt)

  // What the shape is built from (getBuiltByNurbs).
  enum BuiltBy : int32_t { e_none = 0, e_curve = 1, e_brep = 2 };

  VxNurbsExt() = default;
  VxNurbsExt(const VxNurbsExt& other)
      : KClass(), MultiRefObject(), VxBaseClass(other), m_curve(other.m_curve), m_builtBy(other.m_builtBy), m_range(other.m_range),
        m_absoluteTolerance(other.m_absoluteTolerance), m_ratio(other.m_ratio) {}
  VxNurbsExt& operator=(const VxNurbsExt&) = delete;

  int getBuiltByNurbs() const { return m_builtBy; }
  void setBuiltByNurbs(int builtBy) { m_builtBy = builtBy; }
  VxNurbsCurveData* getNurbsCurveData() { return &m_curve; }
  const VxNurbsCurveData* getNurbsCurveData() const { return &m_curve; }
  // Points per span of the sampling; values below 1 count as 1.
  int getRange() const { return m_range; }
  void setRange(int range) { m_range = range < 1 ? 1 : range; }
  float getAbsoluteTolerance() const { return m_absoluteTolerance; }
  void setAbsoluteTolerance(float tolerance) { m_absoluteTolerance = tolerance; }
  float getTolerancesRatio() const { return m_ratio; }
  void setTolerancesRatio(float ratio) { m_ratio = ratio; }

protected:
  ~VxNurbsExt() override = default;

private:
  VxNurbsCurveData m_curve;
  int32_t m_builtBy = e_none;
  int32_t m_range = 8;
  float m_absoluteTolerance = 0.001f;
  float m_ratio = 0.5f;
};
