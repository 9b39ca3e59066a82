// Surfaces of extrusion, held as their exact B-splines.
#include "platform/kit/IwSurface.h"

#include <cmath>

IwStatus IwSurfOfExtrusion::CreateCanonical(IwContext& context, IwBSplineCurve* curve, const IwVector3d& direction,
                                            IwSurfOfExtrusion*& out) {
  // Ownership is taken before any check, so every early return below also deletes the curve.
  std::unique_ptr<IwBSplineCurve> owned(curve);
  const double length = direction.Length();
  // The null test must come first, as the next one dereferences the curve; a NaN or overflowed
  // length fails isfinite.
  if (!owned || !nlib_isValidCurve(owned->GetGwNurbPointer()) || !std::isfinite(length) || !(length > 0.0))
    return IW_FAILURE;
  std::unique_ptr<IwSurfOfExtrusion> made(new (context) IwSurfOfExtrusion);
  made->m_curve = std::move(owned);
  made->m_direction = direction;
  const IwStatus status = made->build(0.0, 1.0);
  if (status != IW_SUCCESS) return status;
  out = made.release();
  return IW_SUCCESS;
}

IwStatus IwSurfOfExtrusion::AdjustSTEPUVDomain(const IwExtent2d& domain) {
  if (!m_curve) return IW_FAILURE;
  const IwExtent1d natural = m_curve->GetNaturalInterval(), u = domain.GetInterval(0), v = domain.GetInterval(1);
  // The slack scales with the interval: over [0, 10] each end may differ by 1e-11. The negated
  // comparisons below also refuse NaN bounds.
  const double close = 1e-12 * (natural.GetMax() - natural.GetMin());
  if (!(std::fabs(u.GetMin() - natural.GetMin()) <= close) || !(std::fabs(u.GetMax() - natural.GetMax()) <= close))
    return IW_FAILURE;
  if (!std::isfinite(v.GetMin()) || !std::isfinite(v.GetMax()) || !(v.GetMin() < v.GetMax())) return IW_FAILURE;
  return build(v.GetMin(), v.GetMax());
}

// Two rows of the curve's control points, moved by v0 and v1 times the direction (a weight
// does not scale the move: the rows are Cartesian points).
IwStatus IwSurfOfExtrusion::build(double v0, double v1) {
  int32_t dimension = 0, form = 0, knotType = 0;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots, weights;
  IwStatus status = m_curve->GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights);
  if (status != IW_SUCCESS) return status;
  IwTA<IwVector3d> net;
  IwTA<double> netWeights;
  // The inner loop runs over v because the net stores v fastest: points P0, P1 with v0 = 0, v1 = 2
  // and direction d give P0, P0 + 2d, P1, P1 + 2d. Each weight is added twice to stay in step.
  for (uint32_t i = 0; i < points.GetSize(); ++i)
    for (const double v : {v0, v1}) {
      net.Add(points[i] + m_direction * v);
      if (weights.GetSize() > 0) netWeights.Add(weights[i]);
    }
  // Knots v0 and v1, each of multiplicity degree + 1 = 2, make v a single linear span; its rows
  // differ by (v1 - v0)·d, so the derivative in v stays d.
  IwTA<double> vKnots;
  vKnots.Add(v0), vKnots.Add(v1);
  IwTA<uint32_t> vMults;
  vMults.Add(2), vMults.Add(2);
  // Null weights keep a non-rational curve's surface non-rational.
  return SetCanonical(degree, 1, net, 9, mults, vMults, knots, vKnots, 1,
                      weights.GetSize() > 0 ? &netWeights : nullptr);
}
