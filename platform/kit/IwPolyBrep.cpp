// The polygonal b-rep's structure: loops of half-edges, radial rings, copying, transforms and
// sewing. The STL files are in IwPolyBrepStl.cpp.
#include "platform/kit/IwPolyBrep.h"

#include "platform/kit/IwPolyBrepImage.h"
#include "platform/kit/IwPolyIntersector.h"
#include "platform/kit/IwPolyMeet.h"
#include "platform/kit/IwTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

void copySlots(const IwTopology& from, IwTopology& to) {
  to.SetUserIndex1(from.GetUserIndex1());
  to.SetUserIndex2(from.GetUserIndex2());
  to.SetMark2(from.GetMark2());
}


}  // namespace

// ---- Half-edges ----

IwPolyEdge* IwPolyEdge::GetPrevious() const {
  const IwPolyEdgeList& edges = m_loop->m_edges;
  const uint32_t n = edges.GetSize();
  // Index 0 wraps to the loop's last half-edge: with four sides, (0 + 3) % 4 = 3. The other
  // positions take the branch without a division.
  return edges[m_index >= 1 && m_index <= n ? m_index - 1 : (m_index + n - 1) % n];
}

void IwPolyLoop::GetPolyEdges(IwTA<IwPolyEdge*>& edges) const {
  edges.SetSize(m_edges.GetSize());
  std::copy(m_edges.begin(), m_edges.end(), edges.begin());
}

void IwPolyFace::GetPolyLoops(IwTA<IwPolyLoop*>& loops) const {
  loops.SetSize(m_loops.GetSize());
  std::copy(m_loops.begin(), m_loops.end(), loops.begin());
}

// Follows m_radial round the ring until it is back at this half-edge, which therefore comes first.
// A half-edge alone in its ring points to itself and gives a list of one.
void IwPolyEdge::GetAllRadials(IwTA<IwPolyEdge*>& radials) const {
  radials.RemoveAll();
  const IwPolyEdge* e = this;
  do {
    radials.Add(const_cast<IwPolyEdge*>(e));
    e = e->m_radial;
  } while (e != this);
}

// t runs from 0 at the start to 1 at the end and is not clamped, so other values give points on
// the line beyond the side.
IwPoint3d IwPolyEdge::EvaluatePoint(double t) const {
  const IwPoint3d& p = GetStartPoint();
  return p + (GetEndPoint() - p) * t;
}

IwStatus IwPolyEdge::EvaluatePoint(double t, IwPoint3d& point) const {
  const IwPoint3d p = EvaluatePoint(t);
  // Testing the computed point as well as t also catches coordinates that overflow. The caller's
  // point is left as it was on failure.
  if (!std::isfinite(t) || !std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return IW_FAILURE;
  point = p;
  return IW_SUCCESS;
}

void IwPolyEdge::GetLine(IwPoint3d& start, IwVector3d& direction) const {
  start = GetStartPoint();
  direction = GetEndPoint() - start;
}

// ---- Faces ----

IwPolyFace::IwPolyFace(double tolerance, IwPolyBrep& brep, const void*, const void*)
    : m_brep(&brep), m_tolerance(tolerance) {
  // The face enters itself in the b-rep's list, and the b-rep deletes it from there.
  brep.m_faces.Add(this);
}

// Loops go back to the b-rep's pool, including one that was started and never finished. The
// half-edges are not released here: removeFaces destroys them itself, or they go with their pool.
IwPolyFace::~IwPolyFace() {
  for (IwPolyLoop* loop : m_loops) m_brep->m_loopPool.destroy(loop);
  m_brep->m_loopPool.destroy(m_open);
}

IwStatus IwPolyFace::StartEdgeLoop() {
  if (m_open) return IW_FAILURE;
  m_open = m_brep->m_loopPool.create(this);
  m_pendingEnd = nullptr;
  return IW_SUCCESS;
}

IwStatus IwPolyFace::AddEdge(double tolerance, const IwPoint3d& p, const IwPoint3d&, IwPolyVertex* start,
                             IwPolyVertex* end, IwPolyBrep& brep, IwPolyEdge*& edge) {
  if (!m_open || &brep != m_brep) return IW_FAILURE;
  // A side's start is the given vertex, else the end passed with the side before it, else a new
  // vertex at p. A half-edge stores only its start, so end matters just as the default start of
  // the next side.
  IwPolyVertex* s = start ? start : m_pendingEnd ? m_pendingEnd : brep.AddVertex(p, tolerance);
  IwPolyEdge* e = brep.newEdge(m_open, s);
  // Most loops have three or four sides: room for four at once rather than growing one by one.
  if (m_open->m_edges.GetSize() == 0) m_open->m_edges.ReSize(4);
  e->m_index = m_open->m_edges.GetSize();
  m_open->m_edges.Add(e);
  m_pendingEnd = end;
  edge = e;
  return IW_SUCCESS;
}

IwStatus IwPolyFace::FinishEdgeLoop(IwPolyBrep& brep) {
  if (!m_open || &brep != m_brep) return IW_FAILURE;
  if (m_open->m_edges.GetSize() == 0) {
    m_brep->m_loopPool.destroy(m_open);
    m_open = nullptr;
    return IW_FAILURE;
  }
  m_loops.Add(m_open);
  m_open = nullptr;
  m_pendingEnd = nullptr;
  return IW_SUCCESS;
}

// Without compute this returns the stored normal. With it, only the first loop counts. Before
// unitizing, the length is twice the loop's area: the square (0,0), (1,0), (1,1), (0,1) at z = 0
// gives (0, 0, 2), pointing to the side from which the loop runs counterclockwise.
IwVector3d IwPolyFace::GetNormal(int32_t compute, int32_t unitize, IwVector3d* out) {
  if (compute && m_loops.GetSize()) {
    // Newell's normal: exact for planar loops, the best-fit direction for slightly warped ones.
    double n[3] = {0, 0, 0};
    const IwPolyEdgeList& edges = m_loops[0]->m_edges;
    const uint32_t count = edges.GetSize();
    for (uint32_t k = 0; k < count; ++k) {
      // Each side's end is the next side's start.
      const IwPoint3d& a = edges[k]->GetStartPoint();
      const IwPoint3d& b = edges[k + 1 < count ? k + 1 : 0]->GetStartPoint();
      n[0] += (a.y() - b.y()) * (a.z() + b.z());
      n[1] += (a.z() - b.z()) * (a.x() + b.x());
      n[2] += (a.x() - b.x()) * (a.y() + b.y());
    }
    m_normal.Set(n[0], n[1], n[2]);
    if (unitize) m_normal.Unitize();
  }
  if (out) *out = m_normal;
  return m_normal;
}

// ---- The b-rep ----

IwPolyBrep::IwPolyBrep(double tolerance, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
    : m_tolerance(tolerance) {}

// The copy is the b-rep rebuilt from the original's image: one walk of the original's lists
// serves both, and the image's tables give the copy its positions.
IwPolyBrep::IwPolyBrep(const IwPolyBrep& other) : IwPolyBrep(IwPolyBrepImage(other)) {}

// The faces must be deleted here, while the loop pool still exists, because their destructor gives
// their loops back to it.
IwPolyBrep::~IwPolyBrep() {
  DeleteCPolyFaces();
  for (IwPolyFace* f : m_faces) delete f;
  // Half-edges and vertices own nothing: their storage goes with their pools' chunks, without a
  // visit to each (the largest b-reps hold hundreds of thousands).
}

void IwPolyBrep::DeleteCPolyFaces() {
  while (m_cfaces.GetSize()) delete m_cfaces[m_cfaces.GetSize() - 1];
}

// Works in two stages: first everything that goes is stamped with the pass number dead while all
// of it is still allocated, then the lists are rebuilt from what lacks the stamp. The order
// matters, because each list is filtered by reading stamps inside the objects themselves, so
// nothing may be destroyed before the last list that refers to it has been filtered.
void IwPolyBrep::removeFaces(const std::vector<IwPolyFace*>& faces, const std::function<void(uint32_t)>& beforeDestroy) {
  if (faces.empty()) return;
  const uint32_t dead = newPass();
  for (IwPolyFace* f : faces) {
    f->m_pass = dead;
    for (const IwPolyLoop* loop : f->m_loops)
      for (IwPolyEdge* e : loop->m_edges) {
        e->m_pass = dead;
        // Out of the ring: its predecessor skips it.
        IwPolyEdge* before = e;
        while (before->m_radial != e) before = before->m_radial;
        // In a ring a, b, c that loses b, a now points to c. In a ring of two, the remaining
        // half-edge ends up pointing to itself.
        before->m_radial = e->m_radial;
        e->m_radial = e;
      }
  }
  const uint32_t used = newPass();
  IwTA<IwPolyEdge*> edges;
  edges.ReSize(m_edges.GetSize());
  for (IwPolyEdge* e : m_edges)
    if (e->m_pass != dead) {
      edges.Add(e);
      e->m_start->m_pass = used;
    }
  // A vertex survives only if a remaining half-edge starts at it. Loops are closed, so looking at
  // starts covers every corner; a vertex that had no half-edge before the call goes too.
  for (IwPolyVertex* v : m_vertices)
    if (v->m_pass != used) v->m_pass = dead;
  // The callback can recognise what is about to go by its stamp: faces, half-edges and vertices
  // are all marked and none is destroyed yet.
  if (beforeDestroy) beforeDestroy(dead);
  for (IwPolyEdge* e : m_edges)
    if (e->m_pass == dead) m_edgePool.destroy(e);
  m_edges = std::move(edges);
  IwTA<IwPolyFace*> kept;
  kept.ReSize(m_faces.GetSize());
  for (IwPolyFace* f : m_faces)
    if (f->m_pass != dead) kept.Add(f);
  m_faces = std::move(kept);
  // The records must drop their dead pieces before the faces are deleted below, since the test
  // reads each face's stamp.
  for (IwCPolyFace* record : m_cfaces) {
    IwTA<IwPolyFace*> pieces;
    for (IwPolyFace* f : record->m_pieces)
      if (f->m_pass != dead) pieces.Add(f);
    record->m_pieces = std::move(pieces);
  }
  for (IwPolyFace* f : faces) delete f;
  IwTA<IwPolyVertex*> vertices;
  vertices.ReSize(m_vertices.GetSize());
  for (IwPolyVertex* v : m_vertices) {
    if (v->m_pass == used) {
      vertices.Add(v);
    } else {
      m_vertexPool.destroy(v);
    }
  }
  m_vertices = std::move(vertices);
}

IwPolyVertex* IwPolyBrep::AddVertex(const IwPoint3d& point, double tolerance) {
  IwPolyVertex* v = m_vertexPool.create(point, tolerance);
  m_vertices.Add(v);
  return v;
}

void IwPolyBrep::Reserve(uint32_t faces, uint32_t edges, uint32_t vertices) {
  m_faces.ReSize(faces);
  m_edges.ReSize(edges);
  m_vertices.ReSize(vertices);
}

// Lists, face by face and loop by loop, the position in m_vertices of each half-edge's start. A
// start that is not in that list makes the whole call fail with corners empty.
bool IwPolyBrep::GetCornerVertexPositions(std::vector<uint32_t>& corners) const {
  // Positions through a table over the vertex pool's slots, as the images find them.
  constexpr uint32_t kAbsent = UINT32_MAX;
  const IwPolyPool<IwPolyVertex>::Slots slots(m_vertexPool);
  std::vector<uint32_t> positionAt(m_vertexPool.SlotCount(), kAbsent);
  for (uint32_t k = 0; k < m_vertices.GetSize(); ++k) positionAt[slots.Of(m_vertices[k])] = k;
  corners.clear();
  corners.reserve(m_edges.GetSize());
  for (const IwPolyFace* f : m_faces)
    for (const IwPolyLoop* loop : f->m_loops)
      for (const IwPolyEdge* e : loop->m_edges) {
        const uint32_t position = positionAt[slots.Of(e->m_start)];
        if (position == kAbsent) {
          corners.clear();
          return false;
        }
        corners.push_back(position);
      }
  return true;
}

// Enters the half-edge in the b-rep's list only. The caller has to put it into the loop's list and
// see that m_index matches its place there.
IwPolyEdge* IwPolyBrep::newEdge(IwPolyLoop* loop, IwPolyVertex* start) {
  IwPolyEdge* e = m_edgePool.create(loop, start);
  m_edges.Add(e);
  return e;
}

void IwPolyBrep::reverseLoops() {
  for (IwPolyFace* f : m_faces) {
    for (IwPolyLoop* loop : f->m_loops) {
      IwPolyEdgeList& edges = loop->m_edges;
      const uint32_t n = edges.GetSize();
      std::vector<IwPolyVertex*> ends(n);
      // The ends are collected first, because an end is read from the next side's start, which the
      // following line overwrites. A loop a, b, c becomes a, c, b, and each half-edge still joins
      // the same two vertices, so the radial rings stay valid.
      for (uint32_t i = 0; i < n; ++i) ends[i] = edges[(i + 1) % n]->m_start;
      for (uint32_t i = 0; i < n; ++i) edges[i]->m_start = ends[i];
      std::reverse(edges.begin(), edges.end());
      for (uint32_t i = 0; i < n; ++i) edges[i]->m_index = i;
    }
    f->GetNormal(1, 1, nullptr);
  }
}

IwStatus IwPolyBrep::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
  const IwVector3d s = scale ? *scale : IwVector3d(1, 1, 1);
  const IwVector3d axes[3] = {placement.GetXAxis() * s.x(), placement.GetYAxis() * s.y(),
                              placement.GetZAxis() * s.z()};
  const IwPoint3d& origin = placement.GetOrigin();
  // All numbers are checked before the first vertex moves, so a failure leaves the b-rep
  // unchanged.
  for (int c = 0; c < 3; ++c)
    if (!std::isfinite(axes[c].x()) || !std::isfinite(axes[c].y()) || !std::isfinite(axes[c].z()) ||
        !std::isfinite(origin[c]))
      return IW_FAILURE;
  for (IwPolyVertex* v : m_vertices) {
    const IwPoint3d p = v->m_point;
    v->m_point = origin + axes[0] * p.x() + axes[1] * p.y() + axes[2] * p.z();
  }
  // A negative determinant, as from a scale of (-1, 1, 1) on right-handed axes, mirrors the solid.
  // The loops are then reversed so that the normals keep pointing to the same side of the
  // material.
  if (axes[0].Cross(axes[1]).Dot(axes[2]) < 0.0) {
    reverseLoops();
  } else {
    for (IwPolyFace* f : m_faces) f->GetNormal(1, 1, nullptr);
  }
  return IW_SUCCESS;
}

IwStatus IwPolyBrep::Mirror(const IwAxis2Placement& placement) {
  const IwVector3d& z = placement.GetZAxis();
  const IwPoint3d& o = placement.GetOrigin();
  if (!std::isfinite(z.Dot(z)) || !std::isfinite(o.Dot(o))) return IW_FAILURE;
  // Reflects in the plane through the origin of the placement, across its Z axis, which must have
  // unit length for the formula to hold. With the plane at z = 0, a point at height 3 goes to 3 -
  // 2 * 3 = -3.
  for (IwPolyVertex* v : m_vertices) v->m_point = v->m_point - z * (2.0 * (v->m_point - o).Dot(z));
  reverseLoops();
  return IW_SUCCESS;
}

// Cuts each loop into a fan of triangles from its first corner and sums the signed tetrahedra they
// form with the origin. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1, which is 1/6 after the
// division. The sum is a volume only for a closed b-rep, positive when loops run counterclockwise
// seen from outside.
double IwPolyBrep::GetEnclosedVolume() const {
  double volume = 0.0;
  for (const IwPolyFace* f : m_faces)
    for (const IwPolyLoop* loop : f->m_loops) {
      const IwPolyEdgeList& e = loop->m_edges;
      for (uint32_t k = 1; k + 1 < e.GetSize(); ++k)
        volume += e[0]->GetStartPoint().Dot(e[k]->GetStartPoint().Cross(e[k + 1]->GetStartPoint()));
    }
  return volume / 6.0;
}

// ---- Sewing ----

IwPolyEdge* IwPolyBrep::splitEdge(IwPolyEdge* edge, IwPolyVertex* at) {
  IwPolyLoop* loop = edge->m_loop;
  IwPolyEdge* piece = newEdge(loop, at);
  copySlots(*edge, *piece);
  piece->m_long = edge->m_long;
  IwPolyEdgeList& edges = loop->m_edges;
  const uint32_t n = edges.GetSize();
  edges.SetSize(n + 1);
  // Makes room right after edge: in a loop of four with edge at 1, entries 2 and 3 move to 3 and 4
  // and piece takes 2. Edge keeps its start and now ends at the new vertex, as an end is the next
  // side's start.
  std::move_backward(edges.begin() + edge->m_index + 1, edges.begin() + n, edges.begin() + n + 1);
  edges[edge->m_index + 1] = piece;
  renumber(edges);
  return piece;
}

// Each vertex of a free half-edge either joins an earlier kept one closer than tolerance or is
// kept itself. Merging does not chain: with tolerance 1 and vertices at 0, 0.8 and 1.6, the second
// joins the first, but the third stays because it is measured against the first only. The
// comparison is strict, so a tolerance of 0 merges nothing.
void IwPolyBrep::mergeFreeVertices(double tolerance) {
  std::vector<IwPolyVertex*> candidates;
  IwExtent3d box;
  const uint32_t mark = NewMark2();
  for (IwPolyEdge* e : m_edges) {
    if (!e->IsFree()) continue;
    for (IwPolyVertex* v : {e->m_start, e->GetEndVertex()})
      if (v->GetMark2() != mark) {
        v->SetMark2(mark);
        candidates.push_back(v);
        box.AddPoint(v->m_point);
      }
  }
  if (candidates.size() < 2) return;
  IwTree tree(IwExtent3d(box.GetMin() - IwVector3d(tolerance, tolerance, tolerance),
                         box.GetMax() + IwVector3d(tolerance, tolerance, tolerance)),
              256);
  if (!tree.IsValid()) return;
  std::unordered_map<IwPolyVertex*, IwPolyVertex*> replace;
  const double t2 = tolerance * tolerance;
  for (IwPolyVertex* v : candidates) {
    IwTA<IwObject*> near;
    tree.GetObjectsInBox(iwBoxAround(v->m_point, tolerance), near);
    IwPolyVertex* keep = nullptr;
    for (IwObject* o : near) {
      IwPolyVertex* w = static_cast<IwPolyVertex*>(o);
      // The search box reaches farther than the tolerance in its corners, so the distance decides.
      if (iwDistance2(w->m_point, v->m_point) < t2) {
        keep = w;
        break;
      }
    }
    if (keep) {
      replace[v] = keep;
    } else {
      tree.AddToSpatialTree(iwBoxAround(v->m_point, 0.0), v, 0);
    }
  }
  if (replace.empty()) return;
  // One lookup is enough, since a replacement is always a kept vertex. Every half-edge is
  // redirected, not just the free ones, before the replaced vertices are destroyed below.
  for (IwPolyEdge* e : m_edges) {
    const auto r = replace.find(e->m_start);
    if (r != replace.end()) e->m_start = r->second;
  }
  IwTA<IwPolyVertex*> kept;
  for (IwPolyVertex* v : m_vertices) {
    if (replace.count(v)) {
      m_vertexPool.destroy(v);
    } else {
      kept.Add(v);
    }
  }
  m_vertices = kept;
}

void IwPolyBrep::splitFreeEdgesAtVertices(double tolerance) {
  std::vector<IwPolyEdge*> free;
  std::vector<IwPolyVertex*> vertices;
  IwExtent3d box;
  const uint32_t mark = NewMark2();
  for (IwPolyEdge* e : m_edges) {
    if (!e->IsFree()) continue;
    free.push_back(e);
    for (IwPolyVertex* v : {e->m_start, e->GetEndVertex()})
      if (v->GetMark2() != mark) {
        v->SetMark2(mark);
        vertices.push_back(v);
        box.AddPoint(v->m_point);
      }
  }
  // A T-junction takes at least three free half-edges: a long one and the two that meet along it.
  if (free.size() < 3) return;
  const IwVector3d grow(tolerance, tolerance, tolerance);
  IwTree tree(IwExtent3d(box.GetMin() - grow, box.GetMax() + grow), 256);
  if (!tree.IsValid()) return;
  for (IwPolyVertex* v : vertices) tree.AddToSpatialTree(iwBoxAround(v->m_point, 0.0), v, 0);
  const double t2 = tolerance * tolerance;
  // Runs over the list gathered above, because splitEdge appends to m_edges.
  for (IwPolyEdge* e : free) {
    const IwPoint3d a = e->GetStartPoint();
    const IwVector3d d = e->GetEndPoint() - a;
    const double length2 = d.Dot(d);
    if (!(length2 > t2)) continue;
    IwExtent3d edgeBox;
    edgeBox.AddPoint(a - grow);
    edgeBox.AddPoint(a + grow);
    edgeBox.AddPoint(a + d - grow);
    edgeBox.AddPoint(a + d + grow);
    IwTA<IwObject*> near;
    tree.GetObjectsInBox(edgeBox, near);
    std::vector<std::pair<double, IwPolyVertex*>> cuts;
    const IwPolyVertex* s = e->m_start;
    const IwPolyVertex* end = e->GetEndVertex();
    for (IwObject* o : near) {
      IwPolyVertex* v = static_cast<IwPolyVertex*>(o);
      if (v == s || v == end) continue;
      const double t = (v->m_point - a).Dot(d) / length2;
      // Only strictly inside: a vertex within tolerance of an end is that end's business.
      if (t * t * length2 <= t2 || (1.0 - t) * (1.0 - t) * length2 <= t2) continue;
      if (iwDistance2(a + d * t, v->m_point) < t2) cuts.emplace_back(t, v);
    }
    // Cuts must go from start to end, because splitEdge returns the rear piece and the next cut
    // falls in that one. With cuts at 0.3 and 0.7, e keeps the part up to 0.3 and the piece from
    // 0.3 is then split at 0.7.
    std::sort(cuts.begin(), cuts.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    IwPolyEdge* piece = e;
    for (const auto& cut : cuts) piece = splitEdge(piece, cut.second);
  }
}

// Pairs free half-edges that run between the same two vertices in opposite directions. The pairing
// compares vertices, not positions, so merging has to come first, and splitting next, for touching
// sides to share their ends. On success, sewn counts pairs and free the half-edges left over.
IwStatus IwPolyBrep::Sew(double tolerance, int32_t mergeVertices, int32_t splitTJunctions, int32_t, int32_t& sewn,
                         int32_t& free, int32_t) {
  sewn = 0;
  free = 0;
  // Written as a negation so that NaN fails too.
  if (!(tolerance >= 0.0) || !std::isfinite(tolerance)) return IW_FAILURE;
  if (mergeVertices) mergeFreeVertices(tolerance);
  if (splitTJunctions) splitFreeEdgesAtVertices(tolerance);
  // The free half-edges leaving each vertex, in list order (vertices numbered by their pool
  // slots, the lists one array cut at offsets): each free half-edge in list order takes the
  // first still free one leaving its end for its start.
  const uint32_t edgeCount = m_edges.GetSize();
  const IwPolyPool<IwPolyVertex>::Slots slots(m_vertexPool);
  std::vector<uint32_t> from(edgeCount), to(edgeCount), first(m_vertexPool.SlotCount() + 1, 0);
  std::vector<char> open(edgeCount, 0);
  // A loop's half-edges mostly follow each other in the list, as they were made: a half-edge's
  // end is then read from the one after it in the list, or, closing the loop, from the loop's
  // first where that row began, rather than through the loop's list.
  uint32_t row = 0;
  for (uint32_t k = 0; k < edgeCount; ++k) {
    IwPolyEdge* e = m_edges[k];
    if (e->m_index == 0) row = k;
    if (!e->IsFree()) continue;
    const IwPolyEdge* after = k + 1 < edgeCount ? m_edges[k + 1] : nullptr;
    const IwPolyEdge* head = m_edges[row];
    const IwPolyVertex* end =
        after && after->m_loop == e->m_loop && after->m_index == e->m_index + 1 ? after->m_start
        : head->m_loop == e->m_loop && head->m_index == 0 && e->m_index + 1 == e->m_loop->m_edges.GetSize()
            ? head->m_start
            : e->GetEndVertex();
    open[k] = 1;
    from[k] = static_cast<uint32_t>(slots.Of(e->m_start));
    to[k] = static_cast<uint32_t>(slots.Of(end));
    ++first[from[k] + 1];
    ++free;
  }
  // Turns the counts into offsets: 2, 0 and 1 half-edges leaving three vertices give 0, 2, 2, 3,
  // so those leaving vertex v lie from first[v] up to first[v + 1].
  for (size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
  // filled is a copy used as write positions, so that first keeps the offsets for the search
  // below.
  std::vector<uint32_t> leaving(static_cast<size_t>(free)), filled(first.begin(), first.end() - 1);
  for (uint32_t k = 0; k < edgeCount; ++k)
    if (open[k]) leaving[filled[from[k]]++] = k;
  for (uint32_t k = 0; k < edgeCount; ++k) {
    // Skips half-edges already paired and those whose two ends are one vertex, as merging can
    // leave them.
    if (!open[k] || from[k] == to[k]) continue;
    for (uint32_t i = first[to[k]]; i < first[to[k] + 1]; ++i) {
      const uint32_t j = leaving[i];
      if (to[j] == from[k] && open[j] && j != k) {
        m_edges[k]->m_radial = m_edges[j];
        m_edges[j]->m_radial = m_edges[k];
        // Closing both lets each half-edge be paired once: where three meet between the same two
        // vertices, one stays free.
        open[k] = open[j] = 0;
        ++sewn;
        break;
      }
    }
  }
  // Each pair used two of the free ones counted above: 12 free with 5 pairs leaves 2.
  free -= 2 * sewn;
  return IW_SUCCESS;
}
