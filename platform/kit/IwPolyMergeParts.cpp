// The parts of the polygonal merge a derived merge builds its own classification on: marks,
// radial sectoring at common edges, regions of faces and copying faces into the primary b-rep.
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMerge.h"

#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

void IwPolyMerge::my_mark2_poly_vertex(IwPolyVertex* vertex, IwPolyBrep& brep) {
  if (vertex) vertex->SetMark2(brep.GetCurrentMark2());
}

void IwPolyMerge::my_mark2_poly_edge(IwPolyEdge* edge) {
  if (!edge) return;
  const uint32_t mark = edge->GetPolyFace()->GetPolyBrep().GetCurrentMark2();
  IwPolyEdge* e = edge;
  do {
    e->SetMark2(mark);
    e = e->GetRadial();
  } while (e != edge);
}

namespace {

// The unit direction of a half-edge and the unit direction into its face, square to the edge
// in the face's plane (the face lies on the left of its loops seen from its normal). False
// for a face without a normal or an edge without length.
bool wedgeOf(IwPolyEdge* e, IwVector3d& direction, IwVector3d& into, IwVector3d& normal) {
  normal = e->GetPolyFace()->GetNormal(1, 1, nullptr);
  direction = e->GetEndPoint() - e->GetStartPoint();
  if (direction.Unitize() != IW_SUCCESS || normal.Length() < 0.5) return false;
  into = normal.Cross(direction);
  return into.Unitize() == IW_SUCCESS;
}

}  // namespace

IwStatus IwPolyMerge::my_radial_sectoring(IwPolyEdge* edge, IwPolyEdge* otherEdge, IwPolyFace*& region,
                                          IwPolyFace*& coincident) const {
  region = nullptr;
  coincident = nullptr;
  if (!edge || !otherEdge) return IW_FAILURE;
  // The intersector pairs a meeting point with a vertex of each b-rep within the tolerance,
  // beside an edge's end within √2 tolerances or where two edges meet within two: the ends of
  // one common edge lie up to (2 + √2) tolerances apart.
  const double t2 = 16.0 * m_tolerance * m_tolerance;
  const auto near = [t2](const IwPoint3d& a, const IwPoint3d& b) { return (a - b).Dot(a - b) <= t2; };
  const IwPoint3d &s = edge->GetStartPoint(), &e = edge->GetEndPoint();
  const IwPoint3d &os = otherEdge->GetStartPoint(), &oe = otherEdge->GetEndPoint();
  if (!((near(s, os) && near(e, oe)) || (near(s, oe) && near(e, os)))) return IW_FAILURE;
  IwVector3d d, w, n;
  if (!wedgeOf(edge, d, w, n)) return IW_FAILURE;
  // Angles about d measured from w, in [0, 2π).
  const IwVector3d y = d.Cross(w);
  IwTA<IwPolyEdge*> ring;
  otherEdge->GetAllRadials(ring);
  IwPolyFace* low = nullptr;   // the face just clockwise of w
  IwPolyFace* high = nullptr;  // the face just counter-clockwise of w
  IwVector3d lowInto, highInto, lowNormal, highNormal;
  double lowAngle = -1.0, highAngle = 10.0;
  for (IwPolyEdge* r : ring) {
    IwVector3d dr, wr, nr;
    if (!wedgeOf(r, dr, wr, nr)) return IW_FAILURE;
    if (wr.Cross(w).Length() < 1e-6 && wr.Dot(w) > 0.0) {
      coincident = r->GetPolyFace();
      return IW_SUCCESS;
    }
    double angle = std::atan2(wr.Dot(y), wr.Dot(w));
    if (angle < 0.0) angle += 2.0 * 3.14159265358979323846;
    if (angle > lowAngle) lowAngle = angle, low = r->GetPolyFace(), lowInto = wr, lowNormal = nr;
    if (angle < highAngle) highAngle = angle, high = r->GetPolyFace(), highInto = wr, highNormal = nr;
  }
  if (!low) return IW_SUCCESS;
  // Into the wedge from the face below: w turned on about d; from the face above: turned back.
  const bool insideByLow = lowNormal.Dot(d.Cross(lowInto)) < 0.0;
  const bool insideByHigh = highNormal.Dot(highInto.Cross(d)) < 0.0;
  if (insideByLow == insideByHigh) {
    if (insideByLow) region = high;
    return IW_SUCCESS;
  }
  // Faces that do not close a solid round the edge: behind the nearer one by angle.
  const bool lowNearer = 2.0 * 3.14159265358979323846 - lowAngle < highAngle;
  const IwVector3d& nearNormal = lowNearer ? lowNormal : highNormal;
  if (nearNormal.Dot(w) < 0.0) region = lowNearer ? low : high;
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::my_collect_faces(IwPolyFace* seed, IwTA<IwPolyFace*>& region) {
  if (!seed) return IW_FAILURE;
  const uint32_t mark = seed->GetPolyBrep().GetCurrentMark2();
  if (seed->GetMark2() == mark) return IW_SUCCESS;
  // The region's own list is the queue: faces are appended as they are reached.
  seed->SetMark2(mark);
  region.Add(seed);
  for (uint32_t next = region.GetSize() - 1; next < region.GetSize(); ++next) {
    // The queue's faces lie anywhere in memory: fetched ahead.
    iwPolyFetchAhead(region.data(), region.GetSize(), next, 2, [](const IwPolyVertex*) {});
    const IwPolyFace* f = region[next];
    for (const IwPolyLoop* loop : f->PolyLoops())
      for (const IwPolyEdge* e : loop->PolyEdges()) {
        if (e->GetMark2() == mark) continue;
        for (const IwPolyEdge* r = e->GetRadial(); r != e; r = r->GetRadial()) {
          IwPolyFace* g = r->GetPolyFace();
          if (g->GetMark2() == mark) continue;
          g->SetMark2(mark);
          region.Add(g);
        }
      }
  }
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::MakeFace(IwPolyFace* face, int32_t reverse, IwPolyFace** made) {
  IwPolyBrep* primary = m_a;
  if (!face || !primary || &face->GetPolyBrep() == primary || face->PolyLoops().GetSize() == 0) return IW_FAILURE;
  if (m_madeGeneration != m_intersector.m_generation) {
    // The primary b-rep changed since the last copy: its free half-edges afresh, and only the
    // copied vertices it still holds.
    m_madeGeneration = m_intersector.m_generation;
    m_freeEdges.Clear();
    for (IwPolyEdge* e : primary->PolyEdges())
      if (e->IsFree()) m_freeEdges.Insert(std::make_pair(e->GetStartVertex(), e->GetEndVertex()), e);
    IwPolyMergeTable<const IwPolyVertex*, IwPolyVertex*> before;
    std::swap(before, m_madeVertices);
    // Entries: the common vertices and the copied faces' own vertices.
    IwTA<IwPolyVertex*> mine, theirs;
    m_intersector.GetCommonVertices(mine, theirs);
    m_madeVertices.Reserve(before.Size() + mine.GetSize() + face->GetPolyBrep().PolyVertices().GetSize());
    if (before.Size()) {
      std::unordered_set<const IwPolyVertex*> alive;
      for (const IwPolyVertex* v : primary->PolyVertices()) alive.insert(v);
      before.ForEach([&](const IwPolyVertex* from, IwPolyVertex* to) {
        if (alive.count(to)) m_madeVertices.Insert(from, to);
      });
    }
    for (uint32_t k = 0; k < mine.GetSize(); ++k)
      if (mine[k] && theirs[k]) m_madeVertices.Insert(theirs[k], mine[k]);
  }
  const double tolerance = face->GetTolerance();
  IwPolyFace* copy = new (*m_context) IwPolyFace(tolerance, *primary);
  copy->SetUserIndex1(face->GetUserIndex1());
  copy->SetUserIndex2(face->GetUserIndex2());
  copy->SetLongValue(face->GetLongValue());
  copy->SetMaxDeviation(face->GetMaxDeviation());
  for (const IwPolyLoop* loop : face->PolyLoops()) {
    const IwPolyEdgeList& edges = loop->PolyEdges();
    const uint32_t n = edges.GetSize();
    std::vector<IwPolyVertex*>& corners = m_corners;
    std::vector<const IwPolyEdge*>& sources = m_sources;
    corners.resize(n);
    sources.resize(n);
    for (uint32_t k = 0; k < n; ++k) {
      // Turned over, the k-th side runs from the end of source side n − 1 − k to its start.
      const IwPolyEdge* source = reverse ? edges[n - 1 - k] : edges[k];
      const IwPolyVertex* v = reverse ? source->GetEndVertex() : source->GetStartVertex();
      IwPolyVertex*& mapped = *m_madeVertices.Insert(v, nullptr).first;
      if (!mapped) mapped = primary->AddVertex(v->GetPoint(), v->GetTolerance());
      corners[k] = mapped;
      sources[k] = source;
    }
    copy->StartEdgeLoop();
    for (uint32_t k = 0; k < n; ++k) {
      IwPolyVertex* a = corners[k];
      IwPolyVertex* b = corners[(k + 1) % n];
      IwPolyEdge* e = nullptr;
      copy->AddEdge(tolerance, a->GetPoint(), b->GetPoint(), a, b, *primary, e);
      e->SetUserIndex1(sources[k]->GetUserIndex1());
      e->SetUserIndex2(sources[k]->GetUserIndex2());
      e->SetLongValue(sources[k]->GetLongValue());
      // Sewn to a free half-edge running the other way, else left free for a later copy.
      IwPolyEdge** found = m_freeEdges.Find({b, a});
      if (found && (*found)->IsFree()) {
        e->m_radial = *found;
        (*found)->m_radial = e;
        m_freeEdges.Erase({b, a});
      } else {
        // The first free half-edge between two vertices waits; a second one the same way stays
        // free.
        const auto waiting = m_freeEdges.Insert(std::make_pair(a, b), e);
        if (!waiting.second && !(*waiting.first)->IsFree()) *waiting.first = e;
      }
    }
    copy->FinishEdgeLoop(*primary);
  }
  copy->GetNormal(1, 1, nullptr);
  if (made) *made = copy;
  return IW_SUCCESS;
}

IwStatus IwPolyMerge::MakeFaces(IwPolyFace* const* faces, size_t count, int32_t reverse) {
  ReserveForCopies(faces, count);
  // A copy reads the face, its loops, their sides, the sides' start vertices and those
  // vertices' entries in the table of copies, scattered over memory: fetched ahead.
  for (size_t k = 0; k < count; ++k) {
    iwPolyFetchAhead(faces, count, k, 2, [this](const IwPolyVertex* v) { m_madeVertices.Prefetch(v); });
    const IwStatus status = MakeFace(faces[k], reverse);
    if (status != IW_SUCCESS) return status;
  }
  return IW_SUCCESS;
}

void IwPolyMerge::ReserveForCopies(IwPolyFace* const* faces, size_t count) {
  IwPolyBrep* primary = m_a;
  if (!primary) return;
  size_t sides = 0;
  for (size_t k = 0; k < count; ++k)
    if (faces[k])
      for (const IwPolyLoop* loop : faces[k]->PolyLoops()) sides += loop->PolyEdges().GetSize();
  // A copied face brings at most one new vertex per side.
  primary->m_faces.ReSize(static_cast<uint32_t>(primary->m_faces.GetSize() + count));
  primary->m_edges.ReSize(static_cast<uint32_t>(primary->m_edges.GetSize() + sides));
  primary->m_vertices.ReSize(static_cast<uint32_t>(primary->m_vertices.GetSize() + sides));
}

IwStatus IwPolyMerge::RemoveCoPlanarEdges() {
  if (!m_a) return IW_FAILURE;
  int32_t merged = 0;
  return m_a->CleanupCoPlanarFaces(merged);
}
