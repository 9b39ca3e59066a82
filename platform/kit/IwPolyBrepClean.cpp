// Coplanar clean-up of the polygonal b-rep: merging coplanar neighbours and dissolving vertices
// between collinear half-edges.
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyIntersector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Drops the edges marked dead from the list, keeping the order of the others.
template <class T, class Dead>
void compact(IwTA<T*>& list, const Dead& dead) {
  IwTA<T*> kept;
  kept.ReSize(list.GetSize());
  for (T* item : list)
    if (!dead(item)) kept.Add(item);
  list = kept;
}

}  // namespace

void IwPolyBrep::renumber(IwTA<IwPolyEdge*>& edges) {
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
  if (na.Length() < 0.5 || nb.Length() < 0.5 || (na - nb).Length() >= 1e-6) return false;
  const IwPoint3d origin = a.m_loops[0]->m_edges[0]->GetStartPoint();
  for (const IwPolyLoop* loop : b.m_loops)
    for (const IwPolyEdge* e : loop->m_edges)
      if (std::fabs((e->GetStartPoint() - origin).Dot(na)) > m_tolerance) return false;
  return true;
}

void IwPolyBrep::eraseEdgesAndFaces(const std::vector<IwPolyEdge*>& edges, const std::vector<IwPolyFace*>& faces) {
  const std::unordered_set<const void*> dead(edges.begin(), edges.end());
  const std::unordered_set<const void*> deadFaces(faces.begin(), faces.end());
  compact(m_edges, [&dead](IwPolyEdge* e) { return dead.count(e) != 0; });
  compact(m_faces, [&deadFaces](IwPolyFace* f) { return deadFaces.count(f) != 0; });
  for (IwCPolyFace* record : m_cfaces)
    compact(record->m_pieces, [&deadFaces](IwPolyFace* f) { return deadFaces.count(f) != 0; });
  for (IwPolyEdge* e : edges) m_edgePool.destroy(e);
  for (IwPolyFace* f : faces) delete f;
  const uint32_t mark = NewMark2();
  for (IwPolyEdge* e : m_edges) e->m_start->SetMark2(mark);
  IwTA<IwPolyVertex*> kept;
  for (IwPolyVertex* v : m_vertices) {
    if (v->GetMark2() == mark) {
      kept.Add(v);
    } else {
      m_vertexPool.destroy(v);
    }
  }
  m_vertices = kept;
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
  IwPolyFace* f = edge->GetPolyFace();
  IwPolyEdge* r = edge->m_radial;
  if (r == edge || r->m_radial != edge) return false;  // free or non-manifold
  IwPolyFace* g = r->GetPolyFace();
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
  const IwTA<IwPolyEdge*> mine = loop->m_edges;
  const IwTA<IwPolyEdge*> theirs = r->m_loop->m_edges;
  IwTA<IwPolyEdge*> spliced;
  spliced.ReSize(mine.GetSize() + theirs.GetSize());
  for (uint32_t k = 1; k < mine.GetSize(); ++k) spliced.Add(mine[(edge->m_index + k) % mine.GetSize()]);
  for (uint32_t k = 1; k < theirs.GetSize(); ++k) spliced.Add(theirs[(r->m_index + k) % theirs.GetSize()]);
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
  loop->m_edges = spliced;
  for (IwPolyEdge* e : spliced) e->m_loop = loop;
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
  // again. The lists keep their order when pruned, so an edge's place in the list at the start
  // orders it throughout. The dead half-edges and faces are erased once, at the end; until
  // then no live half-edge reaches them. Face normals, computed once per state of a face, carry
  // the pass number while they are current.
  const uint32_t pass = newPass();
  const IwTA<IwPolyEdge*> order = m_edges;
  const uint32_t count = order.GetSize();
  std::unordered_map<const IwPolyEdge*, uint32_t> place;
  place.reserve(count);
  for (uint32_t k = 0; k < count; ++k) place.emplace(order[k], k);
  std::vector<char> queued(count, 1), gone(count, 0);
  std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<uint32_t>> pending;
  for (uint32_t k = 0; k < count; ++k) pending.push(k);
  const auto offer = [&](const IwPolyEdge* e) {
    const auto it = place.find(e);
    if (it == place.end() || queued[it->second] || gone[it->second]) return;
    queued[it->second] = 1;
    pending.push(it->second);
  };
  std::vector<IwPolyEdge*> dead;
  std::vector<IwPolyFace*> deadFaces;
  while (!pending.empty()) {
    const uint32_t k = pending.top();
    pending.pop();
    queued[k] = 0;
    if (gone[k]) continue;
    IwPolyEdge* edge = order[k];
    IwPolyFace* f = edge->GetPolyFace();
    IwPolyFace* g = edge->m_radial->GetPolyFace();
    const size_t before = dead.size();
    if (!mergeAcrossEdge(edge, pass, dead, deadFaces)) continue;
    ++merged;
    for (size_t d = before; d < dead.size(); ++d) gone[place.at(dead[d])] = 1;
    // The face that stayed: the edge's, or the one whose hole took it in.
    const IwPolyFace* kept = deadFaces.back() == f ? g : f;
    for (const IwPolyLoop* l : kept->m_loops)
      for (IwPolyEdge* e : l->m_edges) {
        offer(e);
        for (const IwPolyEdge* x = e->m_radial; x != e; x = x->m_radial) offer(x);
      }
  }
  if (!dead.empty()) eraseEdgesAndFaces(dead, deadFaces);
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
