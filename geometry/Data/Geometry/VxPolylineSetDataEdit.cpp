// In-place edits of single polylines of a set, with the renumbering of the points written into
// an entity's change record of item 0.
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxEntity.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <algorithm>
#include <numeric>

using VxDataInternals::recordOf;

namespace {

// Change bits of the points item: points removed or renumbered, points inserted.
constexpr uint32_t s_renumbered = 16;
constexpr uint32_t s_inserted = 8;

// The record says the points did not change.
void emptyRecord(VxItemModif* record) {
  if (!record) return;
  record->m_newToOld.clear();
  record->m_elementLists.clear();
  record->m_changeFlags = 0;
}

void writeRecord(VxItemModif* record, QsArray<int>& newToOld, uint32_t flags) {
  if (record) record->set(newToOld, flags);
}

// Identity map of n points.
QsArray<int> identity(int n) {
  QsArray<int> map;
  map.assignArithmeticalSuite(n, 0, 1);
  return map;
}

// map after a step that kept the listed former indices (new to old of that step, -1 new).
void composeWithStep(QsArray<int>& map, const QsArray<int>& step) {
  QsArray<int> result(step.size(), -1);
  for (int k = 0; k < step.size(); ++k)
    if (step[k] >= 0 && step[k] < map.size()) result[k] = map[step[k]];
  map.swap(result);
}

}  // namespace

void VxPolylineSetData::setClosure(int i, bool closed, VxEntity* e) {
  emptyRecord(recordOf(e));
  if (i < 0 || i >= getNumPolylines()) return;
  if (closed)
    m_closed.set(i);
  else
    m_closed.clear(i);
}

void VxPolylineSetData::replacePolyline(int i, const VxPolylineData& p, VxEntity*) {
  if (i < 0 || i >= getNumPolylines()) return;
  const int s = m_starts[i];
  const int t = m_starts[i + 1];
  const int delta = p.m_points.size() - (t - s);
  QsArray<Vector3f> points;
  points.reserve(m_points.size() + delta);
  points.insert(points.vend(), m_points.vbegin(), m_points.vbegin() + s);
  points.insert(points.vend(), p.m_points.vbegin(), p.m_points.vend());
  points.insert(points.vend(), m_points.vbegin() + t, m_points.vend());
  m_points.swap(points);
  for (int k = i + 1; k < m_starts.size(); ++k) m_starts[k] += delta;
  if (p.m_closed)
    m_closed.set(i);
  else
    m_closed.clear(i);
}

void VxPolylineSetData::insertPolyline(int i, const VxPolylineData& p, VxEntity* e) {
  VxItemModif* record = recordOf(e);
  if (i < 0 || i >= getNumPolylines()) {
    emptyRecord(record);
    return;
  }
  const int s = m_starts[i];
  const int m = p.m_points.size();
  m_points.insert(m_points.vbegin() + s, p.m_points.vbegin(), p.m_points.vend());
  m_starts.insert(i, s);
  for (int k = i + 1; k < m_starts.size(); ++k) m_starts[k] += m;
  m_closed.insert(i, p.m_closed);
  if (record) {
    QsArray<int> map(m_points.size());
    for (int k = 0; k < map.size(); ++k) map[k] = k < s ? k : (k < s + m ? -1 : k - m);
    writeRecord(record, map, s_renumbered);
  }
}

void VxPolylineSetData::erasePolyline(int i, VxEntity* e) {
  VxItemModif* record = recordOf(e);
  if (i < 0 || i >= getNumPolylines()) {
    emptyRecord(record);
    return;
  }
  const int s = m_starts[i];
  const int c = m_starts[i + 1] - s;
  m_points.erase(m_points.vbegin() + s, m_points.vbegin() + s + c);
  m_starts.erase(i + 1);
  for (int k = i + 1; k < m_starts.size(); ++k) m_starts[k] -= c;
  m_closed.erase(i);
  if (record) {
    QsArray<int> map(m_points.size());
    for (int k = 0; k < map.size(); ++k) map[k] = k < s ? k : k + c;
    writeRecord(record, map, s_renumbered);
  }
}

void VxPolylineSetData::insertPoints(int i, int numBlocks, const int* positions, const int* counts,
                                     const Vector3f* points, VxEntity* e) {
  VxItemModif* record = recordOf(e);
  if (i < 0 || i >= getNumPolylines() || !positions || !points || !counts || numBlocks <= 0) {
    emptyRecord(record);
    return;
  }
  const int s = m_starts[i];
  const int t = m_starts[i + 1];
  // Accepted blocks: inside the polyline, ascending, with a count that is not negative.
  QsArray<int> accepted;
  int total = 0;
  for (int k = 0; k < numBlocks; ++k) {
    if (positions[k] < s || positions[k] >= t || counts[k] < 0) continue;
    if (!accepted.empty() && positions[k] < positions[accepted.back()]) continue;
    accepted.push_back(k);
    total += counts[k];
  }
  if (total == 0) {
    emptyRecord(record);
    return;
  }
  const int n = m_points.size();
  QsArray<Vector3f> result;
  result.reserve(n + total);
  QsArray<int> map;
  if (record) map.reserve(n + total);
  int copied = 0;
  const Vector3f* next = points;
  auto keep = [&](int upTo) {
    result.insert(result.vend(), m_points.vbegin() + copied, m_points.vbegin() + upTo);
    if (record)
      for (int k = copied; k < upTo; ++k) map.push_back(k);
    copied = upTo;
  };
  for (int k : accepted) {
    keep(positions[k]);
    result.insert(result.vend(), next, next + counts[k]);
    if (record) map.insert(map.vend(), static_cast<unsigned>(counts[k]), -1);
    next += counts[k];
  }
  keep(n);
  m_points.swap(result);
  for (int k = i + 1; k < m_starts.size(); ++k) m_starts[k] += total;
  writeRecord(record, map, s_inserted);
}

void VxPolylineSetData::erasePoints(int i, int numBlocks, const int* positions, const int* counts, VxEntity* e) {
  VxItemModif* record = recordOf(e);
  emptyRecord(record);
  if (i < 0 || i >= getNumPolylines() || !positions || !counts || numBlocks <= 0) return;
  const int s = m_starts[i];
  const int t = m_starts[i + 1];
  int firstBlock = 0;
  while (firstBlock < numBlocks && (positions[firstBlock] < s || positions[firstBlock] >= t)) ++firstBlock;
  if (firstBlock == numBlocks) return;
  // Runs clipped to the polyline and to the end of the run before them, so that no point is
  // removed twice and none outside polyline i.
  const int n = m_points.size();
  QsBoolArray removed(n, false);
  int total = 0;
  int floor = s;
  for (int k = firstBlock; k < numBlocks; ++k) {
    const int from = std::max(positions[k], floor);
    const int to = std::min(positions[k] + std::max(counts[k], 0), t);
    for (int q = from; q < to; ++q) removed.set(q);
    total += std::max(to - from, 0);
    floor = std::max(floor, to);
  }
  // A polyline left with one point loses it too.
  if (t - s - total == 1) {
    for (int q = s; q < t; ++q) removed.set(q);
    ++total;
  }
  if (total == 0) return;
  QsArray<int> map;
  if (record) map.reserve(n - total);
  int kept = 0;
  for (int q = 0; q < n; ++q) {
    if (removed.getNoSizeTest(q)) continue;
    m_points[kept++] = m_points[q];
    if (record) map.push_back(q);
  }
  m_points.resize(kept);
  for (int k = i + 1; k < m_starts.size(); ++k) m_starts[k] -= total;
  writeRecord(record, map, s_renumbered);
}

void VxPolylineSetData::openPolyline(int i, const int* positions, int count, VxEntity* e) {
  VxItemModif* record = recordOf(e);
  emptyRecord(record);
  if (i < 0 || i >= getNumPolylines() || !positions || count <= 0) return;
  QsArray<int> cuts(positions, positions + count);
  QsArray<int> map;
  if (record) map = identity(m_points.size());
  bool inserted = false;
  int current = i;
  for (int c = 0; c < cuts.size(); ++c) {
    const int p = cuts[c];
    const int s = m_starts[current];
    const int t = m_starts[current + 1];
    // A cut outside the polyline being cut, or at an end of an open one, changes nothing.
    if (p < s || p >= t) continue;
    const bool closed = getClosure(current);
    if (!closed && (p == s || p == t - 1)) continue;
    QsArray<int> step;
    if (record) step = identity(m_points.size() + 1);
    if (closed) {
      // The polyline opens at the cut point: p, the points after it, those before it, p again.
      QsArray<Vector3f> rotated;
      rotated.reserve(t - s + 1);
      for (int q = p; q < t; ++q) rotated.push_back(m_points[q]);
      for (int q = s; q < p; ++q) rotated.push_back(m_points[q]);
      rotated.push_back(m_points[p]);
      m_points.insert(m_points.vbegin() + t, Vector3f());
      std::copy(rotated.vbegin(), rotated.vend(), m_points.vbegin() + s);
      if (record) {
        int k = s;
        for (int q = p; q < t; ++q) step[k++] = q;
        for (int q = s; q < p; ++q) step[k++] = q;
        step[k++] = -1;
        for (int q = t + 1; q < step.size(); ++q) step[q] = q - 1;
      }
      m_closed.clear(current);
    } else {
      // Split: polyline current ends with the cut point, the next begins with its copy.
      m_points.insert(m_points.vbegin() + p + 1, m_points[p]);
      if (record) {
        step[p + 1] = -1;
        for (int q = p + 2; q < step.size(); ++q) step[q] = q - 1;
      }
      m_starts.insert(current + 1, p);
      m_closed.insert(current, false);
    }
    for (int k = current + 1; k < m_starts.size(); ++k) ++m_starts[k];
    for (int k = c + 1; k < cuts.size(); ++k) ++cuts[k];
    if (!closed) ++current;
    if (record) composeWithStep(map, step);
    inserted = true;
  }
  if (inserted) writeRecord(record, map, s_inserted);
}

void VxPolylineSetData::replaceByPieces(int i, const QsArray<int>& pieceStarts, const QsArray<int>& pieceIndices,
                                        VxEntity* e) {
  VxItemModif* record = recordOf(e);
  const int s = m_starts[i];
  const int t = m_starts[i + 1];
  const int numPieces = std::max(pieceStarts.size() - 1, 0);
  const int n = m_points.size();
  QsArray<Vector3f> points;
  points.reserve(n - (t - s) + pieceIndices.size());
  QsArray<int> map;
  map.reserve(points.capacity());
  for (int q = 0; q < s; ++q) map.push_back(q);
  for (int q : pieceIndices) map.push_back(q);
  for (int q = t; q < n; ++q) map.push_back(q);
  for (int q : map) points.push_back(m_points[q]);
  m_points.swap(points);

  const int delta = pieceIndices.size() - (t - s);
  QsArray<int> starts;
  starts.reserve(m_starts.size() + numPieces);
  starts.insert(starts.vend(), m_starts.vbegin(), m_starts.vbegin() + i + 1);
  for (int k = 1; k < numPieces; ++k) starts.push_back(s + pieceStarts[k]);
  for (int k = i + 1; k < m_starts.size(); ++k) starts.push_back(m_starts[k] + delta);
  m_starts.swap(starts);
  m_closed.clear(i);
  for (int k = 1; k < numPieces; ++k) m_closed.insert(i, false);

  bool same = map.size() == n;
  for (int q = 0; same && q < map.size(); ++q) same = map[q] == q;
  if (same)
    emptyRecord(record);
  else
    writeRecord(record, map, s_renumbered);
}

void VxPolylineSetData::eraseEdge(int i, const int* edges, int count, const QsArray<VxEdgeData>&, VxEntity* e) {
  emptyRecord(recordOf(e));
  if (i < 0 || i >= getNumPolylines() || !edges || count <= 0) return;
  // Edges are located by the global numbering (closing edge last), not by an edge list, whose
  // order differs for closed polylines.
  int firstEdge = 0;
  for (int k = 0; k < i; ++k) firstEdge += getNumEdges(k);
  const int numEdges = getNumEdges(i);
  QsBoolArray erased(numEdges, false);
  bool any = false;
  for (int k = 0; k < count; ++k) {
    const int local = edges[k] - firstEdge;
    if (local < 0 || local >= numEdges) continue;
    erased.set(local);
    any = true;
  }
  if (!any) return;
  const int s = m_starts[i];
  const int n = m_starts[i + 1] - s;
  const bool closed = getClosure(i);
  // What is left: the runs of kept edges, each one open polyline. A closed polyline is walked
  // from the edge after an erased one, so that no run is cut at its first point.
  QsArray<int> pieceStarts(1, 0);
  QsArray<int> pieceIndices;
  const int firstErased = erased.findFirst(true);
  const int begin = closed ? firstErased + 1 : 0;
  bool inRun = false;
  for (int k = 0; k < numEdges; ++k) {
    const int edge = (begin + k) % numEdges;
    if (erased.getNoSizeTest(edge)) {
      if (inRun) pieceStarts.push_back(pieceIndices.size());
      inRun = false;
      continue;
    }
    if (!inRun) pieceIndices.push_back(s + edge);
    pieceIndices.push_back(s + (edge + 1) % n);
    inRun = true;
  }
  if (inRun) pieceStarts.push_back(pieceIndices.size());
  replaceByPieces(i, pieceStarts, pieceIndices, e);
}
