#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"

#include <cstdint>

class VxNurbsCurveData;
class VxPolylineData;

// Curves through the points of a polyline: a cubic (or the degree asked for) interpolating the
// points at their chord-length parameters, optionally sampled straight back into a polyline. A
// closed polyline gives a closed curve through its first point again, with equal end tangents.
// The object holds a view of the points (not owned: they must outlive its use).
class VxInterpolatedCurveAlgo {
public:
  // How computeParameters spaces the parameters: handed to the kit as its kinds 1, 2 and 3 (any
  // other value as 1).
  enum e_interpolatedMode { e_uniform = 0, e_chordLength = 1, e_centripetal = 2 };

  VxInterpolatedCurveAlgo() = default;
  void setPoints(const VxPolylineDataPtr& points) { m_points = points; }

  // buildInterpolatedNurbsCurve on the held points.
  int32_t buildCurve(VxPolylineData& out, int perSpan, int kitCount) const;
  // buildInterpolatedNurbsCVs on the held points.
  int32_t buildNurbs(VxNurbsCurveData& curve, QsArray<float>& parameters, int kitCount, const Vector3f* startTangent,
                     const Vector3f* endTangent) const;

  // The curve through the points with the degree kitCount (lowered to what the points allow) and
  // the points' chord-length parameters; two points of an open polyline give a straight degree-1
  // segment (parameters untouched). End tangents: both given for an open polyline, or the
  // closure tangent at both ends of a closed one. 1000; 1001 for fewer than two points; the
  // kit's code when its interpolation fails (curve and parameters untouched).
  static int32_t buildInterpolatedNurbsCVs(VxNurbsCurveData& curve, QsArray<float>& parameters,
                                           const VxPolylineDataPtr& points, int kitCount, const Vector3f* startTangent,
                                           const Vector3f* endTangent);
  // The interpolated curve sampled with perSpan points between consecutive input points (which
  // are among them) and, when open, the last input point; out untouched on failure.
  static int32_t buildInterpolatedNurbsCurve(VxPolylineData& out, const VxPolylineDataPtr& points, int perSpan,
                                             int kitCount);
  // One parameter per point from 0 to 1 (a closed polyline gets one more, for its first point
  // again at 1); the list unchanged when the kit's fit fails (coinciding points, too few).
  static void computeParameters(QsArray<float>& parameters, const VxPolylineDataPtr& points, e_interpolatedMode mode);
  // At the first point of a closed polyline: the direction bisecting the closing and the first
  // segment, as long as the open polyline.
  static void computeTangentOnClosure(Vector3f& tangent, const VxPolylineDataPtr& points);

private:
  VxPolylineDataPtr m_points;
};
