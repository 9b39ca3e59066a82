/*
 * Evaluates curves built from other objects: a UV curve mapped through a surface, and a chain of
 * curves under one running parameter. The first feeds the UV point, and for a derivative the UV
 * tangent, into the surface. The second translates the parameter through locate and passes the
 * call to the member found. Both own their parts, so the destructors delete them and Copy asks
 * each part for its own copy.
 */
#include "platform/kit/IwCrvOnSurf.h"

#include <utility>
#include <vector>

IwCrvOnSurf::IwCrvOnSurf(IwCurve* uvCurve, IwSurface* surface, const IwExtent2d*, int32_t)
    : m_uv(uvCurve), m_surface(surface) {}

IwCrvOnSurf::~IwCrvOnSurf() {
  delete m_uv;
  delete m_surface;
}

IwStatus IwCrvOnSurf::EvaluatePoint(double t, IwVector3d& value) const {
  IwVector3d values[2];
  const IwStatus status = Evaluate(t, 0, 1, values);
  value = values[0];
  return status;
}

IwStatus IwCrvOnSurf::Evaluate(double t, uint32_t derivatives, int fromRight, IwVector3d* values) const {
  // values needs room for derivatives + 1 entries. Clearing them first keeps orders above 1 at
  // zero.
  for (uint32_t i = 0; i <= derivatives; ++i) values[i] = IwVector3d();
  if (!m_uv || !m_surface) return IW_FAILURE;
  IwVector3d uv[2];
  if (m_uv->Evaluate(t, derivatives > 0 ? 1 : 0, fromRight, uv) != IW_SUCCESS) return IW_FAILURE;
  const IwVector2d at(uv[0].x(), uv[0].y());
  if (derivatives == 0) return m_surface->EvaluatePoint(at, values[0]);
  // The tangent needs the surface's partial derivatives, taken here from the B-spline type; this
  // test is what makes the static_cast valid.
  if (!m_surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return IW_FAILURE;
  IwVector3d du, dv;
  if (static_cast<const IwBSplineSurface*>(m_surface)->Evaluate(at, values[0], du, dv) != IW_SUCCESS)
    return IW_FAILURE;
  // With du = (1, 0, 0), dv = (0, 2, 0) and a UV tangent of (3, 4) this gives (3, 8, 0).
  values[1] = du * uv[1].x() + dv * uv[1].y();
  return IW_SUCCESS;
}

int IwCrvOnSurf::IsDegenerate(double tol) const {
  const IwExtent1d interval = GetNaturalInterval();
  IwVector3d first;
  if (EvaluatePoint(interval.GetMin(), first) != IW_SUCCESS) return 1;
  // Samples along the way are compared too, so a loop that returns to its start is not taken for a
  // point.
  constexpr int kSamples = 16;
  for (int i = 1; i <= kSamples; ++i) {
    IwVector3d p;
    EvaluatePoint(interval.Evaluate(double(i) / kSamples), p);
    if (p.DistanceBetween(first) > tol) return 0;
  }
  return 1;
}

IwExtent1d IwCrvOnSurf::GetNaturalInterval() const {
  return m_uv ? m_uv->GetNaturalInterval() : IwExtent1d(0.0, 0.0);
}

IwStatus IwCrvOnSurf::Copy(IwContext& context, IwCurve*& copy) const {
  IwCurve* uv = nullptr;
  IwSurface* surface = nullptr;
  if (!m_uv || !m_surface || m_uv->Copy(context, uv) != IW_SUCCESS) return IW_FAILURE;
  if (m_surface->Copy(context, surface) != IW_SUCCESS) {
    // The copied UV curve has no owner yet, so it is released here.
    delete uv;
    return IW_FAILURE;
  }
  copy = new (context) IwCrvOnSurf(uv, surface, nullptr, 3);
  return IW_SUCCESS;
}

// Null entries are dropped, so the other methods use members unchecked. A curve must not be listed
// twice, because the destructor deletes each entry.
IwCompositeCurve::IwCompositeCurve(int32_t, const IwTA<IwCurve*>& curves, int32_t, const void*, const void*) {
  for (IwCurve* c : curves)
    if (c) m_curves.Add(c);
}

IwCompositeCurve::~IwCompositeCurve() {
  for (IwCurve* c : m_curves) delete c;
}

IwStatus IwCompositeCurve::GetCanonical(IwTA<IwCurve*>& curves) const {
  curves.RemoveAll();
  // Depth first with an explicit stack of (composite, next member): nesting depth costs no
  // call stack.
  std::vector<std::pair<const IwCompositeCurve*, uint32_t>> open{{this, 0}};
  while (!open.empty()) {
    auto& [composite, next] = open.back();
    if (next == composite->m_curves.GetSize()) {
      open.pop_back();
      continue;
    }
    // next refers into open, so it is advanced before emplace_back can move the storage.
    IwCurve* member = composite->m_curves[next++];
    if (const auto* inner = dynamic_cast<const IwCompositeCurve*>(member))
      open.emplace_back(inner, 0);
    else
      curves.Add(member);
  }
  return IW_SUCCESS;
}

const IwCurve* IwCompositeCurve::locate(double& t) const {
  double start = 0.0;
  for (uint32_t i = 0; i < m_curves.GetSize(); ++i) {
    const IwExtent1d own = m_curves[i]->GetNaturalInterval();
    const double end = start + own.GetSize();
    // For members over [2, 5] and [0, 4], t = 4 passes the first end at 3 and becomes 0 + (4 - 3)
    // = 1 on the second; t = 3 stays on the first, at 5. The last member also takes whatever lies
    // beyond the total.
    if (t <= end || i + 1 == m_curves.GetSize()) {
      t = own.GetMin() + (t - start);
      return m_curves[i];
    }
    start = end;
  }
  return nullptr;
}

IwStatus IwCompositeCurve::EvaluatePoint(double t, IwVector3d& value) const {
  const IwCurve* c = locate(t);
  if (!c) return IW_FAILURE;
  return c->EvaluatePoint(t, value);
}

IwStatus IwCompositeCurve::Evaluate(double t, uint32_t derivatives, int fromRight, IwVector3d* values) const {
  const IwCurve* c = locate(t);
  if (!c) {
    for (uint32_t i = 0; i <= derivatives; ++i) values[i] = IwVector3d();
    return IW_FAILURE;
  }
  return c->Evaluate(t, derivatives, fromRight, values);
}

int IwCompositeCurve::IsDegenerate(double tol) const {
  for (const IwCurve* c : m_curves)
    if (c->IsDegenerate(tol) != 1) return 0;
  return 1;
}

IwExtent1d IwCompositeCurve::GetNaturalInterval() const {
  double length = 0.0;
  for (const IwCurve* c : m_curves) length += c->GetNaturalInterval().GetSize();
  return IwExtent1d(0.0, length);
}

IwStatus IwCompositeCurve::Copy(IwContext& context, IwCurve*& copy) const {
  IwTA<IwCurve*> copies;
  for (const IwCurve* c : m_curves) {
    IwCurve* one = nullptr;
    if (c->Copy(context, one) != IW_SUCCESS) {
      // The list does not own its curves, so those already copied are deleted one by one.
      for (IwCurve* made : copies) delete made;
      return IW_FAILURE;
    }
    copies.Add(one);
  }
  copy = new (context) IwCompositeCurve(3, copies);
  return IW_SUCCESS;
}
