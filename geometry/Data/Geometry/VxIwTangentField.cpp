/*
 * Evaluates a field of directions along an edge, with its first derivative, and sets such a field
 * up from two end curves. Create takes the end vectors from the tangents of those curves after
 * checking that they meet the edge; EvaluatePoint answers with these vectors at the interval's
 * ends and with the edge use's binormal in between. Evaluate differences two such points and
 * remembers the result in a global, so what it returns at a kink depends on the points evaluated
 * before, even those of another field.
 */
#include "geometry/Data/Geometry/VxIwTangentField.h"

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"

#include <string>

namespace {

// The derivative the last kink falls back on, shared by every field of the run.
IwVector3d g_lastAcceptedDerivative(0.0, 0.5, 0.0);

IwStatus fieldReport(IwStatus status, int line, const char* what) {
  iwos_ErrorMessage(status, __FILE__, line, what);
  return status;
}

}  // namespace

VxIwTangentField::VxIwTangentField(const IwCurve& curve, const IwSurface& surface, const IwEdgeuse* edgeuse,
                                   const IwVector3d& start, const IwVector3d& end, const IwExtent2d* extent)
    : IwTangentField(curve, surface, 1, start, end, extent), m_edgeuse(edgeuse) {}

void VxIwTangentField::resetLastAcceptedDerivative() { g_lastAcceptedDerivative = IwVector3d(0.0, 0.5, 0.0); }

IwStatus VxIwTangentField::EvaluatePoint(double t, IwVector3d& value) const {
  const IwExtent1d interval = GetNaturalInterval();
  if (t < interval.GetMin() + 1e-12) {
    value = GetStartVector();
    return IW_SUCCESS;
  }
  // Inclusive, so a parameter that Evaluate steps past the end still gets the end vector and never
  // reaches the edge use.
  if (t >= interval.GetMax()) {
    value = GetEndVector();
    return IW_SUCCESS;
  }
  if (!m_edgeuse) return fieldReport(IW_FAILURE, __LINE__, "tangent field without an edge use");
  IwPoint3d point;
  const IwStatus status = m_edgeuse->EvaluateBinormal(t, 0, point, value);
  if (status != IW_SUCCESS) return fieldReport(status, __LINE__, "binormal of the edge use");
  return IW_SUCCESS;
}

IwStatus VxIwTangentField::Evaluate(double t, uint32_t derivatives, int, IwVector3d* values) const {
  if (derivatives > 1) return fieldReport(IW_FAILURE, __LINE__, "more than one derivative of a tangent field");
  IwStatus status = EvaluatePoint(t, values[0]);
  if (status != IW_SUCCESS || derivatives == 0) return status;
  constexpr double kStep = 1e-8;
  IwVector3d ahead;
  status = EvaluatePoint(t + kStep, ahead);
  if (status != IW_SUCCESS) return status;
  // The two points may come from different sources when the step crosses an end. A jump from (1,
  // 0, 0) to (0, 1, 0) gives a length of about 1.4e8, far over the limit of 2, while a change of
  // 1e-8 gives 1 and is accepted.
  values[1] = (ahead - values[0]) / kStep;
  // A difference quotient this long comes from a kink, not from the field's slope.
  if (values[1].Length() > 2.0)
    values[1] = g_lastAcceptedDerivative;
  else
    g_lastAcceptedDerivative = values[1];
  return IW_SUCCESS;
}

int32_t VxIwTangentField::Create(IwContext& context, double tolerance, const IwEdgeuse* edgeuse,
                                 const IwCurve& edgeCurve, const IwBSplineCurve& fieldCurve, const IwSurface& surface,
                                 const IwCurve& startCurve, double startParameter, int startFlip,
                                 const IwCurve& endCurve, double endParameter, int endFlip, VxIwTangentField*& field) {
  const IwExtent1d interval = edgeCurve.GetNaturalInterval();
  IwVector3d vectors[2];
  const IwCurve* curves[2] = {&startCurve, &endCurve};
  const double parameters[2] = {startParameter, endParameter};
  const int flips[2] = {startFlip, endFlip};
  const double ends[2] = {interval.GetMin(), interval.GetMax()};
  for (int k = 0; k < 2; ++k) {
    IwVector3d values[2], onEdge;
    // values[0] is the point, compared with the edge below; values[1] is the first derivative,
    // which becomes the end vector without being normalized.
    IwStatus status = curves[k]->Evaluate(parameters[k], 1, 1, values);
    if (status != IW_SUCCESS) return fieldReport(status, __LINE__, "end curve of a tangent field");
    status = edgeCurve.EvaluatePoint(ends[k], onEdge);
    if (status != IW_SUCCESS) return fieldReport(status, __LINE__, "edge curve of a tangent field");
    if (values[0].DistanceBetween(onEdge) > tolerance)
      return fieldReport(IW_FAILURE, __LINE__, "end curve away from the edge");
    vectors[k] = flips[k] == 2 ? -values[1] : values[1];
  }
  // Reached once both ends have passed, so a failed call leaves field as it was.
  field = new (context) VxIwTangentField(fieldCurve, surface, edgeuse, vectors[0], vectors[1], nullptr);
  return IW_SUCCESS;
}
