// Plane sections of the polygonal b-rep, face by face.
#include "platform/kit/IwPolyBrep.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

IwStatus IwPolyBrep::DoSectioning(const IwPoint3d& point, const IwVector3d& normal, double tolerance,
                                  IwTA<IwPoint3d>& segments, const void*) const {
  IwVector3d n = normal;
  if (!std::isfinite(n.x()) || !std::isfinite(n.y()) || !std::isfinite(n.z()) || !std::isfinite(tolerance) ||
      n.Unitize() != IW_SUCCESS)
    return IW_FAILURE;
  const double tol = std::max(tolerance, 0.0);
  std::vector<std::pair<double, IwPoint3d>> crossings;
  for (IwPolyFace* face : m_faces) {
    IwVector3d faceNormal = face->GetNormal(1, 1, nullptr);
    IwVector3d along = n.Cross(faceNormal);
    if (along.Unitize() != IW_SUCCESS) continue;  // the face is parallel to the plane
    crossings.clear();
    for (const IwPolyLoop* loop : face->PolyLoops()) {
      const IwPolyEdgeList& edges = loop->PolyEdges();
      for (const IwPolyEdge* e : edges) {
        const IwPoint3d& p = e->GetStartPoint();
        const IwPoint3d& q = e->GetEndPoint();
        // A corner on the plane counts as above it: a loop that only touches the plane at a
        // corner then crosses it twice or not at all, and the pairs stay matched.
        double sp = n.Dot(p - point), sq = n.Dot(q - point);
        if (std::fabs(sp) <= tol) sp = 0.0;
        if (std::fabs(sq) <= tol) sq = 0.0;
        if ((sp >= 0.0) == (sq >= 0.0)) continue;
        const IwPoint3d x = sp == 0.0 ? p : sq == 0.0 ? q : p + (q - p) * (sp / (sp - sq));
        crossings.emplace_back(along.Dot(x), x);
      }
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const std::pair<double, IwPoint3d>& a, const std::pair<double, IwPoint3d>& b) { return a.first < b.first; });
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      if (crossings[k + 1].first - crossings[k].first <= tol) continue;  // a touch, no length
      segments.Add(crossings[k].second);
      segments.Add(crossings[k + 1].second);
    }
  }
  return IW_SUCCESS;
}
