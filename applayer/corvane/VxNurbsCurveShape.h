#pragma once

#include "applayer/corvane/VxShape.h"

class VxNurbsCurveData;
class VxNurbsExt;
class VxPolylineSetGeom;

// A NURBS curve node: its NURBS extension holds the curve, and its polyline-set geometry holds
// the curve sampled at the extension's range, rebuilt at each exchange of the curve.
class VxNurbsCurveShape : public VxShape {
  K_DECLARE_CLASS(VxNurbsCurveShape)

  VxNurbsCurveShape();

  VxNurbsExt* getNurbsExt() const { return m_ext; }
  const VxNurbsCurveData& getNurbsCurve() const;
  VxPolylineSetGeom* getPolylineSetGeom() const;

  // Exchanges the curve with curve (recorded for undo) and samples it again.
  void swapNurbsCurve(VxNurbsCurveData& curve);
  void copyNurbsCurve(const VxNurbsCurveData& curve);
  // False, nothing changed, when the degree is refused.
  bool setDegree(int degree);
  // Samples the curve into the polyline geometry; a curve the kit refuses gives its control
  // polygon, an empty curve an empty set.
  void updateSampling();

  // Undo's exchange.
  void restoreNurbsCurve(VxNurbsCurveData& curve);

  void setAllowBezierEdition(bool allow) { m_allowBezier = allow; }
  void setEditModeSave(int mode) { m_editModeSave = mode; }

protected:
  ~VxNurbsCurveShape() override;

private:
  VxNurbsExt* m_ext;
  bool m_allowBezier = false;
  int32_t m_editModeSave = 0;
};
