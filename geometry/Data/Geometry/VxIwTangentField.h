#pragma once

#include "platform/kit/IwTangentField.h"

class IwEdgeuse;

// The binormal field of a b-rep edge use: along the field curve (the use's UV curve), the
// direction into the face across the edge as the kit's edge use evaluates it, with given vectors
// at the ends. Fields approximate into curves of directions for strips across b-rep edges.
//
// Evaluate keeps one process-wide last accepted derivative; fields must not be evaluated side
// by side.
class VxIwTangentField : public IwTangentField {
public:
  // The base is a field of tangent directions (type 1) with the two end vectors; edgeuse is
  // borrowed.
  VxIwTangentField(const IwCurve& curve, const IwSurface& surface, const IwEdgeuse* edgeuse, const IwVector3d& start,
                   const IwVector3d& end, const IwExtent2d* extent);

  // The start vector is the start curve's tangent at startParameter (negated for flip 2), the
  // end vector the end curve's at endParameter; each curve's point there must lie within
  // tolerance of the edge curve's end, else 1001. The field (caller owns it) lies on fieldCurve.
  static int32_t Create(IwContext& context, double tolerance, const IwEdgeuse* edgeuse, const IwCurve& edgeCurve,
                        const IwBSplineCurve& fieldCurve, const IwSurface& surface, const IwCurve& startCurve,
                        double startParameter, int startFlip, const IwCurve& endCurve, double endParameter,
                        int endFlip, VxIwTangentField*& field);

  // Before a + 1e-12 the start vector, from b on the end vector, between them the edge use's
  // binormal ([a, b] the field curve's natural interval).
  IwStatus EvaluatePoint(double t, IwVector3d& value) const override;
  // One derivative by a forward difference of step 1e-8; one longer than 2 (a kink) is replaced
  // by the last accepted one, (0, 0.5, 0) before the first. More derivatives: 1001.
  IwStatus Evaluate(double t, uint32_t derivatives, int fromRight, IwVector3d* values) const override;
  int IsDegenerate(double) const override { return 0; }

  // Forgets the last accepted derivative (back to (0, 0.5, 0)), as at the start of a run.
  static void resetLastAcceptedDerivative();

private:
  const IwEdgeuse* m_edgeuse;
};
