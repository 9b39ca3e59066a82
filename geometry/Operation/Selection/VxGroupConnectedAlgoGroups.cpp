#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"

#include <algorithm>
#include <numeric>

using namespace VxSelectionTopology;

namespace {

int largestPairIndexPlusOne(const QsArray<VxEdgeData>& pairs) {
  int count = 0;
  for (const VxEdgeData& p : pairs) count = std::max({count, p.getFirst() + 1, p.getSecond() + 1});
  return count;
}

// Union-find over list positions, the smaller position winning: each root is the lowest
// position of its set.
class PositionSets {
public:
  explicit PositionSets(int count) : m_parent(count) { std::iota(m_parent.vbegin(), m_parent.vend(), 0); }
  int find(int i) {
    while (m_parent[i] != i) i = m_parent[i] = m_parent[m_parent[i]];
    return i;
  }
  void join(int a, int b) {
    a = find(a);
    b = find(b);
    if (a < b)
      m_parent[b] = a;
    else if (b < a)
      m_parent[a] = b;
  }

private:
  QsArray<int> m_parent;
};

// Appends one group per distinct label of the listed elements, in order of the first position
// carrying it, members in list order.
template <class LabelOf>
void appendGroupsByLabel(KTGroup<int>& groups, const QsArray<int>& list, LabelOf labelOf) {
  QsArray<QsArray<int>>& out = groups.getIndGroupsEdit();
  QsArray<int> groupOfLabel(list.size(), -1);
  for (int i = 0; i < list.size(); ++i) {
    const int label = labelOf(i);
    if (label < 0) continue;
    if (groupOfLabel[label] < 0) {
      groupOfLabel[label] = out.size();
      out.push_back(QsArray<int>());
    }
    out[groupOfLabel[label]].push_back(list[i]);
  }
}

// The array-of-groups form for appending: groups already there (in either form) stay.
void openForAppending(KTGroup<int>& groups) {
  groups.getIndGroups();
  groups.setIndGroupsBuilt(true);
}

}  // namespace

void GroupItem::addAdjItem(GroupItemAdjList* node) {
  if (!node) return;
  node->next = adjacency;
  adjacency = node;
}

void GroupItem::remove() {
  if (prev) prev->next = next;
  if (next) next->prev = prev;
}

void groupItems(int count, const QsArray<VxEdgeData>& pairs, KTGroup<int>& groups) {
  groups.setBlocksBuilt(true);
  QsArray<int>& blocks = groups.getBlocksEdit();
  QsArray<int>& indices = groups.getIndicesEdit();
  blocks.clear();
  blocks.reserve(std::max(0, count) + 1);
  blocks.push_back(0);
  indices.clear();
  if (count <= 0) return;
  indices.reserve(count);
  // Kept between calls with their capacity; the pointers between them are made afresh.
  static QsArray<GroupItem> items;
  static QsArray<GroupItemAdjList> nodes;
  static QsArray<GroupItem*> stack;
  items.assign(count, GroupItem());
  for (int k = 0; k < count; ++k) {
    items[k].number = k;
    items[k].prev = k > 0 ? &items[k - 1] : nullptr;
    items[k].next = k + 1 < count ? &items[k + 1] : nullptr;
  }
  nodes.assign(2 * pairs.size(), GroupItemAdjList());
  for (int p = 0; p < pairs.size(); ++p) {
    const int a = pairs[p].getFirst();
    const int b = pairs[p].getSecond();
    // A pair naming an item that does not exist joins nothing.
    if (a < 0 || b < 0 || a >= count || b >= count) continue;
    nodes[2 * p].item = &items[b];
    items[a].addAdjItem(&nodes[2 * p]);
    nodes[2 * p + 1].item = &items[a];
    items[b].addAdjItem(&nodes[2 * p + 1]);
  }
  for (GroupItem* seed = &items[0]; seed; seed = seed->next) {
    stack.clear();
    stack.push_back(seed);
    while (!stack.empty()) {
      GroupItem* q = stack.back();
      stack.pop_back();
      if (q->number == -1) continue;
      indices.push_back(q->number);
      if (q != seed) q->remove();
      // Neighbour lists run from the last pair to the first, so the earliest pair's neighbour
      // is pushed last and explored first.
      for (GroupItemAdjList* n = q->adjacency; n; n = n->next)
        if (n->item->number != -1) stack.push_back(n->item);
      q->number = -1;
    }
    if (indices.size() > blocks.back()) blocks.push_back(indices.size());
  }
}

void VxGroupConnectedAlgo::groupFaces(const QsArray<VxEdgeData>& pairs, int count, KTGroup<int>& groups) {
  groupItems(count, pairs, groups);
}

void VxGroupConnectedAlgo::groupFaces(const QsArray<VxEdgeData>& pairs, KTGroup<int>& groups) {
  groupItems(largestPairIndexPlusOne(pairs), pairs, groups);
}

void VxGroupConnectedAlgo::findEdgePaths(const QsArray<VxEdgeData>& edges, KTGroup<int>& groups) {
  findEdgePaths(edges, largestPairIndexPlusOne(edges), groups);
}

bool VxGroupConnectedAlgo::groupConnectedEdges(KTGroup<int>& groups, const QsArray<Vector3f>&,
                                               const QsArray<VxEdgeData>& edges, const QsBoolArray& selected,
                                               const QsArray<int>& selectedIndices,
                                               const VxPoint2EdgesCacheData* pointEdges,
                                               const QsBoolArray* stopPoints) {
  if (!pointEdges) return false;
  for (int e : selectedIndices)
    if (!isEdge(edges, e)) return false;
  openForAppending(groups);
  QsArray<int> position(edges.size(), -1);
  for (int i = 0; i < selectedIndices.size(); ++i) position[selectedIndices[i]] = i;
  // Links are symmetric (two edges at a point that is not a stop point), so the connected sets
  // are those the label passes settle on; each set's lowest position is its label.
  PositionSets sets(selectedIndices.size());
  for (int i = 0; i < selectedIndices.size(); ++i) {
    const VxEdgeData& f = edges[selectedIndices[i]];
    for (int p : {f.getFirst(), f.getSecond()}) {
      if ((stopPoints && stopPoints->get(p)) || !isPoint(*pointEdges, p)) continue;
      for (int k = pointEdges->m_offsets[p]; k < pointEdges->m_offsets[p + 1]; ++k) {
        const int v = pointEdges->m_list[k].getIndex();
        if (isEdge(edges, v) && selected.get(v) && position[v] >= 0) sets.join(i, position[v]);
      }
    }
  }
  appendGroupsByLabel(groups, selectedIndices, [&](int i) { return sets.find(i); });
  return true;
}

bool VxGroupConnectedAlgo::groupConnectedEdges(KTGroup<int>& groups, const QsArray<Vector3f>& points,
                                               const QsArray<VxEdgeData>& edges, const QsArray<int>& selectedIndices,
                                               const VxPoint2EdgesCacheData* pointEdges,
                                               const QsBoolArray* stopPoints) {
  QsBoolArray selected;
  selected.set(selectedIndices);
  return groupConnectedEdges(groups, points, edges, selected, selectedIndices, pointEdges, stopPoints);
}

bool VxGroupConnectedAlgo::groupConnectedEdges(KTGroup<int>& groups, const QsArray<Vector3f>& points,
                                               const QsArray<VxEdgeData>& edges, const QsBoolArray& selected,
                                               const VxPoint2EdgesCacheData* pointEdges,
                                               const QsBoolArray* stopPoints) {
  QsArray<int> selectedIndices;
  selected.getIndexesSet(selectedIndices);
  return groupConnectedEdges(groups, points, edges, selected, selectedIndices, pointEdges, stopPoints);
}

bool VxGroupConnectedAlgo::groupConnectedFaces(KTGroup<int>& groups, const QsBoolArray& selected,
                                               const QsArray<int>& selectedIndices,
                                               const VxEdge2FacesCacheData* edgeFaces,
                                               const VxFaceAsEdgesCacheData* faceEdges, const VxFaceSetData& faceSet,
                                               const QsBoolArray* stopEdges) {
  if (!edgeFaces || !faceEdges || !covers(*faceEdges, faceSet)) return false;
  const int numFaces = faceSet.getNumFaces();
  bool holes = false;
  for (int g : selectedIndices) {
    if (g < 0 || g >= numFaces) return false;
    holes = holes || faceSet.getNumLoops(g) > 1;
  }
  openForAppending(groups);
  const int count = selectedIndices.size();
  QsArray<int> position(numFaces, -1);
  for (int i = 0; i < count; ++i) position[selectedIndices[i]] = i;
  // Calls link(i, j) for every selected face at list position j that uses an edge of the first
  // loop of the face at position i, that edge not being a stop edge.
  auto forLinks = [&](auto link) {
    for (int i = 0; i < count; ++i) {
      const DirIndex* entries;
      int n;
      faceEdges->getEdges(entries, n, faceSet, selectedIndices[i], 0);
      for (int k = 0; k < n; ++k) {
        const int e = entries[k].getIndex();
        if ((stopEdges && stopEdges->get(e)) || !isEdge(*edgeFaces, e)) continue;
        const DirIndex* faces;
        int m;
        edgeFaces->getFaces(faces, m, e);
        for (int t = 0; t < m; ++t) {
          const int h = faces[t].getIndex();
          if (h >= 0 && h < numFaces && selected.get(h) && position[h] >= 0) link(i, position[h]);
        }
      }
    }
  };
  if (!holes) {
    // Without holes every edge of a selected face lies on its first loop and links both ways:
    // the connected sets are those the label passes settle on.
    PositionSets sets(count);
    forLinks([&](int i, int j) { sets.join(i, j); });
    appendGroupsByLabel(groups, selectedIndices, [&](int i) { return sets.find(i); });
    return true;
  }
  // An edge of a hole passes a label only to the face whose first loop holds it: label passes
  // until nothing changes.
  QsArray<int> label(count);
  std::iota(label.vbegin(), label.vend(), 0);
  for (bool changed = true; changed;) {
    changed = false;
    forLinks([&](int i, int j) {
      if (label[j] < label[i]) {
        label[i] = label[j];
        changed = true;
      }
    });
  }
  appendGroupsByLabel(groups, selectedIndices, [&](int i) { return label[i]; });
  return true;
}

bool VxGroupConnectedAlgo::groupConnectedFaces(KTGroup<int>& groups, const QsArray<int>& selectedIndices,
                                               const VxEdge2FacesCacheData* edgeFaces,
                                               const VxFaceAsEdgesCacheData* faceEdges, const VxFaceSetData& faceSet,
                                               const QsBoolArray* stopEdges) {
  QsBoolArray selected;
  selected.set(selectedIndices);
  return groupConnectedFaces(groups, selected, selectedIndices, edgeFaces, faceEdges, faceSet, stopEdges);
}

bool VxGroupConnectedAlgo::groupConnectedFaces(KTGroup<int>& groups, const QsBoolArray& selected,
                                               const VxEdge2FacesCacheData* edgeFaces,
                                               const VxFaceAsEdgesCacheData* faceEdges, const VxFaceSetData& faceSet,
                                               const QsBoolArray* stopEdges) {
  QsArray<int> selectedIndices;
  selected.getIndexesSet(selectedIndices);
  return groupConnectedFaces(groups, selected, selectedIndices, edgeFaces, faceEdges, faceSet, stopEdges);
}
