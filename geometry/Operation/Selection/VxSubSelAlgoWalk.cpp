/*
 * Walks over the mesh through its face and edge caches in three ways: rings that cross faces from
 * an edge to the opposite one, loops that go straight on through points, and fans that turn around
 * a point. The fan walk is the base of the loops, since the edge that goes straight on is picked
 * by its place in the fan. Rings and loops come in layers: a list form does the walk, a second
 * form turns the list into a selection with ranks, and a third repeats that for the selected edges
 * in both directions.
 */
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

namespace VxSel = VxSelectionTopology;

namespace {

// Bound the walks on meshes whose caches contradict the face set.
constexpr int k_maxRingSteps = 500000;
constexpr int k_maxFanSteps = 10000;

// An index that isEdge refuses counts as having no faces, so callers treat both cases alike.
int faceCount(const VxEdge2FacesCacheData& edgeFaces, int edge) {
  return VxSel::isEdge(edgeFaces, edge) ? edgeFaces.getNumFaces(edge) : 0;
}

// Sets the walk's edges and numbers them from the first: 0 when it has no rank yet, then one
// more per step, keeping the ranks edges already have.
void addWalk(QsBoolArray& sel, QsArray<int>* rank, const QsArray<int>& walk) {
  // The selection is set first because rank takes its size from it; -1 stands for no rank.
  sel.set(walk);
  if (!rank || walk.empty()) return;
  if (rank->size() < sel.size()) rank->resize(sel.size(), -1);
  // Walk {5, 8, 9} from an unranked 5 gives ranks 0, 1, 2. If 5 already had rank 2, then 8 and 9
  // would get 3 and 4.
  int r = (*rank)[walk[0]];
  if (r == -1) (*rank)[walk[0]] = r = 0;
  for (int k = 1; k < walk.size(); ++k) {
    ++r;
    // The counter moves on past ranked edges but leaves their rank alone. In a closed walk {5, 8,
    // 9, 5} the final 5 thus keeps its 0.
    if ((*rank)[walk[k]] == -1) (*rank)[walk[k]] = r;
  }
}

// The fan walk around point; isStop tells the interior edges after which it stops (reached),
// borderStops whether a border edge it ends at is compared too.
template <class IsStop>
bool walkFan(QsArray<DirIndex>& fan, bool& closed, bool& reached, int edge, int face, int point, IsStop isStop,
             bool borderStops, const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
             const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces) {
  // Each step takes the other edge at point within the current face, then crosses that edge into
  // its second face. On a false return the fan holds the part walked so far.
  closed = reached = false;
  fan.clear();
  fan.push_back(DirIndex(edge, 0));
  int c = edge;
  int f = face;
  for (int steps = 1;; ++steps) {
    DirIndex a;
    if (!VxSubSelAlgo::getAdjEdgeInFace(a, point, c, f, faceSet, edges, faceEdges)) return false;
    const int ai = a.getIndex();
    const int k = faceCount(edgeFaces, ai);
    if (k == 1) {
      fan.push_back(a);
      if (borderStops && isStop(ai)) reached = true;
      return true;
    }
    // Beyond border edges, a step needs exactly two faces, or there is no single face to cross
    // into.
    if (k != 2) return false;
    const DirIndex* faces = edgeFaces.getFacesIndexes(ai);
    const int g = faces[0].getIndex() != f ? faces[0].getIndex() : faces[1].getIndex();
    // Must be tested before isStop: the start edge is often a stop edge itself, and a full turn
    // would then be reported as reached instead of closed. It also comes before the push, so four
    // edges around a point give a fan of 4, without the start repeated.
    if (ai == edge) {
      closed = true;
      return true;
    }
    fan.push_back(a);
    if (isStop(ai)) {
      reached = true;
      return true;
    }
    // Running into the cap looks to the caller like an open end: true, with both flags false.
    if (steps >= k_maxFanSteps) return true;
    c = ai;
    f = g;
  }
}

}  // namespace

// Appends to ring without clearing it. It fails only when the edge has no face; a walk that stops
// early still returns true with what it found.
bool VxSubSelAlgo::getEdgeRing(QsArray<int>& ring, int edge, bool throughFirstFace, const VxFaceSetData& faceSet,
                               const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces) {
  const int k = faceCount(edgeFaces, edge);
  if (k == 0) return false;
  const DirIndex* faces = edgeFaces.getFacesIndexes(edge);
  // A border edge has one face, so both values of throughFirstFace lead the same way.
  int f = (throughFirstFace || k < 2) ? faces[0].getIndex() : faces[1].getIndex();
  ring.push_back(edge);
  int c = edge;
  for (int steps = 0; steps < k_maxRingSteps; ++steps) {
    int o;
    if (!getOppositeEdgeInFace(o, c, f, faceSet, faceEdges)) break;
    ring.push_back(o);
    // A closed ring holds the start edge at both its front and its back.
    if (o == edge) break;
    int g;
    // No face lies beyond o, so the ring ends at this edge.
    if (!getAdjFaceThroughEdge(g, f, o, edgeFaces)) break;
    c = o;
    f = g;
  }
  return true;
}

bool VxSubSelAlgo::getEdgeRing(QsBoolArray& ringSel, int edge, QsArray<int>* rank, bool throughFirstFace,
                               const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges,
                               const VxEdge2FacesCacheData& edgeFaces) {
  QsArray<int> ring;
  if (!getEdgeRing(ring, edge, throughFirstFace, faceSet, faceEdges, edgeFaces)) return false;
  addWalk(ringSel, rank, ring);
  return true;
}

bool VxSubSelAlgo::getEdgeRing(QsBoolArray& ringSel, const QsBoolArray& edgeSel, QsArray<int>* rank,
                               const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges,
                               const VxEdge2FacesCacheData& edgeFaces) {
  // The indices are copied out first, so edges added to ringSel during the walks do not become new
  // starts.
  QsArray<int> selected;
  edgeSel.getIndexesSet(selected);
  for (int e : selected) {
    // Both directions begin at e with the same rank, so ranks grow outward on either side of it.
    // Results are ignored: an edge without faces adds nothing and the rest are still walked.
    getEdgeRing(ringSel, e, rank, true, faceSet, faceEdges, edgeFaces);
    getEdgeRing(ringSel, e, rank, false, faceSet, faceEdges, edgeFaces);
  }
  return true;
}

bool VxSubSelAlgo::getEdgeLoop(QsArray<int>& loop, int edge, bool fromFirstPoint, const VxFaceSetData& faceSet,
                               const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                               const VxEdge2FacesCacheData& edgeFaces) {
  if (!VxSel::isEdge(edges, edge)) return false;
  // Picks the end through which the loop leaves the start edge, and so its direction.
  int p = fromFirstPoint ? edges[edge].getFirst() : edges[edge].getSecond();
  loop.push_back(edge);
  int c = edge;
  for (int steps = 0; steps < k_maxRingSteps; ++steps) {
    int next;
    if (!getOppositeEdgeThroughPoint(next, c, p, faceSet, edges, faceEdges, edgeFaces, true)) break;
    loop.push_back(next);
    // The index is checked before the next line reads its ends; coming back to the start closes
    // the loop with that edge listed twice.
    if (next == edge || !VxSel::isEdge(edges, next)) break;
    // Moves to the far end of the new edge; staying at p would send the walk back where it came
    // from.
    p = edges[next].getFirst() == p ? edges[next].getSecond() : edges[next].getFirst();
    c = next;
  }
  return true;
}

bool VxSubSelAlgo::getEdgeLoop(QsBoolArray& loopSel, int edge, QsArray<int>* rank, bool fromFirstPoint,
                               const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                               const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces) {
  QsArray<int> loop;
  if (!getEdgeLoop(loop, edge, fromFirstPoint, faceSet, edges, faceEdges, edgeFaces)) return false;
  addWalk(loopSel, rank, loop);
  return true;
}

bool VxSubSelAlgo::getEdgeLoop(QsBoolArray& loopSel, const QsBoolArray& edgeSel, QsArray<int>* rank,
                               const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                               const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces) {
  QsArray<int> selected;
  edgeSel.getIndexesSet(selected);
  for (int e : selected) {
    // One walk leaves through either end, and as with rings the ranks count outward from e.
    getEdgeLoop(loopSel, e, rank, true, faceSet, edges, faceEdges, edgeFaces);
    getEdgeLoop(loopSel, e, rank, false, faceSet, edges, faceEdges, edgeFaces);
  }
  return true;
}

// Finds the edge that continues straight through point. The value in next counts only when the
// result is true, since a candidate that was turned down may be left in it.
bool VxSubSelAlgo::getOppositeEdgeThroughPoint(int& next, int edge, int point, const VxFaceSetData& faceSet,
                                               const QsArray<VxEdgeData>& edges,
                                               const VxFaceAsEdgesCacheData& faceEdges,
                                               const VxEdge2FacesCacheData& edgeFaces, bool unevenRule) {
  next = -1;
  const int k = faceCount(edgeFaces, edge);
  if (k == 0) return false;
  const DirIndex* faces = edgeFaces.getFacesIndexes(edge);
  const int d = faces[0].getIndex();
  // Kept between calls: a loop walk asks for one fan per step.
  static QsArray<int> fan;
  if (!getEdgesAroundPoint(fan, edge, d, point, faceSet, edges, faceEdges, edgeFaces) || fan.size() < 2)
    return false;
  if (k == 1) {
    // Two border edges meeting at one face: a corner, nothing goes on straight.
    if (fan.size() == 2) return false;
    // From a border edge the fan sweeps to the other border edge at this point, which continues
    // the border.
    next = fan.back();
    return true;
  }
  // Around an inner point with an even number of edges, the middle one has as many edges on either
  // side: with 4 in the fan it is entry 2, with 6 entry 3. A fan ending at a border edge has no
  // such middle.
  if (faceCount(edgeFaces, fan.back()) != 1 && fan.size() % 2 == 0) {
    next = fan[fan.size() / 2];
    return true;
  }
  // Fallback for an odd count or a border point: if one face beside the edge has at least two
  // edges more than the other, the loop follows that larger face's edge at point, provided it lies
  // between two faces. Counts of 6 and 4 qualify, 5 and 4 do not.
  if (unevenRule && k == 2) {
    const int e = faces[1].getIndex();
    if (!VxSel::isFace(faceSet, d) || !VxSel::isFace(faceSet, e)) return false;
    const int nd = VxFaceAsEdgesCacheData::getNumEdges(faceSet, d, 0);
    const int ne = VxFaceAsEdgesCacheData::getNumEdges(faceSet, e, 0);
    if (nd >= ne + 2 && getAdjEdgeInFace(next, point, edge, d, faceSet, edges, faceEdges) &&
        faceCount(edgeFaces, next) == 2)
      return true;
    if (ne >= nd + 2 && getAdjEdgeInFace(next, point, edge, e, faceSet, edges, faceEdges) &&
        faceCount(edgeFaces, next) == 2)
      return true;
  }
  return false;
}

bool VxSubSelAlgo::getEdgesAroundPoint(QsArray<int>& fan, int edge, int face, int point,
                                       const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                                       const VxFaceAsEdgesCacheData& faceEdges,
                                       const VxEdge2FacesCacheData& edgeFaces) {
  QsArray<DirIndex> directed;
  bool closed, reached;
  // With a stop test that never holds, the fan runs until it closes, meets a border or hits the
  // cap. The flags are dropped, so callers tell a border end by the face count of the last edge.
  const bool done = walkFan(
      directed, closed, reached, edge, face, point, [](int) { return false; }, false, faceSet, edges, faceEdges,
      edgeFaces);
  dirIndicesToIndices(fan, directed);
  return done;
}

bool VxSubSelAlgo::getSubEdgesAroundPoint(QsArray<DirIndex>& fan, bool& closed, bool& reached, int edge, int face,
                                          int point, int stopEdge, const VxFaceSetData& faceSet,
                                          const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                                          const VxEdge2FacesCacheData& edgeFaces) {
  // Border edges are not compared here, so ending at one leaves reached false.
  return walkFan(
      fan, closed, reached, edge, face, point, [&](int e) { return e == stopEdge; }, false, faceSet, edges,
      faceEdges, edgeFaces);
}

bool VxSubSelAlgo::getSubEdgesAroundPoint(QsArray<DirIndex>& fan, bool& closed, bool& reached, int edge, int face,
                                          int point, const QsBoolArray& stopEdges, const VxFaceSetData& faceSet,
                                          const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                                          const VxEdge2FacesCacheData& edgeFaces) {
  // A selected border edge does count as reached here, which lets the ring walk around selected
  // edges carry on along it.
  return walkFan(
      fan, closed, reached, edge, face, point, [&](int e) { return stopEdges.get(e); }, true, faceSet, edges,
      faceEdges, edgeFaces);
}
