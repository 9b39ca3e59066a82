// Coplanar clean-up of the polygonal b-rep: merging coplanar neighbours and dissolving vertices
// between collinear half-edges.
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyIntersector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Drops the items marked dead from the list, in place, keeping the order of the others.
template <class T, class Dead>
void compact(IwTA<T*>& list, const Dead& dead) {
  uint32_t kept = 0;
  for (uint32_t k = 0; k < list.GetSize(); ++k)
    if (!dead(list[k])) list[kept++] = list[k];
  list.SetSize(kept);
}

// length(v) < limit and length(v) >= limit, as the square root answers them (NaN: false): the
// squared length settles all but a narrow band round the limit, where the root decides. The
// clean-up asks three such questions for every edge it offers.
bool lengthBelow(const IwVector3d& v, double limit) {
  const double q = v.Dot(v);
  if (q < 0.81 * limit * limit) return true;
  if (q > 1.21 * limit * limit) return false;
  return std::sqrt(q) < limit;
}

bool lengthAtLeast(const IwVector3d& v, double limit) {
  const double q = v.Dot(v);
  if (q > 1.21 * limit * limit) return true;
  if (q < 0.81 * limit * limit) return false;
  return std::sqrt(q) >= limit;
}

}  // namespace

void IwPolyBrep::renumber(IwPolyEdgeList& edges) {
  for (uint32_t i = 0; i < edges.GetSize(); ++i) edges[i]->m_index = i;
}

IwVector3d IwPolyBrep::currentNormal(IwPolyFace& face, uint32_t pass) {
  if (pass != 0 && face.m_pass == pass) return face.m_normal;
  face.GetNormal(1, 1, nullptr);
  if (pass != 0) face.m_pass = pass;
  return face.m_normal;
}

bool IwPolyBrep::coplanar(IwPolyFace& a, IwPolyFace& b, uint32_t pass) {
  const IwVector3d na = currentNormal(a, pass);
  const IwVector3d nb = currentNormal(b, pass);
  // Neighbours mostly differ in their normals: that test first.
  if (lengthAtLeast(na - nb, 1e-6) || lengthBelow(na, 0.5) || lengthBelow(nb, 0.5)) return false;
  const IwPoint3d origin = a.m_loops[0]->m_edges[0]->GetStartPoint();
  for (const IwPolyLoop* loop : b.m_loops)
    for (const IwPolyEdge* e : loop->m_edges)
      if (std::fabs((e->GetStartPoint() - origin).Dot(na)) > m_tolerance) return false;
  return true;
}

void IwPolyBrep::eraseEdgesAndFaces(const std::vector<IwPolyEdge*>& edges, const std::vector<IwPolyFace*>& faces) {
  // The dead carry a pass number of their own while the list is pruned.
  const uint32_t dead = newPass();
  for (IwPolyEdge* e : edges) e->m_pass = dead;
  compact(m_edges, [dead](const IwPolyEdge* e) { return e->m_pass == dead; });
  freeErased(edges, faces);
  const uint32_t used = NewMark2();
  for (IwPolyEdge* e : m_edges) e->m_start->SetMark2(used);
  dropVerticesNotMarked(used);
}

void IwPolyBrep::freeErased(const std::vector<IwPolyEdge*>& edges, const std::vector<IwPolyFace*>& faces) {
  const uint32_t dead = newPass();
  for (IwPolyFace* f : faces) f->m_pass = dead;
  compact(m_faces, [dead](const IwPolyFace* f) { return f->m_pass == dead; });
  for (IwCPolyFace* record : m_cfaces) compact(record->m_pieces, [dead](const IwPolyFace* f) { return f->m_pass == dead; });
  for (IwPolyEdge* e : edges) m_edgePool.destroy(e);
  for (IwPolyFace* f : faces) delete f;
}

void IwPolyBrep::dropVerticesNotMarked(uint32_t mark) {
  compact(m_vertices, [this, mark](IwPolyVertex* v) {
    if (v->GetMark2() == mark) return false;
    m_vertexPool.destroy(v);
    return true;
  });
}

IwStatus IwPolyBrep::RemoveEdgeBetweenCoplanarFaces(IwPolyEdge* edge, bool& removed) {
  removed = false;
  if (!edge) return IW_FAILURE;
  IwPolyFace* f = edge->GetPolyFace();
  if (&f->GetPolyBrep() != this) return IW_FAILURE;
  std::vector<IwPolyEdge*> dead;
  std::vector<IwPolyFace*> deadFaces;
  if (m_holdErasing) {
    removed = mergeAcrossEdge(edge, 0, m_heldEdges, m_heldFaces);
    return IW_SUCCESS;
  }
  removed = mergeAcrossEdge(edge, 0, dead, deadFaces);
  if (removed) eraseEdgesAndFaces(dead, deadFaces);
  return IW_SUCCESS;
}

void IwPolyBrep::ReleaseErasing() {
  m_holdErasing = false;
  std::vector<IwPolyEdge*> edges;
  std::vector<IwPolyFace*> faces;
  edges.swap(m_heldEdges);
  faces.swap(m_heldFaces);
  if (!edges.empty() || !faces.empty()) eraseEdgesAndFaces(edges, faces);
}

bool IwPolyBrep::mergeAcrossEdge(IwPolyEdge* edge, uint32_t pass, std::vector<IwPolyEdge*>& dead,
                                 std::vector<IwPolyFace*>& deadFaces) {
  IwPolyFace* f = edge->m_loop->m_face;
  IwPolyEdge* r = edge->m_radial;
  if (r == edge || r->m_radial != edge) return false;  // free or non-manifold
  IwPolyFace* g = r->m_loop->m_face;
  if (g == f || r->m_loop != g->m_loops[0]) {
    // A face in a hole of the other: the face with the hole takes it in.
    if (g == f || edge->m_loop != f->m_loops[0] || r->m_loop == g->m_loops[0]) return false;
    return mergeAcrossEdge(r, pass, dead, deadFaces);
  }
  if (!coplanar(*f, *g, pass)) return false;

  // edge runs a -> b in f's loop (its outer loop or a hole that g lies in), r runs b -> a in
  // g's outer loop: f's edges after edge come back to a, g's after r go on to b, and together
  // they close (the hole shrinks by g, or the outer loop grows by it).
  IwPolyLoop* loop = edge->m_loop;
  const IwPolyEdgeList& mine = loop->m_edges;
  const IwPolyEdgeList& theirs = r->m_loop->m_edges;
  // Built aside (the loops are read meanwhile), on the stack for all but large loops.
  IwPolyList<IwPolyEdge*, 32> spliced;
  spliced.ReSize(mine.GetSize() + theirs.GetSize());
  // Each loop from the side after the shared one round to the side before it.
  const auto appendAfter = [&spliced](const IwPolyEdgeList& sides, uint32_t shared) {
    const uint32_t n = sides.GetSize();
    uint32_t at = shared % n;
    for (uint32_t k = 1; k < n; ++k) {
      at = at + 1 < n ? at + 1 : 0;
      spliced.Add(sides[at]);
    }
  };
  appendAfter(mine, edge->m_index);
  appendAfter(theirs, r->m_index);
  dead.push_back(edge);
  dead.push_back(r);
  // Spikes: two neighbours of the spliced loop that are each other's radials (the faces shared
  // more than one edge in a row) go too, until none is left.
  for (bool again = true; again && spliced.GetSize() > 2;) {
    again = false;
    for (uint32_t k = 0; k < spliced.GetSize() && spliced.GetSize() > 2; ++k) {
      IwPolyEdge* p = spliced[k];
      IwPolyEdge* q = spliced[(k + 1) % spliced.GetSize()];
      if (p->m_radial != q) continue;
      dead.push_back(p);
      dead.push_back(q);
      const uint32_t second = (k + 1) % spliced.GetSize();
      spliced.RemoveAt(std::max(k, second));
      spliced.RemoveAt(std::min(k, second));
      again = true;
      break;
    }
  }
  // A hole g filled exactly is left with one pair of partners: it closes.
  const bool closed = spliced.GetSize() == 2 && spliced[0]->m_radial == spliced[1] && loop != f->m_loops[0];
  if (closed) {
    dead.push_back(spliced[0]);
    dead.push_back(spliced[1]);
    spliced.RemoveAll();
  }
  loop->m_edges.Assign(spliced.data(), spliced.GetSize());
  for (IwPolyEdge* e : loop->m_edges) e->m_loop = loop;
  renumber(loop->m_edges);
  // g's holes move to f; g's outer loop is empty now.
  for (uint32_t l = 1; l < g->m_loops.GetSize(); ++l) {
    IwPolyLoop* hole = g->m_loops[l];
    hole->m_face = f;
    f->m_loops.Add(hole);
  }
  g->m_loops.SetSize(1);
  g->m_loops[0]->m_edges.RemoveAll();
  if (closed) {
    // The closed hole goes with g.
    uint32_t at = 0;
    f->m_loops.FindElement(loop, at);
    f->m_loops.RemoveAt(at);
    loop->m_face = g;
    g->m_loops.Add(loop);
  }
  deadFaces.push_back(g);
  if (pass != 0) f->m_pass = 0;
  currentNormal(*f, pass);
  return true;
}

IwStatus IwPolyBrep::CleanupCoPlanarFaces(int32_t& merged) {
  merged = 0;
  // The same merges, in the same order, as offering the edges in list order and starting over
  // from the first after every merge: the first edge in list order that can go is merged next.
  // A merge changes only the merged face (its loops, its normal, its points), so an edge found
  // unable to go stays so unless it or its radial lies on that face; only those are offered
  // again. The list is not pruned until the end, so an edge's place in it orders it
  // throughout. The dead half-edges and faces are erased once, at the end; until then no live
  // half-edge reaches them. Face normals, computed once per state of a face, carry the pass
  // number while they are current.
  const uint32_t pass = newPass();
  const IwTA<IwPolyEdge*>& order = m_edges;
  const uint32_t count = order.GetSize();
  // Each half-edge's place in the list rides in its scratch mark (no pass reads the half-edges'
  // marks meanwhile; they are cleared before the erasing); the list at that place confirms it.
  for (uint32_t k = 0; k < count; ++k) order[k]->m_pass = k;
  const auto placeOf = [&order, count](const IwPolyEdge* e) {
    const uint32_t k = e->m_pass;
    return k < count && order[k] == e ? k : count;
  };
  // The edges to offer: those from next on in list order, all offered at the start, and those
  // offered again behind next, smallest place first. queued holds for both.
  std::vector<char> queued(count, 1), gone(count, 0);
  std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<uint32_t>> again;
  uint32_t next = 0;
  const auto offer = [&](const IwPolyEdge* e) {
    const uint32_t k = placeOf(e);
    if (k == count || queued[k] || gone[k]) return;
    queued[k] = 1;
    again.push(k);  // behind next: every place from next on is queued still
  };
  std::vector<IwPolyEdge*> dead;
  std::vector<IwPolyFace*> deadFaces;
  while (next < count || !again.empty()) {
    uint32_t k;
    if (!again.empty() && (next == count || again.top() < next)) {
      k = again.top();
      again.pop();
    } else {
      k = next++;
    }
    queued[k] = 0;
    if (gone[k]) continue;
    IwPolyEdge* edge = order[k];
    IwPolyFace* f = edge->m_loop->m_face;
    IwPolyFace* g = edge->m_radial->m_loop->m_face;
    const size_t before = dead.size();
    if (!mergeAcrossEdge(edge, pass, dead, deadFaces)) continue;
    ++merged;
    for (size_t d = before; d < dead.size(); ++d)
      if (const uint32_t place = placeOf(dead[d]); place < count) gone[place] = 1;
    // The face that stayed: the edge's, or the one whose hole took it in.
    const IwPolyFace* kept = deadFaces.back() == f ? g : f;
    for (const IwPolyLoop* l : kept->m_loops)
      for (IwPolyEdge* e : l->m_edges) {
        offer(e);
        for (const IwPolyEdge* x = e->m_radial; x != e; x = x->m_radial) offer(x);
      }
  }
  if (dead.empty()) {
    for (IwPolyEdge* e : order) e->m_pass = 0;
    return IW_SUCCESS;
  }
  // eraseEdgesAndFaces, with its walk over the half-edges made one: the dead are known by
  // place, and the live ones clear their marks, mark their start vertices and close up the
  // list in the same visit.
  freeErased(dead, deadFaces);
  const uint32_t used = NewMark2();
  uint32_t kept = 0;
  for (uint32_t k = 0; k < count; ++k) {
    if (gone[k]) continue;
    IwPolyEdge* e = m_edges[k];
    e->m_pass = 0;
    e->m_start->SetMark2(used);
    m_edges[kept++] = e;
  }
  m_edges.SetSize(kept);
  dropVerticesNotMarked(used);
  return IW_SUCCESS;
}

IwStatus IwPolyBrep::RemoveVerticesBetweenColinearEdges() {
  // Half-edges starting at each vertex.
  std::unordered_map<const IwPolyVertex*, int> uses;
  for (const IwPolyEdge* e : m_edges) ++uses[e->m_start];
  std::vector<IwPolyEdge*> dead;
  const double t2 = m_tolerance * m_tolerance;
  for (IwPolyFace* face : m_faces)
    for (IwPolyLoop* loop : face->m_loops) {
      for (uint32_t k = 0; loop->m_edges.GetSize() > 3 && k < loop->m_edges.GetSize(); ++k) {
        IwPolyEdge* p = loop->m_edges[k];
        IwPolyEdge* q = loop->m_edges[(k + 1) % loop->m_edges.GetSize()];
        const IwPolyVertex* v = q->m_start;
        const bool freeSide = p->IsFree() && q->IsFree();
        IwPolyEdge* pr = p->m_radial;  // runs v -> u
        IwPolyEdge* qr = q->m_radial;  // runs w -> v
        const bool sewnSide = !freeSide && pr != p && qr != q && pr->m_radial == p && qr->m_radial == q &&
                              qr->GetNext() == pr && qr->m_loop->m_edges.GetSize() > 3;
        if (!(freeSide && uses[v] == 1) && !(sewnSide && uses[v] == 2)) continue;
        const IwPoint3d u = p->GetStartPoint(), w = q->GetEndPoint();
        const IwVector3d d = w - u;
        const double length2 = d.Dot(d);
        if (!(length2 > t2)) continue;
        const IwVector3d off = (v->m_point - u) - d * ((v->m_point - u).Dot(d) / length2);
        if (off.Dot(off) > t2 || (v->m_point - u).Dot(d) <= 0.0 || (v->m_point - w).Dot(d) >= 0.0) continue;
        // p now runs u -> w; q goes. On the neighbour, qr runs w -> u and pr goes.
        loop->m_edges.RemoveAt((k + 1) % loop->m_edges.GetSize());
        renumber(loop->m_edges);
        dead.push_back(q);
        if (sewnSide) {
          IwPolyLoop* other = pr->m_loop;
          other->m_edges.RemoveAt(pr->m_index);
          renumber(other->m_edges);
          dead.push_back(pr);
          p->m_radial = qr;
          qr->m_radial = p;
        }
        uses[v] = 0;
        --k;  // p may now meet the next vertex in a line too
      }
    }
  if (!dead.empty()) eraseEdgesAndFaces(dead, {});
  return IW_SUCCESS;
}
