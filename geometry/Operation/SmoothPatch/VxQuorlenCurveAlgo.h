#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"

class VxNurbsCurveData;
class VxPolylineData;

// The curve companion of the smooth patch surface: a control polyline becomes a cubic NURBS
// curve through every control point, one Bezier segment per polyline segment, its handles
// following the surface's handle rule (VxQuorlenHandles.h). Corner points take the chord
// direction, per-point tensions scale the handles, and segment flags make segments straight.
//
// The polyline is first cleaned (repeated points dropped, a last point equal to the first
// closing it); point and segment numbers below are those of the cleaned polyline.
class VxQuorlenCurveAlgo {
public:
  VxQuorlenCurveAlgo() = default;

  // Not owned; read by buildNurbs.
  void setControlPolyline(VxPolylineData* polyline) { m_controlPolyline = polyline; }
  // Kept for the caller; the curve does not depend on it.
  void setRange(int range) { m_range = range; }
  int getRange() const { return m_range; }

  // The curve into out. False only without a control polyline; a polyline reduced to one point
  // gives true with out untouched.
  bool buildNurbs(VxNurbsCurveData& out);

  // Parameters, set directly by the caller.
  // Per point a tension added to 1 that scales its handles; zero-filled by buildNurbs when
  // empty. Missing values count as 0.
  QsArray<float> m_tensions;
  // Bit i set: point i is a corner (its handles follow the chord).
  QsBoolArray m_cornerFlags;
  // When any bit is set, only the segments whose bit is set are smooth, the others straight.
  // Segment i runs from point i to point i + 1.
  QsBoolArray m_segmentFlags;

private:
  float tension(int i) const { return i < m_tensions.size() ? m_tensions[i] : 0.0f; }

  VxPolylineData* m_controlPolyline = nullptr;
  int m_range = 5;
};
