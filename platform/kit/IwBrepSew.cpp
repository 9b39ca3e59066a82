// Sewing of our own: lamina edges that run side by side become one shared edge, so that faces
// made one by one turn into one connected sheet or solid; faces keep their identity, order and
// slots. Also the b-rep calls that only reorganise the lists (UpdateList, MakeManifold) and the
// geometry clean-ups that have nothing to do on an all-B-spline b-rep.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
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

// What the T-junction search reads of a lamina edge: its B-spline curve and its hull box grown
// by the tolerance (every point within the tolerance of the edge lies in it), filed at once; its
// end vertices' points with the sewing's interior samples between them, and a polyline that
// screens points near it, made when a candidate pair first needs them (most pairs are told
// apart by their boxes and end points alone).
struct JunctionProbe {
  IwEdge* edge = nullptr;
  const IwBSplineCurve* curve = nullptr;
  IwExtent3d reach;
  IwPoint3d points[kSewSamples + 2];
  // The polyline, and per segment how far from its chord a point within the tolerance of the
  // curve may lie: the tolerance and twice the curve's sag at the segment's middle. The exact
  // test (a point solve on the curve) runs only for points this cheap one keeps.
  std::vector<IwPoint3d> polyline;
  std::vector<double> slack;
  // 0 not yet made, 1 made, -1 the curve could not be evaluated.
  int sampled = 0, screened = 0;
};

// Segments of the polyline that screens points near an edge.
constexpr int kJunctionSegments = 16;

double distanceToChord(const IwPoint3d& p, const IwPoint3d& a, const IwPoint3d& b) {
  const IwVector3d d = b - a;
  const double length2 = d.Dot(d);
  double s = length2 > 0.0 ? (p - a).Dot(d) / length2 : 0.0;
  s = std::min(1.0, std::max(0.0, s));
  return p.DistanceBetween(a + d * s);
}

// The probe's interior samples, made on first use; false where the curve cannot be evaluated.
bool samplesOfProbe(JunctionProbe& probe) {
  if (probe.sampled == 0) {
    probe.sampled = 1;
    for (int k = 1; k <= kSewSamples && probe.sampled == 1; ++k)
      if (!pointAt(*probe.edge, double(k) / (kSewSamples + 1), probe.points[k])) probe.sampled = -1;
  }
  return probe.sampled == 1;
}

// The probe's polyline and slacks, made on first use; false where the curve cannot be evaluated.
bool screenOfProbe(JunctionProbe& probe, double tol) {
  if (probe.screened != 0) return probe.screened == 1;
  probe.screened = -1;
  probe.polyline.resize(kJunctionSegments + 1);
  for (int k = 0; k <= kJunctionSegments; ++k)
    if (!pointAt(*probe.edge, double(k) / kJunctionSegments, probe.polyline[size_t(k)])) return false;
  probe.slack.resize(kJunctionSegments);
  for (int k = 0; k < kJunctionSegments; ++k) {
    IwPoint3d middle;
    if (!pointAt(*probe.edge, (k + 0.5) / kJunctionSegments, middle)) return false;
    const double sag = distanceToChord(middle, probe.polyline[size_t(k)], probe.polyline[size_t(k) + 1]);
    probe.slack[size_t(k)] = tol + 2.0 * sag;
  }
  probe.screened = 1;
  return true;
}

// False when p surely lies farther than the tolerance from probe's edge (its screen made).
bool mayLieOnProbe(const JunctionProbe& probe, const IwPoint3d& p) {
  for (size_t k = 0; k < probe.slack.size(); ++k)
    if (distanceToChord(p, probe.polyline[k], probe.polyline[k + 1]) <= probe.slack[k]) return true;
  return false;
}

bool boxHolds(const IwExtent3d& box, const IwPoint3d& p) {
  const IwVector3d& a = box.GetMin();
  const IwVector3d& b = box.GetMax();
  return a.x() <= p.x() && p.x() <= b.x() && a.y() <= p.y() && p.y() <= b.y() && a.z() <= p.z() && p.z() <= b.z();
}

// The parameter of the point of probe's edge nearest to p, when that lies within tol.
bool footOnProbe(const JunctionProbe& probe, const IwPoint3d& p, double tol, double& t) {
  bool found = false;
  IwPoint3d foot;
  return probe.curve->DropPoint(probe.edge->GetInterval(), tol, p, found, t, foot) == IW_SUCCESS && found;
}

// A copy of curve trimmed to interval; the copy untrimmed where trimming fails (the edge reads its
// curve over its interval only). Null when the curve cannot be copied.
std::unique_ptr<IwCurve> copyTrimmed(IwContext& context, const IwCurve& curve, const IwExtent1d& interval) {
  IwCurve* copy = nullptr;
  if (curve.Copy(context, copy) != IW_SUCCESS || !copy) return nullptr;
  std::unique_ptr<IwCurve> owned(copy);
  if (owned->IsKindOf(IW_KIND_BSPLINE_CURVE)) (void)static_cast<IwBSplineCurve*>(copy)->Trim(interval);
  return owned;
}

}  // namespace

void IwBrep::splitLaminaAtJunctions(IwTA<IwEdge*>& lamina, double tolerance) {
  std::vector<JunctionProbe> probes;
  std::unordered_map<const IwObject*, size_t> probeOf;
  IwExtent3d all;
  const IwVector3d grow(tolerance, tolerance, tolerance);
  for (IwEdge* edge : lamina) {
    if (!edge->m_curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) continue;
    JunctionProbe probe;
    probe.edge = edge;
    probe.curve = static_cast<const IwBSplineCurve*>(edge->m_curve);
    IwExtent3d hull;
    if (probe.curve->CalculateBoundingBox(edge->m_interval, hull) != IW_SUCCESS || hull.IsEmpty()) continue;
    probe.points[0] = edge->m_start->GetPoint();
    probe.points[kSewSamples + 1] = edge->m_end->GetPoint();
    probe.reach = IwExtent3d(hull.GetMin() - grow, hull.GetMax() + grow);
    all.AddPoint(probe.reach.GetMin());
    all.AddPoint(probe.reach.GetMax());
    probeOf[edge] = probes.size();
    probes.push_back(probe);
  }
  if (probes.size() < 2) return;
  // Cells about as large as an edge's box, so that each box is filed under a few cells only.
  double sizes = 0.0;
  for (const JunctionProbe& probe : probes) {
    const IwVector3d size = probe.reach.GetSize();
    sizes += std::max({size.x(), size.y(), size.z()});
  }
  const IwVector3d span = all.GetSize();
  const double across = std::max({span.x(), span.y(), span.z()}) / (sizes / double(probes.size()));
  IwTree tree(all, uint32_t(std::clamp(across, 1.0, 256.0)));
  if (!tree.IsValid()) return;
  for (const JunctionProbe& probe : probes) tree.AddToSpatialTree(probe.reach, probe.edge, 0);

  // A shorter edge lies along a longer one when its end vertices and samples are within the
  // tolerance of it; each of its ends strictly inside the longer edge (farther than the tolerance
  // from both of its ends) cuts it there.
  std::unordered_map<const IwEdge*, std::vector<std::pair<double, IwVertex*>>> cuts;
  for (JunctionProbe& shorter : probes) {
    IwVertex* const ends[2] = {shorter.edge->m_start, shorter.edge->m_end};
    if (ends[0] == ends[1]) continue;
    IwExtent3d box;
    box.AddPoint(ends[0]->GetPoint());
    box.AddPoint(ends[1]->GetPoint());
    IwTA<IwObject*> near;
    if (tree.GetObjectsInBox(box, near) != IW_SUCCESS) continue;
    for (const IwObject* object : near) {
      JunctionProbe& longer = probes[probeOf.at(object)];
      if (longer.edge == shorter.edge) continue;
      const auto endOfLonger = [&longer](const IwVertex* v) {
        return v == longer.edge->m_start || v == longer.edge->m_end;
      };
      // Edges between the same two vertices are the ordinary sewing's.
      if (endOfLonger(ends[0]) && endOfLonger(ends[1])) continue;
      const auto close = [&longer](const IwPoint3d& p) {
        return boxHolds(longer.reach, p) && mayLieOnProbe(longer, p);
      };
      // Cheap tests first: the end points in the box, the screen; the samples and solves last.
      if (!boxHolds(longer.reach, ends[0]->GetPoint()) || !boxHolds(longer.reach, ends[1]->GetPoint()) ||
          !screenOfProbe(longer, tolerance) || !close(ends[0]->GetPoint()) || !close(ends[1]->GetPoint()))
        continue;
      if (!samplesOfProbe(shorter)) break;
      bool along = true;
      for (int k = 1; k <= kSewSamples && along; ++k) along = close(shorter.points[k]);
      double at[2] = {0.0, 0.0};
      for (int k = 0; k < 2 && along; ++k) {
        if (endOfLonger(ends[k])) continue;
        const IwPoint3d& p = ends[k]->GetPoint();
        along = footOnProbe(longer, p, tolerance, at[k]) && p.DistanceBetween(longer.points[0]) > tolerance &&
                p.DistanceBetween(longer.points[kSewSamples + 1]) > tolerance;
      }
      for (int k = 1; k <= kSewSamples && along; ++k) {
        double t = 0.0;
        along = footOnProbe(longer, shorter.points[k], tolerance, t);
      }
      if (!along) continue;
      for (int k = 0; k < 2; ++k)
        if (!endOfLonger(ends[k])) cuts[longer.edge].emplace_back(at[k], ends[k]);
    }
  }
  if (cuts.empty()) return;

  // Each edge cut from its start on: the piece after a cut takes the later cuts.
  std::unordered_map<const IwEdge*, std::vector<IwEdge*>> pieces;
  for (const JunctionProbe& probe : probes) {
    const auto found = cuts.find(probe.edge);
    if (found == cuts.end()) continue;
    std::vector<std::pair<double, IwVertex*>>& list = found->second;
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<const IwVertex*> done;
    IwEdge* piece = probe.edge;
    for (const auto& [t, vertex] : list) {
      if (!done.insert(vertex).second) continue;
      if (!(t > piece->m_interval.GetMin() && t < piece->m_interval.GetMax())) continue;
      IwEdge* next = splitLaminaEdge(piece, t, vertex);
      if (!next) break;
      pieces[probe.edge].push_back(next);
      piece = next;
    }
  }
  const auto withPieces = [&pieces](const IwTA<IwEdge*>& edges) {
    IwTA<IwEdge*> out;
    for (IwEdge* edge : edges) {
      out.Add(edge);
      const auto found = pieces.find(edge);
      if (found != pieces.end())
        for (IwEdge* piece : found->second) out.Add(piece);
    }
    return out;
  };
  m_edges = withPieces(m_edges);
  lamina = withPieces(lamina);
}

IwEdge* IwBrep::splitLaminaEdge(IwEdge* edge, double t, IwVertex* at) {
  const IwExtent1d whole = edge->m_interval;
  const IwExtent1d head(whole.GetMin(), t), tail(t, whole.GetMax());
  // Every copy first, so that a failure leaves the edge as it was.
  const IwTA<IwEdgeuse*> uses = edge->m_uses;
  std::unique_ptr<IwCurve> tailCurve = copyTrimmed(*m_context, *edge->m_curve, tail);
  if (!tailCurve) return nullptr;
  std::vector<std::unique_ptr<IwCurve>> tailUVs;
  for (const IwEdgeuse* use : uses) {
    tailUVs.emplace_back(use->m_uv ? copyTrimmed(*m_context, *use->m_uv, tail) : nullptr);
    if (use->m_uv && !tailUVs.back()) return nullptr;
  }
  if (edge->m_curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) (void)static_cast<IwBSplineCurve*>(edge->m_curve)->Trim(head);
  for (IwEdgeuse* use : uses)
    if (use->m_uv) (void)use->m_uv->Trim(head);

  IwPoint3d onEdge;
  if (edge->m_curve->EvaluatePoint(t, onEdge) == IW_SUCCESS)
    at->m_tolerance = std::max(at->m_tolerance, onEdge.DistanceBetween(at->GetPoint()));
  auto* piece = new IwEdge(this, tailCurve.release(), tail, at, edge->m_end, edge->m_tolerance);
  piece->SetUserIndex1(edge->GetUserIndex1());
  piece->SetUserIndex2(edge->GetUserIndex2());
  edge->m_end = at;
  edge->m_interval = head;

  std::unordered_map<const IwEdgeuse*, IwEdgeuse*> twin;
  for (uint32_t i = 0; i < uses.GetSize(); ++i) {
    IwEdgeuse* use = uses[i];
    auto* extra = new IwEdgeuse(piece, use->m_loopuse, use->m_orientation);
    extra->m_uv = static_cast<IwBSplineCurve*>(tailUVs[i].release());
    extra->SetUserIndex1(use->GetUserIndex1());
    extra->SetUserIndex2(use->GetUserIndex2());
    piece->m_uses.Add(extra);
    twin[use] = extra;
    // A use along the edge runs the head, then the piece; one against it the piece, then the
    // head. A loop that starts with the head keeps starting there: the piece then closes it.
    IwTA<IwEdgeuse*>& loop = use->m_loopuse->m_uses;
    IwTA<IwEdgeuse*> threaded;
    const bool before = use->m_orientation == 2 && loop.GetSize() && loop[0] != use;
    for (IwEdgeuse* other : loop) {
      if (other == use && before) threaded.Add(extra);
      threaded.Add(other);
      if (other == use && use->m_orientation != 2) threaded.Add(extra);
    }
    if (use->m_orientation == 2 && !before) threaded.Add(extra);
    loop = threaded;
  }
  for (IwEdgeuse* use : uses) {
    const auto mate = twin.find(use->m_mate);
    if (mate != twin.end()) twin[use]->m_mate = mate->second;
  }
  return piece;
}

IwStatus IwBrep::SewFaces(double tolerance, int32_t* sewnEdges, int32_t* freeEdges, double* largestGap,
                          double* vertexGap) {
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance)) return IW_FAILURE;
  int32_t sewn = 0;
  double widest = 0.0, widestVertex = 0.0;

  // 1. Vertices of lamina edges within the tolerance become one, the first in list order kept.
  IwTA<IwEdge*> lamina;
  std::unordered_set<const IwVertex*> loose;
  for (IwEdge* edge : m_edges) {
    if (edge->IsDegenerate() || !edge->GetCurve() || !edge->IsLamina()) continue;
    lamina.Add(edge);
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

  // 2. Lamina edges along which shorter ones lie are split at their ends (T-junctions).
  splitLaminaAtJunctions(lamina, tolerance);

  // 3. Lamina edges between the same two vertices whose curves agree become one edge: the later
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
