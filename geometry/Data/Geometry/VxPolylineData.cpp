/*
 * Edits an ordered run of points with a closed flag, and computes tangents on views of such runs.
 * In a closed polyline the last point joins the first without being stored twice, which is why
 * cleaning and appending drop a repeated end point when they set the flag. Views hold pointers
 * into point storage, so an edit that reallocates or shortens the array leaves earlier views
 * stale.
 */
#include "geometry/Data/Geometry/VxPolylineData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <algorithm>
#include <numeric>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxPolylineData, VxPolyhedricData, "PolylineData")

namespace {

// Coincidence of points within one polyline: 0.00001 on each coordinate.
constexpr float s_pointEps = 0.00001f;

}  // namespace

VxPolylineData::VxPolylineData(const VxPolylineDataPtr& view) { copyData(view); }

// Compares point by point from index 0, so the same closed loop started at another point is not
// equal. Normals and the added-point count play no part.
bool VxPolylineData::operator==(const VxPolylineData& other) const {
  if (m_closed != other.m_closed || m_points.size() != other.m_points.size()) return false;
  for (int i = 0; i < m_points.size(); ++i)
    if (!m_points[i].equals(other.m_points[i])) return false;
  return true;
}

void VxPolylineData::clearData(VxEntity*) { VxPolyhedricData::clearData(); }

void VxPolylineData::copyData(const VxPolylineData& other, VxEntity*) {
  VxPolyhedricData::copyData(other);
  m_closed = other.m_closed;
}

void VxPolylineData::swapData(VxPolylineData& other, VxEntity*) {
  VxPolyhedricData::swapData(other);
  std::swap(m_closed, other.m_closed);
}

void VxPolylineData::setClosure(bool closed, VxEntity*) { m_closed = closed; }

void VxPolylineData::copyData(const VxPolylineDataPtr& view, VxEntity*) {
  // Through a copy: the view may look into this polyline's own points.
  QsArray<Vector3f> points(view.m_begin, view.m_end);
  m_points.swap(points);
  m_numAddedPoints = m_points.size();
  m_closed = view.m_closed;
}

void VxPolylineData::reversedCopy(const VxPolylineDataPtr& view, VxEntity* entity) {
  copyData(view, entity);
  m_points.reverse();
}

void VxPolylineData::cleanPoints(int& removed, bool detectClosure, VxEntity*) {
  removed = 0;
  const int n = m_points.size();
  if (n == 0) return;
  int kept = 1;
  for (int i = 1; i < n; ++i) {
    // Compares with the last kept point, not with the direct predecessor, so a chain of tiny steps
    // still keeps a point once it has drifted more than the tolerance.
    if (m_points[i].equalsEps(m_points[kept - 1], s_pointEps))
      ++removed;
    else
      m_points[kept++] = m_points[i];
  }
  if (removed > 0) ++removed;
  // The closed flag stands for the joining edge, so A, B, C, A becomes A, B, C closed.
  if (detectClosure && m_points[0].equalsEps(m_points[kept - 1], s_pointEps)) {
    --kept;
    m_closed = true;
  }
  m_points.resize(kept);
}

// Joins two open polylines at their closest pair of ends, turning one of them round if needed. The
// gap may be of any size; a joint point is left out only when the two ends coincide. Does nothing
// when either polyline is closed.
void VxPolylineData::appendData(const VxPolylineData& other, VxEntity* entity) {
  if (m_closed || other.m_closed) return;
  if (m_points.empty()) {
    copyData(other, entity);
    return;
  }
  if (other.m_points.empty()) return;
  const Vector3f first = m_points[0];
  const Vector3f last = m_points.back();
  const Vector3f otherFirst = other.m_points[0];
  const Vector3f otherLast = other.m_points.back();
  const float ff = (first - otherFirst).norm();
  const float fl = (first - otherLast).norm();
  const float lf = (last - otherFirst).norm();
  const float ll = (last - otherLast).norm();
  const QsArray<Vector3f>& src = other.m_points;
  // On a tie the earlier branch wins: last to last, last to first, first to last, first to first.
  // For (0,0,0), (1,0,0) and an other of (3,0,0), (1,0,0), ll is 0, so the shared point is skipped
  // and only (3,0,0) is appended.
  if (ll <= lf && ll <= fl && ll <= ff) {
    // Last to last: the other's points in reverse order.
    const int skip = isZero(ll) ? 1 : 0;
    for (int k = src.size() - 1 - skip; k >= 0; --k) m_points.push_back(src[k]);
  } else if (lf <= fl && lf <= ff) {
    const int skip = isZero(lf) ? 1 : 0;
    m_points.insert(m_points.vend(), src.vbegin() + skip, src.vend());
  } else if (fl <= ff) {
    const int skip = isZero(fl) ? 1 : 0;
    // The other polyline goes in front in its own order, so it is its last point that may repeat
    // this one's first.
    m_points.insert(m_points.vbegin(), src.vbegin(), src.vend() - skip);
  } else {
    // Reversing puts the own first point at the end, where the other's first can follow it. The
    // joined polyline then runs against the old direction.
    m_points.reverse();
    const int skip = isZero(ff) ? 1 : 0;
    m_points.insert(m_points.vend(), src.vbegin() + skip, src.vend());
  }
  // The free ends may meet as well: A, B, C joined with C, D, A gives A, B, C, D, A, which is
  // stored as A, B, C, D closed.
  if (m_points.size() > 1 && isZero(m_points.back() - m_points[0])) {
    m_points.pop_back();
    m_closed = true;
  }
}

// Makes point start the first one: start 2 turns A, B, C, D into C, D, A, B. The shape is kept
// only for a closed polyline, as the flag is not tested here.
void VxPolylineData::changeClosure(int start, VxEntity*) {
  if (start <= 0 || start >= m_points.size()) return;
  std::rotate(m_points.vbegin(), m_points.vbegin() + start, m_points.vend());
}

void VxPolylineData::insertPoints(int numBlocks, const int* positions, const int* counts, const Vector3f* points,
                                  VxEntity*) {
  if (numBlocks <= 0 || !positions || !counts) return;
  const int n = m_points.size();
  QsArray<int> order;
  order.reserve(numBlocks);
  int total = 0;
  for (int k = 0; k < numBlocks; ++k) {
    // Positions refer to the points before the insertion, and n means after the last. A block left
    // out here takes nothing from points.
    if (positions[k] < 0 || positions[k] > n || counts[k] < 0) continue;
    order.push_back(k);
    total += counts[k];
  }
  if (total > 0 && !points) return;
  // Ascending positions let the old points be copied in one pass; the stable sort keeps blocks at
  // the same position in their given order.
  std::stable_sort(order.vbegin(), order.vend(), [&](int a, int b) { return positions[a] < positions[b]; });
  QsArray<Vector3f> result;
  result.reserve(n + total);
  int copied = 0;
  // The new points are consumed in ascending order of position, not in block order. With positions
  // 2, 0 and counts 1, 1, points[0] goes in at 0 and points[1] at 2.
  const Vector3f* next = points;
  for (int k : order) {
    result.insert(result.vend(), m_points.vbegin() + copied, m_points.vbegin() + positions[k]);
    copied = positions[k];
    result.insert(result.vend(), next, next + counts[k]);
    next += counts[k];
  }
  result.insert(result.vend(), m_points.vbegin() + copied, m_points.vend());
  m_points.swap(result);
  m_numAddedPoints = m_points.size();
}

void VxPolylineData::erasePoints(int numBlocks, const int* positions, const int* counts, VxEntity*) {
  if (numBlocks <= 0 || !positions || !counts) return;
  const int n = m_points.size();
  // Marking first keeps all positions relative to the original points and lets blocks overlap.
  // With 5 points, blocks of 2 at positions 1 and 2 mark 1, 2 and 3, leaving points 0 and 4.
  QsBoolArray removed(n, false);
  for (int k = 0; k < numBlocks; ++k) {
    const int from = std::max(positions[k], 0);
    // The end is counted from the unclamped position, so a block of 3 at -1 removes only points 0
    // and 1.
    const int to = std::min(positions[k] + std::max(counts[k], 0), n);
    for (int i = from; i < to; ++i) removed.set(i);
  }
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!removed.getNoSizeTest(i)) m_points[kept++] = m_points[i];
  m_points.resize(kept);
  m_numAddedPoints = kept;
}

// Views.

void VxPolylineDataPtr::set(const VxPolylineData& polyline) {
  set(polyline.m_points.begin(), polyline.m_points.end(), polyline.m_closed);
}

// Polyline i spans m_starts[i] to m_starts[i + 1]. The index one past the last polyline gives an
// empty view at the end of the points, while other indices out of range give a null view.
void VxPolylineDataPtr::set(const VxPolylineSetData& polylines, int i) {
  const int numPolylines = polylines.getNumPolylines();
  const Vector3f* points = polylines.m_points.begin();
  if (i < 0 || i >= numPolylines) {
    const Vector3f* end = i == numPolylines && points ? points + polylines.m_starts[i] : nullptr;
    set(end, end, false);
    return;
  }
  if (!points) {
    set(nullptr, nullptr, polylines.m_closed.get(i));
    return;
  }
  set(points + polylines.m_starts[i], points + polylines.m_starts[i + 1], polylines.m_closed.get(i));
}

namespace {

// For unit vectors the squared norm of the cross product is the squared sine of the angle, so the
// limit is a sine of 0.01. Opposite directions count as parallel too.
bool nearlyParallel(const Vector3f& a, const Vector3f& b) { return a.cross(b).norm2() < 0.0001f; }

// The blended tangent at a point between the arriving edge (direction b) and the leaving one
// (direction a), both unit vectors.
bool blend(Vector3f& t, Vector3f a, Vector3f b, const Vector3f& chord, int mode) {
  a.normalize();
  b.normalize();
  switch (mode) {
    case 0:
      t = a + b;
      return true;
    case 1:
      t = chord;
      return true;
    case 2:
      // With opposite edges a + b would vanish, so the arriving direction is used instead.
      t = nearlyParallel(a, b) ? b : a + b;
      return true;
    default:
      // An unknown mode leaves t as the caller passed it.
      return false;
  }
}

}  // namespace

void VxPolylineDataPtr::tangentBegin(Vector3f& t, int mode) const {
  const int n = size();
  if (n < 2) return;
  const Vector3f* p = m_begin;
  // An open end has a single edge, so mode has no effect and t keeps that edge's length.
  if (!m_closed) {
    t = p[1] - p[0];
    return;
  }
  // In a closed polyline the last point precedes the first, so the arriving edge is the closing
  // one.
  blend(t, p[1] - p[0], p[0] - p[n - 1], p[1] - p[n - 1], mode);
}

void VxPolylineDataPtr::tangentEnd(Vector3f& t, int mode) const {
  const int n = size();
  if (n < 2) return;
  const Vector3f* p = m_begin;
  if (!m_closed) {
    t = p[n - 1] - p[n - 2];
    return;
  }
  blend(t, p[0] - p[n - 1], p[n - 1] - p[n - 2], p[0] - p[n - 2], mode);
}

void VxPolylineDataPtr::tangentInside(Vector3f& t, int i, int mode) const {
  if (i < 1 || i > size() - 2) return;
  const Vector3f* p = m_begin;
  blend(t, p[i + 1] - p[i], p[i] - p[i - 1], p[i + 1] - p[i - 1], mode);
}

void VxPolylineDataPtr::tangent(Vector3f& t, int i, int mode) const {
  const int n = size();
  if (n <= 1)
    t = Vector3f();
  else if (i <= 0)
    tangentBegin(t, mode);
  else if (i >= n - 1)
    tangentEnd(t, mode);
  else
    tangentInside(t, i, mode);
}

// Rotates the viewed points in place so that point k comes first: k = 1 turns A, B, C into B, C,
// A. The writes reach the storage the view points into, but the closed flag is set on the view
// alone. With k = 0 nothing changes, not even the flag.
bool VxPolylineDataPtr::circularPermutation(int k) {
  if (k == 0) return true;
  const int n = size();
  if (k < 0 || k >= n) return false;
  // Without the copy, early writes would overwrite points that the wrap-around still has to read.
  const QsArray<Vector3f> copy(m_begin, m_end);
  for (int i = 0; i < n; ++i) m_begin[i] = copy[(i + k) % n];
  m_closed = true;
  return true;
}
