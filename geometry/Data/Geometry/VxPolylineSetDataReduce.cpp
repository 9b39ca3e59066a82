// Joining the polylines of a set at coinciding end points, and the greedy polyline sorts.
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxTolerantOrder.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include <algorithm>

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

// The nodes of n end points (three floats each), numbered along the tolerant lexicographic
// order of the ends: each end takes its predecessor's node when the two are equal within eps on
// every coordinate, else the next number. The order classifies (tolerantLexOrder), so ends equal
// within eps always stand side by side in it, and a NaN end is a node of its own.
void endNodes(const QsArray<float>& ends, int n, QsArray<int>& node) {
  node.assign(n, -1);
  if (n == 0) return;
  QsArray<int> order;
  tolerantLexOrder(order, n, ends.begin(), 3, 3, s_endEps);
  auto point = [&](int i) { return Vector3f(&ends[3 * i]); };
  int next = 0;
  node[order[0]] = 0;
  for (int k = 1; k < n; ++k)
    node[order[k]] = point(order[k]).equalsEps(point(order[k - 1]), s_endEps) ? node[order[k - 1]] : ++next;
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
