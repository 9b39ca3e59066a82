/*
 * Sorts edges into paths, connected sets and point chains, and turns a finished path around a
 * chosen edge. Path building gives each point up to two neighbour slots, then walks from slot to
 * slot and uses them up; the overloads check or translate their input and end in that same walk.
 * Connected sets come from a union-find over the points, and the chain cover from a greedy walk
 * that consumes an adjacency table. Results are written in block form, where blocks starts with 0
 * and gains the end of each group as it is completed.
 */
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include <algorithm>
#include <numeric>

namespace {

// The slot of a point that takes its next edge: the first when empty, else the second when
// empty, else none.
VxPointAdj* freeSlot(QsArray<VxPointAdj>& firstSlots, QsArray<VxPointAdj>& secondSlots, int p) {
  if (firstSlots[p].empty()) return &firstSlots[p];
  if (secondSlots[p].empty()) return &secondSlots[p];
  return nullptr;
}

}  // namespace

void VxGroupConnectedAlgo::findEdgePaths(QsArray<VxPointAdj>& firstSlots, QsArray<VxPointAdj>& secondSlots,
                                         KTGroup<DirIndex>& paths) {
  paths.setIndGroupsBuilt(false);  // a nested form left from an earlier use is stale now
  paths.setBlocksBuilt(true);
  QsArray<DirIndex>& entries = paths.getIndicesEdit();
  QsArray<int>& blocks = paths.getBlocksEdit();
  entries.clear();
  blocks.clear();
  blocks.push_back(0);
  const int numPoints = firstSlots.size();
  // A walk empties every point it passes, so no point becomes a path end or keeps an edge
  // after the scans passed it: both scans resume where they stopped.
  int openScan = 0;
  int loopScan = numPoints - 1;
  for (;;) {
    int start = -1;
    for (; openScan < numPoints && start < 0; ++openScan)
      if (!firstSlots[openScan].empty() && secondSlots[openScan].empty()) start = openScan;
    // The loop's increment also runs after a find, so this steps back onto the start point.
    if (start >= 0) --openScan;
    // Reached only when no open end is left, so the points that still hold edges have both slots
    // filled and lie on closed loops. For the triangle (0,1), (1,2), (2,0) the walk starts at
    // point 2 and gives edges 1, 0, 2, all running backwards.
    for (; loopScan >= 0 && start < 0; --loopScan)
      if (!firstSlots[loopScan].empty()) start = loopScan;
    if (start < 0) return;
    for (int p = start; !firstSlots[p].empty();) {
      entries.push_back(firstSlots[p].m_edge);
      const int q = firstSlots[p].m_point;
      // The used edge leaves p here. On a loop the start point keeps its other edge in the first
      // slot, which is what the walk finally comes back through.
      firstSlots[p] = secondSlots[p];
      secondSlots[p].clear();
      // The same edge must also leave q, whichever slot holds it. What remains is in the first
      // slot, so the walk always continues from there, and it stops when that slot is empty.
      if (firstSlots[q].m_point == p) firstSlots[q] = secondSlots[q];
      secondSlots[q].clear();
      p = q;
    }
    blocks.push_back(entries.size());
  }
}

bool VxGroupConnectedAlgo::findEdgePaths(int pointCount, const QsArray<VxEdgeData>& edges,
                                         KTGroup<DirIndex>& paths) {
  static QsArray<VxPointAdj> firstSlots;
  static QsArray<VxPointAdj> secondSlots;
  // The slots are refilled on each call because the walk consumes them and a failed call leaves
  // them half filled. Edge ends index them directly and must lie in 0 to pointCount - 1.
  firstSlots.assign(pointCount, VxPointAdj());
  secondSlots.assign(pointCount, VxPointAdj());
  for (int i = 0; i < edges.size(); ++i) {
    const int a = edges[i].getFirst();
    const int b = edges[i].getSecond();
    VxPointAdj* slotA = freeSlot(firstSlots, secondSlots, a);
    // Third edge at a point: the paths are not written before all edges have found their slots, so
    // they stay as they were.
    if (!slotA) return false;
    slotA->m_point = b;
    // Direction 0 runs from the edge's first point to its second; the slot at the other end stores
    // the same edge with direction 1.
    slotA->m_edge = DirIndex(i, 0);
    VxPointAdj* slotB = freeSlot(firstSlots, secondSlots, b);
    if (!slotB) return false;
    slotB->m_point = a;
    slotB->m_edge = DirIndex(i, 1);
  }
  findEdgePaths(firstSlots, secondSlots, paths);
  return true;
}

bool VxGroupConnectedAlgo::findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                                         KTGroup<DirIndex>& paths) {
  return findEdgePaths(points.size(), edges, paths);
}

bool VxGroupConnectedAlgo::findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                                         const QsArray<int>& edgeIndices, KTGroup<DirIndex>& paths) {
  static QsArray<VxEdgeData> listed;
  listed.resize(edgeIndices.size());
  for (int k = 0; k < edgeIndices.size(); ++k) {
    const int e = edgeIndices[k];
    if (e < 0 || e >= edges.size()) return false;
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    if (a < 0 || b < 0 || a >= points.size() || b >= points.size()) return false;
    // An edge listed twice becomes two separate edges between the same points and so fills two
    // slots at each end.
    listed[k] = edges[e];
  }
  KTGroup<DirIndex> work;
  if (!findEdgePaths(points.size(), listed, work)) return false;
  paths = work;
  QsArray<DirIndex>& entries = paths.getIndicesEdit();
  // The walk numbered the edges by their position in the list. With edgeIndices 7, 3, an entry of
  // index 1 becomes edge 3.
  for (DirIndex& d : entries) d.setIndex(edgeIndices[d.getIndex()]);
  return true;
}

void VxGroupConnectedAlgo::findEdgePaths(const QsArray<VxEdgeData>& edges, int pointCount, KTGroup<int>& groups) {
  groups.setIndGroupsBuilt(false);
  groups.setBlocksBuilt(true);
  QsArray<int>& indices = groups.getIndicesEdit();
  QsArray<int>& blocks = groups.getBlocksEdit();
  // Union-find over the points; the smaller representative wins, so a set's label is its
  // lowest point.
  QsArray<int> label(pointCount);
  std::iota(label.vbegin(), label.vend(), 0);
  // Each step also points p at its grandparent, which shortens later searches.
  auto find = [&](int p) {
    while (label[p] != p) p = label[p] = label[label[p]];
    return p;
  };
  for (const VxEdgeData& e : edges) {
    int a = find(e.getFirst());
    int b = find(e.getSecond());
    if (a < b)
      label[b] = a;
    else if (b < a)
      label[a] = b;
  }
  for (int p = 0; p < pointCount; ++p) label[p] = find(p);
  QsArray<int> count(pointCount + 1, 0);
  // Both ends of an edge have the same label by now, so the first end is enough to place it.
  for (const VxEdgeData& e : edges) ++count[label[e.getFirst()]];
  blocks.assign(1, 0);
  QsArray<int> start(pointCount, 0);
  for (int l = 0; l < pointCount; ++l) {
    // Points without edges form no group.
    if (count[l] == 0) continue;
    start[l] = blocks.back();
    blocks.push_back(blocks.back() + count[l]);
  }
  indices.assign(edges.size(), 0);
  // start serves as the write position of each set, and taking edges in order keeps them
  // ascending. Edges (2,3), (0,1), (3,4) get labels 2, 0, 2, giving blocks 0, 1, 3 and indices 1,
  // 0, 2.
  for (int i = 0; i < edges.size(); ++i) indices[start[label[edges[i].getFirst()]]++] = i;
}

bool VxGroupConnectedAlgo::buildBiggestPolylinesFromEdges(const QsArray<VxEdgeData>& edges, KTGroup<int>& chains,
                                                          int pointCount) {
  chains.setIndGroupsBuilt(false);
  chains.setBlocksBuilt(true);
  QsArray<int>& indices = chains.getIndicesEdit();
  QsArray<int>& blocks = chains.getBlocksEdit();
  indices.clear();
  blocks.clear();
  blocks.reserve(edges.size() + 1);
  // Each chain walks at least one edge and holds one point more than its edges, so twice the edge
  // count is enough.
  indices.reserve(2 * edges.size());
  blocks.push_back(0);
  if (pointCount == -1) {
    pointCount = 0;
    for (const VxEdgeData& e : edges) pointCount = std::max(pointCount, e.getSecond() + 1);
  }
  // Undirected adjacency: the neighbours of p, in increasing edge order, from start[p] on; the
  // window start[p] ... start[p] + degree[p] - 1 holds those not walked yet.
  QsArray<int> degree(pointCount, 0);
  for (const VxEdgeData& e : edges) {
    ++degree[e.getFirst()];
    ++degree[e.getSecond()];
  }
  QsArray<int> start(pointCount + 1, 0);
  for (int p = 0; p < pointCount; ++p) start[p + 1] = start[p] + degree[p];
  QsArray<int> neighbours(2 * edges.size(), 0);
  {
    QsArray<int> cursor(start);
    for (const VxEdgeData& e : edges) {
      neighbours[cursor[e.getFirst()]++] = e.getSecond();
      neighbours[cursor[e.getSecond()]++] = e.getFirst();
    }
  }
  // Moves the window's first neighbour into the freed place and shortens the window from the
  // front: removing 9 from 4, 7, 9 leaves 7, 4. The order of the rest can therefore change.
  auto removeAt = [&](int p, int entry) {
    neighbours[entry] = neighbours[start[p]];
    ++start[p];
    --degree[p];
  };
  int remaining = edges.size();
  while (remaining > 0) {
    int first = -1;
    // A point of odd degree has to be the end of some chain, so starting there saves chains. Among
    // equal parity the highest degree wins, then the lowest point; even points are tried only when
    // no odd one is left.
    for (int parity : {1, 0}) {
      for (int p = 0; p < pointCount; ++p)
        if (degree[p] % 2 == parity && degree[p] > 0 && (first < 0 || degree[p] > degree[first])) first = p;
      if (first >= 0) break;
    }
    if (first < 0) break;
    indices.push_back(first);
    for (int b = first; degree[b] > 0;) {
      int chosen = -1;
      // Even neighbours come first, which leaves the odd ones as ends for later. The edges (0,1),
      // (1,2), (2,3), (0,3), (0,2) are covered by the single chain 0, 1, 2, 3, 0, 2.
      for (int parity : {0, 1}) {
        for (int k = start[b]; k < start[b] + degree[b]; ++k) {
          const int n = neighbours[k];
          if (degree[n] % 2 == parity && (chosen < 0 || degree[n] > degree[neighbours[chosen]])) chosen = k;
        }
        if (chosen >= 0) break;
      }
      const int n = neighbours[chosen];
      removeAt(b, chosen);
      // The edge is stored at both ends and must leave both, or it would be walked again from n.
      // With parallel edges one matching entry is as good as another, since entries hold only
      // points.
      for (int k = start[n]; k < start[n] + degree[n]; ++k) {
        if (neighbours[k] == b) {
          removeAt(n, k);
          break;
        }
      }
      --remaining;
      indices.push_back(n);
      b = n;
    }
    blocks.push_back(indices.size());
  }
  return true;
}

bool VxGroupConnectedAlgo::permuteAndReverseFromFirst(DirIndex* first, DirIndex* last, bool closed, int edgeIndex) {
  if (!first || !(first < last)) return false;
  DirIndex* found = std::find_if(first, last, [&](const DirIndex& d) { return d.getIndex() == edgeIndex; });
  if (found == last) return false;
  auto invert = [](DirIndex d) {
    d.invertDir();
    return d;
  };
  if (closed) {
    // The entries are read in rotated order while the range is overwritten, so they come from a
    // copy.
    QsArray<DirIndex> copy(first, last);
    const int n = copy.size();
    const int f = static_cast<int>(found - first);
    if (found->getDir() == 0) {
      for (int k = 0; k < n; ++k) first[k] = copy[(f + k) % n];
    } else {
      // Walks backwards from the found entry, adding n to keep the remainder from going negative.
      // With n = 4 and f = 2 the order is 2, 1, 0, 3, each entry inverted so that the path still
      // joins up.
      for (int k = 0; k < n; ++k) first[k] = invert(copy[(f - k + n) % n]);
    }
  } else if (found->getDir() != 0) {
    // An open path cannot be rotated without breaking it, so the edge only gets its direction and
    // keeps its place counted from the other end. If it already runs forward, nothing changes and
    // the result is still true.
    std::reverse(first, last);
    std::transform(first, last, first, invert);
  }
  return true;
}
