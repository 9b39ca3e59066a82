#pragma once

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

// A field of vectors along a curve on a surface (a kit curve whose values are vectors), for
// building curves of directions across b-rep edges. The base blends its start and end vectors
// linearly over the curve's natural interval; derived fields override the evaluation.
class IwTangentField : public IwCurve {
public:
  // type: the kind of vectors (1: tangent directions), kept as given. curve and surface are
  // borrowed and must outlive the field; extent is accepted as passed.
  IwTangentField(const IwCurve& curve, const IwSurface& surface, int32_t type, const IwVector3d& start,
                 const IwVector3d& end, const IwExtent2d* extent);

  IwStatus EvaluatePoint(double t, IwVector3d& value) const override;
  // values[0] the vector, values[1] its derivative (the blend's slope); more derivatives 1001.
  IwStatus Evaluate(double t, uint32_t derivatives, int fromRight, IwVector3d* values) const override;
  int IsDegenerate(double) const override { return 0; }
  IwExtent1d GetNaturalInterval() const override { return m_curve.GetNaturalInterval(); }
  // Fields borrow their curve and surface: they are not copied (1001).
  IwStatus Copy(IwContext&, IwCurve*&) const override { return IW_FAILURE; }

  const IwCurve& GetCurve() const { return m_curve; }
  const IwSurface& GetSurface() const { return m_surface; }
  const IwVector3d& GetStartVector() const { return m_start; }
  const IwVector3d& GetEndVector() const { return m_end; }
  int32_t GetType() const { return m_type; }

  // A non-rational cubic through the field's values over its interval, with the given knot
  // values (those inside the interval, the ends added) as its knots, spans halved until the
  // curve's direction stays within angleTolerance (radians) of the field's between the samples
  // (at most six times). The first failing evaluation's status, else 1000.
  IwStatus ApproximateCurve(IwContext& context, const IwTA<double>& knots, double angleTolerance,
                            IwBSplineCurve*& out) const;

private:
  const IwCurve& m_curve;
  const IwSurface& m_surface;
  int32_t m_type;
  IwVector3d m_start, m_end;
};
