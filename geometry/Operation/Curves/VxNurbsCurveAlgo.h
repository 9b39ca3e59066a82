#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFillKnotsMode.h"

#include <cstdint>

class VxNurbsCurveData;
class VxPolylineDataPtr;

class IwBSplineCurve;
class IwBSplineSurface;
class IwCompositeCurve;
class IwCurve;
class IwExtent1d;
class IwVector3d;
class QsLine;
struct cpoint;
struct curve;
template <class T>
class IwTA;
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
  // One constraint of constraintBasedCurveModif at a curve parameter: type 0 the curve passes
  // through m_point, 1 its first derivative is m_tangent, 2 both; -1 none.
  struct ModifConstraint {
    int32_t m_type = -1;
    Vector3f m_point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_tangent = Vector3f(0.0f, 0.0f, 0.0f);
    // Not set by the default constructor: callers set it before use.
    double m_param = 0.0;

    ModifConstraint() = default;
    ModifConstraint(int32_t type, double param, const Vector3f& point) : m_type(type), m_point(point), m_param(param) {}
    ModifConstraint(int32_t type, double param, const Vector3f& point, const Vector3f& tangent)
        : m_type(type), m_point(point), m_tangent(tangent), m_param(param) {}
    ModifConstraint(const ModifConstraint&) = default;
    ModifConstraint& operator=(const ModifConstraint&) = default;
  };

  // The end points of one curve for the connectivity tests; the second int is set to 0.
  struct _SEG_VECTOR3F {
    Vector3f m_start = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_end = Vector3f(0.0f, 0.0f, 0.0f);
    int m_index = 0;
    int m_flag = 0;

    _SEG_VECTOR3F() = default;
    _SEG_VECTOR3F(const _SEG_VECTOR3F&) = default;
    _SEG_VECTOR3F& operator=(const _SEG_VECTOR3F&) = default;
  };

  // The first and the last control point of a kit C-layer curve record, for loop ordering.
  struct _SEG {
    cpoint& m_first;
    cpoint& m_last;
    explicit _SEG(curve& record);
  };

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

  // ---- Joining curves, loops of curves, composite curves ----
  // Join options (bits): 1 bridge each gap with a straight segment; 2 close an open chain with
  // one (record forms); 4 drop the control point at each joint and lower the joint knot's
  // multiplicity by one; 8 reparametrise each next piece so that the speeds agree at the joint;
  // 16 make each next piece leave along the previous one's arrival direction when the angle lies
  // below angleTolerance (radians); 32 snap each joint's two ends to their midpoint and treat the
  // chain as a loop; 64 shift the result to start at the first piece's first knot (record
  // forms); 128 / 256 corner conversion of the result without / with blending (kit form, 256
  // wins); 512 no knot reduction. A chain whose ends meet within 0.00001 is a loop too.
  // degenerateJoint (may be null) becomes 1 when options 8 or 16 meet a derivative shorter than
  // 1e-6 at a joint, else 0 (written on success only). Null pieces and pieces the kit refuses are skipped; without any
  // usable piece, or when the kit fails, the result is false and out is untouched.
  static bool concatNurbs(VxNurbsCurveData& out, const QsArray<VxNurbsCurveData*>& pieces, int options,
                          float angleTolerance, float joinTolerance, int* degenerateJoint);
  // No pieces: false; one piece: a copy of it.
  static bool concatNurbs(VxNurbsCurveData& out, const QsArray<VxNurbsCurveData>& pieces, int options,
                          float angleTolerance, float joinTolerance, int* degenerateJoint);
  // The kit form: false for count <= 0, a null or empty piece or output; one piece is copied.
  static bool concatNurbs(IwBSplineCurve* out, const IwBSplineCurve** pieces, int count, int options,
                          float angleTolerance, double joinTolerance, int* degenerateJoint);
  // Reorders and reverses the kit curves into a closed loop (ends matching within 0.001 per
  // coordinate); companions (empty, or one per curve, entries may be null) follow their curves,
  // order receives the input index of every position. Joints are then snapped exactly. 1000;
  // 1001 with everything untouched for an empty list, a null curve, companions of another
  // length, a curve without successor or a chain that does not close.
  static int orientCurvesToMakeLoop(IwTA<IwBSplineCurve*>& curves, IwTA<IwBSplineCurve*>& companions,
                                    QsArray<int>& order);
  // True when every curve touches another at both ends (closed true) or, at the first curve that
  // does not, when that curve touches one at either end (closed false); ends coincide within
  // 0.0001 per coordinate. One curve: true, closed untouched. None: false, closed false.
  static bool areConnected(const QsArray<VxNurbsCurveData>& curves, bool& closed);
  // Reverses curve when it runs against reference (closed curves: their polygon normals point
  // apart; open curves: curve's end lies nearer to reference's start than curve's start does);
  // true when it did. False, unchanged, for one closed and one open curve or a null one.
  static bool adjustCurves(const IwBSplineCurve* reference, IwBSplineCurve* curve);
  // composite receives a new kit composite curve (the caller's) of the curve split at its
  // corners; 1000, or the kit's failure code with composite untouched.
  static int IwBSpline2IwCompositeCurve(const IwBSplineCurve* curve, IwCompositeCurve*& composite);

  // ---- Offsets and curves between two curves (new kit curves, the caller's) ----
  static bool offset(IwBSplineCurve*& result, const IwBSplineCurve* curve, float distance, float tolerance);
  // The same in the plane of the given normal (the form above takes the normal of the curve's
  // control polygon): the side normal x tangent for a positive distance, the other for a negative
  // one; the trimmed offsets within tolerance, joined at 0.001. False for a zero normal.
  static bool offset(IwBSplineCurve*& result, const IwBSplineCurve* curve, const Vector3f& normal, float distance,
                     float tolerance);
  // The curve midway between first and second, the links between them bent along the surfaces
  // (either may be null) with the given tangent lengths.
  static bool middleCurve(IwBSplineCurve*& result, const IwBSplineCurve* first, const IwBSplineCurve* second,
                          const IwBSplineSurface* firstSurface, const IwBSplineSurface* secondSurface,
                          float firstLength, float secondLength);
  // curves is emptied and receives count blends a · first + (1 − a) · second, a = 1 / (i + 2).
  // False, list untouched, for count <= 0 or curves the kit cannot make compatible.
  static bool intermediateCurves(QsArray<IwBSplineCurve*>& curves, const IwBSplineCurve* first,
                                 const IwBSplineCurve* second, int count);

  // ---- Curve distance, line projection, constraint values ----
  // The least distance between the curves, with the parameters (and points, when the pointers are
  // given) of the nearest pair; -1 with every output untouched when no solution is found or a
  // curve is null, empty or not finite.
  static float minimalDistanceBtwCurves(IwBSplineCurve* first, IwBSplineCurve* second, double& firstParameter,
                                        double& secondParameter, IwVector3d* firstPoint, IwVector3d* secondPoint);
  // The same on records; -1 when either does not convert.
  static float minimalDistanceBtwCurves(const VxNurbsCurveData& first, const VxNurbsCurveData& second,
                                        double& firstParameter, double& secondParameter, IwVector3d* firstPoint,
                                        IwVector3d* secondPoint);
  // The curve point nearest to the line through point along line's direction (line's origin is not
  // read) within tolerance: point and parameter receive it, true; false, both untouched.
  static bool getLineIntersection(const VxNurbsCurveData& curve, Vector3f& point, float& parameter,
                                  const QsLine& line, float tolerance);
  // The curve's value at the constraint's parameter: type 0 the point, 1 and 2 point and first
  // derivative, other types nothing. 1000; 1001 for a null curve (or a record that does not
  // convert).
  static int getTangentCurveInfo(ModifConstraint& constraint, const IwBSplineCurve* curve);
  static int getTangentCurveInfo(ModifConstraint& constraint, const VxNurbsCurveData& curve);
  static int getTangentCurveInfo(QsArray<ModifConstraint>& constraints, const IwBSplineCurve* curve);
  static int getTangentCurveInfo(QsArray<ModifConstraint>& constraints, const VxNurbsCurveData& curve);

  // ---- Constraint-based modification and orientation of records ----
  // Changes the curve's control points as little as possible so that it meets the constraints:
  // with displacements the constraint vectors are changes, otherwise targets. iterate repeats the
  // kit's solve while it reports the constraints unmet. 1000; 1001 with the curve unchanged for a
  // null or empty curve, no constraint, a type other than 0 to 2, a parameter outside the curve's
  // interval, a NaN, more constrained values than control points, or constraints the kit cannot
  // meet.
  static int constraintBasedCurveModif(IwBSplineCurve* curve, const QsArray<ModifConstraint>& constraints,
                                       bool displacements, bool iterate);
  static int constraintBasedCurveModif(VxNurbsCurveData& curve, const QsArray<ModifConstraint>& constraints,
                                       bool displacements, bool iterate);
  static int constraintBasedCurveModif(IwBSplineCurve* curve, const ModifConstraint& constraint,
                                       bool displacements, bool iterate);
  static int constraintBasedCurveModif(VxNurbsCurveData& curve, const ModifConstraint& constraint,
                                       bool displacements, bool iterate);
  // The curves appended to out ordered into a loop (ends within 0.001 per coordinate, first and
  // last control points), reversed where needed; companions (one per curve) follow into
  // companionsOut. False, nothing appended, for no curves, companions of another length or
  // without companionsOut, or a curve without successor. Whether the loop closes is not tested.
  static bool orientCurvesToMakeLoop(QsArray<VxNurbsCurveData> curves, QsArray<VxNurbsCurveData>& out,
                                     QsArray<VxNurbsCurveData>* companions, QsArray<VxNurbsCurveData>* companionsOut);
  // The same for an open chain, started at a curve with a free end (none within 0.0001 of an end
  // of another curve); with no free end, as a loop. False also for a curve touching nothing.
  static bool orientOpenCurves(QsArray<VxNurbsCurveData> curves, QsArray<VxNurbsCurveData>& out,
                               QsArray<VxNurbsCurveData>* companions, QsArray<VxNurbsCurveData>* companionsOut);
};

// a > b.
bool isPositive(float a, float b);
