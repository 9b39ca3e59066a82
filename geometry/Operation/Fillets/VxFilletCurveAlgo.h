#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"

class VxNurbsCurveData;
class VxPolylineData;
class VxPolylineSetData;

// Rounds chosen corners of polylines: each chosen corner point is replaced by a sampled circular
// arc tangent to its two segments, after the radii were limited so that neighbouring arcs fit
// on the segment they share. The caller fills m_radii and m_cornerFlags directly; every polyline
// of the control set indexes them from 0. Missing radii count as 0 and missing flags as clear.
class VxFilletCurveAlgo {
public:
  VxFilletCurveAlgo() = default;

  // The polylines to round (borrowed; they must outlive the build).
  void setControlPolyline(VxPolylineSetData* polylines) { m_controlPolyline = polylines; }
  // Appends every rounded polyline of the control to out, closed like its source. False, out
  // unchanged, when no control is set.
  bool buildFilletCurve(VxPolylineSetData& out);

  // limited = radii, then, segment by segment in a fixed order, the radius at one end of a
  // segment shorter than the sum of its end radii becomes |length - other end's radius| (reduce)
  // or its value in radii (not reduce). limited covers at least every point of first ... last.
  // flags is not consulted.
  static void limitRadius(const QsArray<float>& radii, const Vector3f* first, const Vector3f* last, bool open,
                          const QsBoolArray& flags, QsArray<float>& limited, bool reduce);

  // One round corner of a NURBS curve at parameter t, through the kit: the pieces before and
  // after t, offset by r, cross at the centre X; the circle of radius r about X in the plane
  // through X parallel to XY must come within 0.1 of both pieces. mode 1: out is the first
  // piece, the arc and the second piece joined; other modes: the arc alone. False, out
  // unchanged, where r is below the radius of curvature at a smooth t, or when the split, the
  // offsets, their crossing or the circle fail.
  static bool chamfer(VxNurbsCurveData& out, const VxNurbsCurveData& curve, float t, float r, int mode);

  // Round corners of a NURBS curve at params[i] with radii |radii[i]| (the shorter array counts):
  // for each corner in order, the pieces of the curve before and after it, offset by +r and -r in
  // the plane of the control polygon, cross at the centre X; the last point at distance r from X
  // before the corner and the first after it bound the arc about X that replaces the corner. A
  // corner outside the curve's interval, before the end of the last round, of radius 0, without
  // centre or contacts, or whose arc would turn by (nearly) nothing or a half turn is passed over.
  // A closed curve is rounded across its seam (a corner at both its start and its end is made
  // once). out is the curve's pieces between the rounds (those over 0.001 long) and the arcs,
  // joined. Empty arrays: out is a copy of curve. False, out unchanged, when the kit refuses the
  // curve or the joining.
  static bool chamfer(VxNurbsCurveData& out, const VxNurbsCurveData& curve, const QsArray<float>& params,
                      const QsArray<float>& radii);

  // Fillet arcs of radius r between two separate curves: each curve's offsets by +r and -r
  // (VxThicknessAlgo) are crossed pairwise, and every crossing X whose circle of radius r (plane
  // through X parallel to XY) comes within 0.1 of both curves gives the arc between those
  // contacts, appended to arcs. mode is not used. False, arcs unchanged, when r is not positive,
  // an offset fails or no arc is made.
  static bool chamfer(QsArray<VxNurbsCurveData>& arcs, const VxNurbsCurveData& a, const VxNurbsCurveData& b,
                      float r, int mode);

  QsArray<float> m_radii;
  QsBoolArray m_cornerFlags;
  // Segments of a corner arc (it has m_numSegments + 1 points); 0 keeps its two tangent points.
  int m_numSegments = 5;

private:
  void buildFilletPolyline(const Vector3f* first, const Vector3f* last, bool open, const QsArray<float>& radii,
                           VxPolylineData& out) const;

  VxPolylineSetData* m_controlPolyline = nullptr;
};

// Handle length of the cubic Bezier of a circular arc: (sin a / (1 + sin a)) * (4/3) * r.
float Norme_tg_arc(float r, float angle);
