#pragma once

class VxNurbsCurveData;
class VxNurbsSurfaceData;

// One trimming curve handed to the kit: a surface and a curve in its parameter plane, both
// borrowed. The pointers start null; a copy starts null too (it is filled by its user).
class VxTrimmingCurveData {
public:
  VxTrimmingCurveData() = default;
  VxTrimmingCurveData(const VxTrimmingCurveData&) {}

  VxNurbsSurfaceData* getSurface() const { return m_surface; }
  void setSurface(VxNurbsSurfaceData* surface) { m_surface = surface; }
  VxNurbsCurveData* getUVCurve() const { return m_UVCurve; }
  void setUVCurve(VxNurbsCurveData* curve) { m_UVCurve = curve; }

private:
  VxNurbsSurfaceData* m_surface = nullptr;
  VxNurbsCurveData* m_UVCurve = nullptr;
};
