#pragma once

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

// A curve in a surface's parameter plane (x = u, y = v) seen in space through the surface. It
// owns both the UV curve and the surface; its parameters are the UV curve's.
class IwCrvOnSurf : public IwCurve {
public:
  // Takes uvCurve and surface over; the domain and the dimension are accepted as passed.
  IwCrvOnSurf(IwCurve* uvCurve, IwSurface* surface, const IwExtent2d* domain, int32_t dimension = 3);
  IwCrvOnSurf(const IwCrvOnSurf&) = delete;
  IwCrvOnSurf& operator=(const IwCrvOnSurf&) = delete;
  ~IwCrvOnSurf() override;

  IwCurve* GetUVCurve() const { return m_uv; }
  IwSurface* GetSurface() const { return m_surface; }

  IwStatus EvaluatePoint(double t, IwVector3d& value) const override;
  // The point and, by the chain rule, the first derivative; higher derivatives are left 0.
  IwStatus Evaluate(double t, uint32_t derivatives, int fromRight, IwVector3d* values) const override;
  int IsDegenerate(double tol) const override;
  IwExtent1d GetNaturalInterval() const override;
  IwStatus Copy(IwContext& context, IwCurve*& copy) const override;

private:
  IwCurve* m_uv;
  IwSurface* m_surface;
};

// Curves joined end to end; it owns them. Its parameter runs over the curves in order, each
// curve's interval shifted to start where the previous one ended.
class IwCompositeCurve : public IwCurve {
public:
  // Takes the curves over; the other arguments are accepted as passed.
  IwCompositeCurve(int32_t dimension, const IwTA<IwCurve*>& curves, int32_t option = 0, const void* = nullptr,
                   const void* = nullptr);
  IwCompositeCurve(const IwCompositeCurve&) = delete;
  IwCompositeCurve& operator=(const IwCompositeCurve&) = delete;
  ~IwCompositeCurve() override;

  void GetCurves(IwTA<IwCurve*>& curves) const { curves = m_curves; }
  // The canonical members: the curves in order, a member that is itself a composite opened into
  // its own canonical members, so that no entry is a composite. The curves stay the composite's
  // (curves is replaced, not appended to); an empty composite gives an empty list. 1000.
  IwStatus GetCanonical(IwTA<IwCurve*>& curves) const;

  // Chains of the curves end to end (copies, so that curves stay the caller's): each chain
  // starts at the first curve not yet used and grows at its end, then at its start, by a curve
  // whose end point lies within tol (every coordinate) of the chain's free end, reversed when it
  // meets it with its wrong end (B-spline curves only). New composites are appended to
  // composites, the caller's. The other values are accepted as passed. 1001 for a null curve or
  // a NaN tolerance.
  static IwStatus BuildCompositesFromCurves(IwContext& context, const IwTA<IwCurve*>& curves,
                                            int32_t option, double a, double tol, double b, double c,
                                            double d, double e, IwTA<IwCompositeCurve*>& composites);
  // Offsets of the composite's curves (B-spline curves, planar, normal the plane's normal) at
  // distance on the side normal × tangent (direction 0) or the other (direction 1), each within
  // tol of the true offset, appended to offsets (new curves, the caller's) in order: where two
  // offsets overlap at a corner both are trimmed at their crossing; where they part, the corner
  // is extended along both end tangents to where they meet (a straight segment when they do not
  // meet ahead). corner and option are accepted as passed (every corner is extended). A closed
  // composite has its closing corner treated too. 1001, offsets untouched, for a NaN or
  // non-positive tol, a zero normal, a NaN or negative distance, a curve of another kind or one
  // whose tangent vanishes.
  IwStatus CreateTrimmedOffsets(IwContext& context, double tol, const IwVector3d& normal, int32_t corner,
                                int32_t direction, int32_t option, double distance, IwTA<IwCurve*>& offsets) const;
  // One B-spline curve through the composite's curves (all B-spline curves), joined end to end
  // with their parameter lengths; 1001 otherwise.
  IwStatus MakeCompositeNurb(IwContext& context, IwBSplineCurve*& out) const;

  IwStatus EvaluatePoint(double t, IwVector3d& value) const override;
  IwStatus Evaluate(double t, uint32_t derivatives, int fromRight, IwVector3d* values) const override;
  int IsDegenerate(double tol) const override;
  IwExtent1d GetNaturalInterval() const override;
  IwStatus Copy(IwContext& context, IwCurve*& copy) const override;

private:
  // The curve holding composite parameter t and t in its own parameters.
  const IwCurve* locate(double& t) const;

  IwTA<IwCurve*> m_curves;
};
