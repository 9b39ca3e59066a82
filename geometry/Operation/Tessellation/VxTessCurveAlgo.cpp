/*
 * Rebuilds polylines with extra points inside chosen segments, or inserts a single point in place.
 * Both rebuilding methods share one walk that copies the input and calls back per segment with its
 * number and end points; the callback appends the inner points directly to the output. Because
 * appending fixes the order, the callback must run between the pushes of a segment's two ends.
 */
#include "geometry/Operation/Tessellation/VxTessCurveAlgo.h"

#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <algorithm>
#include <functional>

namespace {

// Copies in into out segment by segment; after each segment's first point (for the closing
// segment after the last point) insert(segmentNumber, from, to) appends the inner points.
void refineSegments(VxPolylineSetData& out, const VxPolylineSetData& in, int extraPoints,
                    const std::function<void(int, const Vector3f&, const Vector3f&)>& insert) {
  // Clearing out would destroy the input when both are the same set, so the walk reads from a
  // copy.
  if (&out == &in) {
    const VxPolylineSetData copy(in);
    refineSegments(out, copy, extraPoints, insert);
    return;
  }
  out.clearData();
  out.m_points.reserve(in.getNumPoints() + std::max(extraPoints, 0));
  out.m_starts = in.m_starts;
  out.m_closed = in.m_closed;
  const Vector3f* pts = in.m_points.begin();
  int j = 0;
  for (int p = 0; p < in.getNumPolylines(); ++p) {
    const int s = in.m_starts[p];
    const int m = in.m_starts[p + 1] - s;
    const bool closed = in.getClosure(p) && m >= 2;
    const int base = j;
    for (int k = 0; k + 1 < m; ++k) {
      out.m_points.push_back(pts[s + k]);
      insert(j, pts[s + k], pts[s + k + 1]);
      // Skips base + 1, which belongs to the closing segment. A closed triangle at base 0 gives 0
      // and 2 here, 1 for the closing segment, and leaves j at 3 for the next polyline.
      j += closed && k == 0 ? 2 : 1;
    }
    if (m > 0) out.m_points.push_back(pts[s + m - 1]);
    if (closed) insert(base + 1, pts[s + m - 1], pts[s]);
    out.m_starts[p + 1] = out.m_points.size();
  }
}

// Must agree with the numbering in refineSegments, since the result bounds the accepted segment
// numbers.
int segmentCount(const VxPolylineSetData& in) {
  int count = 0;
  for (int p = 0; p < in.getNumPolylines(); ++p) {
    const int m = in.m_starts[p + 1] - in.m_starts[p];
    if (m >= 2) count += in.getClosure(p) ? m : m - 1;
  }
  return count;
}

}  // namespace

void VxTessCurveAlgo::preciseTesselate(VxPolylineSetData& set, const Vector3f& p, int index) {
  if (index < 0 || index > set.getNumPoints()) return;
  for (int i = 0; i < set.getNumPolylines(); ++i) {
    if (index >= set.m_starts[i] && index < set.m_starts[i + 1]) {
      const int position = index + 1;
      const int count = 1;
      set.insertPoints(i, 1, &position, &count, &p);
      return;
    }
  }
}

void VxTessCurveAlgo::regularTesselate(VxPolylineSetData& out, const VxPolylineSetData& in, int n,
                                       const QsBoolArray* segments) {
  if (!segments || n <= 0) return;
  QsArray<int> set;
  segments->getIndexesSet(set);
  const long long extra = (long long)n * set.size();
  // The total only sizes the reservation, so a huge one is passed as 0 and the points are still
  // added.
  refineSegments(out, in, extra > (1 << 28) ? 0 : int(extra), [&](int number, const Vector3f& a, const Vector3f& b) {
    if (!segments->get(number)) return;
    // Dividing by n + 1 keeps both ends out: n = 3 gives 0.25, 0.5 and 0.75.
    for (int t = 1; t <= n; ++t) out.m_points.push_back(a + (b - a) * (float(t) / float(n + 1)));
  });
}

void VxTessCurveAlgo::preciseTesselate(VxPolylineSetData& out, const VxPolylineSetData& in,
                                       const QsArray<Vector3f>& points, const QsArray<int>& segmentOf) {
  if (segmentOf.empty() || segmentOf[0] < 0) return;
  // The points of each segment, in list order.
  const int segments = segmentCount(in);
  const int listed = std::min(points.size(), segmentOf.size());
  // Counting sort: segmentOf {2, 0, 2} with 3 segments gives starts {0, 1, 1, 3} and order {1, 0,
  // 2}.
  QsArray<int> starts(segments + 1, 0);
  for (int k = 0; k < listed; ++k)
    if (segmentOf[k] >= 0 && segmentOf[k] < segments) ++starts[segmentOf[k] + 1];
  for (int s = 0; s < segments; ++s) starts[s + 1] += starts[s];
  QsArray<int> order(starts[segments], 0);
  // Separate write cursors leave starts intact for the lookup below.
  QsArray<int> fill(starts.begin(), starts.end() - 1);
  for (int k = 0; k < listed; ++k)
    if (segmentOf[k] >= 0 && segmentOf[k] < segments) order[fill[segmentOf[k]]++] = k;
  refineSegments(out, in, order.size(), [&](int number, const Vector3f&, const Vector3f&) {
    for (int r = starts[number]; r < starts[number + 1]; ++r) out.m_points.push_back(points[order[r]]);
  });
}
