/*
 * Builds the rings of edges that run alongside chains of selected edges, then groups rings that
 * share chain points. The list form starts a walk at each side, an edge with one of its faces,
 * that no earlier walk has covered; the single form follows the chain from there, turning around
 * one point per step. All walks share visited, indexed by edge and then by face, which keeps a
 * side from starting a second ring. Grouping takes the finished rings and relies on the directed
 * edges in their items to find the points.
 */
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include <algorithm>

namespace VxSel = VxSelectionTopology;

namespace {

// The directed edge turned, when needed, so that it starts at point.
DirIndex startingAt(DirIndex edge, int point, const QsArray<VxEdgeData>& edges) {
  // An edge that does not end at point, or whose ends cannot be had, comes back unchanged.
  int start, end;
  if (VxSel::endsOf(start, end, edge, edges) && end == point) edge.invertDir();
  return edge;
}

}  // namespace

bool VxSubSelAlgo::computeRingsTurningAroundEdges(QsArray<RTAEItem>& ring, QsArray<QsBoolArray>& visited,
                                                  const QsBoolArray& edgeSel, int edge, int face, int point,
                                                  const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                                                  const VxPoint2FacesCacheData&, const VxEdge2FacesCacheData& edgeFaces,
                                                  const VxFaceAsEdgesCacheData& faceEdges, bool wrapEnds) {
  ring.clear();
  RTAEItem scratch;
  int a = edge;
  int f = face;
  int p = point;
  QsArray<DirIndex> fan;
  for (;;) {
    bool closed, reached;
    if (!getSubEdgesAroundPoint(fan, closed, reached, a, f, p, edgeSel, faceSet, edges, faceEdges, edgeFaces))
      return false;
    // After a full turn the start edge is repeated at the end, so the last fan entry is the edge
    // to go on from in this case too.
    if (closed) fan.push_back(fan[0]);
    const int n = fan.size();
    if (n < 2) return false;
    // Open means the fan ended without meeting a selected edge or its own start, as at an
    // unselected border edge.
    const bool open = !reached && !closed;
    bool done = false;
    auto addEdges = [&](int from, int to) {
      for (int i = from; i < to; ++i) {
        scratch.first = fan[i];
        scratch.isEdge = true;
        ring.push_back(scratch);
      }
    };
    // At an open end with wrapping, the whole rest of the fan joins the ring, border edge
    // included, and the walk is over.
    if (wrapEnds && open) {
      addEdges(1, n);
      done = true;
    } else if (!wrapEnds && (closed || open)) {
      // Without wrapping, the chain's end contributes just the first edge beside it.
      addEdges(1, 2);
      done = true;
    } else if (n == 2 && reached) {
      // The next selected edge lies in the same face, so there is no edge between them; the item
      // holds both, turned to leave the shared point.
      scratch.first = startingAt(fan[0], p, edges);
      scratch.second = startingAt(fan[1], p, edges);
      scratch.isEdge = false;
      ring.push_back(scratch);
    } else {
      // Adds the edges strictly between the two selected ones: a fan of 4 gives entries 1 and 2.
      addEdges(1, n - 1);
    }
    if (a < 0 || a >= visited.size()) return false;
    if (f >= 0) visited[a].setAutoResize(f);
    if (done) return true;
    const int nextEdge = fan[n - 1].getIndex();
    if (!VxSel::isEdge(edges, nextEdge)) return false;
    const int nextPoint = edges[nextEdge].otherIndex(p);
    // Having turned past other edges, the walk is in a new face, the one between the last edge
    // added and the next chain edge. With a fan of 2 the face stays the same.
    if (n >= 3) {
      int common = -1;
      if (ring.empty() ||
          !getCommonFaceFrom2Edges(common, ring.back().first.getIndex(), nextEdge, edgeFaces))
        return false;
      f = common;
    }
    a = nextEdge;
    p = nextPoint;
    if (a < 0 || a >= visited.size()) return false;
    // This test comes after the step, so a walk may begin on a side already marked; the second
    // half of an open ring depends on that. Back at the starting side, the first item is repeated
    // to show the ring is closed.
    if (f >= 0 && visited[a].get(f)) {
      if (a == edge && f == face && !ring.empty()) ring.push_back(RTAEItem(ring[0]));
      return true;
    }
  }
}

bool VxSubSelAlgo::computeRingsTurningAroundEdges(QsArray<QsArray<RTAEItem>>& rings, const QsBoolArray& edgeSel,
                                                  const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                                                  const VxPoint2FacesCacheData& pointFaces,
                                                  const VxEdge2FacesCacheData& edgeFaces,
                                                  const VxFaceAsEdgesCacheData& faceEdges, bool wrapEnds) {
  rings.clear();
  QsArray<QsBoolArray> visited(edges.size());
  QsArray<RTAEItem> sideA, sideB;
  const int numEdges = std::min(edges.size(), edgeFaces.getNumEdges());
  for (int e = edgeSel.findFirst(true); e >= 0 && e < numEdges; e = edgeSel.findFirst(true, e + 1)) {
    const int p1 = edges[e].getFirst();
    const int p2 = edges[e].getSecond();
    for (int k = 0; k < edgeFaces.getNumFaces(e); ++k) {
      const int g = edgeFaces.getFacesIndexes(e)[k].getIndex();
      // This side already belongs to a ring found from another edge or face.
      if (g >= 0 && visited[e].get(g)) continue;
      if (!computeRingsTurningAroundEdges(sideA, visited, edgeSel, e, g, p1, faceSet, edges, pointFaces, edgeFaces,
                                          faceEdges, wrapEnds))
        return false;
      if (!(sideA.size() > 1 && sideA[0] == sideA.back())) {
        // Open: the p1 side from its far end, then the p2 side.
        if (!computeRingsTurningAroundEdges(sideB, visited, edgeSel, e, g, p2, faceSet, edges, pointFaces,
                                            edgeFaces, faceEdges, wrapEnds))
          return false;
        // Both halves run outward from e, so the first is reversed: {x1, x2} and {y1, y2} join as
        // {x2, x1, y1, y2}.
        std::reverse(sideA.vbegin(), sideA.vend());
        sideA.insert(sideA.vend(), sideB.vbegin(), sideB.vend());
      }
      // Results with fewer than two items are dropped.
      if (sideA.size() > 1) rings.push_back(sideA);
    }
  }
  return true;
}

bool VxSubSelAlgo::groupRingsTurningAroundEdges(QsArray<QsArray<int>>& groups, QsArray<QsArray<int>>& groupEdges,
                                                const QsArray<QsArray<RTAEItem>>& rings, const QsBoolArray& edgeSel,
                                                const QsArray<VxEdgeData>& edges) {
  groups.clear();
  groupEdges.clear();
  // The chain points each ring turns around.
  QsArray<QsBoolArray> ringPoints(rings.size());
  for (int r = 0; r < rings.size(); ++r) {
    for (const RTAEItem& item : rings[r]) {
      int start, end;
      if (VxSel::endsOf(start, end, item.first, edges) && start >= 0) ringPoints[r].setAutoResize(start);
    }
  }
  QsArray<char> grouped(rings.size(), 0);
  QsArray<int> selected;
  edgeSel.getIndexesSet(selected);
  for (int i = 0; i < rings.size(); ++i) {
    if (grouped[i]) continue;
    QsArray<int> group{i};
    grouped[i] = 1;
    QsBoolArray points(ringPoints[i]);
    // One pass: a ring that only touches rings added after it starts a group of its own.
    for (int j = i + 1; j < rings.size(); ++j) {
      // The test uses the points of the whole group so far. Rings on points {1, 2}, {2, 3} and {3,
      // 4} form one group, because the second brings in 3 before the third is tested.
      if (grouped[j] || !ringPoints[j].hasInter(points)) continue;
      group.push_back(j);
      grouped[j] = 1;
      points.merge(ringPoints[j]);
    }
    groups.push_back(group);
    QsArray<int> inside;
    // A selected edge goes with the group when both its ends are among the group's points;
    // groupEdges stays parallel to groups.
    for (int e : selected)
      if (e < edges.size() && points.get(edges[e].getFirst()) && points.get(edges[e].getSecond()))
        inside.push_back(e);
    groupEdges.push_back(inside);
  }
  return true;
}
