/*
 * Fills a selection with the faces or edges that lie between its elements. For faces, it walks
 * rings of edges outward from each selected face until another selected face is met, then turns
 * the edges passed into faces. For edges, modes 0 and 1 walk rings or loops from each selected
 * edge, while other modes grow fronts over shared points until two of them meet. The lookup tables
 * must be built beforehand, and a missing one makes the call return false.
 */
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include <algorithm>

namespace VxSel = VxSelectionTopology;

namespace {

// Each element of each group gets its position in the group.
template <class T, class IndexOf>
void rankGroups(QsArray<int>& rank, const KTGroup<T>& groups, IndexOf indexOf) {
  for (int g = 0; g < groups.getNumGroups(); ++g) {
    const T* members = groups.getGroupStart(g);
    for (int k = 0; k < groups.getGroupSize(g); ++k) {
      const int e = indexOf(members[k]);
      if (e >= 0 && e < rank.size()) rank[e] = k;
    }
  }
}

// Ranks of the edges set in edgeOut along their paths (edges chained through shared points).
void rankEdgePaths(QsArray<int>& rank, const QsBoolArray& edgeOut, const VxFaceSetData& faceSet,
                   const QsArray<VxEdgeData>& edges) {
  // Only grows the array, with -1 for no rank, so ranks already held stay unless their edge gets a
  // new one.
  if (rank.size() < edges.size()) rank.resize(edges.size(), -1);
  QsArray<int> selected;
  edgeOut.getIndexesSet(selected);
  KTGroup<DirIndex> groups;
  if (!VxGroupConnectedAlgo::findEdgePaths(faceSet.m_points, edges, selected, groups)) return;
  rankGroups(rank, groups, [](const DirIndex& d) { return d.getIndex(); });
}

// The walk up to, not including, its first entry that is set in targets and is not its start;
// false when it has none.
bool cutAtTarget(QsArray<int>& walk, const QsBoolArray& targets) {
  // A closed walk may name its start again, and the start is itself a target, so it must not count
  // as a hit. With walk {4, 9, 6, 2} and targets 4 and 6, the hit is at k = 2 and {4, 9} remains.
  for (int k = 0; k < walk.size(); ++k) {
    if (walk[k] != walk[0] && targets.get(walk[k])) {
      walk.resize(k);
      return true;
    }
  }
  return false;
}

}  // namespace

// Appends start and each predecessor until a negative one. The path is not cleared first, which
// lets connectEdges call this twice to join two halves.
void findPath(QsArray<int>& path, const QsArray<int>& predecessor, int start) {
  // A table with a cycle would never reach a negative index: at most one step per entry.
  for (int i = start, steps = 0; i >= 0 && steps <= predecessor.size(); ++steps) {
    path.push_back(i);
    i = i < predecessor.size() ? predecessor[i] : -1;
  }
}

// Each selected face sends a walk out through its first-loop edges; paths holds, per edge index,
// the edges passed before a hit. Faces already set in faceOut remain set.
bool VxSubSelAlgo::connectFaces(QsBoolArray& faceOut, const QsBoolArray& faceSel, QsArray<int>* rank,
                                const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                                const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces) {
  if (!VxSel::covers(faceEdges, faceSet)) return false;
  const int numEdges = edgeFaces.getNumEdges();
  const int numFaces = faceSet.getNumFaces();
  QsArray<int> selectedFaces;
  faceSel.getIndexesSet(selectedFaces);
  // The indices must be rising for lower_bound; this drops faces the face set does not have. With
  // 10 faces, {2, 9, 12} becomes {2, 9}.
  selectedFaces.erase(std::lower_bound(selectedFaces.vbegin(), selectedFaces.vend(), numFaces), selectedFaces.vend());
  // The first-loop edges of every selected face.
  QsBoolArray border;
  convertFacesSelToEdgesSel(border, faceSel, faceSet, &faceEdges);
  border.resize(numEdges, false);
  QsArray<QsArray<int>> paths(std::max(0, numEdges));
  QsBoolArray connecting;
  QsArray<int> ring;
  for (int face : selectedFaces) {
    const DirIndex* own;
    int count;
    faceEdges.getEdges(own, count, faceSet, face, 0);
    auto isOwn = [&](int e) {
      for (int k = 0; k < count; ++k)
        if (own[k].getIndex() == e) return true;
      return false;
    };
    for (int k = 0; k < count; ++k) {
      const int h = own[k].getIndex();
      if (!VxSel::isEdge(edgeFaces, h) || edgeFaces.getNumFaces(h) == 0) continue;
      // Away from the face; a border edge crosses the face itself.
      const DirIndex* faces = edgeFaces.getFacesIndexes(h);
      // For an edge with faces {7, 3}, face 7 gives false and the walk goes to 3, while face 3
      // gives true and it goes to 7.
      const bool throughFirst = faces[0].getIndex() != face || edgeFaces.getNumFaces(h) < 2;
      ring.clear();
      getEdgeRing(ring, h, throughFirst, faceSet, faceEdges, edgeFaces);
      for (int r = 0; r < ring.size(); ++r) {
        // The face's own edges are in border too, so they must not end the walk. The edge that is
        // hit is left out: ring {5, 8, 3} with 3 on another selected face stores {5, 8}.
        if (border.get(ring[r]) && !isOwn(ring[r])) {
          paths[h].assign(ring.begin(), ring.begin() + r);
          break;
        }
      }
    }
    // Of two opposite strips only the shorter one is kept.
    for (int k = 0; k < count; ++k) {
      const int h = own[k].getIndex();
      int o;
      if (!VxSel::isEdge(edgeFaces, h) || !getOppositeEdgeInFace(o, h, face, faceSet, faceEdges) || !VxSel::isEdge(edgeFaces, o))
        continue;
      // An empty strip never displaces the opposite one. Lengths 3 and 5 keep only the 3, equal
      // lengths keep both, and 0 and 5 keep the 5.
      if (paths[o].size() < paths[h].size() && !paths[o].empty())
        paths[h].clear();
      else if (paths[h].size() < paths[o].size() && !paths[h].empty())
        paths[o].clear();
    }
    for (int k = 0; k < count; ++k) {
      const int h = own[k].getIndex();
      // Strips are merged only after the pruning above, because bits set in connecting are not
      // taken back.
      if (VxSel::isEdge(edgeFaces, h)) connecting.set(paths[h]);
    }
  }
  convertEdgesSelToFacesSel(faceOut, connecting, &edgeFaces, nullptr, nullptr);
  if (rank) {
    if (rank->size() < numFaces) rank->resize(numFaces, -1);
    KTGroup<int> groups;
    VxGroupConnectedAlgo::findFacePaths(groups, faceOut, edges, faceEdges, edgeFaces);
    rankGroups(*rank, groups, [](int f) { return f; });
  }
  return true;
}

// Modes 0 and 1 add to edgeOut and return true only when some walk met another selected edge. In
// any other mode, a path that is found replaces what edgeOut held.
bool VxSubSelAlgo::connectEdges(QsBoolArray& edgeOut, const QsBoolArray& edgeSel, QsArray<int>* rank,
                                const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData* faceEdges,
                                const VxEdge2FacesCacheData* edgeFaces, const QsArray<VxEdgeData>* edges,
                                const VxPoint2EdgesCacheData* pointEdges, int mode) {
  if (mode == 0 || mode == 1) {
    // Ranks of rings are counted over the edge list, so mode 0 needs it when they are asked.
    if (!faceEdges || !edgeFaces || ((mode == 1 || rank) && !edges)) return false;
    QsBoolArray targets(edgeSel);
    targets.resize(edgeFaces->getNumEdges(), false);
    bool result = false;
    QsArray<int> walks[2];
    for (int e = targets.findFirst(true); e >= 0; e = targets.findFirst(true, e + 1)) {
      bool found[2];
      for (int side = 0; side < 2; ++side) {
        walks[side].clear();
        if (mode == 0)
          getEdgeRing(walks[side], e, side == 0, faceSet, *faceEdges, *edgeFaces);
        else
          getEdgeLoop(walks[side], e, side == 0, faceSet, *edges, *faceEdges, *edgeFaces);
        found[side] = cutAtTarget(walks[side], targets);
      }
      auto add = [&](const QsArray<int>& walk) {
        edgeOut.set(walk);
        result = true;
      };
      if (found[0] && found[1]) {
        const int l1 = walks[0].size(), l2 = walks[1].size();
        // Lengths count the start but not the target, so 1 means the target comes right after the
        // start. Lengths 2 and 5 add only the first walk; 1 and 5, or 4 and 4, add both.
        if (l1 < l2 && l1 >= 2) {
          add(walks[0]);
        } else if (l2 < l1 && l2 >= 2) {
          add(walks[1]);
        } else {
          add(walks[0]);
          add(walks[1]);
        }
      } else if (found[0] || found[1]) {
        add(walks[found[0] ? 0 : 1]);
      }
    }
    if (rank) {
      if (mode == 1) {
        rankEdgePaths(*rank, edgeOut, faceSet, *edges);
      } else {
        if (rank->size() < edges->size()) rank->resize(edges->size(), -1);
        QsArray<int> selected;
        edgeOut.getIndexesSet(selected);
        KTGroup<int> rings, facePaths;
        VxGroupConnectedAlgo::findEdgePathsAsRing(rings, facePaths, selected, *edges, *edgeFaces);
        rankGroups(*rank, rings, [](int i) { return i; });
      }
    }
    return result;
  }

  // Fronts grown one edge at a time from every selected edge until two of them meet.
  if (!edges || !pointEdges) return false;
  const int numEdges = edges->size();
  // A distance of -1 marks an edge not reached yet. origin is the selected edge a front came from,
  // and predecessor leads back to it; selected edges keep -1 there, which is where findPath stops.
  QsArray<float> distance(numEdges, -1.0f);
  QsArray<int> predecessor(numEdges, -1);
  QsArray<int> origin(numEdges, -1);
  QsBoolArray front(numEdges, false);
  for (int e = edgeSel.findFirst(true); e >= 0 && e < numEdges; e = edgeSel.findFirst(true, e + 1)) {
    distance[e] = 0.0f;
    origin[e] = e;
    front.set(e);
  }
  QsBoolArray nextFront(numEdges, false);
  float d = 0.0f;
  // Going on takes at least one newly reached edge per round, so the search ends even if no fronts
  // meet.
  for (bool reachedNew = true; reachedNew;) {
    reachedNew = false;
    nextFront.clearAll();
    for (int x = front.findFirst(true); x >= 0; x = front.findFirst(true, x + 1)) {
      for (int p : {(*edges)[x].getFirst(), (*edges)[x].getSecond()}) {
        if (!VxSel::isPoint(*pointEdges, p)) continue;
        for (int k = pointEdges->m_offsets[p]; k < pointEdges->m_offsets[p + 1]; ++k) {
          const int y = pointEdges->m_list[k].getIndex();
          if (y == x || y < 0 || y >= numEdges) continue;
          nextFront.set(y);
          // Here y belongs to another front, so the ways back from x and y together link two
          // selected edges. In a chain of edges 0 to 4 with 0 and 4 selected, round one reaches 1
          // and 3, round two gives 2 to origin 0, then x = 3 meets y = 2 and the paths 3, 4 and 2,
          // 1, 0 are joined.
          if (distance[y] != -1.0f && origin[y] != origin[x]) {
            edgeOut.clearAll();
            QsArray<int> path;
            findPath(path, predecessor, x);
            findPath(path, predecessor, y);
            for (int i : path) edgeOut.setAutoResize(i);
            return true;
          }
          if (distance[y] == -1.0f) {
            distance[y] = d + 1.0f;
            predecessor[y] = x;
            origin[y] = origin[x];
            reachedNew = true;
          }
        }
      }
    }
    d += 1.0f;
    // The old front's bits land in nextFront, which is cleared at the top of the next round.
    front.swap(nextFront);
  }
  if (rank) rankEdgePaths(*rank, edgeOut, faceSet, *edges);
  return true;
}
