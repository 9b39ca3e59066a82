// Sewing of our own: lamina edges that run side by side become one shared edge, so that faces
// made one by one turn into one connected sheet or solid; faces keep their identity, order and
// slots. Also the b-rep calls that only reorganise the lists (UpdateList, MakeManifold) and the
// geometry clean-ups that have nothing to do on an all-B-spline b-rep.

#include "platform/kit/IwBrep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Interior samples at which two edges must agree within the tolerance.
constexpr int kSewSamples = 5;

struct CellKey {
  int64_t x, y, z;
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellHash {
  size_t operator()(const CellKey& k) const {
    return size_t(k.x * 73856093) ^ size_t(k.y * 19349663) ^ size_t(k.z * 83492791);
  }
};

// The point of curve at the fraction f of interval.
bool pointAt(const IwEdge& edge, double f, IwPoint3d& p) {
  return edge.GetCurve() && edge.GetCurve()->EvaluatePoint(edge.GetInterval().Evaluate(f), p) == IW_SUCCESS;
}

// The largest distance from samples of a to b (at the same fractions, b read backwards when
// reversed, or else at b's nearest point); a negative value when a sample has no partner
// within tol.
double sampledGap(const IwEdge& a, const IwEdge& b, bool reversed, double tol) {
  double gap = 0.0;
  for (int k = 1; k <= kSewSamples; ++k) {
    const double f = double(k) / (kSewSamples + 1);
    IwPoint3d p, q;
    if (!pointAt(a, f, p) || !pointAt(b, reversed ? 1.0 - f : f, q)) return -1.0;
    double d = p.DistanceBetween(q);
    if (!(d <= tol)) {
      // Curves of different speed: the nearest point of b.
      const auto* curve = b.GetCurve();
      if (!curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return -1.0;
      IwSolutionArray solutions;
      if (static_cast<const IwBSplineCurve*>(curve)->GlobalPointSolve(b.GetInterval(), 3, p, tol, nullptr, nullptr,
                                                                       0, solutions) != IW_SUCCESS ||
          solutions.GetSize() == 0)
        return -1.0;
      d = p.DistanceBetween(solutions[0].point);
      if (!(d <= tol)) return -1.0;
    }
    gap = std::max(gap, d);
  }
  return gap;
}

}  // namespace

IwStatus IwBrep::SewFaces(double tolerance, int32_t* sewnEdges, int32_t* freeEdges, double* largestGap,
                          double* vertexGap) {
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance)) return IW_FAILURE;
  int32_t sewn = 0;
  double widest = 0.0, widestVertex = 0.0;

  // 1. Vertices of lamina edges within the tolerance become one, the first in list order kept.
  std::vector<IwEdge*> lamina;
  std::unordered_set<const IwVertex*> loose;
  for (IwEdge* edge : m_edges) {
    if (edge->IsDegenerate() || !edge->GetCurve() || !edge->IsLamina()) continue;
    lamina.push_back(edge);
    loose.insert(edge->m_start);
    loose.insert(edge->m_end);
  }
  const double cell = std::max(tolerance, 1e-9) * 2.0;
  const auto keyOf = [cell](const IwPoint3d& p) {
    return CellKey{int64_t(std::floor(p.x() / cell)), int64_t(std::floor(p.y() / cell)),
                   int64_t(std::floor(p.z() / cell))};
  };
  std::unordered_map<CellKey, std::vector<IwVertex*>, CellHash> grid;
  std::unordered_map<const IwVertex*, IwVertex*> keeper;
  for (IwVertex* vertex : m_vertices) {
    if (!loose.count(vertex)) continue;
    const CellKey k = keyOf(vertex->GetPoint());
    IwVertex* found = nullptr;
    for (int64_t dx = -1; dx <= 1 && !found; ++dx)
      for (int64_t dy = -1; dy <= 1 && !found; ++dy)
        for (int64_t dz = -1; dz <= 1 && !found; ++dz) {
          const auto it = grid.find(CellKey{k.x + dx, k.y + dy, k.z + dz});
          if (it == grid.end()) continue;
          for (IwVertex* other : it->second)
            if (other->GetPoint().DistanceBetween(vertex->GetPoint()) <= tolerance) {
              found = other;
              break;
            }
        }
    if (found) {
      widestVertex = std::max(widestVertex, found->GetPoint().DistanceBetween(vertex->GetPoint()));
      keeper[vertex] = found;
    } else {
      grid[k].push_back(vertex);
    }
  }
  if (!keeper.empty()) {
    for (IwEdge* edge : m_edges) {
      const auto s = keeper.find(edge->m_start);
      if (s != keeper.end()) edge->m_start = s->second;
      const auto e = keeper.find(edge->m_end);
      if (e != keeper.end()) edge->m_end = e->second;
    }
    for (const auto& [gone, kept] : keeper)
      const_cast<IwVertex*>(kept)->m_tolerance = std::max(kept->m_tolerance, widestVertex);
  }

  // 2. Lamina edges between the same two vertices whose curves agree become one edge: the later
  // one's uses move onto the earlier one, their UV curves reparametrised over its interval.
  std::map<std::pair<const IwVertex*, const IwVertex*>, std::vector<IwEdge*>> byEnds;
  for (IwEdge* edge : lamina) {
    const IwVertex* a = std::min(edge->m_start, edge->m_end, std::less<const IwVertex*>());
    const IwVertex* b = std::max(edge->m_start, edge->m_end, std::less<const IwVertex*>());
    byEnds[{a, b}].push_back(edge);
  }
  std::unordered_set<const IwEdge*> gone;
  for (auto& [ends, edges] : byEnds) {
    if (edges.size() < 2) continue;
    std::vector<bool> used(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
      if (used[i]) continue;
      IwEdge* keep = edges[i];
      for (size_t j = i + 1; j < edges.size(); ++j) {
        if (used[j]) continue;
        IwEdge* other = edges[j];
        const bool closed = keep->m_start == keep->m_end;
        bool reversed = other->m_start != keep->m_start;
        double gap = sampledGap(*keep, *other, reversed, tolerance);
        if (gap < 0.0 && closed) {
          reversed = !reversed;
          gap = sampledGap(*keep, *other, reversed, tolerance);
        }
        if (gap < 0.0) continue;
        // The uses of other now run keep; their UV curves follow keep's parameter.
        const IwExtent1d from = other->GetInterval(), to = keep->GetInterval();
        for (IwEdgeuse* use : other->m_uses) {
          if (use->m_uv) {
            bool ok = use->m_uv->ReverseParameterization(from, to) == IW_SUCCESS;
            if (ok && !reversed) ok = use->m_uv->ReverseParameterization(to, to) == IW_SUCCESS;
            (void)ok;
          }
          use->m_edge = keep;
          if (reversed) use->m_orientation = 3 - use->m_orientation;
          keep->m_uses.Add(use);
        }
        other->m_uses.RemoveAll();
        keep->m_tolerance = std::max({keep->m_tolerance, other->m_tolerance, gap});
        widest = std::max(widest, gap);
        gone.insert(other);
        used[j] = true;
        ++sewn;
        break;
      }
    }
  }
  deleteWhere(m_edges, [&gone](const IwEdge* edge) { return gone.count(edge) > 0; });
  deleteWhere(m_vertices, [&keeper](const IwVertex* vertex) { return keeper.count(vertex) > 0; });
  LinkRadials();
  int32_t remaining = 0;
  for (const IwEdge* edge : m_edges)
    if (!edge->IsDegenerate() && edge->IsLamina()) ++remaining;
  if (sewnEdges) *sewnEdges = sewn;
  if (freeEdges) *freeEdges = remaining;
  if (largestGap) *largestGap = widest;
  if (vertexGap) *vertexGap = widestVertex;
  return IW_SUCCESS;
}

IwStatus IwBrep::UpdateList(const IwTA<IwFace*>& faces) {
  if (faces.GetSize() != m_faces.GetSize()) return IW_FAILURE;
  std::unordered_set<const IwFace*> mine(m_faces.begin(), m_faces.end()), seen;
  for (const IwFace* face : faces)
    if (!mine.count(face) || !seen.insert(face).second) return IW_FAILURE;
  m_faces = faces;
  // The shell holds the faces' uses in the list's order too.
  IwShell* shell = GetInfiniteRegion()->m_shells.GetSize() ? GetInfiniteRegion()->m_shells[0] : nullptr;
  if (shell) {
    shell->m_faceuses.RemoveAll();
    for (IwFace* face : m_faces)
      if (face->m_uses[0]->m_shell == shell) shell->m_faceuses.Add(face->m_uses[0]);
  }
  return IW_SUCCESS;
}

IwStatus IwBrep::MakeManifold(IwTA<IwRegion*>* regions, int32_t flag) {
  int32_t flipped = 0;
  const IwStatus status = OrientTrimmedSurfaces(flag, flipped, 0);
  if (regions) regions->RemoveAll();
  return status;
}

IwStatus IwBrep::ShrinkGeometry() {
  for (const IwFace* face : m_faces)
    if (!face->GetSurface()) return IW_FAILURE;
  return IW_SUCCESS;
}

IwStatus IwBrep::FixAllFaceDiscontinuties() {
  for (const IwFace* face : m_faces)
    if (!face->GetSurface() || !face->GetSurface()->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return IW_FAILURE;
  return IW_SUCCESS;
}

// ---- Face and edge-use calls ----

IwStatus IwFace::SwapUV() {
  if (!m_surface || !m_surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return IW_FAILURE;
  if (static_cast<IwBSplineSurface*>(m_surface)->SwapUV() != IW_SUCCESS) return IW_FAILURE;
  for (IwLoop* loop : m_loops)
    for (int side = 0; side < 2; ++side) {
      IwTA<IwEdgeuse*> uses;
      loop->GetLoopuse(side)->GetEdgeuses(uses);
      for (IwEdgeuse* use : uses) {
        if (!use->m_uv) continue;
        curve* record = use->m_uv->GetGwNurbPointer();
        if (!record) continue;
        for (int32_t i = 0; i <= record->pol->n; ++i) std::swap(record->pol->Pw[i].x, record->pol->Pw[i].y);
      }
    }
  m_domain = IwExtent2d(m_domain.GetInterval(1), m_domain.GetInterval(0));
  swapOrientations();
  return IW_SUCCESS;
}

IwStatus IwFace::CreateTrimCurves(int32_t, double* uvBox, double* tolerances) const {
  if (m_loops.GetSize() == 0) return IW_FAILURE;
  double widest = 0.0;
  for (const IwLoop* loop : m_loops) {
    IwTA<IwEdgeuse*> uses;
    loop->GetLoopuse(0)->GetEdgeuses(uses);
    for (const IwEdgeuse* use : uses) {
      if (!use->GetUVTrimCurve()) return IW_FAILURE;
      widest = std::max(widest, use->GetEdge()->GetTolerance());
    }
  }
  if (uvBox) {
    IwExtent2d box;
    if (CalculateUVDomainFromTrimCurves(box) != IW_SUCCESS) return IW_FAILURE;
    uvBox[0] = box.GetMin().x();
    uvBox[1] = box.GetMax().x();
    uvBox[2] = box.GetMin().y();
    uvBox[3] = box.GetMax().y();
  }
  if (tolerances) {
    tolerances[0] = widest;
    tolerances[1] = 0.0;
  }
  return IW_SUCCESS;
}

IwStatus IwEdgeuse::NormalizedEvaluate(double f, IwPoint3d& point, IwVector3d& tangent) const {
  const IwCurve* c = m_edge ? m_edge->GetCurve() : nullptr;
  if (!c) return IW_FAILURE;
  IwVector3d values[2];
  if (c->Evaluate(m_edge->GetInterval().Evaluate(f), 1, 1, values) != IW_SUCCESS) return IW_FAILURE;
  point = values[0];
  tangent = values[1];
  return IW_SUCCESS;
}

IwStatus IwBSplineCurve::DropPoint(const IwExtent1d& interval, double tol, const IwPoint3d& point, bool& found,
                                   double& t, IwPoint3d& foot) const {
  found = false;
  IwSolutionArray solutions;
  const IwStatus status = GlobalPointSolve(interval, 3, point, tol, nullptr, nullptr, 0, solutions);
  if (status != IW_SUCCESS) return status;
  if (solutions.GetSize() && solutions[0].point.DistanceBetween(point) <= tol) {
    found = true;
    t = solutions[0].start[0];
    foot = solutions[0].point;
  }
  return IW_SUCCESS;
}
