// Joining the polylines of a set at coinciding end points, and the greedy polyline sorts.
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxTolerantOrder.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// End points closer than this on every coordinate are one node.
constexpr float s_endEps = 0.00001f;

// Appends the points of polyline index of src, walked forward or reversed, to a result polyline
// being written. A following entry skips its joining point when it repeats the last point
// written; a closed polyline brings its first point twice, at both ends of its walk.
void appendEntry(QsArray<Vector3f>& out, const VxPolylineSetData& src, int index, bool reversed, bool first) {
  const Vector3f* p = src.getPoints(index);
  const int n = src.getNumPoints(index);
  const bool closed = src.getClosure(index);
  if (!p || n == 0) return;
  if (!reversed) {
    const int skip = !first && !out.empty() && p[0].equalsEps(out.back(), s_endEps) ? 1 : 0;
    out.insert(out.vend(), p + skip, p + n);
    if (closed) out.push_back(p[0]);
    return;
  }
  if (closed) out.push_back(p[0]);
  if (first) {
    for (int k = n - 1; k >= 0; --k) out.push_back(p[k]);
    return;
  }
  out.push_back(p[n - 1]);
  if (out.size() > 1 && out.back().equalsEps(out[out.size() - 2], s_endEps)) out.pop_back();
  for (int k = n - 2; k >= 0; --k) out.push_back(p[k]);
}

// The nodes of n end points (three floats each): ends within eps on every coordinate share a
// node, and so do chains of such ends, whatever their order. Ends are binned in cubic cells of
// some tolerances' side; partners of an end lie in its own cell or, when it is within the
// tolerance of a face, in the cell beyond. (A classification coordinate by coordinate would
// chain whole clouds of ends through a dense first coordinate into one class.) Node numbers
// follow the tolerant lexicographic order of the nodes' first ends (tolerantLexOrder): where the
// ends stand apart at the tolerance that is the order of the ends themselves, so a chain starts
// at its lowest end; where the order cannot tell nodes apart, their first appearance decides.
void endNodes(const QsArray<float>& ends, int n, QsArray<int>& node) {
  struct Cell {
    int64_t c[3];
    bool operator==(const Cell& o) const { return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2]; }
    bool operator<(const Cell& o) const {
      return c[0] != o.c[0] ? c[0] < o.c[0] : c[1] != o.c[1] ? c[1] < o.c[1] : c[2] < o.c[2];
    }
  };
  const double side = 16.0 * s_endEps;
  constexpr double limit = 4.0e18;
  auto point = [&](int i) { return Vector3f(&ends[3 * i]); };
  QsArray<Cell> cells(n);
  QsBoolArray lonely(n, false);  // NaN coordinates: a node of their own
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const double v = ends[3 * i + k];
      if (std::isnan(v)) lonely.set(i);
      cells[i].c[k] = std::isnan(v) ? 0 : static_cast<int64_t>(std::clamp(std::floor(v / side), -limit, limit));
    }
  }
  QsArray<int> order;
  order.assignArithmeticalSuite(n, 0, 1);
  std::sort(order.vbegin(), order.vend(), [&](int a, int b) {
    if (lonely.getNoSizeTest(a) != lonely.getNoSizeTest(b)) return lonely.getNoSizeTest(b);
    if (cells[a] == cells[b]) return a < b;
    return cells[a] < cells[b];
  });
  QsArray<int> parent(n);
  std::iota(parent.vbegin(), parent.vend(), 0);
  auto find = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  auto unite = [&](int a, int b) {
    a = find(a);
    b = find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  };
  // Runs of one cell in the sorted order, ends compared pairwise inside a run.
  const int numRegular = n - lonely.getNumberOfBitSet();
  QsArray<Cell> runCells;
  QsArray<int> runStart;
  for (int k = 0; k < numRegular; ++k) {
    if (k > 0 && cells[order[k - 1]] == cells[order[k]]) continue;
    runCells.push_back(cells[order[k]]);
    runStart.push_back(k);
  }
  const int numRuns = runStart.size();
  runStart.push_back(numRegular);
  for (int r = 0; r < numRuns; ++r)
    for (int k = runStart[r]; k < runStart[r + 1]; ++k)
      for (int q = k + 1; q < runStart[r + 1]; ++q)
        if (point(order[k]).equalsEps(point(order[q]), s_endEps)) unite(order[k], order[q]);
  // Across a face: from the smaller cell of each pair only.
  for (int r = 0; r < numRuns; ++r) {
    const Cell& here = runCells[r];
    for (int k = runStart[r]; k < runStart[r + 1]; ++k) {
      const int i = order[k];
      bool nearLow[3], nearHigh[3];
      for (int a = 0; a < 3; ++a) {
        const double offset = ends[3 * i + a] - static_cast<double>(here.c[a]) * side;
        nearLow[a] = offset <= 2 * s_endEps;
        nearHigh[a] = side - offset <= 2 * s_endEps;
      }
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx < 0 && !nearLow[0]) || (dx > 0 && !nearHigh[0])) continue;
        for (int dy = -1; dy <= 1; ++dy) {
          if ((dy < 0 && !nearLow[1]) || (dy > 0 && !nearHigh[1])) continue;
          for (int dz = -1; dz <= 1; ++dz) {
            if ((dz < 0 && !nearLow[2]) || (dz > 0 && !nearHigh[2])) continue;
            const Cell there{{here.c[0] + dx, here.c[1] + dy, here.c[2] + dz}};
            if (!(here < there)) continue;
            const Cell* found = std::lower_bound(runCells.begin(), runCells.end(), there);
            if (found == runCells.end() || !(*found == there)) continue;
            const int r2 = static_cast<int>(found - runCells.begin());
            for (int q = runStart[r2]; q < runStart[r2 + 1]; ++q)
              if (point(i).equalsEps(point(order[q]), s_endEps)) unite(i, order[q]);
          }
        }
      }
    }
  }
  // A node's root is its first end (unite keeps the smaller index).
  QsArray<int> roots;
  QsArray<float> rootPoints;
  for (int i = 0; i < n; ++i) {
    if (find(i) != i) continue;
    roots.push_back(i);
    rootPoints.insert(rootPoints.vend(), &ends[3 * i], &ends[3 * i] + 3);
  }
  QsArray<int> rootOrder;
  tolerantLexOrder(rootOrder, roots.size(), rootPoints.begin(), 3, 3, s_endEps);
  QsArray<int> nodeOfRoot(n, -1);
  for (int k = 0; k < rootOrder.size(); ++k) nodeOfRoot[roots[rootOrder[k]]] = k;
  node.assign(n, -1);
  for (int i = 0; i < n; ++i) node[i] = nodeOfRoot[find(i)];
}

}  // namespace

void VxPolylineSetData::reduce(QsArray<int>& blocks, QsArray<DirIndex>& chains) {
  const int numPolylines = getNumPolylines();
  blocks.assignArithmeticalSuite(numPolylines + 1, 0, 1);
  chains.resize(numPolylines);
  for (int i = 0; i < numPolylines; ++i) chains[i] = DirIndex(i, 0);
  if (numPolylines < 2) return;

  // Polylines without points have no ends: they take no part and stay results of their own.
  QsArray<int> active;
  QsArray<int> empty;
  active.reserve(numPolylines);
  for (int i = 0; i < numPolylines; ++i) (getNumPoints(i) > 0 ? active : empty).push_back(i);
  const int numActive = active.size();
  if (numActive < 2) return;

  // End points, a closed polyline ending where it starts.
  QsArray<float> ends(6 * numActive);
  for (int a = 0; a < numActive; ++a) {
    const int i = active[a];
    const Vector3f& first = m_points[m_starts[i]];
    const Vector3f& last = getClosure(i) ? first : m_points[m_starts[i + 1] - 1];
    std::copy(first.getValue(), first.getValue() + 3, ends.vbegin() + 6 * a);
    std::copy(last.getValue(), last.getValue() + 3, ends.vbegin() + 6 * a + 3);
  }
  QsArray<int> node;
  endNodes(ends, 2 * numActive, node);

  // Each polyline an edge between its end nodes. An edge keeps its smaller node first, so the
  // direction of a path entry is flipped back where that swapped the polyline's ends.
  QsArray<VxEdgeData> edges(numActive);
  QsBoolArray swapped(numActive, false);
  for (int a = 0; a < numActive; ++a) {
    edges[a] = VxEdgeData(node[2 * a], node[2 * a + 1]);
    if (node[2 * a] > node[2 * a + 1]) swapped.set(a);
  }

  KTGroup<DirIndex> paths;
  if (VxGroupConnectedAlgo::findEdgePaths(2 * numActive, edges, paths)) {
    const QsArray<DirIndex>& entries = paths.getIndices();
    const QsArray<int>& pathBlocks = paths.getBlocks();
    VxPolylineSetData result;
    result.m_points.reserve(m_points.size());
    blocks.assign(1, 0);
    chains.clear();
    chains.reserve(numPolylines);
    QsArray<Vector3f> points;
    for (int p = 0; p + 1 < pathBlocks.size(); ++p) {
      if (pathBlocks[p] == pathBlocks[p + 1]) continue;
      points.clear();
      for (int k = pathBlocks[p]; k < pathBlocks[p + 1]; ++k) {
        const int a = entries[k].getIndex();
        const int dir = entries[k].getDir() ^ (swapped.getNoSizeTest(a) ? 1 : 0);
        appendEntry(points, *this, active[a], dir != 0, k == pathBlocks[p]);
        chains.push_back(DirIndex(active[a], dir));
      }
      bool closed = false;
      // A lone point is kept as it is rather than closed onto itself.
      if (points.size() > 1 && points.back().equalsEps(points[0], s_endEps)) {
        points.pop_back();
        closed = true;
      }
      result.addPolyline(points.begin(), points.size(), closed);
      blocks.push_back(chains.size());
    }
    for (int i : empty) {
      result.addPolyline(nullptr, 0, getClosure(i));
      chains.push_back(DirIndex(i, 0));
      blocks.push_back(chains.size());
    }
    swapData(result);
    return;
  }

  // Some point joins more than two ends: each connected group is reduced on its own.
  KTGroup<int> groups;
  VxGroupConnectedAlgo::findEdgePaths(edges, 2 * numActive, groups);
  if (groups.getNumGroups() < 2) return;
  VxPolylineSetData result;
  QsArray<int> newBlocks(1, 0);
  QsArray<DirIndex> newChains;
  QsArray<int> groupBlocks;
  QsArray<DirIndex> groupChains;
  for (int g = 0; g < groups.getNumGroups(); ++g) {
    const int* first = groups.getGroupStart(g);
    const int size = groups.getGroupSize(g);
    VxPolylineSetData group;
    for (int k = 0; k < size; ++k) group.addPolyline(VxPolylineDataPtr(*this, active[first[k]]));
    group.reduce(groupBlocks, groupChains);
    for (int j = 0; j + 1 < groupBlocks.size(); ++j) {
      for (int k = groupBlocks[j]; k < groupBlocks[j + 1]; ++k)
        newChains.push_back(DirIndex(active[first[groupChains[k].getIndex()]], groupChains[k].getDir()));
      newBlocks.push_back(newChains.size());
    }
    result.addPolylines(group);
  }
  for (int i : empty) {
    result.addPolyline(nullptr, 0, getClosure(i));
    newChains.push_back(DirIndex(i, 0));
    newBlocks.push_back(newChains.size());
  }
  swapData(result);
  blocks.swap(newBlocks);
  chains.swap(newChains);
}

void VxPolylineSetData::reduce(VxEntity*) {
  QsArray<int> blocks;
  QsArray<DirIndex> chains;
  reduce(blocks, chains);
}

void VxPolylineSetData::reduce(QsArray<int>& blocks, QsArray<int>& polylines) {
  QsArray<DirIndex> chains;
  reduce(blocks, chains);
  polylines.resize(chains.size());
  for (int k = 0; k < chains.size(); ++k) polylines[k] = chains[k].getIndex();
}

void VxPolylineSetData::reduce(QsArray<VxPolylineSetData>& out) const {
  VxPolylineSetData copy(*this);
  copy.reduce(static_cast<VxEntity*>(nullptr));
  out.resize(copy.getNumPolylines());
  for (int j = 0; j < copy.getNumPolylines(); ++j) {
    out[j].clearData();
    out[j].addPolyline(VxPolylineDataPtr(copy, j));
  }
}

void VxPolylineSetData::concatPolylines(const QsArray<VxPolylineDataPtr>& views) {
  addPolylines(views);
  reduce(static_cast<VxEntity*>(nullptr));
}

void VxPolylineSetData::concatSegments(const QsArray<Vector3f>& points) {
  addSegments(points);
  reduce(static_cast<VxEntity*>(nullptr));
}

// Greedy sorts.

using VxDataInternals::coincide;

namespace {

const Vector3f& firstOf(const VxPolylineData* p) { return p->m_points[0]; }
const Vector3f& lastOf(const VxPolylineData* p) { return p->m_points.back(); }

bool hasPoints(const VxPolylineData* p) { return p && !p->m_points.empty(); }

}  // namespace

void sortPolylines(QsArray<VxPolylineData*>& polylines, QsArray<int>& groupSizes) {
  const int n = polylines.size();
  if (n == 0) return;
  groupSizes.push_back(1);
  for (int c = 1; c < n; ++c) {
    const int chainStart = c - groupSizes.back();
    VxPolylineData* k = polylines[c - 1];
    VxPolylineData* head = polylines[chainStart];
    bool joined = false;
    for (int i = c; i < n && !joined; ++i) {
      VxPolylineData* candidate = polylines[i];
      if (!hasPoints(k) || !hasPoints(head) || !hasPoints(candidate)) continue;
      bool reverseChain = false;
      if (coincide(lastOf(k), firstOf(candidate))) {
        joined = true;
      } else if (coincide(lastOf(k), lastOf(candidate))) {
        candidate->m_points.reverse();
        joined = true;
      } else if (coincide(firstOf(head), firstOf(candidate))) {
        reverseChain = joined = true;
      } else if (coincide(lastOf(candidate), firstOf(head))) {
        candidate->m_points.reverse();
        reverseChain = joined = true;
      }
      if (!joined) continue;
      // Growing at the start turns the whole chain round, so that its joints stay joined.
      if (reverseChain) {
        std::reverse(polylines.vbegin() + chainStart, polylines.vbegin() + c);
        for (int q = chainStart; q < c; ++q) polylines[q]->m_points.reverse();
      }
      ++groupSizes.back();
      if (i != c) std::swap(polylines[c], polylines[i]);
    }
    if (!joined) groupSizes.push_back(1);
  }
}

void sortPolylines(QsArray<VxPolylineData*>& polylines, QsArray<_SEGMENT>& chains) {
  const int n = polylines.size();
  chains.resize(n);
  QsArray<Vector3f> initialStarts(n);
  for (int i = 0; i < n; ++i) {
    _SEGMENT& record = chains[i];
    record.used = !hasPoints(polylines[i]);
    record.indices.assign(1, i);
    if (record.used) continue;
    record.start = firstOf(polylines[i]);
    record.end = lastOf(polylines[i]);
    initialStarts[i] = record.start;
  }
  for (int a = 0; a < n; ++a) {
    _SEGMENT& chain = chains[a];
    if (chain.used) continue;
    for (int b = 0; b < n && !chain.used; ++b) {
      if (b == a || chains[b].used) continue;
      _SEGMENT& other = chains[b];
      VxPolylineData* pb = polylines[b];
      auto absorb = [&]() {
        chain.indices.push_back(b);
        other.used = true;
        other.indices.clear();
      };
      if (coincide(chain.end, other.start)) {
        absorb();
        chain.end = lastOf(pb);
      } else if (coincide(chain.end, other.end)) {
        pb->m_points.reverse();
        absorb();
        chain.end = lastOf(pb);
      } else if (coincide(chain.start, other.start) || coincide(chain.start, other.end)) {
        // Growing at the start turns the whole chain round, so that its joints stay joined.
        if (!coincide(chain.start, other.start)) pb->m_points.reverse();
        std::reverse(chain.indices.vbegin(), chain.indices.vend());
        for (int q : chain.indices) polylines[q]->m_points.reverse();
        absorb();
        chain.start = firstOf(polylines[chain.indices[0]]);
        chain.end = lastOf(pb);
      }
      // The chain is finished once it reaches where b began.
      if (coincide(chain.end, initialStarts[b])) chain.used = true;
    }
  }
}
