#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"

#include <algorithm>
#include <numeric>

namespace VxSel = VxSelectionTopology;

namespace {

int largestPairIndexPlusOne(const QsArray<VxEdgeData>& pairs) {
  int count = 0;
  for (const VxEdgeData& p : pairs) count = std::max({count, p.getFirst() + 1, p.getSecond() + 1});
  return count;
}

// The group of every list position when links are symmetric: a flood fill from each position
// not reached yet, in list order, so that groups are numbered in order of their first position.
// forNeighbours(i, visit) calls visit(j) for the positions linked to position i.
template <class ForNeighbours>
int floodGroups(QsArray<int>& group, int count, ForNeighbours forNeighbours) {
  group.assign(count, -1);
  QsArray<int> stack;
  int numGroups = 0;
  for (int i = 0; i < count; ++i) {
    if (group[i] >= 0) continue;
    const int g = numGroups++;
    group[i] = g;
    stack.push_back(i);
    while (!stack.empty()) {
      const int j = stack.back();
      stack.pop_back();
      forNeighbours(j, [&](int k) {
        if (group[k] < 0) {
          group[k] = g;
          stack.push_back(k);
        }
      });
    }
  }
  return numGroups;
}

// Appends the groups numbered 0 ... numGroups - 1 (group[i] for list position i), members in
// list order, each group sized before it is filled.
void appendGroups(KTGroup<int>& groups, const QsArray<int>& list, const QsArray<int>& group, int numGroups) {
  QsArray<QsArray<int>>& out = groups.getIndGroupsEdit();
  const int first = out.size();
  QsArray<int> filled(numGroups, 0);
  for (int i = 0; i < list.size(); ++i) ++filled[group[i]];
  out.resize(first + numGroups);
  QsArray<int*> cursor(numGroups, nullptr);
  for (int g = 0; g < numGroups; ++g) {
    out[first + g].resize(filled[g]);
    cursor[g] = out[first + g].begin();
  }
  for (int i = 0; i < list.size(); ++i) *cursor[group[i]]++ = list[i];
}

// Labels of the label passes, renumbered as groups in order of their first position.
int groupsOfLabels(QsArray<int>& group, const QsArray<int>& label) {
  QsArray<int> groupOfLabel(label.size(), -1);
  group.assign(label.size(), -1);
  int numGroups = 0;
  for (int i = 0; i < label.size(); ++i) {
    if (groupOfLabel[label[i]] < 0) groupOfLabel[label[i]] = numGroups++;
    group[i] = groupOfLabel[label[i]];
  }
  return numGroups;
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
    if (!VxSel::isEdge(edges, e)) return false;
  openForAppending(groups);
  QsArray<int> position(edges.size(), -1);
  for (int i = 0; i < selectedIndices.size(); ++i) position[selectedIndices[i]] = i;
  // Links are symmetric (two edges at a point that is not a stop point), so the connected sets
  // are those the label passes settle on, each labelled by its lowest position.
  QsArray<int> group;
  const int numGroups = floodGroups(group, selectedIndices.size(), [&](int i, auto visit) {
    const VxEdgeData& f = edges[selectedIndices[i]];
    for (int p : {f.getFirst(), f.getSecond()}) {
      if (!VxSel::isPoint(*pointEdges, p) || (stopPoints && stopPoints->get(p))) continue;
      for (int k = pointEdges->m_offsets[p]; k < pointEdges->m_offsets[p + 1]; ++k) {
        const int v = pointEdges->m_list[k].getIndex();
        if (VxSel::isEdge(edges, v) && selected.get(v) && position[v] >= 0) visit(position[v]);
      }
    }
  });
  appendGroups(groups, selectedIndices, group, numGroups);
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
  if (!edgeFaces || !faceEdges || !VxSel::covers(*faceEdges, faceSet)) return false;
  const int numFaces = faceSet.getNumFaces();
  bool holes = false;
  for (int g : selectedIndices) {
    if (g < 0 || g >= numFaces) return false;
    holes = holes || (!faceSet.m_allQuads && faceSet.m_faces[g + 1] - faceSet.m_faces[g] > 1);
  }
  openForAppending(groups);
  const int count = selectedIndices.size();
  QsArray<int> group;
  int numGroups;
  if (!holes) {
    // Without holes every edge of a selected face lies on its first loop and links both ways:
    // the connected sets are those the label passes settle on. One sweep over the edges joins
    // the selected faces of each edge that is not a stop edge, in a union-find over faces whose
    // roots are the lowest faces of their sets.
    QsArray<int> parent(numFaces);
    std::iota(parent.vbegin(), parent.vend(), 0);
    auto find = [&](int f) {
      for (int up = parent[f]; up != f; up = parent[f]) {
        const int upper = parent[up];
        if (upper != up) parent[f] = upper;  // path halving
        f = upper;
      }
      return f;
    };
    const int numEdges = edgeFaces->getNumEdges();
    const int* offsets = edgeFaces->m_offsets.begin();
    const DirIndex* faces = edgeFaces->m_faces.begin();
    auto join = [&](int a, int b) {
      a = find(a);
      b = find(b);
      if (a < b)
        parent[b] = a;
      else if (b < a)
        parent[a] = b;
    };
    const int limit = std::min(numFaces, selected.size());
    auto isSelected = [&](int h) { return h >= 0 && h < limit && selected.getNoSizeTest(h); };
    for (int e = 0; e < numEdges; ++e) {
      if (stopEdges && stopEdges->get(e)) continue;
      const int begin = offsets[e], end = offsets[e + 1];
      if (end - begin == 2) {
        // The manifold case.
        const int a = faces[begin].getIndex(), b = faces[begin + 1].getIndex();
        if (isSelected(a) && isSelected(b)) join(a, b);
        continue;
      }
      int first = -1;
      for (int t = begin; t < end; ++t) {
        const int h = faces[t].getIndex();
        if (!isSelected(h)) continue;
        if (first < 0)
          first = h;
        else
          join(first, h);
      }
    }
    // Groups numbered in order of their first listed face: a root's parent entry becomes
    // -1 - its group once numbered, so that the walk up from a face stops at either.
    group.resize(count);
    numGroups = 0;
    for (int i = 0; i < count; ++i) {
      int r = selectedIndices[i];
      while (parent[r] >= 0 && parent[r] != r) r = parent[r];
      if (parent[r] >= 0) parent[r] = -1 - numGroups++;
      group[i] = -1 - parent[r];
    }
  } else {
    QsArray<int> position(numFaces, -1);
    for (int i = 0; i < count; ++i) position[selectedIndices[i]] = i;
    // Calls link(i, j) for every selected face at list position j that uses an edge of the first
    // loop of the face at position i, that edge not being a stop edge.
    const QsArray<DirIndex>& entries = faceEdges->m_entries;
    auto forLinks = [&](int i, auto link) {
      const int g = selectedIndices[i];
      int begin, n;
      if (faceSet.m_allQuads) {
        begin = 4 * g;
        n = 4;
      } else {
        begin = faceSet.m_loops[faceSet.m_faces[g]];
        n = faceSet.m_loops[faceSet.m_faces[g] + 1] - begin;
      }
      for (int k = begin; k < begin + n; ++k) {
        const int e = entries[k].getIndex();
        if (!VxSel::isEdge(*edgeFaces, e) || (stopEdges && stopEdges->get(e))) continue;
        for (int t = edgeFaces->m_offsets[e]; t < edgeFaces->m_offsets[e + 1]; ++t) {
          const int h = edgeFaces->m_faces[t].getIndex();
          if (h >= 0 && h < numFaces && position[h] >= 0 && position[h] != i && selected.get(h)) link(position[h]);
        }
      }
    };
    // An edge of a hole passes a label only to the face whose first loop holds it: label passes
    // until nothing changes.
    QsArray<int> label(count);
    std::iota(label.vbegin(), label.vend(), 0);
    for (bool changed = true; changed;) {
      changed = false;
      for (int i = 0; i < count; ++i) {
        forLinks(i, [&](int j) {
          if (label[j] < label[i]) {
            label[i] = label[j];
            changed = true;
          }
        });
      }
    }
    numGroups = groupsOfLabels(group, label);
  }
  appendGroups(groups, selectedIndices, group, numGroups);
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
