#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFillKnotsMode.h"

class VxNurbsCurveData;
class VxPolylineDataPtr;

class IwBSplineCurve;
class IwCurve;
class IwExtent1d;
class VxNurbsCurveData;
class VxPolylineData;
class VxTessDriver;

// Operations on NURBS curves: evaluation, parametrisation, degree and knots, sampling into
// polylines, seam change, corner conversion and clean-up. Most are static and take a record or a
// kit curve; the object holds one borrowed record for the members.
//
// The record operations work on a copy in the kit: a new kit curve from the record (knots as they
// are), the kit operation, the result written back with the kit curve's natural interval as the
// range. The kit curve is released on every path; a record the kit refuses, or a failed kit
// operation, leaves the record as it was. Knot lists are distinct ascending values with a
// multiplicity each ("compact"), or every value repeated by its multiplicity ("full").
class VxNurbsCurveAlgo {
  // The held curve of the members.
  VxNurbsCurveData* m_curve = nullptr;

public:
  VxNurbsCurveAlgo() = default;
  ~VxNurbsCurveAlgo() = default;

  // The held curve (borrowed, never freed).
  void setNurbsData(VxNurbsCurveData* curve) { m_curve = curve; }
  // The static computePoint on the held curve; false without one.
  bool computePoint(Vector3f& point, float t) const;
  // Does nothing: false.
  bool makeGoodNurbsData(VxNurbsCurveData& out, const VxNurbsCurveData& in, bool);
  // At least 3 control points, as many multiplicities as knots, multiplicities adding up to the
  // points + degree + 1, and no weights (a polynomial curve) or one per control point.
  static bool verifNurbsData(const VxNurbsCurveData& curve);

  // ---- Evaluation (false, outputs untouched, when the kit refuses the record) ----
  static bool computePoint(Vector3f& point, float t, const VxNurbsCurveData& curve);
  // The first derivative at t, not normalised.
  static bool getTangent(Vector3f& tangent, float t, const VxNurbsCurveData& curve);
  // The length over the kit curve's natural interval; 0 for a record the kit refuses.
  static float getLength(const VxNurbsCurveData& curve, float tolerance);

  // ---- Parametrisation, trimming, degree and knots ----
  // Knots mapped linearly onto [start, end] through the kit's C layer; false, nothing changed,
  // unless 0 <= start < end (the record overload then leaves the record as it was).
  static bool normalizeKnotVector(IwBSplineCurve*& curve, float start, float end);
  static bool normalizeKnotVector(VxNurbsCurveData& curve, float start, float end);
  // out receives a new kit curve (the caller's) over [start, end] clipped to the curve's domain,
  // or null: for end below start (also reported to the kit's error channel), a null or other
  // kind of curve, or a refused trim.
  static bool trim(IwBSplineCurve*& out, IwBSplineCurve* in, float start, float end);
  // The record overload leaves out as it was when no piece comes out.
  static bool trim(VxNurbsCurveData& out, const VxNurbsCurveData& in, float start, float end);
  // Raised by one elevation, lowered by one reduction within 0.001 per degree; false, record
  // unchanged, below 1, at the current degree or when the kit fails.
  static bool modifyDegree(VxNurbsCurveData& curve, int degree);
  static bool removeExtraKnots(VxNurbsCurveData& curve, float tolerance);
  static bool removeKnots(VxNurbsCurveData& curve, float tolerance);
  // Inserts the knot value unless it is already of full multiplicity.
  static bool refineCurve(VxNurbsCurveData& curve, float value);
  // Inserts t once, or up to a multiplicity equal to the degree; false at a knot of that
  // multiplicity already.
  static bool insertKnot(VxNurbsCurveData& curve, float t, bool toFullMultiplicity);

  // ---- Knot vectors ----
  // The compact form of fullKnots (equal floats merge); empty lists for an empty vector.
  static void computeKnotsAndMult(QsArray<float>& knots, QsArray<int>& mults, const QsArray<float>& fullKnots);
  static void computeKnotsWithoutMult(QsArray<float>& fullKnots, const QsArray<float>& knots,
                                      const QsArray<int>& mults);
  static int computeNumKnots(const QsArray<int>& mults);

  // ---- Sampling into polylines ----
  // Samples the held curve perSpan times per span between the parameters, or between its
  // distinct knots when parameters is null or holds fewer than two values. False without a
  // held curve.
  bool buildCurve(VxPolylineData& out, int perSpan, const QsArray<float>* parameters) const;
  // perSpan points per span from each parameter on (accumulated steps), plus the last parameter's
  // point for an open curve; out's closed flag and count follow the control polyline. A record
  // the kit refuses gives its control polygon and false; perSpan below 1, fewer than two or NaN
  // parameters give false with out untouched.
  static bool buildNurbsCurve(VxPolylineData& out, const VxNurbsCurveData& curve, int perSpan,
                              const QsArray<float>& parameters);
  // As buildNurbsCurve with each parameter computed afresh, closed given, and only out's points
  // replaced. 1000, or 1001 with out untouched for a null curve or bad perSpan or parameters.
  static int buildCurveFromIwCache(VxPolylineData& out, IwBSplineCurve* curve, int perSpan,
                                   const QsArray<float>& parameters, bool closed);
  // Spans between the kit curve's distinct knots.
  static int buildCurveFromIwCache(VxPolylineData& out, IwBSplineCurve* curve, int perSpan, bool closed);
  static int buildCurveFromIwCache(VxPolylineData& out, const VxNurbsCurveData& curve, int perSpan, bool closed);
  // The kit's adaptive tessellation with the driver's curve-setting group settings (0, 1 or 2;
  // any other value 1001). out's points are replaced on success; a failed tessellation answers
  // the kit's status with out untouched.
  static int buildCurveWithSMLib(VxPolylineData& out, const IwCurve* curve, const IwExtent1d& interval,
                                 const VxTessDriver& driver, int settings);
  static int buildCurveWithSMLib(VxPolylineData& out, const VxNurbsCurveData& curve, const IwExtent1d& interval,
                                 const VxTessDriver& driver, int settings);

  // ---- Seam change, corner conversion and clean-up ----
  // Moves the seam of a closed curve to newStart: the curve starts there, the old seam becomes a
  // knot of multiplicity equal to the degree and the range starts at 0; parameters (may be null)
  // follow. Nothing changes for newStart within 0.0001 of an end or outside the range.
  static void changeClosure(IwBSplineCurve*& curve, float newStart, QsArray<float>* parameters);
  static void changeClosure(VxNurbsCurveData& curve, float newStart, QsArray<float>* parameters);
  // Corners made by coinciding control points become corners made by knots (degrees 2 and 3);
  // blend moves the control points around each corner towards their neighbours.
  static bool transformCVsBreakToNodalBreak(IwBSplineCurve* curve, double blend);
  static bool transformCVsBreakToNodalBreak(VxNurbsCurveData& curve, double blend);
  // Tangent-continuous joints of full multiplicity made parametrically smooth: out receives the
  // result, true; false with out untouched when the kit fails. A joint whose control point is
  // not found, or is the first or last, is left as it is.
  static bool G1_2_C1(const VxNurbsCurveData& in, VxNurbsCurveData& out);
  // Re-approximated within 0.001 at the same degree with as few knots as that allows, knots
  // mapped onto [0, 1]; the tolerance argument has no effect. A curve without control points is
  // left alone (true); false, record unchanged, when the approximation fails.
  static bool cleanCurve(VxNurbsCurveData& curve, float tolerance);

  // Replaces knots and mults by the layout of mode for the number of points of cvs and degree
  // (see VxFillKnotsMode). A Bezier chain of degree below 1 is a single segment.
  static void fillKnots(QsArray<float>& knots, QsArray<int>& mults, VxFillKnotsMode::e_mode mode,
                        const VxPolylineDataPtr& cvs, int degree);
  // Clamped, evenly spaced knots for n points and degree d over [first, first + span]: the n - d
  // + 1 values first + i * (span / (n - d)), multiplicities d + 1, 1, ..., 1, d + 1. False with
  // both lists empty when n < d + 1 or d < 0.
  static bool makeExtremalKnots(QsArray<float>& knots, QsArray<int>& mults, int n, int degree, float first,
                                float span);

  // Reverses the curve's direction in place through the kit: over its natural interval [a, b]
  // (the knots' U[p] ... U[m - p]) control points and weights run in reverse order and every knot
  // u becomes a + b - u with the multiplicities reversed, so the new curve at u is the old one at
  // a + b - u; the range becomes [a, b]. The closed flag stays and normals kept beside the points
  // are reversed with them. A record the kit refuses stays as it was.
  static void reverseParametrization(VxNurbsCurveData& curve);
};
