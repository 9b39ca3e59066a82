// Whether a face is trimmed by its surface's natural boundary alone.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <algorithm>
#include <cmath>

namespace {

bool onDomainSide(const IwExtent2d& domain, const IwVector3d& uv) {
  const IwExtent1d &u = domain.GetInterval(0), &v = domain.GetInterval(1);
  const double tol = 1e-9 * (1.0 + std::max({std::fabs(u.GetMin()), std::fabs(u.GetMax()), std::fabs(v.GetMin()),
                                             std::fabs(v.GetMax())}));
  const bool insideU = uv.x() >= u.GetMin() - tol && uv.x() <= u.GetMax() + tol;
  const bool insideV = uv.y() >= v.GetMin() - tol && uv.y() <= v.GetMax() + tol;
  const bool onU = std::fabs(uv.x() - u.GetMin()) <= tol || std::fabs(uv.x() - u.GetMax()) <= tol;
  const bool onV = std::fabs(uv.y() - v.GetMin()) <= tol || std::fabs(uv.y() - v.GetMax()) <= tol;
  return insideU && insideV && (onU || onV);
}

}  // namespace

int32_t IwFace::IsNaturallyTrimmed() const {
  if (!m_surface || m_loops.GetSize() != 1) return 0;
  const IwExtent2d domain = m_surface->GetNaturalUVDomain();
  IwTA<IwLoopuse*> loopuses;
  GetUpwardLoopuses(loopuses);
  if (loopuses.GetSize() != 1) return 0;
  IwTA<IwEdgeuse*> uses;
  loopuses[0]->GetEdgeuses(uses);
  if (uses.GetSize() == 0) return 0;
  for (const IwEdgeuse* use : uses) {
    const IwBSplineCurve* uv = use->GetUVTrimCurve();
    if (!uv) return 0;
    const IwExtent1d t = uv->GetNaturalInterval();
    for (const double s : {0.0, 0.5, 1.0}) {
      IwVector3d point;
      if (uv->EvaluatePoint(t.GetMin() + s * (t.GetMax() - t.GetMin()), point) != IW_SUCCESS ||
          !onDomainSide(domain, point))
        return 0;
    }
  }
  return 1;
}
