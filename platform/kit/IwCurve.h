#pragma once

#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwObject.h"
#include "platform/kit/IwSolutionArray.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"
#include "platform/kit/NLib.h"

#include <vector>

// A parametric curve of the kit. Derived curves answer points, derivatives and their interval;
// the length follows from the derivatives.
class IwCurve : public IwObject {
public:
  bool IsKindOf(int32_t id) const override { return id == IW_KIND_CURVE || IwObject::IsKindOf(id); }

  virtual IwStatus EvaluatePoint(double t, IwVector3d& value) const = 0;
  // values[0] the point, values[k] derivative k, k = 1 … derivatives (those past 25 are left 0);
  // fromRight chooses the piece at a knot (1 the one after it).
  virtual IwStatus Evaluate(double t, uint32_t derivatives, int fromRight,
                            IwVector3d* values) const = 0;
  // 1 when the curve lies within tol of one point.
  virtual int IsDegenerate(double tol) const = 0;
  virtual IwExtent1d GetNaturalInterval() const = 0;
  virtual IwStatus Copy(IwContext& context, IwCurve*& copy) const = 0;

  // Arc length over interval to within tol (adaptive Gauss–Legendre on the derivative).
  virtual IwStatus Length(const IwExtent1d& interval, double tol, double& length) const;

  // The points at both ends of the natural interval.
  IwStatus GetEnds(IwPoint3d& start, IwPoint3d& end) const;
  // True when the points at both ends of interval lie within tol of each other (every
  // coordinate), false for a NaN interval or tolerance.
  bool IsClosed(const IwExtent1d& interval, double tol) const;

protected:
  // Parameters inside interval where the curve may bend sharply (knots); empty by default.
  virtual void BreakParameters(const IwExtent1d& interval, IwTA<double>& breaks) const;
};

struct OccCurve;

// A NURBS curve held in one C record block (see NLib.h) with its parameter interval.
//
// Canonical form: dimension 3, form 5, knot type 1 (distinct knot values with multiplicities),
// weights optional; a curve given weights is rational even when they are all 1. Input that is
// not canonical is refused with 1001 and changes nothing; equal neighbouring knot values count as
// one knot with their multiplicities added. An empty curve answers queries with zeros and edits
// with 1001.
class IwBSplineCurve : public IwCurve {
public:
  explicit IwBSplineCurve(int32_t dimension = 3);
  // Copies record (whatever takeOver says: callers wrap records that live on work stacks and
  // delete the wrapper afterwards). An invalid record gives an empty curve.
  IwBSplineCurve(int32_t dimension, const curve* record, int32_t takeOver = 0);
  IwBSplineCurve(const IwBSplineCurve&) = delete;
  IwBSplineCurve& operator=(const IwBSplineCurve&) = delete;
  ~IwBSplineCurve() override;

  bool IsKindOf(int32_t id) const override {
    return id == IW_KIND_BSPLINE_CURVE || IwCurve::IsKindOf(id);
  }

  static IwStatus CreateCanonical(IwContext& context, int32_t dimension, uint32_t degree,
                                  const IwTA<IwVector3d>& points, int32_t form,
                                  const IwTA<uint32_t>& multiplicities, const IwTA<double>& knots,
                                  int32_t knotType, const IwTA<double>* weights,
                                  const IwExtent1d* interval, IwBSplineCurve*& out);
  // The non-rational curve of the given degree through points (global interpolation), over
  // [0, 1]. parameterization 1: chord-length parameters (N_fitcpa kind 2), any other value
  // uniform ones; given parameters (one per point, increasing) take their place. tangents, when
  // given, hold the first derivatives at the start and the end (over [0, 1]). The degree is
  // lowered to what the points and tangents allow (count − 1, tangents adding two); degree 1
  // ignores tangents. 1001 for fewer than two points, a degree below 1, coinciding neighbouring
  // points, non-finite input or a singular system.
  static IwStatus CreateInterpolatingCurve(IwContext& context, int32_t parameterization,
                                           int32_t dimension, uint32_t degree,
                                           const IwTA<IwVector3d>& points,
                                           const IwTA<IwVector3d>* tangents,
                                           const IwTA<double>* parameters, int32_t option,
                                           IwBSplineCurve*& out);
  // The interval is clipped to the natural one; a reversed, empty or NaN one (or none) is
  // replaced by it.
  IwStatus SetCanonical(int32_t dimension, uint32_t degree, const IwTA<IwVector3d>& points,
                        int32_t form, const IwTA<uint32_t>& multiplicities,
                        const IwTA<double>& knots, int32_t knotType, const IwTA<double>* weights,
                        const IwExtent1d* interval);
  // weights is emptied for a non-rational curve.
  IwStatus GetCanonical(int32_t& dimension, uint32_t& degree, IwTA<IwVector3d>& points,
                        int32_t& form, IwTA<uint32_t>& multiplicities, IwTA<double>& knots,
                        int32_t& knotType, IwTA<double>& weights) const;

  // The record. The non-const form lets the C layer edit it in place: from then on the interval
  // is the natural one and OpenCASCADE's geometry is rebuilt from the record when needed.
  curve* GetGwNurbPointer();
  const curve* GetGwNurbPointer() const { return m_record; }

  // Becomes a copy of record (the caller keeps its record); 1001, unchanged, for an invalid one.
  IwStatus SetFromGwNurb(int32_t dimension, const curve* record);

  IwStatus Copy(IwContext& context, IwCurve*& copy) const override;

  IwStatus EvaluatePoint(double t, IwVector3d& value) const override;
  IwStatus Evaluate(double t, uint32_t derivatives, int fromRight,
                    IwVector3d* values) const override;
  int IsDegenerate(double tol) const override;
  IwExtent1d GetNaturalInterval() const override;
  IwExtent1d GetInterval() const;

  uint32_t GetDegree() const { return m_record ? uint32_t(m_record->p) : 0; }
  uint32_t GetNumberControlPoints() const { return m_record ? uint32_t(m_record->pol->n + 1) : 0; }
  // The length of the full knot vector.
  uint32_t GetNumberNaturalKnots() const { return m_record ? uint32_t(m_record->knt->m + 1) : 0; }
  // The foot of point on the curve over interval (GlobalPointSolve's operation 3): its
  // parameter and point when it lies within tol; found false otherwise. 1001 for a point that is
  // not finite.
  IwStatus DropPoint(const IwExtent1d& interval, double tol, const IwPoint3d& point, bool& found, double& t,
                     IwPoint3d& foot) const;
  // With multiplicities: the distinct values and their multiplicities; without: the full vector.
  IwStatus GetKnots(IwTA<double>& knots, IwTA<uint32_t>* multiplicities = nullptr) const;
  // Cartesian control points.
  IwStatus GetControlPolygon(IwTA<IwVector3d>& points) const;
  // Control point i; form 0 Cartesian, any other form the homogeneous (w·x, w·y, w·z).
  IwStatus GetControlPoint(uint32_t i, int form, IwVector3d& point) const;
  bool IsRational() const { return nlib_isRational(m_record); }
  // Grows box by the control hull of the piece over interval (clipped to the natural one).
  IwStatus CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const;
  // One code per distinct knot: 0 the pieces do not meet (and at the two ends), 2 position
  // only, 3 tangent directions agree, 4 first derivatives equal, 4 + k derivatives equal up to
  // order 1 + k.
  IwStatus CalculateContinuities(IwTA<double>& knots, IwTA<int32_t>& codes) const;

  // Two new curves (the caller's): copies over [start, t] and [t, end] of the natural interval.
  // 1001, nothing made, for t not strictly inside it.
  IwStatus CreateBySplitCurve(IwContext& context, double t, IwCurve*& first, IwCurve*& second) const;
  // The crossings of this curve over interval with other over otherInterval: the closest
  // approaches (GlobalCurveSolve operation 3) whose two points lie within tol, nearest first
  // (start[0] on this curve, start[1] on other, point this curve's, distance the gap).
  IwStatus GlobalCurveIntersect(const IwExtent1d& interval, const IwBSplineCurve& other,
                                const IwExtent1d& otherInterval, double tol, IwSolutionArray& solutions) const;

  // Edits. 1001 leaves the curve as it was.
  IwStatus Trim(const IwExtent1d& interval);
  // The curve runs backwards: a parameter t of current becomes the one at the same fraction of
  // result from its other end.
  IwStatus ReverseParameterization(const IwExtent1d& current, const IwExtent1d& result);
  IwStatus InsertOneKnot(double t, uint32_t count);
  // Every value inserted once (a value listed twice, twice).
  IwStatus InsertKnots(const IwTA<double>& values);
  // Every value inserted once unless it is already of full multiplicity.
  IwStatus RefineCurve(const IwTA<double>& values);
  // Raises the degree to newDegree.
  IwStatus DegreeElevate(uint32_t newDegree);
  // Lowers the degree by one with as many spans as before; the new curve (polynomial) stays
  // within tol of the old one (sampled both ways) or the answer is 1001, unchanged.
  IwStatus DegreeReduction(double tol, int32_t option);
  // Interior knots removed while the curve moves by at most tol.
  IwStatus RemoveExtraKnots(double tol);
  IwStatus RemoveKnots(double tol, int32_t option1, int32_t option2);
  // Distinct knots closer than tol merge where their multiplicities allow.
  IwStatus FixupKnotVector(double tol);
  // snapped becomes the distinct knot nearest to value when it lies within tol of it (else it
  // stays as the caller set it). 1001 for an empty curve or a tolerance or value that is NaN.
  IwStatus SnapToKnots(double value, double tol, double& snapped) const;
  // 1000 when the curve holds a complete and canonical record (see nlib_isValidCurve), else 1001.
  IwStatus AssertValid() const;
  // A polynomial curve within tol of this one (a copy when it is polynomial already).
  IwStatus ApproximateRationalCurve(IwContext& context, double tol, IwBSplineCurve*& out) const;

  // Shapes (IwBSplineShapes.cpp).
  // A curve of the degree whose degree + 1 control points all stand at point, over [0, 1].
  static IwStatus CreatePointCurve(IwContext& context, uint32_t degree, const IwPoint3d& point, IwBSplineCurve*& out);
  // The same with count control points (at least degree + 1) on clamped uniform knots over [0, 1]:
  // a zero curve as long as another curve, for example.
  static IwStatus CreatePointCurve(IwContext& context, uint32_t degree, uint32_t count, const IwPoint3d& point,
                                   IwBSplineCurve*& out);
  // A curve collapsed to point, the side of a patch that meets in a corner: the point curve of
  // the degree (the dimension is accepted as passed).
  static IwStatus CreateDegenerateCurve(IwContext& context, int32_t dimension, uint32_t degree, const IwPoint3d& point,
                                        IwBSplineCurve*& out);
  // Every control point p becomes factor · p (weights kept); -1 turns a curve of tangent vectors
  // round. 1001, unchanged, for an empty curve or a factor that is not finite.
  IwStatus Scale(double factor);
  // True when every control point lies within tol (scaled by 1 + the polygon's length) of the
  // line through the first and last ones, which differ: point the first, direction the unit
  // direction to the last. The option is accepted as passed.
  bool IsLine(int32_t option, double tol, IwPoint3d& point, IwVector3d& direction) const;
  // True when the curve is a circular arc of less than a full turn within tol (scaled by
  // 1 + radius), judged on samples: placement origin the centre, x axis towards the start, z the
  // normal about which the arc turns counter-clockwise; start 0 and end the sweep, in degrees.
  bool IsArc(int32_t option, double tol, IwAxis2Placement& placement, double& radius, double& startDegrees,
             double& endDegrees) const;
  // A non-rational cubic within tol of the arc of radius in the placement's x-y plane from
  // startDegrees to endDegrees (counter-clockwise about z), over [0, 1]. The dimension and the
  // list are accepted as passed. 1001 for a radius or tol that is not positive and finite or an
  // empty sweep.
  static IwStatus ApproximateArc(IwContext& context, int32_t dimension, IwTA<IwBSplineCurve*>* list,
                                 const IwAxis2Placement& placement, double radius, double startDegrees,
                                 double endDegrees, double tol, IwBSplineCurve*& out);

  // The circle of radius in the placement's x-y plane from startDegrees to endDegrees
  // (ApproximateArc within 1e-6 of the radius), over [0, 1]; the degree is accepted as passed.
  static IwStatus CreateCircleSegment(IwContext& context, int32_t degree, const IwAxis2Placement& placement,
                                      double radius, double startDegrees, double endDegrees, IwBSplineCurve*& out);

  // The degree-1 curve from start to end over [0, length] ([0, 1] for equal points); 1001 for
  // points that are not finite.
  static IwStatus CreateLineSegment(IwContext& context, int32_t dimension, const IwPoint3d& start,
                                    const IwPoint3d& end, IwBSplineCurve*& out);
  // The curve through points (CreateInterpolatingCurve with parameterization type), with the
  // given end derivatives; when only one is given, the other is that of the parabola through two
  // points with the given one, or for more points along the chord between the two last ones. closed, when the first and last points coincide and no tangent is given,
  // gives both ends one tangent (the chord across the joint) so that the curve closes smoothly;
  // otherwise it is not read.
  static IwStatus InterpolatePoints(IwContext& context, const IwTA<IwPoint3d>& points,
                                    const IwTA<double>* parameters, uint32_t degree,
                                    const IwVector3d* startTangent, const IwVector3d* endTangent,
                                    bool closed, int32_t type, IwBSplineCurve*& out);
  // The curves given one degree and one knot vector in place (the highest degree; every knot
  // vector mapped onto the first curve's natural interval, then every knot of the others
  // inserted, values within tol counting as one). 1001, curves untouched, for an empty list, a
  // null or empty curve or a failing edit.
  static IwStatus MakeCurvesCompatible(IwTA<IwBSplineCurve*>& curves, double tol);
  // The control polygon of the curve restricted to interval (the whole polygon for the natural
  // interval).
  IwStatus GetPolygon(const IwExtent1d& interval, IwTA<IwPoint3d>& points) const;
  // New curves (the caller's), the pieces between the inner knots whose continuity code
  // (CalculateContinuities) is below continuity; one copy when there is none.
  IwStatus SubdivideAtDiscontinuity(IwContext& context, int32_t continuity,
                                    IwTA<IwBSplineCurve*>& pieces) const;
  // Closest approach of two curves (operation 3; any other 1001): the pairs of parameters where
  // the distance between this curve over interval and other over otherInterval has a local
  // minimum, nearest first (start[0] on this curve, start[1] on other, point this curve's);
  // tol sets how near two answers may lie before they count as one. 1001 for an empty curve or
  // a NaN interval or tolerance.
  IwStatus GlobalCurveSolve(const IwExtent1d& interval, const IwBSplineCurve& other,
                            const IwExtent1d& otherInterval, int32_t operation, double tol,
                            const double* seed, const IwVector3d* direction, int32_t request,
                            IwSolutionArray& solutions) const;

  // Solver; 1001 for a point that is not finite. Operation 3: the curve points over interval
  // nearest to point, the nearest first (every local minimum of the distance); direction is not
  // read. Operation 13: the points over interval whose distance to the line through point along
  // direction is a local minimum not above tol, nearest first; none is 1000 with an empty array.
  // Other operations: 1001.
  IwStatus GlobalPointSolve(const IwExtent1d& interval, int32_t operation, const IwVector3d& point,
                            double tol, const double* seed, const IwVector3d* direction,
                            int32_t request, IwSolutionArray& solutions) const;

protected:
  void BreakParameters(const IwExtent1d& interval, IwTA<double>& breaks) const override;

private:
  // GlobalPointSolve's operation 3 over [a, b]: every local minimum of the distance from point to
  // the curve, nearest first.
  IwStatus NearestPoints(double a, double b, const IwVector3d& point, IwSolutionArray& solutions) const;
  // Replaces the record (taking the block over), the interval becomes the natural one.
  void adopt(curve* record);
  const OccCurve* occ() const;
  void dropOcc() const;

  curve* m_record = nullptr;
  IwExtent1d m_interval;
  const IwMemPool* m_pool = nullptr;
  // Set by the non-const GetGwNurbPointer: the record may change behind the curve's back.
  bool m_exposed = false;
  mutable OccCurve* m_occ = nullptr;
  // The Cartesian points a rational curve was given, so that they read back bit for bit
  // (x·w / w need not give x again); dropped whenever the record changes.
  std::vector<IwVector3d> m_given;
};
