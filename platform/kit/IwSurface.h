#pragma once

#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwObject.h"
#include "platform/kit/IwSolutionArray.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"
#include "platform/kit/NLib.h"

#include <memory>
#include <vector>

class IwBSplineCurve;
class IwCurve;

// A parametric surface of the kit.
class IwSurface : public IwObject {
public:
  bool IsKindOf(int32_t id) const override {
    return id == IW_KIND_SURFACE || IwObject::IsKindOf(id);
  }
  virtual IwExtent2d GetNaturalUVDomain() const = 0;
  virtual IwStatus EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const = 0;
  // The unit normal Su × Sv; 1001 (zero normal) where the derivatives are parallel. The two
  // options are accepted as passed.
  virtual IwStatus EvaluateNormal(const IwVector2d& uv, int32_t option1, int32_t option2,
                                  IwVector3d& normal) const = 0;
  // The curve of constant u (direction IW_SP_U) or v (IW_SP_V) at value, over the other
  // parameter's natural interval; tol and the domain are accepted as passed.
  virtual IwStatus CreateIsoParametricCurve(IwContext& context, IwSurfParamType direction,
                                            double value, double tol, const IwExtent2d* domain,
                                            IwBSplineCurve*& out) const = 0;
  // A new surface equal to this one, in context; the caller owns it.
  virtual IwStatus Copy(IwContext& context, IwSurface*& copy) const = 0;
  // The silhouettes of the surface over domain for a view direction, where the normal turns
  // square to it (ours: the zero lines of N · direction over a 64 × 64 grid by marching squares,
  // chained into degree-1 curves over [0, 1] by chord length): chain k as a space curve in xyz
  // and as a UV curve (z = 0) in uv, both new and the caller's, appended. The option and the two
  // tolerances are accepted as passed. 1001 for a zero or non-finite direction or an empty
  // domain (IwSurfaceSilhouette.cpp).
  IwStatus CreateSilhouetteCurves(IwContext& context, const IwExtent2d& domain, const IwVector3d& direction,
                                  int32_t option, double tolerance, double angleTolerance,
                                  IwTA<IwCurve*>& xyz, IwTA<IwCurve*>& uv) const;
  // The class-wide coefficient of the kit's on-plane test, which callers raise around planar
  // face building; our planar test reads the given tolerance alone, so it is only kept.
  static void set3DTolArgCoefForIsOnPlane(double coefficient) { onPlaneCoefficient() = coefficient; }
  static double get3DTolArgCoefForIsOnPlane() { return onPlaneCoefficient(); }

private:
  static double& onPlaneCoefficient() {
    static double coefficient = 1000.0;
    return coefficient;
  }
};

// A NURBS surface held in one C record block (see NLib.h).
//
// Canonical form: degrees, control points with v running fastest (point (i, j) at i·nV + j),
// form 9, knot type 1 (distinct values with multiplicities per direction), weights optional
// (then rational even when all 1). Input that is not canonical is refused with 1001 and changes
// nothing. The domain is the natural one of the knots.
class IwBSplineSurface : public IwSurface {
public:
  IwBSplineSurface() = default;
  // Copies the record (an invalid one gives an empty surface).
  explicit IwBSplineSurface(const void* record);
  IwBSplineSurface(const IwBSplineSurface&) = delete;
  IwBSplineSurface& operator=(const IwBSplineSurface&) = delete;
  ~IwBSplineSurface() override;

  bool IsKindOf(int32_t id) const override {
    return id == IW_KIND_BSPLINE_SURFACE || IwSurface::IsKindOf(id);
  }

  static IwStatus CreateCanonical(IwContext& context, uint32_t uDegree, uint32_t vDegree,
                                  const IwTA<IwVector3d>& points, int32_t form,
                                  const IwTA<uint32_t>& uMultiplicities,
                                  const IwTA<uint32_t>& vMultiplicities,
                                  const IwTA<double>& uKnots, const IwTA<double>& vKnots,
                                  int32_t knotType, const IwTA<double>* weights,
                                  IwBSplineSurface*& out);
  IwStatus SetCanonical(uint32_t uDegree, uint32_t vDegree, const IwTA<IwVector3d>& points,
                        int32_t form, const IwTA<uint32_t>& uMultiplicities,
                        const IwTA<uint32_t>& vMultiplicities, const IwTA<double>& uKnots,
                        const IwTA<double>& vKnots, int32_t knotType, const IwTA<double>* weights);
  // weights is emptied for a non-rational surface.
  IwStatus GetCanonical(uint32_t& uDegree, uint32_t& vDegree, IwTA<IwVector3d>& points,
                        int32_t& form, IwTA<uint32_t>& uMultiplicities,
                        IwTA<uint32_t>& vMultiplicities, IwTA<double>& uKnots,
                        IwTA<double>& vKnots, int32_t& knotType, IwTA<double>& weights) const;

  // The record; the non-const form lets the C layer edit it in place.
  surface* GetGwNurbPointer() {
    m_given.clear();
    return m_record;
  }
  const surface* GetGwNurbPointer() const { return m_record; }

  uint32_t GetNumberControlPoints(IwSurfParamType direction) const;
  uint32_t GetDegree(IwSurfParamType direction) const;
  // With multiplicities: distinct values; without: the full vector.
  IwStatus GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                    IwTA<uint32_t>* multiplicities = nullptr) const;
  bool IsRational() const { return nlib_isSurfaceRational(m_record); }

  IwExtent2d GetNaturalUVDomain() const override;
  IwStatus EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const override;
  IwStatus EvaluateNormal(const IwVector2d& uv, int32_t option1, int32_t option2,
                          IwVector3d& normal) const override;
  // Point and first partial derivatives.
  IwStatus Evaluate(const IwVector2d& uv, IwVector3d& point, IwVector3d& du, IwVector3d& dv) const;
  IwStatus CreateIsoParametricCurve(IwContext& context, IwSurfParamType direction, double value,
                                    double tol, const IwExtent2d* domain,
                                    IwBSplineCurve*& out) const override;
  IwStatus Copy(IwContext& context, IwSurface*& copy) const override;

  // The points where the line origin + t·direction meets the surface inside domain (clipped to
  // the natural one), in increasing t: start[0], start[1] the (u, v), point the surface point,
  // distance t. interval, when given, limits t; option and tol are accepted as passed. 1001 for
  // a zero or non-finite direction or when OpenCASCADE fails; no hit is 1000 with none.
  // The derivative across a side of the natural rectangle as a curve along the side: type
  // IW_SP_U the derivative in u at u = umin (atMinimum) or umax, IW_SP_V in v at vmin or vmax.
  // Exact for a polynomial surface; a rational one's is fitted by a cubic on a finer knot vector.
  IwStatus CalculateCrossBoundaryDerivative(IwContext& context, IwSurfParamType type, bool atMinimum,
                                            IwBSplineCurve*& out) const;

  // The N-sided patch of a closed loop of three or more boundaries (non-rational, each ending
  // where the next begins within tol): N Coons patches, patch p with (0, 0) at the start of
  // boundary p, u along boundary p to its middle, v back along boundary p - 1 to its middle and
  // (1, 1) at the centre. The centre is the mean of the boundaries' middles (the given one when
  // useCentre is set and centre and normal are both given); the inner curves from the middles to
  // the centre are cubics that arrive square to the normal (the Newell normal of the middles
  // unless given). Each patch is the exact bilinearly blended Coons surface of its four curves,
  // so the patches meet the boundaries and each other in position; cross-boundary tangents are
  // not applied. New surfaces (the caller's) are appended to out. 1001, nothing appended, for
  // fewer than three boundaries, a null or rational one, a gap, or a failing edit.
  static IwStatus CreateNSidedPatch(IwContext& context, const IwTA<IwBSplineCurve*>& boundaries,
                                    const IwTA<IwBSplineCurve*>& tangents, double tol, IwTA<IwSurface*>& out,
                                    int32_t useCentre, const IwPoint3d* centre, const IwVector3d* normal);

  // The bicubically blended Coons patch of four non-rational boundaries (IwBSplineSurfaceCoons.cpp),
  // given as A→D, B→C, A→B, D→C: u runs along the last two (A→B at v = 0, D→C at v = 1), v along
  // the first two (A→D at u = 0, B→C at u = 1), over [0, 1] × [0, 1]. tangents (none, or one
  // entry per boundary) hold the derivative across each side in the rising parameter (Su along
  // the first two, Sv along the last two); a null or all-zero entry leaves that side to the
  // bilinearly blended patch's slope. Boundaries are met exactly; tangents where they agree with
  // the boundaries and the twists at the corners, and elsewhere after a cubic correction from
  // each corner. The option is accepted as passed. 1001, out untouched, for a missing, empty or
  // rational curve, corners further apart than tol or a failing edit.
  static IwStatus CreateCoonsPatch(IwContext& context, double tol, int32_t option, const IwTA<IwBSplineCurve*>& curves,
                                   const IwTA<IwBSplineCurve*>& tangents, IwBSplineSurface*& out);

  // A blend surface bounded by a loop of curves, each lying on the surface of the same index and
  // met there with tangent continuity (occ_cornerBlend.cpp: OpenCASCADE's filling, approximate:
  // positions within tol of the curves, normals within a few degrees of the surfaces'). A curve
  // of orientation IW_OT_OPPOSITE runs against the loop. The chords and the angular tolerance
  // are accepted as passed. One new surface (the caller's) is appended to out. 1001, nothing
  // appended, for fewer than two curves, fewer orientations or surfaces than curves, a missing
  // curve or surface, a gap over tol, a curve that does not lie on its surface or a failed fill.
  static IwStatus CreateCornerBlend(IwContext& context, const IwTA<IwBSplineCurve*>& curves,
                                    const IwTA<IwOrTy>& orientations, const IwTA<IwBSplineCurve*>& chords,
                                    const IwTA<IwBSplineSurface*>& surfaces, double tol, double angleTol,
                                    IwTA<IwSurface*>& out);

  // The surface through the sections (non-rational B-spline curves, made compatible on [0, 1]):
  // type IW_SP_U lays them along u (v runs across them), IW_SP_V along v. Across, a spline of
  // degree min(degree, sections − 1) interpolates them at parameters (increasing, one per
  // section; uniform over [0, 1] when null). tol, the two curves and the options are accepted as
  // passed. 1001 for fewer than two sections, a rational or invalid one, or bad parameters.
  static IwStatus CreateSkinnedSurface(IwContext& context, const IwTA<IwBSplineCurve*>& sections, int32_t option,
                                       IwSurfParamType type, double tol, const IwCurve* curve1,
                                       const IwCurve* curve2, int32_t option2, const IwTA<double>* parameters,
                                       uint32_t degree, IwBSplineSurface*& out);
  // The same with a tangent strip per end and its scale, in the argument order of the skinning
  // callers (IwBSplineSurfaceSkin.cpp). A strip (either may be null, as may the array) fixes the
  // first derivative across at its end section: the side of the strip nearest that section (of
  // its four sides, either way round) is taken as running along it, and the skin's derivative
  // in its across parameter equals scale × the strip's derivative away from that side, in the
  // strip's own parameter direction (the same rule at both ends). The degree across is then
  // min(degree, sections − 1 + strips), at least 2. No scales read as 1. 1001 besides for a
  // strip without a valid record or a scale that is not finite.
  static IwStatus CreateSkinnedSurface(IwContext& context, const IwTA<IwBSplineCurve*>& sections, int32_t option,
                                       IwSurfParamType type, double tol, const IwCurve* curve1,
                                       const IwCurve* curve2, int32_t option2, const IwTA<double>* parameters,
                                       IwBSplineSurface* const tangentSurfaces[2], IwBSplineSurface*& out,
                                       uint32_t degree, const double scales[2]);

  // The surface between two curves (made compatible), degree 1 across (IwBSplineShapes.cpp):
  // type IW_SP_U runs from first to second in u (the curves along v), IW_SP_V in v. 1001 when the
  // curves cannot be made compatible.
  static IwStatus CreateRuledSurface(IwContext& context, const IwBSplineCurve& first, const IwBSplineCurve& second,
                                     IwSurfParamType type, IwBSplineSurface*& out);
  // The curve turned about the axis through origin by angleDegrees (counter-clockwise about axis;
  // 0 < |angle| <= 360): u the rotation (rational quadratic, [0, 1]), v the curve. The option is
  // accepted as passed. 1001 for a zero axis or an angle out of range.
  static IwStatus CreateSurfOfRevolution(IwContext& context, const IwBSplineCurve& curve, const IwPoint3d& origin,
                                         const IwVector3d& axis, double angleDegrees, int32_t option,
                                         IwBSplineSurface*& out);

  // The surface grown by distance beyond each of its four sides (OpenCASCADE's extension by
  // length; continuity 1 to 3 of the joins, other values clamped into that range), in context.
  // 1001 for a distance that is not positive and finite or when OpenCASCADE fails.
  IwStatus CreateExtendedSurface(IwContext& context, double distance, int32_t continuity,
                                 IwBSplineSurface*& out) const;
  // A B-spline within tol of the surface offset by distance along Su × Sv, in context. 1001 when
  // no approximation within tol is found.
  IwStatus ApproximateOffsetSurface(IwContext& context, double distance, double tol, IwBSplineSurface*& out) const;
  // The offset surfaces by distance (one here: ApproximateOffsetSurface within tol, or within
  // 1e-4 when tol is 0 or below) appended to out; the caller owns them. 1001, out unchanged, as
  // ApproximateOffsetSurface.
  IwStatus CreateOffsetSurface(IwContext& context, double distance, double tol, IwTA<IwSurface*>& out) const;

  // In-place edits (IwBSplineSurfaceEdit.cpp); 1001 and no change for a surface without a record.
  // Reverse: the direction's parameters run the other way over the same interval.
  IwStatus Reverse(IwSurfParamType direction);
  // Exchanges u and v (point (i, j) becomes (j, i)).
  IwStatus SwapUV();
  // Every control point p becomes O + R·diag(scale)·p, R's columns the placement's axes (no
  // scale when null). 1001 for a non-finite or zero scale factor or a non-finite placement.
  IwStatus Transform(const IwAxis2Placement& placement, const IwVector3d* scale);
  // The knots mapped linearly onto [u0, u1] × [v0, v1]; 1001 unless u0 < u1 and v0 < v1.
  IwStatus Reparameterize(double u0, double u1, double v0, double v1);
  // Two new surfaces in context, before and after t in the direction (occ_surfaceSplit.cpp);
  // 1001, nothing made, unless t lies strictly inside the natural interval.
  IwStatus SplitAt(IwContext& context, IwSurfParamType direction, double t, IwBSplineSurface*& low,
                   IwBSplineSurface*& high) const;

  // Knots and degrees (occ_surfaceKnots.cpp); in place, 1001 and no change on failure.
  // The length of the full knot vector of the direction.
  uint32_t GetNumberNaturalKnots(IwSurfParamType direction) const;
  // The interior knots (distinct values) of each direction whose continuity code is at most
  // maxCode: a knot of multiplicity m in degree p is C(p − m), coded 0 when the surface breaks
  // there (m > p), 2 for position only (m = p), 3 + k for C(k), k >= 1. The option is accepted as
  // passed; the lists are emptied first.
  IwStatus FindKnotsByMaxContinuity(int32_t maxCode, int32_t option, IwTA<double>& uKnots,
                                    IwTA<double>& vKnots) const;
  // Inserts t (strictly inside the direction's interval) count times, multiplicity capped at the
  // degree.
  IwStatus InsertOneKnot(IwSurfParamType direction, double t, uint32_t count = 1);
  // Raises the direction's degree to degree (not below the current one; 1001 above 25).
  IwStatus DegreeElevate(IwSurfParamType direction, uint32_t degree);
  // Lowers the direction's degree by one: a surface within tol of this one (sampled on a grid)
  // through OpenCASCADE's approximation; 1001, no change, when none is found within tol or the
  // degree is 1. The option is accepted as passed.
  IwStatus DegreeReduction(double tol, int32_t option, IwSurfParamType direction);
  // Removes interior knots of the chosen directions wherever the surface moves by at most tol.
  IwStatus RemoveKnots(double tol, bool inU, bool inV);
  // One side made to follow curve exactly (IwBSplineSurfaceAdjust.cpp): direction IW_SP_U the
  // side running along u (v = vmin for atMaximum 0, v = vmax otherwise), IW_SP_V the side
  // running along v (u = umin or umax). The curve is mapped onto the side's interval, curve and
  // surface are brought to one degree and one knot vector along the side (the surface refined
  // exactly), the side's control points become the curve's and the next row moves with them,
  // so the cross-boundary derivative keeps its direction and length. tol is accepted as passed.
  // 1001, nothing changed, for a null, rational or invalid curve or a rational surface.
  IwStatus AdjustBoundaryCurve(const IwBSplineCurve* curve, IwSurfParamType direction, int32_t atMaximum, double tol);
  // The bilinear surface with corners p00 (u, v) = (0, 0), p10 (1, 0), p01 (0, 1), p11 (1, 1).
  static IwStatus CreateBilinearSurface(IwContext& context, const IwPoint3d& p00, const IwPoint3d& p10,
                                        const IwPoint3d& p01, const IwPoint3d& p11, IwBSplineSurface*& out);

  IwStatus GlobalLineIntersect(const IwExtent2d& domain, const IwPoint3d& origin, const IwVector3d& direction,
                               const IwExtent1d* interval, int32_t option, double tol,
                               IwSolutionArray& solutions) const;

  // The points where the curve, over interval (clipped to its natural one), meets the surface
  // inside domain (clipped to the natural one), in increasing curve parameter
  // (occ_surfaceLine.cpp): start[0], start[1] the (u, v), distance the curve parameter, point
  // the surface point. tol is accepted as passed. 1001 for a curve that is not a B-spline or has
  // no record, or when OpenCASCADE fails; no hit is 1000 with none.
  IwStatus GlobalCurveIntersect(const IwExtent2d& domain, const IwCurve& curve, const IwExtent1d& interval, double tol,
                                IwSolutionArray& solutions) const;

private:
  IwStatus setCanonical(uint32_t uDegree, uint32_t vDegree, const IwTA<IwVector3d>& points,
                        int32_t form, const IwTA<uint32_t>& uMultiplicities,
                        const IwTA<uint32_t>& vMultiplicities, const IwTA<double>& uKnots,
                        const IwTA<double>& vKnots, int32_t knotType, const IwTA<double>* weights);

  // A copy of other's record, in this surface's pool, replaces this one's (false, no change,
  // when it cannot be made): the in-place edits rebuild through a new surface.
  bool takeRecordOf(const IwBSplineSurface& other);
  template <class Edit>
  friend IwStatus editSurfaceThroughOcc(IwBSplineSurface& s, const char* name, Edit edit);

  surface* m_record = nullptr;
  const IwMemPool* m_pool = nullptr;
  // The Cartesian points a rational surface was given, read back bit for bit; dropped whenever
  // the record may change.
  std::vector<IwVector3d> m_given;
};

// The surface a curve sweeps moving along a vector (IwSurfOfExtrusion.cpp): S(u, v) = C(u) +
// v·direction, u over the curve's natural interval, v over [0, 1] until AdjustSTEPUVDomain sets
// another interval, so that the derivative in v is the direction itself. It is held as the exact
// B-spline (the curve's degree, knots and weights along u, degree 1 in v) and answers as one.
class IwSurfOfExtrusion : public IwBSplineSurface {
public:
  IwSurfOfExtrusion() = default;

  // The extrusion of curve along direction, in context; the surface takes the curve (the caller
  // passes a copy of its own) and deletes it with itself, whatever the answer. 1001, out
  // untouched, for a null, empty or invalid curve or a direction that is zero or not finite.
  static IwStatus CreateCanonical(IwContext& context, IwBSplineCurve* curve, const IwVector3d& direction,
                                  IwSurfOfExtrusion*& out);

  const IwBSplineCurve* GetCurve() const { return m_curve.get(); }
  const IwVector3d& GetDirection() const { return m_direction; }

  // The domain becomes domain: its u interval must be the curve's natural interval (within
  // 1e-12 of its length), its v interval [v0, v1] any with v0 < v1, both finite; the surface then
  // runs from C(u) + v0·direction to C(u) + v1·direction with the same derivative in v. 1001, no
  // change, otherwise.
  IwStatus AdjustSTEPUVDomain(const IwExtent2d& domain);

private:
  IwStatus build(double v0, double v1);

  std::unique_ptr<IwBSplineCurve> m_curve;
  IwVector3d m_direction;
};
