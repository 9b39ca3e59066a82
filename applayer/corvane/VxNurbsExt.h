#pragma once

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "applayer/corvane/VxBaseClass.h"

class VxNurbsSurfaceData;

#include <cstdint>

// The NURBS extension of a shape: the curve it was built from, its sampling density (points per
// span, "range"), the tessellation driver of its surfaces and the tessellation tolerances. The
// application's creation tolerances (how new NURBS objects get theirs) are class-wide.
class VxNurbsExt : public VxBaseClass {
  K_DECLARE_CLASS(VxNurbsExt)

  // What the shape is built from (getBuiltByNurbs).
  enum BuiltBy : int32_t { e_none = 0, e_curve = 1, e_brep = 2 };

  VxNurbsExt() = default;
  VxNurbsExt(const VxNurbsExt& other)
      : KClass(), MultiRefObject(), VxBaseClass(other), m_curve(other.m_curve), m_builtBy(other.m_builtBy), m_range(other.m_range),
        m_absoluteTolerance(other.m_absoluteTolerance), m_ratio(other.m_ratio), m_tessDriver(other.m_tessDriver) {}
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
  void setToleranceRatio(float ratio) { m_ratio = ratio; }
  // The driver of the surfaces' tessellation; the shape re-tessellates when it is handed back.
  const VxTessDriver& getTessDriver() const { return m_tessDriver; }
  void setTessDriver(const VxTessDriver& driver) { m_tessDriver = driver; }

  // Creation tolerances: mode 0 uses the absolute tolerance, mode 1 the ratio (of a new object's
  // size). Non-finite or negative values are refused (false, nothing changed).
  static int getCreationTolMode() { return s_creationTolMode; }
  static float getCreationAbsTol() { return s_creationAbsTol; }
  static float getCreationTolRatio() { return s_creationTolRatio; }
  static bool setCreationTolerances(int mode, float absolute, float ratio);
  // The tolerance of a new b-rep made of surface: the absolute tolerance in mode 0; in mode 1
  // the ratio of a thousandth of the control points' box diagonal (at least the ratio of
  // 0.001).
  static double precomputeTolFromCreationMode(const VxNurbsSurfaceData& surface);

protected:
  ~VxNurbsExt() override = default;

private:
  VxNurbsCurveData m_curve;
  int32_t m_builtBy = e_none;
  int32_t m_range = 8;
  float m_absoluteTolerance = 0.001f;
  float m_ratio = 0.5f;
  VxTessDriver m_tessDriver;

  static inline int s_creationTolMode = 0;
  static inline float s_creationAbsTol = 0.001f;
  static inline float s_creationTolRatio = 0.5f;
};
