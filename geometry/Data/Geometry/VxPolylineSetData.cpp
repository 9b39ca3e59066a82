/*
 * Stores many polylines in one point array, with a table of start offsets and one closed bit per
 * polyline, and builds, reads, copies and cleans them. The addPolyline and addPolylines overloads
 * end in the pointer-and-count addPolyline, which extends points, bits and offsets together, while
 * the segment, vector and edge builders fill the arrays in bulk. The three arrays have to stay in
 * step, because the number of polylines is derived from the offsets alone. Where clearData,
 * copyData and swapData are given an entity with a record, they write it before the points change.
 */
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxEntity.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include <algorithm>
#include <functional>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxPolylineSetData, VxPolyhedricData, "PolylineSetData")

VxPolylineSetData::VxPolylineSetData() : m_starts(1, 0) {}

bool VxPolylineSetData::operator==(const VxPolylineSetData& other) const {
  const int n = getNumPolylines();
  if (n != other.getNumPolylines()) return false;
  for (int i = 0; i < n; ++i) {
    if (getClosure(i) != other.getClosure(i) || getNumPoints(i) != other.getNumPoints(i)) return false;
    // Both pointers are null when the sets hold no points, and the loop below then runs zero
    // times.
    const Vector3f* a = getPoints(i);
    const Vector3f* b = other.getPoints(i);
    for (int k = 0; k < getNumPoints(i); ++k)
      if (!a[k].equals(b[k])) return false;
  }
  return true;
}

int VxPolylineSetData::getNumPoints(int i) const {
  if (i == -1) return m_points.size();
  if (i < 0 || i >= getNumPolylines()) return 0;
  return m_starts[i + 1] - m_starts[i];
}

int VxPolylineSetData::getNumEdges(int i) const {
  if (i == -1) {
    int total = 0;
    for (int k = 0; k < getNumPolylines(); ++k) total += getNumEdges(k);
    return total;
  }
  const int n = getNumPoints(i);
  // Fewer than two points make no edge, open or closed, as in the edge lists of the caches.
  if (n < 2) return 0;
  return getClosure(i) ? n : n - 1;
}

// In a set that has points, an empty polyline yields a non-null pointer to where the next run
// starts, so check getNumPoints before reading. getFirstPt and getLastPt return null in that case.
const Vector3f* VxPolylineSetData::getPoints(int i) const {
  if (i < 0 || i >= getNumPolylines() || m_points.empty()) return nullptr;
  return m_points.begin() + m_starts[i];
}

const Vector3f* VxPolylineSetData::getFirstPt(int i) const { return getNumPoints(i) > 0 ? getPoints(i) : nullptr; }

const Vector3f* VxPolylineSetData::getLastPt(int i) const {
  return getNumPoints(i) > 0 ? getPoints(i) + getNumPoints(i) - 1 : nullptr;
}

bool VxPolylineSetData::getPolylineData(int i, VxPolylineData& out) const {
  if (i < 0 || i >= getNumPolylines()) return false;
  // Empties out completely, since cleanPoints passes the same object in for one polyline after
  // another.
  out.clearData();
  out.m_points.assign(m_points.data() + m_starts[i], m_points.data() + m_starts[i + 1]);
  out.m_closed = getClosure(i);
  return true;
}

int VxPolylineSetData::getPolylineIndex(int edge) const {
  if (edge < 0) return -1;
  int total = 0;
  for (int i = 0; i < getNumPolylines(); ++i) {
    // With edge counts 2, 0 and 3 the totals are 2, 2 and 5, so edge 2 belongs to polyline 2; a
    // polyline without edges is never returned.
    total += getNumEdges(i);
    if (edge < total) return i;
  }
  return -1;
}

// Building.

void VxPolylineSetData::addPolyline(const Vector3f* points, int count, bool closed) {
  if (count < 0 || (count > 0 && !points)) return;
  const int n = getNumPolylines();
  const int before = m_points.size();
  // points must not lie inside m_points, which may move during the insertion; the view overload
  // makes a copy first for that reason.
  m_points.insert(m_points.vend(), points, points + count);
  // The bit array keeps no spare room of its own: room for as many bits again is made at every
  // power of two, so that adding polylines one by one stays linear.
  if (n >= 8 && (n & (n - 1)) == 0) {
    m_closed.resize(2 * n, false);
    m_closed.resize(n, false);
  }
  m_closed.resize(n + 1, false);
  if (closed) m_closed.set(n);
  // The old end offset becomes the start of the new polyline: adding 2 points to offsets {0, 3}
  // gives {0, 3, 5}.
  m_starts[n] = before;
  m_starts.push_back(before + count);
}

void VxPolylineSetData::addPolyline(const VxPolylineData& polyline) {
  addPolyline(polyline.m_points.begin(), polyline.m_points.size(), polyline.m_closed);
}

void VxPolylineSetData::addPolyline(const VxPolylineDataPtr& view) {
  // std::less orders pointers into unrelated arrays consistently, which the built-in comparison
  // does not promise.
  const std::less<const Vector3f*> less;
  if (view.m_begin && !m_points.empty() && !less(view.m_begin, m_points.begin()) &&
      less(view.m_begin, m_points.end())) {
    // A view into this set's own points: they may move while the array grows.
    const VxPolylineData copy(view);
    addPolyline(copy);
    return;
  }
  addPolyline(view.m_begin, view.size(), view.m_closed);
}

void VxPolylineSetData::addPolylines(const QsArray<VxPolylineData>& polylines) {
  for (const VxPolylineData& p : polylines) addPolyline(p);
}

void VxPolylineSetData::addPolylines(const QsArray<VxPolylineDataPtr>& views) {
  for (const VxPolylineDataPtr& v : views) addPolyline(v);
}

void VxPolylineSetData::addPolylines(const VxPolylineSetData& other) {
  // Without the copy, each polyline added would raise the loop bound below and the loop would not
  // end.
  if (&other == this) {
    const VxPolylineSetData copy(other);
    addPolylines(copy);
    return;
  }
  for (int i = 0; i < other.getNumPolylines(); ++i) addPolyline(VxPolylineDataPtr(other, i));
}

void VxPolylineSetData::addPolylines(const QsArray<VxPolylineSetData>& sets) {
  for (const VxPolylineSetData& s : sets) addPolylines(s);
}

void VxPolylineSetData::addSegments(const QsArray<Vector3f>& points) {
  // An unpaired last point would lie outside every polyline: it is left out.
  const int pairs = points.size() / 2;
  // Read before m_starts grows, because the count comes from its size and the resize of m_closed
  // below needs the old value.
  const int n = getNumPolylines();
  const int before = m_points.size();
  m_points.reserve(before + 2 * pairs);
  m_points.insert(m_points.vend(), points.vbegin(), points.vbegin() + 2 * pairs);
  m_starts.reserve(n + pairs + 1);
  // Only end offsets are added, as the current last entry already starts the first pair: 3 points
  // before and 2 pairs append 5 and 7.
  for (int k = 1; k <= pairs; ++k) m_starts.push_back(before + 2 * k);
  m_closed.resize(n + pairs, false);
}

void VxPolylineSetData::representVectors(const Vector3f* origins, const Vector3f* vectors, int n) {
  // A null array or a negative n counts as zero vectors and leaves the set empty.
  n = (origins && vectors) ? std::max(n, 0) : 0;
  m_points.clear();
  m_points.reserve(2 * n);
  for (int i = 0; i < n; ++i) {
    m_points.push_back(origins[i]);
    m_points.push_back(origins[i] + vectors[i]);
  }
  // Offsets 0, 2, 4 up to 2n; three vectors give {0, 2, 4, 6}.
  m_starts.assignArithmeticalSuite(n + 1, 0, 2);
  m_closed.assign(n, false);
}

void VxPolylineSetData::replaceBySelectedEdges(const QsArray<Vector3f>* points, const QsArray<VxEdgeData>* edges,
                                               const QsArray<int>* selected) {
  if (!points || !edges || !selected) return;
  const int numPoints = points->size();
  QsArray<VxEdgeData> chosen;
  chosen.reserve(selected->size());
  for (int k : *selected) {
    // Edges outside the list or naming points outside the array are left out.
    if (k < 0 || k >= edges->size()) continue;
    const VxEdgeData& edge = (*edges)[k];
    // These two tests bound both ends provided an edge's first index is not above its second.
    if (edge.getFirst() < 0 || edge.getSecond() >= numPoints) continue;
    chosen.push_back(edge);
  }
  KTGroup<int> chains;
  VxGroupConnectedAlgo::buildBiggestPolylinesFromEdges(chosen, chains, numPoints);
  const QsArray<int>& indices = chains.getIndices();
  // The block offsets of the chains serve directly as polyline starts, because the points are
  // copied below in the same order as the indices.
  m_starts = chains.getBlocks();
  // Keeps the leading 0, without which getNumPolylines would return -1. The closed bits are sized
  // after this since they use that count.
  if (m_starts.empty()) m_starts.push_back(0);
  m_closed.assign(getNumPolylines(), false);
  m_points.clear();
  m_points.reserve(indices.size());
  for (int p : indices) m_points.push_back((*points)[p]);
}

void VxPolylineSetData::copyData(const VxPolylineData& p) {
  VxPolyhedricData::copyData(p);
  // Uses the size after the copy. An empty p still makes one polyline, with no points.
  m_starts = {0, m_points.size()};
  m_closed.assign(1, p.m_closed);
}

void VxPolylineSetData::swapData(VxPolylineData& p, bool withClosure) {
  // Must be read before the offsets and bits are overwritten below. If the set holds several
  // polylines, p receives all their points as one run.
  const bool setClosed = getNumPolylines() > 0 && getClosure(0);
  VxPolyhedricData::swapData(p);
  m_starts = {0, m_points.size()};
  m_closed.assign(1, p.m_closed);
  if (withClosure) p.m_closed = setClosed;
}

using VxDataInternals::recordOf;

void VxPolylineSetData::clearData(VxEntity* e) {
  if (VxItemModif* record = recordOf(e)) {
    QsArray<int> none;
    record->set(none, 16);
  }
  VxPolyhedricData::clearData();
  m_closed.clearArray();
  m_starts.assign(1, 0);
}

void VxPolylineSetData::copyData(const VxPolylineSetData& other, VxEntity* e) {
  if (VxItemModif* record = recordOf(e)) {
    // One -1 for each incoming point. This is recorded ahead of the self-copy test, so copying a
    // set onto itself also reports its points as new.
    QsArray<int> fresh(other.m_points.size(), -1);
    record->set(fresh, 24);
  }
  if (&other == this) return;
  VxPolyhedricData::copyData(other);
  m_closed.copy(other.m_closed, false);
  m_starts = other.m_starts;
}

void VxPolylineSetData::swapData(VxPolylineSetData& other, VxEntity* e) {
  if (VxItemModif* record = recordOf(e)) {
    // The size is taken before the swap, while other still holds the incoming points. Only this
    // set's change is recorded.
    QsArray<int> fresh(other.m_points.size(), -1);
    record->set(fresh, 24);
  }
  VxPolyhedricData::swapData(other);
  m_closed.swap(other.m_closed);
  m_starts.swap(other.m_starts);
}

void VxPolylineSetData::cleanPoints(bool detectClosure, VxEntity*) {
  VxPolylineSetData cleaned;
  VxPolylineData polyline;
  for (int i = 0; i < getNumPolylines(); ++i) {
    getPolylineData(i, polyline);
    int removed = 0;
    polyline.cleanPoints(removed, detectClosure);
    // Dropping a polyline shifts the numbers of those after it.
    if (polyline.m_points.size() > 1) cleaned.addPolyline(polyline);
  }
  // The rebuilt set was given points, flags and offsets only, so normals held before do not
  // survive.
  swapData(cleaned);
}

void VxPolylineSetData::reversePoints() {
  // Each run is reversed within its own bounds, so offsets and flags stay valid. A closed a, b, c
  // becomes c, b, a and now starts at its former last point.
  for (int i = 0; i < getNumPolylines(); ++i)
    std::reverse(m_points.vbegin() + m_starts[i], m_points.vbegin() + m_starts[i + 1]);
}
