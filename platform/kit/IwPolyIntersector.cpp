// The intersector of two polygonal b-reps: intersection segments, welded points shared by both
// b-reps, edges split at them, faces cut along the segments, common edges and vertices.
#include "platform/kit/IwPolyIntersector.h"

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMeet.h"
#include "platform/kit/IwPolyPredicates.h"
#include "platform/kit/IwTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr uint32_t kNoIndex = UINT32_MAX;
constexpr double kPi = 3.14159265358979323846;

// A point where the b-reps meet, and the vertex standing for it in each (null until made).
struct MeetPoint {
  IwPoint3d p;
  IwPolyVertex* v[2] = {nullptr, nullptr};
  // Merged into another point that stands for the same vertex (see IntersectInsertRelate).
  bool gone = false;
};

// A segment between two points; face[s] is the face of b-rep s it runs inside, null where it
// runs along that b-rep's edges.
struct MeetSegment {
  uint32_t a, b;
  IwPolyFace* face[2];
};

IwObject* indexObject(uint32_t i) { return reinterpret_cast<IwObject*>(static_cast<uintptr_t>(i) + 1); }
uint32_t objectIndex(const IwObject* o) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o) - 1); }


// The parameter of p's foot on the segment a–b and whether p lies within tolerance of the
// segment strictly between its ends (farther than tolerance from both).
bool onSegmentInside(const IwPoint3d& a, const IwPoint3d& b, const IwPoint3d& p, double tolerance, double& t) {
  const IwVector3d d = b - a;
  const double length2 = d.Dot(d);
  if (!(length2 > 4.0 * tolerance * tolerance)) return false;
  t = (p - a).Dot(d) / length2;
  const double length = std::sqrt(length2);
  if (t * length <= tolerance || (1.0 - t) * length <= tolerance) return false;
  return iwDistance2(a + d * t, p) < tolerance * tolerance;
}

// Points welded within tolerance, the first one within reach winning, filed in a tree.
class PointWeld {
public:
  PointWeld(const IwExtent3d& box, double tolerance, std::vector<MeetPoint>& points)
      : m_tolerance(tolerance),
        m_tree(IwExtent3d(box.GetMin() - IwVector3d(tolerance, tolerance, tolerance) * 2.0,
                          box.GetMax() + IwVector3d(tolerance, tolerance, tolerance) * 2.0),
               128),
        m_points(points) {}

  uint32_t at(const IwPoint3d& p) {
    m_found.RemoveAll();
    m_tree.GetObjectsInBox(iwBoxAround(p, m_tolerance), m_found);
    for (IwObject* o : m_found)
      if (iwDistance2(m_points[objectIndex(o)].p, p) < m_tolerance * m_tolerance) return objectIndex(o);
    const uint32_t index = static_cast<uint32_t>(m_points.size());
    m_points.push_back({p, {nullptr, nullptr}, false});
    m_tree.AddToSpatialTree(IwExtent3d(p, p), indexObject(index), 0);
    return index;
  }

  // Files point index again at its position, which was moved: near finds it at either place
  // (and may list it twice).
  void moved(uint32_t index) {
    const IwPoint3d& p = m_points[index].p;
    m_tree.AddToSpatialTree(IwExtent3d(p, p), indexObject(index), 0);
  }

  // The points within tolerance of the box.
  void near(const IwExtent3d& box, IwTA<IwObject*>& found) const {
    found.RemoveAll();
    m_tree.GetObjectsInBox(IwExtent3d(box.GetMin() - IwVector3d(m_tolerance, m_tolerance, m_tolerance),
                                      box.GetMax() + IwVector3d(m_tolerance, m_tolerance, m_tolerance)),
                           found);
  }

private:
  double m_tolerance;
  IwTree m_tree;
  std::vector<MeetPoint>& m_points;
  IwTA<IwObject*> m_found;
};

// One half-edge of every ring: the free ones and, of each pair, the one earlier in the
// b-rep's list (positions by pool slot, so that the choice does not follow the addresses the
// half-edges happen to have).
class RingRepresentatives {
public:
  RingRepresentatives(const IwPolyPool<IwPolyEdge>& pool, const IwTA<IwPolyEdge*>& edges)
      : m_slots(pool), m_position(pool.SlotCount(), UINT32_MAX) {
    for (uint32_t k = 0; k < edges.GetSize(); ++k) m_position[m_slots.Of(edges[k])] = k;
  }
  bool operator()(const IwPolyEdge* e) const {
    return e->GetRadial() == e || m_position[m_slots.Of(e)] < m_position[m_slots.Of(e->GetRadial())];
  }

private:
  IwPolyPool<IwPolyEdge>::Slots m_slots;
  std::vector<uint32_t> m_position;
};

// Vertices and edges of one b-rep (edges by their ring's representative) filed in trees for
// the lookups by position.
class BrepLookup {
public:
  BrepLookup(std::vector<IwPolyVertex*> vertices, const std::vector<IwPolyEdge*>& edges, const IwExtent3d& box,
             double tolerance)
      : m_tolerance(tolerance),
        m_vertices(IwExtent3d(box.GetMin() - IwVector3d(tolerance, tolerance, tolerance) * 2.0,
                              box.GetMax() + IwVector3d(tolerance, tolerance, tolerance) * 2.0),
                   128),
        m_edges(IwExtent3d(box.GetMin() - IwVector3d(tolerance, tolerance, tolerance) * 2.0,
                           box.GetMax() + IwVector3d(tolerance, tolerance, tolerance) * 2.0),
                128),
        m_near(std::move(vertices)) {
    for (IwPolyVertex* v : m_near) m_vertices.AddToSpatialTree(IwExtent3d(v->GetPoint(), v->GetPoint()), v, 0);
    for (IwPolyEdge* e : edges) {
      IwExtent3d edgeBox;
      edgeBox.AddPoint(e->GetStartPoint());
      edgeBox.AddPoint(e->GetEndPoint());
      m_edges.AddToSpatialTree(edgeBox, e, 0);
    }
  }

  // The vertices filed.
  const std::vector<IwPolyVertex*>& nearVertices() const { return m_near; }

  // The vertex p stands for: one within the tolerance of p, else the end of an edge that p
  // lies within the tolerance of, beside that end (its foot no farther than the tolerance from
  // the end, so that edgeThrough does not take it). Such a point lies up to √2 tolerances from
  // the vertex; were it left to become a vertex of its own inside a face, the curve through it
  // would cross the edge in one b-rep and end short of it in the other. Likewise the vertex two
  // edges through p meet at, within two tolerances of p: edgeThrough would split only one of
  // them, and the faces along the other would not have p on their sides.
  IwPolyVertex* vertexAt(const IwPoint3d& p) {
    m_found.RemoveAll();
    m_vertices.GetObjectsInBox(iwBoxAround(p, m_tolerance), m_found);
    for (IwObject* o : m_found) {
      IwPolyVertex* v = static_cast<IwPolyVertex*>(o);
      if (iwDistance2(v->GetPoint(), p) < m_tolerance * m_tolerance) return v;
    }
    m_found.RemoveAll();
    m_edges.GetObjectsInBox(iwBoxAround(p, m_tolerance), m_found);
    IwPolyVertex* best = nullptr;
    IwPolyVertex* shared = nullptr;
    double bestDistance2 = 0.0;
    for (IwObject* o : m_found) {
      const IwPolyEdge* e = static_cast<const IwPolyEdge*>(o);
      const IwPoint3d& a = e->GetStartPoint();
      const IwVector3d d = e->GetEndPoint() - a;
      const double length2 = d.Dot(d);
      if (!(length2 > 4.0 * m_tolerance * m_tolerance)) continue;
      const double t = (p - a).Dot(d) / length2;
      const double length = std::sqrt(length2);
      if (t < 0.0 || t > 1.0 || iwDistance2(a + d * t, p) >= m_tolerance * m_tolerance) continue;
      IwPolyVertex* end = nullptr;
      if (t * length <= m_tolerance) {
        end = e->GetStartVertex();
      } else if ((1.0 - t) * length <= m_tolerance) {
        end = e->GetEndVertex();
      } else {
        // Through the edge: its ends, for the vertex of two such edges.
        for (IwPolyVertex* v : {e->GetStartVertex(), e->GetEndVertex()}) {
          if (iwDistance2(v->GetPoint(), p) > 4.0 * m_tolerance * m_tolerance) continue;
          if (std::find(m_ends.begin(), m_ends.end(), v) == m_ends.end()) {
            m_ends.push_back(v);
          } else if (!shared || iwDistance2(v->GetPoint(), p) < iwDistance2(shared->GetPoint(), p)) {
            shared = v;
          }
        }
        continue;
      }
      const double distance2 = iwDistance2(end->GetPoint(), p);
      if (!best || distance2 < bestDistance2) best = end, bestDistance2 = distance2;
    }
    m_ends.clear();
    return best ? best : shared;
  }

  // The ring (its representative) that p lies on strictly inside, and p's parameter on it.
  IwPolyEdge* edgeThrough(const IwPoint3d& p, double& t) {
    m_found.RemoveAll();
    m_edges.GetObjectsInBox(iwBoxAround(p, m_tolerance), m_found);
    for (IwObject* o : m_found) {
      IwPolyEdge* e = static_cast<IwPolyEdge*>(o);
      if (onSegmentInside(e->GetStartPoint(), e->GetEndPoint(), p, m_tolerance, t)) return e;
    }
    return nullptr;
  }

  // Every ring (its representative) that p lies on strictly inside, with p's parameter on it.
  void edgesThrough(const IwPoint3d& p, std::vector<std::pair<IwPolyEdge*, double>>& through) {
    through.clear();
    m_found.RemoveAll();
    m_edges.GetObjectsInBox(iwBoxAround(p, m_tolerance), m_found);
    for (IwObject* o : m_found) {
      IwPolyEdge* e = static_cast<IwPolyEdge*>(o);
      double t = 0;
      if (onSegmentInside(e->GetStartPoint(), e->GetEndPoint(), p, m_tolerance, t)) through.emplace_back(e, t);
    }
  }

private:
  double m_tolerance;
  IwTree m_vertices;
  IwTree m_edges;
  IwTA<IwObject*> m_found;
  // vertexAt's scratch list of the ends of the edges through a point.
  std::vector<IwPolyVertex*> m_ends;
  std::vector<IwPolyVertex*> m_near;
};

struct VertexPairHash {
  size_t operator()(const std::pair<const IwPolyVertex*, const IwPolyVertex*>& p) const {
    return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
  }
};

double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Even-odd test of x against every loop of face in coordinates (i, j); false within tolerance
// of a side.
bool strictlyInsideFace(const IwPolyFace& face, const IwPoint3d& x, int i, int j, double tolerance) {
  bool inside = false;
  for (const IwPolyLoop* loop : face.PolyLoops())
    for (const IwPolyEdge* e : loop->PolyEdges()) {
      const IwPoint3d& a = e->GetStartPoint();
      const IwPoint3d& b = e->GetEndPoint();
      double t = 0;
      const IwVector3d d = b - a;
      const double length2 = d.Dot(d);
      t = length2 > 0 ? std::clamp((x - a).Dot(d) / length2, 0.0, 1.0) : 0.0;
      if (iwDistance2(a + d * t, x) <= tolerance * tolerance) return false;
      if ((a[j] > x[j]) != (b[j] > x[j])) {
        const double at = a[i] + (x[j] - a[j]) / (b[j] - a[j]) * (b[i] - a[i]);
        if (x[i] < at) inside = !inside;
      }
    }
  return inside;
}

// Triangles whose planes agree within 1e-6 and whose corners all lie within the tolerance of
// the other's plane: they lie on each other and cut each other along their sides.
bool nearlyCoplanar(const IwPolyTri& a, const IwPolyTri& b, double tolerance) {
  if (a.n.Cross(b.n).Length() >= 1e-6) return false;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(a.n.Dot(b.p[k]) - a.d) > tolerance || std::fabs(b.n.Dot(a.p[k]) - b.d) > tolerance) return false;
  return true;
}

void copyFaceValues(const IwPolyFace& from, IwPolyFace& to) {
  to.SetUserIndex1(from.GetUserIndex1());
  to.SetUserIndex2(from.GetUserIndex2());
  to.SetMark2(from.GetMark2());
  to.SetLongValue(from.GetLongValue());
  to.SetMaxDeviation(from.GetMaxDeviation());
  to.SetNormal(from.GetStoredNormal());
}

}  // namespace

// ---- Face records ----

IwCPolyFace::IwCPolyFace(IwPolyBrep& brep, IwPolyFace* face) : m_brep(&brep) {
  if (face) m_pieces.Add(face);
  brep.m_cfaces.Add(this);
}

IwCPolyFace::~IwCPolyFace() {
  uint32_t at = 0;
  if (m_brep->m_cfaces.FindElement(this, at)) m_brep->m_cfaces.RemoveAt(at);
}

// ---- The intersector ----

IwPolyIntersector::IwPolyIntersector(IwContext& context, IwPolyBrep* primary, IwPolyBrep* other, double tolerance)
    : m_context(&context), m_breps{primary, other}, m_tolerance(tolerance) {}

void IwPolyIntersector::SetPolyBreps(IwPolyBrep* primary, IwPolyBrep* other) {
  m_breps[0] = primary;
  m_breps[1] = other;
  clearLists();
}

void IwPolyIntersector::clearLists() {
  for (int s = 0; s < 2; ++s) {
    m_edges[s].RemoveAll();
    m_vertices[s].RemoveAll();
    m_related[s].RemoveAll();
  }
}

void IwPolyIntersector::GetCommonEdges(IwTA<IwPolyEdge*>& primary, IwTA<IwPolyEdge*>& other) const {
  primary = m_edges[0];
  other = m_edges[1];
}

void IwPolyIntersector::GetCommonVertices(IwTA<IwPolyVertex*>& primary, IwTA<IwPolyVertex*>& other) const {
  primary = m_vertices[0];
  other = m_vertices[1];
}

void IwPolyIntersector::GetRelatedFaces(IwTA<IwPolyFace*>& primary, IwTA<IwPolyFace*>& other) const {
  primary = m_related[0];
  other = m_related[1];
}

IwStatus IwPolyIntersector::Relate(IwPolyFace* primary, IwPolyFace* other) {
  if (!primary || !other || !m_breps[0] || !m_breps[1] || &primary->GetPolyBrep() != m_breps[0] ||
      &other->GetPolyBrep() != m_breps[1])
    return IW_FAILURE;
  m_related[0].Add(primary);
  m_related[1].Add(other);
  return IW_SUCCESS;
}

void IwPolyIntersector::ForgetOtherBrep() {
  m_breps[1] = nullptr;
  m_triangles[1].clear();
  m_laterTriangles[1].clear();
  m_allTriangles[1].clear();
  m_faceTriangles[1].clear();
  m_deferred[1] = 0;
  for (IwPolyEdge*& e : m_edges[1]) e = nullptr;
  for (IwPolyVertex*& v : m_vertices[1]) v = nullptr;
  for (IwPolyFace*& f : m_related[1]) f = nullptr;
}

IwStatus IwPolyIntersector::DeleteFaces(const IwTA<IwPolyFace*>& faces) {
  IwPolyBrep* brep = m_breps[0];
  if (!brep) return IW_FAILURE;
  // Each face once, and only faces the b-rep still holds (one listed twice or deleted before
  // would be deleted twice).
  const uint32_t listed = brep->newPass();
  std::vector<IwPolyFace*> dead;
  for (IwPolyFace* f : faces) {
    if (!f || &f->GetPolyBrep() != brep) return IW_FAILURE;
    if (f->m_pass != listed) dead.push_back(f);
    f->m_pass = listed;
  }
  const uint32_t held = brep->newPass();
  for (IwPolyFace* f : brep->PolyFaces()) f->m_pass = f->m_pass == listed ? held : 0;
  for (const IwPolyFace* f : dead)
    if (f->m_pass != held) return IW_FAILURE;
  // Faces the last intersection has not cut into triangles yet go without them.
  if (m_deferred[0])
    for (FaceTriangles& entry : m_faceTriangles[0])
      if (entry.store == kDeferred && entry.face->m_pass == held) {
        entry.store = kGone;
        --m_deferred[0];
      }
  brep->removeFaces(dead, [this](uint32_t gone) { pruneLists(gone); });
  ++m_generation;
  return IW_SUCCESS;
}

void IwPolyIntersector::pruneLists(uint32_t gone) {
  for (IwPolyEdge*& e : m_edges[0])
    if (e && e->m_pass == gone) e = nullptr;
  for (IwPolyVertex*& v : m_vertices[0])
    if (v && v->m_pass == gone) v = nullptr;
  IwTA<IwPolyFace*> related[2];
  for (uint32_t k = 0; k < m_related[0].GetSize(); ++k)
    if (m_related[0][k]->m_pass != gone) {
      related[0].Add(m_related[0][k]);
      related[1].Add(m_related[1][k]);
    }
  m_related[0] = related[0];
  m_related[1] = related[1];
}

// The intersection of two b-reps while it is built: the points, the segments, and the cutting
// of the faces of one side. Kit-internal.
class IwPolyInsertion {
public:
  IwPolyInsertion(IwContext& context, IwPolyBrep* const breps[2], double tolerance, std::vector<MeetPoint>& points,
            std::vector<MeetSegment>& segments)
      : m_context(&context), m_tolerance(tolerance), m_points(points), m_segments(segments) {
    m_breps[0] = breps[0];
    m_breps[1] = breps[1];
  }

  // The segments inserted into side s's faces, one half-edge each.
  std::vector<IwPolyEdge*> inserted[2];

  // Splits every ring of side s at the points on it that side has no vertex for yet.
  //
  // A point within the tolerance of two edges that meet at a vertex (the sides of a face
  // narrower than the tolerance there, such as a sliver next to a pole) splits both: split
  // only one, the faces along the other would not have the point on their sides and the curve
  // would end loose in them. So do the points on either edge between that point and the
  // vertex. The narrow tip between them and the vertex then closes: its half-edges leave the
  // face, and the faces beyond them become neighbours.
  void splitEdges(int s, BrepLookup& lookup) {
    std::vector<IwPolyEdge*> order;
    std::unordered_map<IwPolyEdge*, std::vector<std::pair<double, uint32_t>>> cuts;
    std::vector<std::pair<IwPolyEdge*, double>> through;
    std::vector<IwPolyEdge*> narrow;
    // The narrow corners: the two edges, the vertex they meet at and the point on both.
    struct Corner {
      IwPolyEdge* edges[2];
      const IwPolyVertex* tip;
      uint32_t point;
    };
    std::vector<Corner> corners;
    const auto sharedEnd = [](const IwPolyEdge* a, const IwPolyEdge* b) -> const IwPolyVertex* {
      for (const IwPolyVertex* v : {a->GetStartVertex(), a->GetEndVertex()})
        if (v == b->GetStartVertex() || v == b->GetEndVertex()) return v;
      return nullptr;
    };
    for (uint32_t k = 0; k < m_points.size(); ++k) {
      if (m_points[k].v[s] || m_points[k].gone) continue;
      lookup.edgesThrough(m_points[k].p, through);
      for (size_t m = 0; m < through.size(); ++m) {
        IwPolyEdge* e = through[m].first;
        const IwPolyVertex* tip = m > 0 ? sharedEnd(e, through[0].first) : nullptr;
        if (m > 0 && !tip) continue;
        if (m > 0) {
          narrow.push_back(e);
          corners.push_back({{through[0].first, e}, tip, k});
        }
        auto& list = cuts[e];
        if (list.empty()) order.push_back(e);
        list.emplace_back(through[m].second, k);
      }
    }
    // A point on one edge of a narrow corner between its tip and the point on both lies in
    // the tip too (the face is narrower than the tolerance there): it splits the other edge as
    // well, or the tip's sides would not run there and back through the same vertices and it
    // could not close (the face would keep a sliver on the far side of the curve). On both
    // edges the points of the tip are ordered by their distance from it.
    for (const Corner& corner : corners) {
      const IwPoint3d& tip = corner.tip->GetPoint();
      const double reach = iwDistance2(m_points[corner.point].p, tip);
      std::vector<uint32_t> inTip;
      for (IwPolyEdge* e : corner.edges)
        for (const auto& cut : cuts[e])
          if (iwDistance2(m_points[cut.second].p, tip) <= reach &&
              std::find(inTip.begin(), inTip.end(), cut.second) == inTip.end())
            inTip.push_back(cut.second);
      for (IwPolyEdge* e : corner.edges) {
        const double length = (e->GetEndPoint() - e->GetStartPoint()).Length();
        const bool fromStart = e->GetStartVertex() == corner.tip;
        auto& list = cuts[e];
        for (uint32_t x : inTip) {
          const double along = std::sqrt(iwDistance2(m_points[x].p, tip)) / length;
          const double t = fromStart ? along : 1.0 - along;
          const auto at = std::find_if(list.begin(), list.end(), [x](const auto& cut) { return cut.second == x; });
          if (at == list.end()) {
            list.emplace_back(t, x);
          } else {
            at->first = t;
          }
        }
      }
    }
    IwPolyBrep& brep = *m_breps[s];
    for (IwPolyEdge* e : order) {
      auto& list = cuts[e];
      std::sort(list.begin(), list.end());
      std::vector<IwPolyVertex*> at;
      for (const auto& cut : list) {
        IwPolyVertex*& v = m_points[cut.second].v[s];
        if (!v) v = brep.AddVertex(m_points[cut.second].p, brep.GetTolerance());
        if (at.empty() || at.back() != v) at.push_back(v);
      }
      splitRing(brep, e, at);
    }
    if (!narrow.empty()) closeNarrowTips(brep, narrow);
  }

  // Cuts face f of side s along its segments; false, the face left whole, when its loops and
  // segments do not make a subdivision of it (segments crossing inside it, which operands
  // that do not cut themselves never give).
  bool cutFace(int s, IwPolyFace* f, const std::vector<uint32_t>& segmentIndices);

private:
  // In the faces of the rings given (each split at a point it shares with a neighbouring ring),
  // two half-edges in a row that run there and back between the same two vertices (the closed
  // tip of a narrow corner) leave their loop, and their radial partners become each other's.
  static void closeNarrowTips(IwPolyBrep& brep, const std::vector<IwPolyEdge*>& rings) {
    std::vector<IwPolyFace*> faces;
    for (const IwPolyEdge* e : rings) {
      faces.push_back(e->GetPolyFace());
      if (e->m_radial != e) faces.push_back(e->m_radial->GetPolyFace());
    }
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    std::vector<IwPolyEdge*> dead;
    for (IwPolyFace* f : faces)
      for (IwPolyLoop* loop : f->m_loops)
        for (bool again = true; again && loop->m_edges.GetSize() > 3;) {
          again = false;
          const uint32_t n = loop->m_edges.GetSize();
          for (uint32_t k = 0; k < n; ++k) {
            IwPolyEdge* p = loop->m_edges[k];
            IwPolyEdge* q = loop->m_edges[(k + 1) % n];
            if (p->GetStartVertex() != q->GetEndVertex() || p->GetEndVertex() != q->GetStartVertex()) continue;
            IwPolyEdge* x = p->m_radial;
            IwPolyEdge* y = q->m_radial;
            if (x == p || y == q || x == q || x->m_radial != p || y->m_radial != q) continue;
            x->m_radial = y;
            y->m_radial = x;
            loop->m_edges.RemoveAt(std::max(k, (k + 1) % n));
            loop->m_edges.RemoveAt(std::min(k, (k + 1) % n));
            IwPolyBrep::renumber(loop->m_edges);
            dead.push_back(p);
            dead.push_back(q);
            again = true;
            break;
          }
        }
    if (!dead.empty()) brep.eraseEdgesAndFaces(dead, {});
  }

  // Splits e (and its partner) at the vertices, given in order along e.
  static void splitRing(IwPolyBrep& brep, IwPolyEdge* e, const std::vector<IwPolyVertex*>& at) {
    IwPolyEdge* partner = e->m_radial == e ? nullptr : e->m_radial;
    std::vector<IwPolyEdge*> forward{e}, backward;
    for (IwPolyVertex* v : at) forward.push_back(brep.splitEdge(forward.back(), v));
    if (!partner) return;
    backward.push_back(partner);
    for (auto v = at.rbegin(); v != at.rend(); ++v) backward.push_back(brep.splitEdge(backward.back(), *v));
    const size_t n = forward.size();
    for (size_t k = 0; k < n; ++k) {
      forward[k]->m_radial = backward[n - 1 - k];
      backward[n - 1 - k]->m_radial = forward[k];
    }
  }

  IwContext* m_context;
  IwPolyBrep* m_breps[2];
  double m_tolerance;
  std::vector<MeetPoint>& m_points;
  std::vector<MeetSegment>& m_segments;
};

bool IwPolyInsertion::cutFace(int s, IwPolyFace* f, const std::vector<uint32_t>& segmentIndices) {
  IwPolyBrep& brep = *m_breps[s];
  const IwVector3d n = f->GetNormal(1, 1, nullptr);
  if (n.Length() < 0.5 || f->PolyLoops().GetSize() == 0) return true;  // no area to cut
  int i = 0, j = 1;
  iwPlaneAxes(n, i, j);
  if (n[3 - i - j] < 0) std::swap(i, j);  // counter-clockwise in (i, j) seen from the normal's side

  struct Node {
    IwPoint3d p;
    IwPolyVertex* v;
    uint32_t point;
  };
  std::vector<Node> nodes;
  std::unordered_map<const IwPolyVertex*, uint32_t> byVertex;
  std::unordered_map<uint32_t, uint32_t> byPoint;
  const auto nodeOfVertex = [&](IwPolyVertex* v) {
    const auto found = byVertex.find(v);
    if (found != byVertex.end()) return found->second;
    const uint32_t index = static_cast<uint32_t>(nodes.size());
    nodes.push_back({v->GetPoint(), v, kNoIndex});
    byVertex.emplace(v, index);
    return index;
  };
  const auto nodeOfPoint = [&](uint32_t k) {
    if (m_points[k].v[s]) return nodeOfVertex(m_points[k].v[s]);
    const auto found = byPoint.find(k);
    if (found != byPoint.end()) return found->second;
    const uint32_t index = static_cast<uint32_t>(nodes.size());
    nodes.push_back({m_points[k].p, nullptr, k});
    byPoint.emplace(k, index);
    return index;
  };
  const auto pairKey = [](uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
  };

  struct Half {
    uint32_t from, to;
    IwPolyEdge* old;
    uint32_t twin;
    double angle;
  };
  std::vector<Half> halves;
  std::unordered_set<uint64_t> sides;
  for (const IwPolyLoop* loop : f->PolyLoops())
    for (IwPolyEdge* e : loop->PolyEdges()) {
      const uint32_t a = nodeOfVertex(e->GetStartVertex());
      const uint32_t b = nodeOfVertex(e->GetEndVertex());
      halves.push_back({a, b, e, kNoIndex, 0.0});
      sides.insert(pairKey(a, b));
    }

  // Segment pieces, split at the face's corners and points lying on them.
  std::vector<std::pair<uint32_t, uint32_t>> cuts;
  std::unordered_set<uint64_t> seen;
  for (uint32_t index : segmentIndices) {
    const uint32_t a = nodeOfPoint(m_segments[index].a);
    const uint32_t b = nodeOfPoint(m_segments[index].b);
    if (a == b) continue;
    std::vector<std::pair<double, uint32_t>> on;
    for (uint32_t x = 0; x < nodes.size(); ++x) {
      double t = 0;
      if (x != a && x != b && onSegmentInside(nodes[a].p, nodes[b].p, nodes[x].p, m_tolerance, t)) on.emplace_back(t, x);
    }
    std::sort(on.begin(), on.end());
    uint32_t from = a;
    on.emplace_back(1.0, b);
    for (const auto& stop : on) {
      const uint64_t key = pairKey(from, stop.second);
      if (from != stop.second && !sides.count(key) && seen.insert(key).second) cuts.emplace_back(from, stop.second);
      from = stop.second;
    }
  }

  // Pieces ending loose inside the face are left out, until none is left.
  std::vector<int> degree(nodes.size(), 0);
  for (const Half& h : halves) ++degree[h.from], ++degree[h.to];
  for (const auto& c : cuts) ++degree[c.first], ++degree[c.second];
  std::vector<bool> alive(cuts.size(), true);
  for (bool again = true; again;) {
    again = false;
    for (size_t k = 0; k < cuts.size(); ++k)
      if (alive[k] && (degree[cuts[k].first] == 1 || degree[cuts[k].second] == 1)) {
        alive[k] = false;
        --degree[cuts[k].first];
        --degree[cuts[k].second];
        again = true;
      }
  }
  // Pieces crossing each other (or a side) away from their ends make no subdivision.
  for (size_t k = 0; k < cuts.size(); ++k) {
    if (!alive[k]) continue;
    const IwPoint3d& p = nodes[cuts[k].first].p;
    const IwPoint3d& q = nodes[cuts[k].second].p;
    const auto crosses = [&](const IwPoint3d& a, const IwPoint3d& b) {
      return iwOrient2d(p, q, a, i, j) * iwOrient2d(p, q, b, i, j) < 0 &&
             iwOrient2d(a, b, p, i, j) * iwOrient2d(a, b, q, i, j) < 0;
    };
    for (size_t m = k + 1; m < cuts.size(); ++m)
      if (alive[m] && crosses(nodes[cuts[m].first].p, nodes[cuts[m].second].p)) return false;
    for (const Half& h : halves)
      if (crosses(nodes[h.from].p, nodes[h.to].p)) return false;
  }
  const size_t boundaryHalves = halves.size();
  for (size_t k = 0; k < cuts.size(); ++k) {
    if (!alive[k]) continue;
    const uint32_t h = static_cast<uint32_t>(halves.size());
    halves.push_back({cuts[k].first, cuts[k].second, nullptr, h + 1, 0.0});
    halves.push_back({cuts[k].second, cuts[k].first, nullptr, h, 0.0});
  }
  if (halves.size() == boundaryHalves) return true;

  // Outgoing half-edges of every node by angle.
  std::vector<std::vector<uint32_t>> out(nodes.size());
  for (uint32_t h = 0; h < halves.size(); ++h) {
    const IwVector3d d = nodes[halves[h].to].p - nodes[halves[h].from].p;
    halves[h].angle = std::atan2(d[j], d[i]);
    out[halves[h].from].push_back(h);
  }
  for (auto& list : out)
    std::sort(list.begin(), list.end(), [&](uint32_t x, uint32_t y) { return halves[x].angle < halves[y].angle; });
  // The face on the left of h goes on with the first half-edge clockwise from h's way back.
  const auto next = [&](uint32_t h) {
    const std::vector<uint32_t>& list = out[halves[h].to];
    double back = halves[h].angle + kPi;
    if (back > kPi) back -= 2.0 * kPi;
    uint32_t best = kNoIndex, last = kNoIndex;
    for (uint32_t g : list) {
      if (g == halves[h].twin) continue;
      if (halves[g].angle < back) best = g;
      last = g;
    }
    if (best == kNoIndex) best = last;
    return best == kNoIndex ? halves[h].twin : best;
  };

  std::vector<std::vector<uint32_t>> cycles;
  std::vector<bool> used(halves.size(), false);
  for (uint32_t h = 0; h < halves.size(); ++h) {
    if (used[h]) continue;
    std::vector<uint32_t> cycle;
    uint32_t x = h;
    while (x != kNoIndex && !used[x]) {
      used[x] = true;
      cycle.push_back(x);
      x = next(x);
    }
    if (x != h) return false;
    cycles.push_back(std::move(cycle));
  }
  const auto area = [&](const std::vector<uint32_t>& cycle) {
    double sum = 0;
    for (uint32_t h : cycle) {
      const IwPoint3d& a = nodes[halves[h].from].p;
      const IwPoint3d& b = nodes[halves[h].to].p;
      sum += cross2(a[i], a[j], b[i], b[j]);
    }
    return sum / 2.0;
  };
  std::vector<size_t> outers, holes;
  std::vector<double> areas(cycles.size());
  for (size_t c = 0; c < cycles.size(); ++c) {
    areas[c] = area(cycles[c]);
    (areas[c] > 0 ? outers : holes).push_back(c);
  }
  if (outers.empty()) return false;
  std::vector<std::vector<size_t>> holesOf(cycles.size());
  for (size_t hole : holes) {
    const IwPoint3d& x = nodes[halves[cycles[hole][0]].from].p;
    // The cycles of the hole's own component share its nodes: they do not hold it.
    std::unordered_set<uint32_t> own;
    for (uint32_t h : cycles[hole]) own.insert(halves[h].from);
    size_t best = kNoIndex;
    for (size_t o : outers) {
      bool sharesNode = false;
      for (uint32_t h : cycles[o]) sharesNode = sharesNode || own.count(halves[h].from);
      if (sharesNode) continue;
      bool inside = false;
      for (uint32_t h : cycles[o]) {
        const IwPoint3d& a = nodes[halves[h].from].p;
        const IwPoint3d& b = nodes[halves[h].to].p;
        if ((a[j] > x[j]) != (b[j] > x[j]) && x[i] < a[i] + (x[j] - a[j]) / (b[j] - a[j]) * (b[i] - a[i]))
          inside = !inside;
      }
      if (inside && (best == kNoIndex || areas[o] < areas[best])) best = o;
    }
    if (best == kNoIndex) return false;
    holesOf[best].push_back(hole);
  }

  // The new loops, the face itself taking the first piece.
  for (Node& node : nodes)
    if (!node.v) {
      IwPolyVertex*& v = m_points[node.point].v[s];
      if (!v) v = brep.AddVertex(node.p, brep.GetTolerance());
      node.v = v;
    }
  for (IwPolyLoop* loop : f->m_loops) brep.m_loopPool.destroy(loop);
  f->m_loops.RemoveAll();
  std::vector<IwPolyEdge*> made(halves.size(), nullptr);
  IwCPolyFace* record = new (*m_context) IwCPolyFace(brep, f);
  for (size_t k = 0; k < outers.size(); ++k) {
    IwPolyFace* face = f;
    if (k > 0) {
      face = new (*m_context) IwPolyFace(f->GetTolerance(), brep);
      copyFaceValues(*f, *face);
      record->m_pieces.Add(face);
    }
    std::vector<size_t> loops{outers[k]};
    loops.insert(loops.end(), holesOf[outers[k]].begin(), holesOf[outers[k]].end());
    for (size_t c : loops) {
      IwPolyLoop* loop = brep.m_loopPool.create(face);
      for (uint32_t h : cycles[c]) {
        IwPolyEdge* e = halves[h].old;
        if (e) {
          e->m_loop = loop;
        } else {
          e = brep.newEdge(loop, nodes[halves[h].from].v);
        }
        e->m_index = loop->m_edges.GetSize();
        loop->m_edges.Add(e);
        made[h] = e;
      }
      face->m_loops.Add(loop);
    }
    face->GetNormal(1, 1, nullptr);
  }
  for (size_t h = boundaryHalves; h < halves.size(); h += 2) {
    made[h]->m_radial = made[h + 1];
    made[h + 1]->m_radial = made[h];
    inserted[s].push_back(made[h]);
  }
  return true;
}

namespace {

// The parts of guest's sides that lie strictly inside host (a face of the same plane), as
// segments of points: inside host's side (hostSide), along guest's edges on the other.
void clipSidesInto(IwPolyFace* host, int hostSide, const IwPolyFace& guest, double tolerance, PointWeld& weld,
                   std::vector<MeetSegment>& segments) {
  const IwVector3d n = host->GetNormal(1, 1, nullptr);
  if (n.Length() < 0.5) return;
  int i = 0, j = 1;
  iwPlaneAxes(n, i, j);
  for (const IwPolyLoop* loop : guest.PolyLoops())
    for (const IwPolyEdge* e : loop->PolyEdges()) {
      const IwPoint3d& p = e->GetStartPoint();
      const IwPoint3d& q = e->GetEndPoint();
      const double length = (q - p).Length();
      std::vector<double> ts{0.0, 1.0};
      for (const IwPolyLoop* hostLoop : host->PolyLoops())
        for (const IwPolyEdge* h : hostLoop->PolyEdges()) {
          const IwPoint3d& a = h->GetStartPoint();
          const IwPoint3d& b = h->GetEndPoint();
          const double denominator = cross2(q[i] - p[i], q[j] - p[j], b[i] - a[i], b[j] - a[j]);
          if (denominator == 0.0) continue;
          const double t = cross2(a[i] - p[i], a[j] - p[j], b[i] - a[i], b[j] - a[j]) / denominator;
          const double u = cross2(a[i] - p[i], a[j] - p[j], q[i] - p[i], q[j] - p[j]) / denominator;
          if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) ts.push_back(t);
        }
      std::sort(ts.begin(), ts.end());
      for (size_t k = 0; k + 1 < ts.size(); ++k) {
        if ((ts[k + 1] - ts[k]) * length <= tolerance) continue;
        const IwPoint3d middle = p + (q - p) * ((ts[k] + ts[k + 1]) / 2.0);
        if (!strictlyInsideFace(*host, middle, i, j, tolerance)) continue;
        const uint32_t a = weld.at(p + (q - p) * ts[k]);
        const uint32_t b = weld.at(p + (q - p) * ts[k + 1]);
        if (a == b) continue;
        MeetSegment segment{a, b, {nullptr, nullptr}};
        segment.face[hostSide] = host;
        segments.push_back(segment);
      }
    }
}

}  // namespace

void IwPolyIntersector::nearTriangles(const IwExtent3d& all, double tolerance) {
  // Each face's box, and a grid of the other b-rep's.
  std::vector<IwExtent3d> boxes[2];
  for (int s = 0; s < 2; ++s) {
    const IwTA<IwPolyFace*>& faces = m_breps[s]->PolyFaces();
    boxes[s].resize(faces.GetSize());
    m_faceTriangles[s].resize(faces.GetSize());
    for (uint32_t k = 0; k < faces.GetSize(); ++k) {
      IwPolyFace* face = faces[k];
      m_faceTriangles[s][k].face = face;
      uint32_t corners = 0;
      for (const IwPolyLoop* loop : face->PolyLoops()) {
        corners += loop->PolyEdges().GetSize();
        for (const IwPolyEdge* e : loop->PolyEdges()) boxes[s][k].AddPoint(e->GetStartPoint());
      }
      // Cutting a face into triangles takes its normal afresh, which later steps read: every
      // face gets it now, cut or not.
      if (face->PolyLoops().GetSize() != 1 || corners != 3) face->GetNormal(1, 1, nullptr);
    }
  }
  const IwVector3d grow(tolerance, tolerance, tolerance);
  // A face whose box, grown by the tolerance, misses the box of all the other's faces meets
  // none of them: it stays out of the grid and asks it nothing. The tests are the grid's own,
  // on boxes grown the way its queries grow them, so the faces found near are the same.
  IwExtent3d whole[2];
  for (int s = 0; s < 2; ++s)
    for (const IwExtent3d& box : boxes[s])
      if (!box.IsEmpty()) {
        whole[s].AddPoint(box.GetMin());
        whole[s].AddPoint(box.GetMax());
      }
  const auto meets = [](const IwExtent3d& box, const IwExtent3d& other) {
    return !box.IsEmpty() && !other.IsEmpty() && box.Meets(other);
  };
  const IwExtent3d wholeGrown(whole[0].GetMin() - grow, whole[0].GetMax() + grow);
  std::vector<uint32_t> filed;
  for (uint32_t k = 0; k < boxes[1].size(); ++k)
    if (meets(wholeGrown, boxes[1][k])) filed.push_back(k);
  const double cells = std::clamp(3.0 * std::cbrt(static_cast<double>(filed.size())), 4.0, 256.0);
  IwTree tree(IwExtent3d(all.GetMin() - grow, all.GetMax() + grow), static_cast<uint32_t>(cells));
  // Without a grid (no point at all) every face counts as near.
  std::vector<char> near[2] = {std::vector<char>(boxes[0].size(), !tree.IsValid()),
                               std::vector<char>(boxes[1].size(), !tree.IsValid())};
  for (size_t f = 0; f < filed.size() && tree.IsValid(); ++f)
    tree.AddToSpatialTree(boxes[1][filed[f]], indexObject(filed[f]), 0);
  IwTA<IwObject*> found;
  for (uint32_t k = 0; k < boxes[0].size() && tree.IsValid(); ++k) {
    if (boxes[0][k].IsEmpty()) continue;
    const IwExtent3d query(boxes[0][k].GetMin() - grow, boxes[0][k].GetMax() + grow);
    if (!meets(query, whole[1])) continue;
    found.RemoveAll();
    tree.GetObjectsInBox(query, found);
    if (found.GetSize()) near[0][k] = 1;
    for (IwObject* o : found) near[1][objectIndex(o)] = 1;
  }
  // The near faces' triangles, in face order; the others' are made when asked.
  std::vector<const IwPolyFace*> faces;
  for (int s = 0; s < 2; ++s) {
    faces.clear();
    for (uint32_t k = 0; k < near[s].size(); ++k)
      if (near[s][k]) faces.push_back(m_faceTriangles[s][k].face);
    iwPolyTriangles(faces.data(), faces.data() + faces.size(), m_triangles[s]);
    // Each face's range follows from the faces the triangles name, which come in face order.
    uint32_t t = 0;
    const uint32_t count = static_cast<uint32_t>(m_triangles[s].size());
    for (uint32_t k = 0; k < near[s].size(); ++k) {
      FaceTriangles& entry = m_faceTriangles[s][k];
      if (!near[s][k]) {
        entry.store = kDeferred;
        ++m_deferred[s];
        continue;
      }
      entry.store = kNear;
      entry.begin = t;
      while (t < count && m_triangles[s][t].face == entry.face) ++t;
      entry.end = t;
    }
  }
}

void IwPolyIntersector::triangulateDeferred(int side) {
  std::vector<const IwPolyFace*> faces;
  for (const FaceTriangles& entry : m_faceTriangles[side])
    if (entry.store == kDeferred) faces.push_back(entry.face);
  if (faces.empty()) return;
  std::vector<IwPolyTri>& later = m_laterTriangles[side];
  // The new triangles follow the earlier ones of this store, in their faces' order.
  uint32_t t = static_cast<uint32_t>(later.size());
  iwPolyTriangles(faces.data(), faces.data() + faces.size(), later);
  const uint32_t count = static_cast<uint32_t>(later.size());
  size_t next = 0;
  for (FaceTriangles& entry : m_faceTriangles[side]) {
    if (next == faces.size() || entry.face != faces[next]) continue;
    ++next;
    entry.store = kLater;
    entry.begin = t;
    while (t < count && later[t].face == entry.face) ++t;
    entry.end = t;
    --m_deferred[side];
  }
}

const std::vector<IwPolyTri>& IwPolyIntersector::Triangles(int side) {
  if (m_deferred[side] == 0 && m_laterTriangles[side].empty()) return m_triangles[side];
  if (m_allTriangles[side].empty()) {
    triangulateDeferred(side);
    std::vector<IwPolyTri>& out = m_allTriangles[side];
    out.reserve(m_triangles[side].size() + m_laterTriangles[side].size());
    for (const FaceTriangles& entry : m_faceTriangles[side]) {
      if (entry.store == kGone) continue;
      const std::vector<IwPolyTri>& from = entry.store == kNear ? m_triangles[side] : m_laterTriangles[side];
      out.insert(out.end(), from.begin() + entry.begin, from.begin() + entry.end);
    }
  }
  return m_allTriangles[side];
}

IwStatus IwPolyIntersector::IntersectInsertRelate() {
  clearLists();
  ++m_generation;
  // No triangles of an earlier intersection outlive a refused one (their faces may be gone).
  for (int s = 0; s < 2; ++s) {
    m_triangles[s].clear();
    m_laterTriangles[s].clear();
    m_allTriangles[s].clear();
    m_faceTriangles[s].clear();
    m_deferred[s] = 0;
  }
  if (!m_breps[0] || !m_breps[1]) return IW_FAILURE;
  IwExtent3d all;
  for (const IwPolyBrep* brep : m_breps) {
    for (const IwPolyEdge* e : brep->PolyEdges())
      if (e->GetRadial()->GetRadial() != e) return IW_FAILURE;  // an edge of three or more faces
    for (const IwPolyVertex* v : brep->PolyVertices()) {
      const IwPoint3d& p = v->GetPoint();
      if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return IW_FAILURE;
      all.AddPoint(p);
    }
  }
  const double diagonal = all.GetSize().Length();
  const double eps = 1e-10 * (diagonal > 0 ? diagonal : 1.0);
  const double tolerance = m_tolerance > 0 ? m_tolerance : 1e-6 * (diagonal > 0 ? diagonal : 1.0);
  std::vector<IwPolyTri>* triangles = m_triangles;
  nearTriangles(all, tolerance);
  // Without triangles on either side nothing meets (the faces left out have none that could).
  if ((triangles[0].empty() && Triangles(0).empty()) || (triangles[1].empty() && Triangles(1).empty()))
    return IW_SUCCESS;

  // Segments where triangles cross; faces that overlap in one plane.
  std::vector<MeetPoint> points;
  std::vector<MeetSegment> segments;
  PointWeld weld(all, tolerance, points);
  std::vector<std::pair<IwPolyFace*, IwPolyFace*>> coplanar;
  // Faces with a triangle whose box meets one of the other b-rep's: only they can meet it.
  const uint32_t near[2] = {m_breps[0]->newPass(), m_breps[1]->newPass()};
  {
    const double cells = std::clamp(3.0 * std::cbrt(static_cast<double>(triangles[1].size())), 4.0, 256.0);
    const IwVector3d grow(tolerance, tolerance, tolerance);
    IwTree tree(IwExtent3d(all.GetMin() - grow, all.GetMax() + grow), static_cast<uint32_t>(cells));
    if (!tree.IsValid()) return IW_FAILURE;
    for (uint32_t k = 0; k < triangles[1].size(); ++k) tree.AddToSpatialTree(triangles[1][k].box, indexObject(k), 0);
    std::set<std::pair<const IwPolyFace*, const IwPolyFace*>> pairs;
    IwTA<IwObject*> found;
    for (const IwPolyTri& ta : triangles[0]) {
      found.RemoveAll();
      tree.GetObjectsInBox(IwExtent3d(ta.box.GetMin() - grow, ta.box.GetMax() + grow), found);
      if (found.GetSize()) const_cast<IwPolyFace*>(ta.face)->m_pass = near[0];
      for (IwObject* o : found) {
        const IwPolyTri& tb = triangles[1][objectIndex(o)];
        const_cast<IwPolyFace*>(tb.face)->m_pass = near[1];
        IwPoint3d p, q;
        IwPolyMeeting meeting = iwPolyMeet(ta, tb, eps, p, q);
        if (meeting != IwPolyMeeting::kCoplanar && nearlyCoplanar(ta, tb, tolerance)) meeting = IwPolyMeeting::kCoplanar;
        IwPolyFace* fa = const_cast<IwPolyFace*>(ta.face);
        IwPolyFace* fb = const_cast<IwPolyFace*>(tb.face);
        if (meeting == IwPolyMeeting::kCrossing) {
          const uint32_t a = weld.at(p);
          const uint32_t b = weld.at(q);
          if (a != b) segments.push_back({a, b, {fa, fb}});
        } else if (meeting == IwPolyMeeting::kCoplanar && iwOverlapInPlane(ta, tb) &&
                   pairs.emplace(ta.face, tb.face).second) {
          coplanar.emplace_back(fa, fb);
        }
      }
    }
  }
  for (const auto& pair : coplanar) {
    clipSidesInto(pair.first, 0, *pair.second, tolerance, weld, segments);
    clipSidesInto(pair.second, 1, *pair.first, tolerance, weld, segments);
  }

  // Vertices of one b-rep on a vertex or an edge of the other are points too.
  std::vector<IwPolyVertex*> nearVertices[2];
  std::vector<IwPolyEdge*> nearEdges[2];
  for (int s = 0; s < 2; ++s) {
    const RingRepresentatives isRingRepresentative(m_breps[s]->m_edgePool, m_breps[s]->m_edges);
    for (const IwPolyFace* f : m_breps[s]->PolyFaces()) {
      if (f->m_pass != near[s]) continue;
      for (const IwPolyLoop* loop : f->PolyLoops())
        for (IwPolyEdge* e : loop->PolyEdges()) {
          if (e->m_start->m_pass != near[s]) {
            e->m_start->m_pass = near[s];
            nearVertices[s].push_back(e->m_start);
          }
          if (isRingRepresentative(e)) nearEdges[s].push_back(e);
        }
    }
  }
  BrepLookup lookup[2] = {BrepLookup(std::move(nearVertices[0]), nearEdges[0], all, tolerance),
                          BrepLookup(std::move(nearVertices[1]), nearEdges[1], all, tolerance)};
  for (int s = 0; s < 2; ++s)
    for (IwPolyVertex* v : lookup[s].nearVertices()) {
      double t = 0;
      IwPolyVertex* w = lookup[1 - s].vertexAt(v->GetPoint());
      if (!w && !lookup[1 - s].edgeThrough(v->GetPoint(), t)) continue;
      MeetPoint& point = points[weld.at(v->GetPoint())];
      if (!point.v[s]) point.v[s] = v;
      if (w && !point.v[1 - s]) point.v[1 - s] = w;
    }
  for (MeetPoint& point : points)
    for (int s = 0; s < 2; ++s)
      if (!point.v[s]) point.v[s] = lookup[s].vertexAt(point.p);
  if (segments.empty() && points.empty()) return IW_SUCCESS;

  // Where the line of two faces crosses a side of one triangle that is no edge (a diagonal the
  // triangulation drew), its two segments join again: the point is on no vertex or edge and
  // no other segment.
  std::vector<bool> joinedAt(points.size(), false);
  {
    std::vector<std::vector<uint32_t>> touching(points.size());
    for (uint32_t k = 0; k < segments.size(); ++k) {
      touching[segments[k].a].push_back(k);
      touching[segments[k].b].push_back(k);
    }
    std::vector<bool> dead(segments.size(), false);
    for (uint32_t x = 0; x < points.size(); ++x) {
      if (touching[x].size() != 2 || points[x].v[0] || points[x].v[1]) continue;
      const uint32_t k = touching[x][0], m = touching[x][1];
      MeetSegment& first = segments[k];
      const MeetSegment& second = segments[m];
      if (k == m || first.face[0] != second.face[0] || first.face[1] != second.face[1] || !first.face[0] ||
          !first.face[1])
        continue;
      double t = 0;
      if (lookup[0].edgeThrough(points[x].p, t) || lookup[1].edgeThrough(points[x].p, t)) continue;
      const uint32_t far = second.a == x ? second.b : second.a;
      if (far == (first.a == x ? first.b : first.a)) continue;
      (first.a == x ? first.a : first.b) = far;
      dead[m] = true;
      std::replace(touching[far].begin(), touching[far].end(), m, k);
      touching[x].clear();
      joinedAt[x] = true;
    }
    std::vector<MeetSegment> joined;
    for (uint32_t k = 0; k < segments.size(); ++k)
      if (!dead[k]) joined.push_back(segments[k]);
    segments.swap(joined);
  }

  // A corner of the face a segment runs inside that lies on the segment (within the tolerance,
  // away from its ends) becomes a point too: the face's cut runs through the corner and along
  // its sides, and the other b-rep must be cut through it as well, or the curve would pass the
  // corner by in one b-rep and run through it in the other.
  {
    const size_t count = segments.size();
    for (size_t k = 0; k < count; ++k)
      for (int s = 0; s < 2; ++s) {
        const IwPolyFace* face = segments[k].face[s];
        if (!face) continue;
        const IwPoint3d a = points[segments[k].a].p, b = points[segments[k].b].p;
        for (const IwPolyLoop* loop : face->PolyLoops())
          for (const IwPolyEdge* e : loop->PolyEdges()) {
            IwPolyVertex* corner = e->GetStartVertex();
            double t = 0;
            if (corner == points[segments[k].a].v[s] || corner == points[segments[k].b].v[s] ||
                !onSegmentInside(a, b, corner->GetPoint(), tolerance, t))
              continue;
            MeetPoint& point = points[weld.at(corner->GetPoint())];
            if (!point.v[s]) point.v[s] = corner;
            if (!point.v[1 - s]) point.v[1 - s] = lookup[1 - s].vertexAt(point.p);
          }
      }
    joinedAt.resize(points.size(), false);
  }

  // Points that stand for one vertex of a b-rep become one point (the first): welded apart,
  // up to two tolerances from each other, they would be two vertices in the other b-rep and one
  // here, and the curve between them an edge of the other b-rep only. Points standing for two
  // different vertices of the other b-rep stay apart.
  {
    std::vector<uint32_t> same(points.size());
    std::unordered_map<const IwPolyVertex*, uint32_t> byVertex[2];
    bool merged = false;
    for (uint32_t x = 0; x < points.size(); ++x) {
      same[x] = x;
      MeetPoint& point = points[x];
      for (int s = 0; s < 2 && same[x] == x; ++s) {
        if (!point.v[s]) continue;
        const auto found = byVertex[s].find(point.v[s]);
        if (found == byVertex[s].end()) continue;
        MeetPoint& first = points[found->second];
        if (point.v[1 - s] && first.v[1 - s] && point.v[1 - s] != first.v[1 - s]) continue;
        // Where the other b-rep has a vertex for neither, the point takes the place that lies
        // on one of that b-rep's edges: the curve crosses from face to face of it there, and a
        // point beside the edge would leave the curve's pieces on either side ending loose.
        double t = 0;
        if (!point.v[1 - s] && !first.v[1 - s] && !lookup[1 - s].edgeThrough(first.p, t) &&
            lookup[1 - s].edgeThrough(point.p, t)) {
          first.p = point.p;
          weld.moved(found->second);
        }
        if (!first.v[1 - s] && point.v[1 - s]) {
          first.v[1 - s] = point.v[1 - s];
          byVertex[1 - s].emplace(point.v[1 - s], found->second);
        }
        same[x] = found->second;
        point.gone = true;
        merged = true;
      }
      if (same[x] != x) continue;
      for (int s = 0; s < 2; ++s)
        if (point.v[s]) byVertex[s].emplace(point.v[s], x);
    }
    if (merged) {
      std::vector<MeetSegment> kept;
      for (MeetSegment segment : segments) {
        segment.a = same[segment.a];
        segment.b = same[segment.b];
        if (segment.a != segment.b) kept.push_back(segment);
      }
      segments.swap(kept);
    }
  }

  // Segments split at the points lying on them.
  {
    IwTA<IwObject*> found;
    const size_t count = segments.size();
    for (size_t k = 0; k < count; ++k) {
      const MeetSegment segment = segments[k];
      const IwPoint3d a = points[segment.a].p, b = points[segment.b].p;
      IwExtent3d box;
      box.AddPoint(a);
      box.AddPoint(b);
      weld.near(box, found);
      std::vector<std::pair<double, uint32_t>> on;
      for (IwObject* o : found) {
        const uint32_t x = objectIndex(o);
        double t = 0;
        if (x != segment.a && x != segment.b && !joinedAt[x] && !points[x].gone && onSegmentInside(a, b, points[x].p, tolerance, t))
          on.emplace_back(t, x);
      }
      if (on.empty()) continue;
      std::sort(on.begin(), on.end());
      on.erase(std::unique(on.begin(), on.end()), on.end());  // a moved point is filed twice
      uint32_t from = segment.a;
      on.emplace_back(1.0, segment.b);
      for (size_t m = 0; m < on.size(); ++m) {
        MeetSegment piece{from, on[m].second, {segment.face[0], segment.face[1]}};
        if (m == 0) {
          segments[k] = piece;
        } else {
          segments.push_back(piece);
        }
        from = on[m].second;
      }
    }
  }

  // Edges split at the points, then the faces cut along their segments.
  IwPolyInsertion insertion(*m_context, m_breps, tolerance, points, segments);
  for (int s = 0; s < 2; ++s) insertion.splitEdges(s, lookup[s]);
  bool whole = false;
  for (int s = 0; s < 2; ++s) {
    std::unordered_map<const IwPolyFace*, std::vector<uint32_t>> byFace;
    for (uint32_t k = 0; k < segments.size(); ++k)
      if (segments[k].face[s]) byFace[segments[k].face[s]].push_back(k);
    const IwTA<IwPolyFace*> faces = m_breps[s]->PolyFaces();
    for (IwPolyFace* f : faces) {
      const auto found = byFace.find(f);
      if (found != byFace.end() && !insertion.cutFace(s, f, found->second)) whole = true;
    }
  }

  // Common vertices: the points both b-reps have a vertex for (each pair once); they carry the
  // pass number common of their b-rep.
  const uint32_t common[2] = {m_breps[0]->newPass(), m_breps[1]->newPass()};
  std::unordered_map<const IwPolyVertex*, IwPolyVertex*> toOther;
  std::set<std::pair<const IwPolyVertex*, const IwPolyVertex*>> listed;
  for (const MeetPoint& point : points)
    if (!point.gone && point.v[0] && point.v[1] && listed.emplace(point.v[0], point.v[1]).second) {
      m_vertices[0].Add(point.v[0]);
      m_vertices[1].Add(point.v[1]);
      toOther.emplace(point.v[0], point.v[1]);
      point.v[0]->m_pass = common[0];
      point.v[1]->m_pass = common[1];
    }
  // Common edges: rings of the primary whose ends both have a counterpart joined by an edge of
  // the other; inserted segments without one are listed alone. Inserted half-edges carry the
  // pass number common too, the other's edges listed once the number matched.
  for (int s = 0; s < 2; ++s)
    for (IwPolyEdge* e : insertion.inserted[s]) e->m_pass = e->m_radial->m_pass = common[s];
  std::unordered_map<std::pair<const IwPolyVertex*, const IwPolyVertex*>, IwPolyEdge*, VertexPairHash> otherEdges;
  const RingRepresentatives isOtherRepresentative(m_breps[1]->m_edgePool, m_breps[1]->m_edges);
  for (IwPolyEdge* e : m_breps[1]->PolyEdges())
    if (isOtherRepresentative(e) && e->m_start->m_pass == common[1] && e->GetEndVertex()->m_pass == common[1]) {
      otherEdges.emplace(std::make_pair(e->GetStartVertex(), e->GetEndVertex()), e);
      otherEdges.emplace(std::make_pair(e->GetEndVertex(), e->GetStartVertex()), e);
    }
  const uint32_t matched = m_breps[1]->newPass();
  const RingRepresentatives isPrimaryRepresentative(m_breps[0]->m_edgePool, m_breps[0]->m_edges);
  for (IwPolyEdge* e : m_breps[0]->PolyEdges()) {
    if (!isPrimaryRepresentative(e)) continue;
    IwPolyEdge* counterpart = nullptr;
    if (e->m_start->m_pass == common[0] && e->GetEndVertex()->m_pass == common[0]) {
      const auto found = otherEdges.find(std::make_pair(toOther.at(e->m_start), toOther.at(e->GetEndVertex())));
      if (found != otherEdges.end()) counterpart = found->second;
    }
    if (!counterpart && e->m_pass != common[0]) continue;
    m_edges[0].Add(e);
    m_edges[1].Add(counterpart);
    if (counterpart) counterpart->m_pass = matched;
  }
  for (IwPolyEdge* e : insertion.inserted[1]) {
    IwPolyEdge* representative = isOtherRepresentative(e) ? e : e->GetRadial();
    if (representative->m_pass == matched) continue;
    m_edges[0].Add(nullptr);
    m_edges[1].Add(representative);
  }
  return whole ? IW_FAILURE : IW_SUCCESS;
}
