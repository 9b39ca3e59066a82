#pragma once

#include "geometry/Data/Geometry/VxNurbsCurveData.h"

class MatAff4fBase;
class VxEntity;
class VxPolylineData;
class VxPolylineSetData;

// One section of the skinned, Gordon and N-sided algorithms: a NURBS curve, or a polyline kept in
// that curve's control polyline (nothing else of the curve is then used).
class VxNurbsOrPolylineData {
public:
  VxNurbsOrPolylineData() = default;
  VxNurbsOrPolylineData(const VxNurbsOrPolylineData&) = default;
  VxNurbsOrPolylineData& operator=(const VxNurbsOrPolylineData&) = default;
  ~VxNurbsOrPolylineData() = default;

  bool isPolyline() const { return m_isPolyline; }
  // The control polyline copied out.
  void getPolylineData(VxPolylineData& out) const;
  // The curve copied out.
  void getNurbsData(VxNurbsCurveData& out) const;

  // The curve copied whole (entity passed on for change notification); the flag stays as it was.
  void copyData(const VxNurbsCurveData& curve, VxEntity* entity);
  // The set's first polyline (points and closed flag; none: an empty one) becomes the control
  // polyline and the section a polyline; entity is not used.
  void copyData(const VxPolylineSetData& set, VxEntity* entity);
  // Every control point moved by m.
  void transformPoints(const MatAff4fBase& m);
  // A polyline's points in reverse order; a curve's parametrisation reversed.
  void reversePoints();

  bool m_isPolyline = false;
  VxNurbsCurveData m_curve;
};
