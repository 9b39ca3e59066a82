/*
 * Stores a section's points in one curve record whether it is a curve or a polyline, so copying
 * and transforming share a path and only reversal has to look at the flag.
 */
#include "geometry/Operation/Curves/VxNurbsOrPolylineData.h"

#include "core/MatAff4fBase.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include <algorithm>

void VxNurbsOrPolylineData::getPolylineData(VxPolylineData& out) const { out.copyData(*m_curve.getCVs()); }

void VxNurbsOrPolylineData::getNurbsData(VxNurbsCurveData& out) const { out.copyData(m_curve); }

void VxNurbsOrPolylineData::copyData(const VxNurbsCurveData& curve, VxEntity* entity) {
  m_curve.copyData(curve, entity);
}

void VxNurbsOrPolylineData::copyData(const VxPolylineSetData& set, VxEntity*) {
  VxPolylineData first;
  if (set.getNumPolylines() > 0) set.getPolylineData(0, first);
  first.m_numAddedPoints = first.getNumPoints();
  m_curve.setCVs(first, false);
  m_isPolyline = true;
}

void VxNurbsOrPolylineData::transformPoints(const MatAff4fBase& m) {
  // Weights and knots need no change, because an affine map of a NURBS curve acts on its control
  // points alone.
  for (Vector3f& p : m_curve.getCVs()->m_points) p = m * p;
}

void VxNurbsOrPolylineData::reversePoints() {
  if (!m_isPolyline) {
    VxNurbsCurveAlgo::reverseParametrization(m_curve);
    return;
  }
  // A polyline uses nothing but its points, so flipping their order is the whole reversal.
  QsArray<Vector3f>& points = m_curve.getCVs()->m_points;
  std::reverse(points.vbegin(), points.vend());
}
