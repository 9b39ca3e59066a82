/*
 * Chains a list of edges into paths by linking two edges whenever they share a face, then reports
 * each path twice: as the edges it visits and as the faces it crosses. The pairs become per-node
 * slots holding at most two links, findEdgePaths walks those slots, and two tables indexed by face
 * turn its steps back into edge indices. The entry point for face selections first reduces the
 * selection to its inner edges and then takes the same route.
 */
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

namespace {

// The slot of a node that takes its next link: the first when empty, else the second.
VxPointAdj* openSlot(QsArray<VxPointAdj>& firstSlots, QsArray<VxPointAdj>& secondSlots, int node) {
  if (firstSlots[node].empty()) return &firstSlots[node];
  if (secondSlots[node].empty()) return &secondSlots[node];
  return nullptr;
}

void clearRings(KTGroup<int>& rings, KTGroup<int>& facePaths) {
  rings.setIndGroupsBuilt(true);
  facePaths.setIndGroupsBuilt(true);
  rings.getIndGroupsEdit().clear();
  facePaths.getIndGroupsEdit().clear();
}

}  // namespace

bool VxGroupConnectedAlgo::findEdgePathsAsRing(KTGroup<int>& rings, KTGroup<int>& facePaths,
                                               const QsArray<int>& edgeIndices, const QsArray<VxEdgeData>&,
                                               const VxEdge2FacesCacheData& edgeFaces) {
  // Emptied before any test that can fail, so each false return leaves both outputs without
  // groups.
  clearRings(rings, facePaths);
  const int count = edgeIndices.size();
  if (count == 0) return false;
  // Nodes are list positions; a link is the face two listed edges share, bit 0 from the lower
  // position to the higher.
  QsArray<VxPointAdj> firstSlots(count);
  QsArray<VxPointAdj> secondSlots(count);
  QsArray<int> faceFrom;
  QsArray<int> faceTo;
  for (int l = 0; l + 1 < count; ++l) {
    for (int i = l + 1; i < count; ++i) {
      int face = -1;
      if (!VxSubSelAlgo::getCommonFaceFrom2Edges(face, edgeIndices[l], edgeIndices[i], edgeFaces) || face < 0)
        continue;
      VxPointAdj* slotL = openSlot(firstSlots, secondSlots, l);
      VxPointAdj* slotI = slotL ? openSlot(firstSlots, secondSlots, i) : nullptr;
      // A node has room for one way in and one way out, so a third link fails the whole call. Four
      // listed edges of one quad do this: the first edge already pairs with three others.
      if (!slotL || !slotI) return false;
      slotL->m_point = i;
      slotL->m_edge = DirIndex(face, 0);
      slotI->m_point = l;
      slotI->m_edge = DirIndex(face, 1);
      // The tables are indexed by face and grow on demand; -1 fills the faces no pair has used.
      if (face >= faceFrom.size()) {
        faceFrom.resize(face + 1, -1);
        faceTo.resize(face + 1, -1);
      }
      // A face that several pairs share keeps the last pair.
      faceFrom[face] = edgeIndices[l];
      faceTo[face] = edgeIndices[i];
    }
  }
  KTGroup<DirIndex> paths;
  findEdgePaths(firstSlots, secondSlots, paths);
  const int m = paths.getNumGroups();
  if (m == 0) return false;
  QsArray<QsArray<int>>& ringGroups = rings.getIndGroupsEdit();
  QsArray<QsArray<int>>& faceGroups = facePaths.getIndGroupsEdit();
  ringGroups.resize(m);
  faceGroups.resize(m);
  for (int k = 0; k < m; ++k) {
    const DirIndex* entries = paths.getGroupStart(k);
    const int n = paths.getGroupSize(k);
    QsArray<int>& ring = ringGroups[k];
    QsArray<int>& path = faceGroups[k];
    ring.resize(n + 1);
    path.resize(n);
    for (int j = 0; j < n; ++j) {
      // If listed edges 10 and 20 share face 5, then faceFrom[5] is 10 and faceTo[5] is 20: a step
      // (5, 0) leaves edge 10, a step (5, 1) leaves edge 20.
      const int face = entries[j].getIndex();
      path[j] = face;
      // The edge of the node the step leaves.
      ring[j] = entries[j].getDir() == 1 ? faceTo[face] : faceFrom[face];
    }
    const DirIndex last = entries[n - 1];
    // n steps visit n + 1 edges; the last is the one the final step arrives at, hence the opposite
    // table.
    ring[n] = last.getDir() == 1 ? faceFrom[last.getIndex()] : faceTo[last.getIndex()];
  }
  return true;
}

bool VxGroupConnectedAlgo::findFacePaths(KTGroup<int>& facePaths, const QsBoolArray& selectedFaces,
                                         const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData&,
                                         const VxEdge2FacesCacheData& edgeFaces) {
  QsBoolArray inner;
  VxSubSelAlgo::convertFacesSelToEdgesInsideSel(inner, selectedFaces, &edgeFaces);
  QsArray<int> innerEdges;
  inner.getIndexesSet(innerEdges);
  KTGroup<int> rings;
  // The edge rings are dropped here. A face enters a path where two inner edges share it.
  return findEdgePathsAsRing(rings, facePaths, innerEdges, edges, edgeFaces);
}
