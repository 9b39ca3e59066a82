#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

#include <cstdint>

class IwBSplineCurve;
class IwContext;
class VxNurbsCurveData;
class VxPolylineData;

// A least-squares NURBS curve of given degree and control-point count through the points of a
// polyline (not copied: the view must outlive the build), fitted by the kit at chord-length
// parameters with the first and last points kept; returned as a record or sampled into a
// polyline. Made, configured by the setters, run and dropped.
class VxApproxCurveAlgo {
public:
  VxApproxCurveAlgo() = default;

  void setPoints(const VxPolylineDataPtr& points) { m_points = points; }
  void setDegree(int degree) { m_degree = degree; }
  void setNumCtrlPoints(int count) { m_numCtrlPoints = count; }

  // buildApproxNurbsCVs on the held points: false, curve and params untouched, when it fails.
  bool buildNurbs(VxNurbsCurveData& curve, QsArray<float>& params) const;
  // buildApproxNurbsCurve on the held points.
  void buildCurve(VxPolylineData& out, int samples) const;

  // The points without repeated neighbours: fewer than two give false; two of an open polyline
  // the straight degree-1 curve (params untouched); otherwise the kit's fit (CreateApproxCurve),
  // a closed polyline through its first point again, params one chord-length parameter per
  // point (one more when closed). False, curve and params untouched, when the fit fails: a
  // control-point count unset, not above the degree or above the point count, a degree outside
  // 2 ... 28 (the kit takes 25 at most).
  static bool buildApproxNurbsCVs(VxNurbsCurveData& curve, QsArray<float>& params, const VxPolylineDataPtr& points,
                                  int degree, int numCtrlPoints);
  // The fitted curve sampled by VxNurbsCurveAlgo::buildCurve, samples per step between the
  // parameters; out untouched when the fit fails.
  static void buildApproxNurbsCurve(VxPolylineData& out, const VxPolylineDataPtr& points, int degree,
                                    int numCtrlPoints, int samples);

private:
  int m_numCtrlPoints = 0;
  int m_degree = 2;
  VxPolylineDataPtr m_points;
};

// The kit's least-squares fit (N_fitgca, chord-length parameters) of a curve of the degree with
// numCtrlPoints control points to the points; curve is the new kit curve (the caller's) or null.
// 1000; 1001 for a dimension other than 2 or 3, no points, a degree outside 2 ... 28 or a failed
// fit.
IwStatus CreateApproxCurve(IwContext& context, uint32_t dimension, uint32_t degree, uint32_t numCtrlPoints,
                           const IwTA<IwVector3d>& points, IwBSplineCurve*& curve);
