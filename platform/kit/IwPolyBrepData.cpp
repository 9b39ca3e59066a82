// The polygonal b-rep as flat arrays, and back.
#include "platform/kit/IwPolyBrepData.h"

#include "platform/kit/IwPolyPointerIndex.h"

namespace {

// Copies a polygonal b-rep into arrays that name objects by position, and builds a b-rep from such
// arrays. FromPolyBrep numbers the vertices and half-edges first, then walks faces, loops and
// half-edges and turns each pointer into a position through that table. MakeTopologyFromData goes
// the other way: it starts only from a b-rep without faces, half-edges or vertices and from data
// that consistent accepts, and it sets the radials last, when every half-edge they name exists.
IwPolyBrepData::Slots slotsOf(const IwTopology& t) { return {t.GetUserIndex1(), t.GetUserIndex2(), t.GetMark2()}; }

void putSlots(const IwPolyBrepData::Slots& s, IwTopology& t) {
  t.SetUserIndex1(s.user1);
  t.SetUserIndex2(s.user2);
  t.SetMark2(s.mark2);
}

// Whether the arrays fit together: sizes agree, ranges rise, every position names an object,
// and every half-edge is listed once, by the loop it names.
bool consistent(const IwPolyBrepData& d) {
  // These three arrays set the counts; the arrays parallel to them are measured against these
  // sizes.
  const size_t vertices = d.points.size(), faces = d.faceTolerances.size(), edges = d.edgeStarts.size();
  if (d.vertexTolerances.size() != vertices || d.vertexSlots.size() != vertices) return false;
  if (d.faceDeviations.size() != faces || d.faceNormals.size() != faces || d.faceLongs.size() != faces ||
      d.faceSlots.size() != faces || d.faceLoopStarts.size() != faces + 1)
    return false;
  const size_t loops = d.loopSlots.size();
  // Two faces with one and two loops, for example, need faceLoopStarts {0, 1, 3} and three
  // loopSlots. The size test comes first, so front() and back() have an entry to read even when
  // there are no faces.
  if (d.loopEdgeStarts.size() != loops + 1 || d.faceLoopStarts.front() != 0 || d.faceLoopStarts.back() != loops)
    return false;
  // Equal neighbours are allowed: they stand for a face without loops.
  for (size_t f = 0; f < faces; ++f)
    if (d.faceLoopStarts[f] > d.faceLoopStarts[f + 1]) return false;
  // As many listings as half-edges, together with the refusal of repeats below, means that no
  // half-edge is left out.
  if (d.loopEdgeStarts.front() != 0 || d.loopEdgeStarts.back() != d.loopEdges.size() || d.loopEdges.size() != edges)
    return false;
  if (d.edgeLoops.size() != edges || d.edgeRadials.size() != edges || d.edgeLongs.size() != edges ||
      d.edgeSlots.size() != edges)
    return false;
  std::vector<bool> listed(edges, false);
  for (size_t l = 0; l < loops; ++l) {
    if (d.loopEdgeStarts[l] > d.loopEdgeStarts[l + 1]) return false;
    for (uint32_t k = d.loopEdgeStarts[l]; k < d.loopEdgeStarts[l + 1]; ++k) {
      const uint32_t e = d.loopEdges[k];
      // The range test has to come first, because e indexes both listed and edgeLoops.
      if (e >= edges || listed[e] || d.edgeLoops[e] != l) return false;
      listed[e] = true;
    }
  }
  // The radials must be a permutation, so that following them from any half-edge comes back.
  std::vector<bool> target(edges, false);
  for (size_t e = 0; e < edges; ++e) {
    // Radials {1, 0, 2} pass: 0 and 1 name each other and 2 names itself. {1, 1, 2} fails at the
    // second entry, since 1 is already a target and nothing would lead back to 0.
    if (d.edgeStarts[e] >= vertices || d.edgeRadials[e] >= edges || target[d.edgeRadials[e]]) return false;
    target[d.edgeRadials[e]] = true;
  }
  return true;
}

}  // namespace

// A null brep leaves the arrays and attributes as they were. When an object outside the lists is
// met, the arrays are still filled to the end, with kAbsent in its place, and the result is a
// failure.
IwStatus IwPolyBrepData::FromPolyBrep(const IwPolyBrep* brep, IwTA<IwObject*>& attributes) {
  if (!brep) return IW_FAILURE;
  attributes.RemoveAll();
  points.clear(), vertexTolerances.clear(), vertexSlots.clear();
  faceTolerances.clear(), faceDeviations.clear(), faceNormals.clear(), faceLongs.clear(), faceSlots.clear();
  faceLoopStarts.clear(), loopSlots.clear(), loopEdgeStarts.clear(), loopEdges.clear();
  edgeStarts.clear(), edgeLoops.clear(), edgeRadials.clear(), edgeLongs.clear(), edgeSlots.clear();
  tolerance = brep->GetTolerance();
  // Positions of the vertices and half-edges, sized once (a copy of a large b-rep otherwise
  // spends much of its time growing the table).
  IwPolyPointerIndex position(brep->PolyVertices().GetSize() + brep->PolyEdges().GetSize());
  points.reserve(brep->PolyVertices().GetSize());
  vertexTolerances.reserve(brep->PolyVertices().GetSize());
  vertexSlots.reserve(brep->PolyVertices().GetSize());
  for (const IwPolyVertex* v : brep->PolyVertices()) {
    position.Enter(v, static_cast<uint32_t>(points.size()));
    points.push_back(v->GetPoint());
    vertexTolerances.push_back(v->GetTolerance());
    vertexSlots.push_back(slotsOf(*v));
  }
  // Half-edges count from zero again in the table the vertices use; the pointer is the key, so
  // equal positions do not clash. All are entered before the walk because a radial may name a
  // later half-edge.
  for (uint32_t e = 0; e < brep->PolyEdges().GetSize(); ++e) position.Enter(brep->PolyEdges()[e], e);
  // An object outside the lists: the b-rep does not hold together, and the data would not.
  bool outside = false;
  // A miss is only noted here, so the walk needs no exit of its own and the return at the end
  // reports it.
  const auto at = [&position, &outside](const void* object) {
    const uint32_t found = position.Find(object);
    outside = outside || found == IwPolyPointerIndex::kAbsent;
    return found;
  };
  // Both start arrays open with 0, and every face or loop then appends its end. Loops of three and
  // four half-edges give loopEdgeStarts {0, 3, 7}.
  faceLoopStarts.push_back(0);
  loopEdgeStarts.push_back(0);
  // Sized beforehand because the loops fill it by half-edge position, out of order, while the
  // other half-edge arrays are appended in list order.
  edgeLoops.resize(brep->PolyEdges().GetSize());
  for (const IwPolyFace* f : brep->PolyFaces()) {
    faceTolerances.push_back(f->GetTolerance());
    faceDeviations.push_back(f->GetMaxDeviation());
    faceNormals.push_back(f->GetStoredNormal());
    faceLongs.push_back(f->GetLongValue());
    faceSlots.push_back(slotsOf(*f));
    for (const IwPolyLoop* l : f->PolyLoops()) {
      const uint32_t loop = static_cast<uint32_t>(loopSlots.size());
      loopSlots.push_back(slotsOf(*l));
      for (const IwPolyEdge* e : l->PolyEdges()) {
        const uint32_t k = at(e);
        loopEdges.push_back(k);
        // kAbsent must not be used as an index.
        if (k != IwPolyPointerIndex::kAbsent) edgeLoops[k] = loop;
      }
      loopEdgeStarts.push_back(static_cast<uint32_t>(loopEdges.size()));
    }
    faceLoopStarts.push_back(static_cast<uint32_t>(loopSlots.size()));
  }
  for (const IwPolyEdge* e : brep->PolyEdges()) {
    edgeStarts.push_back(at(e->GetStartVertex()));
    edgeRadials.push_back(at(e->GetRadial()));
    edgeLongs.push_back(e->GetLongValue());
    edgeSlots.push_back(slotsOf(*e));
  }
  return outside ? IW_FAILURE : IW_SUCCESS;
}

IwStatus IwPolyBrep::MakeTopologyFromData(const IwPolyBrepData& data, const IwTA<IwObject*>&) {
  // Everything is refused before the first change, so a failure here leaves the b-rep as it was.
  if (m_faces.GetSize() || m_edges.GetSize() || m_vertices.GetSize() || !consistent(data)) return IW_FAILURE;
  m_tolerance = data.tolerance;
  // Vertices are added in data order, so that m_vertices[v] is the vertex the data calls v; the
  // half-edges below rely on it.
  for (size_t v = 0; v < data.points.size(); ++v) putSlots(data.vertexSlots[v], *AddVertex(data.points[v], data.vertexTolerances[v]));
  // Runs on across the faces, which makes its index the loop number used by edgeLoops.
  std::vector<IwPolyLoop*> loops;
  for (size_t f = 0; f < data.faceTolerances.size(); ++f) {
    IwPolyFace* face = new IwPolyFace(data.faceTolerances[f], *this);
    putSlots(data.faceSlots[f], *face);
    face->m_long = data.faceLongs[f];
    face->m_maxDeviation = data.faceDeviations[f];
    face->m_normal = data.faceNormals[f];
    for (uint32_t l = data.faceLoopStarts[f]; l < data.faceLoopStarts[f + 1]; ++l) {
      IwPolyLoop* loop = m_loopPool.create(face);
      putSlots(data.loopSlots[l], *loop);
      face->m_loops.Add(loop);
      loops.push_back(loop);
    }
  }
  for (size_t e = 0; e < data.edgeStarts.size(); ++e) {
    // Only the half-edge's own link to its loop is set here. The loop's list waits, since its
    // order may differ from the order of the b-rep's half-edge list.
    IwPolyEdge* edge = newEdge(loops[data.edgeLoops[e]], m_vertices[data.edgeStarts[e]]);
    putSlots(data.edgeSlots[e], *edge);
    edge->m_long = data.edgeLongs[e];
  }
  for (size_t l = 0; l < loops.size(); ++l) {
    for (uint32_t k = data.loopEdgeStarts[l]; k < data.loopEdgeStarts[l + 1]; ++k) loops[l]->m_edges.Add(m_edges[data.loopEdges[k]]);
    renumber(loops[l]->m_edges);
  }
  // A radial may lie further on in the list, so this needs a pass after all half-edges are made.
  for (size_t e = 0; e < data.edgeStarts.size(); ++e) m_edges[e]->m_radial = m_edges[data.edgeRadials[e]];
  return IW_SUCCESS;
}
