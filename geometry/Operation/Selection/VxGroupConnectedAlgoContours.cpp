/*
 * Turns edge lists and face selections into closed contours, edge paths and polylines. One sweep
 * over the edges finds the boundary of a selection and either sets bits or collects edges turned
 * to follow their selected face. Those edges are then walked into loops, which relies on the
 * turning because the walk leaves a point only through edges that start there. Polylines come from
 * directed edge paths or straight from lists of point indices. Some functions keep static scratch
 * arrays, so their calls must not overlap.
 */
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"

#include <algorithm>

namespace VxSel = VxSelectionTopology;

namespace {

// Calls take(i, entry) for every boundary edge i and the entry of its selected face; false when
// the cache does not describe the edge list.
template <class Take>
bool forBoundaryEdges(const QsBoolArray& selectedFaces, const QsArray<VxEdgeData>* edges,
                      const VxEdge2FacesCacheData* edgeFaces, Take take) {
  // Faces are looked up by edge index, so the cache must hold exactly as many edges as the list;
  // otherwise take is not called at all.
  if (!edges || !edgeFaces || edgeFaces->getNumEdges() != edges->size()) return false;
  for (int i = 0; i < edges->size(); ++i) {
    const DirIndex* faces;
    int count;
    edgeFaces->getFaces(faces, count, i);
    auto selected = [&](const DirIndex& d) { return d.getIndex() >= 0 && selectedFaces.get(d.getIndex()); };
    if (count == 1) {
      if (selected(faces[0])) take(i, faces[0]);
    } else if (count == 2) {
      // With two faces the edge is on the boundary only when exactly one is selected. An edge with
      // no face, or with three or more, matches neither branch and is not reported.
      if (selected(faces[0]) != selected(faces[1])) take(i, selected(faces[0]) ? faces[0] : faces[1]);
    }
  }
  return true;
}

}  // namespace

// Follows free edges from point to point and cuts off a loop each time the walk meets itself, so a
// contour never repeats a point. For edges (0,1), (1,2), (2,1), (1,0) the walk 0, 1, 2 returns to
// 1 and emits 1, 2; it goes on from 1 to 0 and emits 0, 1, leaving blocks 0, 2, 4.
bool VxGroupConnectedAlgo::buildContoursFromEdges(const QsArray<VxEdgeData>& edges, KTGroup<int>& contours,
                                                  int pointCount) {
  contours.setBlocksBuilt(true);
  QsArray<int>& blocks = contours.getBlocksEdit();
  QsArray<int>& indices = contours.getIndicesEdit();
  blocks.assign(1, 0);
  indices.clear();
  if (pointCount == -1) {
    pointCount = 0;
    for (const VxEdgeData& e : edges) pointCount = std::max({pointCount, e.getFirst() + 1, e.getSecond() + 1});
  }
  // The arrays below are indexed by point without further tests, so a point out of range ends the
  // call here, with contours already emptied.
  for (const VxEdgeData& e : edges)
    if (e.getFirst() < 0 || e.getSecond() < 0 || e.getFirst() >= pointCount || e.getSecond() >= pointCount)
      return false;
  // The edges leaving each point, in increasing edge order (a counting sort); next[p] is the
  // first of them that may still be free: a bucket is only ever taken from its front.
  const int numEdges = edges.size();
  QsArray<int> start(pointCount + 1, 0);
  for (const VxEdgeData& e : edges) ++start[e.getFirst() + 1];
  for (int p = 0; p < pointCount; ++p) start[p + 1] += start[p];
  QsArray<int> bucket(numEdges, 0);
  // While the buckets are filled, next is the write cursor and ends up past each bucket; hence the
  // reset from start afterwards.
  QsArray<int> next(start);
  for (int i = 0; i < numEdges; ++i) bucket[next[edges[i].getFirst()]++] = i;
  next = start;
  QsBoolArray free(numEdges, true);
  int numFree = numEdges;
  // The place of each point on the current walk, -1 when it is not on it. The walked points
  // are unmarked as the walk shortens, so one array serves every walk.
  QsArray<int> place(pointCount, -1);
  QsArray<int> walk;
  int lowestFree = 0;
  for (;;) {
    while (lowestFree < numEdges && !free.getNoSizeTest(lowestFree)) ++lowestFree;
    if (lowestFree == numEdges) return true;
    const int s = edges[lowestFree].getFirst();
    walk.clear();
    walk.push_back(s);
    place[s] = 0;
    for (;;) {
      const int p = walk.back();
      while (next[p] < start[p + 1] && !free.getNoSizeTest(bucket[next[p]])) ++next[p];
      // No free edge leaves p, so the walk cannot close. The result is true only if every edge has
      // been taken; points still on the walk are not written.
      if (next[p] == start[p + 1]) {
        for (int q : walk) place[q] = -1;
        if (numFree == 0) return true;
        return false;
      }
      const int e = bucket[next[p]++];
      free.clear(e);
      --numFree;
      const int q = edges[e].getSecond();
      if (place[q] < 0) {
        place[q] = walk.size();
        walk.push_back(q);
        continue;
      }
      const int at = place[q];
      indices.insert(indices.vend(), walk.vbegin() + at, walk.vend());
      blocks.push_back(indices.size());
      // The walk resumes from q, so q stays marked and only the points after it are released.
      for (int k = at + 1; k < walk.size(); ++k) place[walk[k]] = -1;
      walk.resize(at + 1);
      // Back at its starting point the walk ends even if s has more free edges; a later walk picks
      // those up.
      if (at == 0) {
        place[q] = -1;
        break;
      }
    }
  }
}

// Appends to boundary without clearing it. An edge (3, 7) whose selected face has the direction
// bit set is stored as (7, 3).
bool VxGroupConnectedAlgo::findBoundaryEdges(QsArray<VxEdgeData>& boundary, const QsBoolArray& selectedFaces,
                                             const QsArray<VxEdgeData>* edges,
                                             const VxEdge2FacesCacheData* edgeFaces) {
  return forBoundaryEdges(selectedFaces, edges, edgeFaces, [&](int i, const DirIndex& entry) {
    const VxEdgeData& e = (*edges)[i];
    VxEdgeData oriented;
    // The selected face runs the edge from its second point to its first when the bit is set.
    if (entry.getDir() != 0)
      oriented.setInOrder(e.getSecond(), e.getFirst());
    else
      oriented.setInOrder(e.getFirst(), e.getSecond());
    boundary.push_back(oriented);
  });
}

bool VxGroupConnectedAlgo::findBoundaryEdges(QsBoolArray& boundaryBits, const QsBoolArray& selectedFaces,
                                             const QsArray<VxEdgeData>* edges,
                                             const VxEdge2FacesCacheData* edgeFaces) {
  return forBoundaryEdges(selectedFaces, edges, edgeFaces,
                          [&](int i, const DirIndex&) { boundaryBits.setAutoResize(i); });
}

bool VxGroupConnectedAlgo::buildPolylinesByBoundary(KTGroup<int>& contours, const QsBoolArray& selectedFaces,
                                                    const QsArray<VxEdgeData>* edges,
                                                    const VxEdge2FacesCacheData* edgeFaces, int pointCount) {
  // Kept between calls with its capacity: not re-entrant.
  static QsArray<VxEdgeData> boundary;
  boundary.clear();
  // A failure here leaves contours as it was, since only the walk writes to it.
  if (!findBoundaryEdges(boundary, selectedFaces, edges, edgeFaces)) return false;
  return buildContoursFromEdges(boundary, contours, pointCount);
}

bool VxGroupConnectedAlgo::findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                                         QsArray<VxPolylineData>& polylines) {
  for (const VxEdgeData& e : edges)
    if (e.getFirst() < 0 || e.getSecond() < 0 || e.getFirst() >= points.size() || e.getSecond() >= points.size())
      return false;
  static KTGroup<DirIndex> paths;
  paths.clear();
  if (!findEdgePaths(points, edges, paths)) return false;
  polylines.resize(paths.getNumGroups());
  for (int k = 0; k < paths.getNumGroups(); ++k) {
    const DirIndex* entries = paths.getGroupStart(k);
    const int n = paths.getGroupSize(k);
    VxPolylineData& polyline = polylines[k];
    polyline.m_points.clear();
    int start = 0, end = 0;
    // Every path needs at least one entry, because its first and last entries are read without a
    // size test.
    VxSel::endsOf(start, end, entries[0], edges);
    int last = 0, lastEnd = 0;
    VxSel::endsOf(last, lastEnd, entries[n - 1], edges);
    // A closed path omits its last end, which equals its start: edges 0-1, 1-2, 2-0 give the three
    // points 0, 1, 2.
    polyline.m_closed = lastEnd == start;
    polyline.m_points.push_back(points[start]);
    for (int j = 0; j < (polyline.m_closed ? n - 1 : n); ++j) {
      VxSel::endsOf(start, end, entries[j], edges);
      polyline.m_points.push_back(points[end]);
    }
  }
  return true;
}

bool VxGroupConnectedAlgo::findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                                         const QsArray<int>& edgeIndices, QsArray<VxPolylineData>& polylines) {
  static QsArray<VxEdgeData> listed;
  listed.clear();
  for (int e : edgeIndices) {
    // One bad index fails the call before polylines is touched.
    if (!VxSel::isEdge(edges, e)) return false;
    listed.push_back(edges[e]);
  }
  return findEdgePaths(points, listed, polylines);
}

// Appends to the points already in polyline, but overwrites its closed flag. All indices are
// checked first, so a failure changes nothing.
bool VxGroupConnectedAlgo::createPolylinesFromIndices(VxPolylineData& polyline, const QsArray<int>& pointIndices,
                                                      bool closed, const QsArray<Vector3f>& points) {
  for (int i : pointIndices)
    if (i < 0 || i >= points.size()) return false;
  polyline.m_closed = closed;
  polyline.m_points.reserve(polyline.m_points.size() + pointIndices.size());
  for (int i : pointIndices) polyline.m_points.push_back(points[i]);
  return true;
}

bool VxGroupConnectedAlgo::createPolylinesFromIndices(QsArray<VxPolylineData>& polylines,
                                                      const QsArray<QsArray<int>>& pointIndexLists, bool closed,
                                                      const QsArray<Vector3f>& points) {
  // Checking every list before the first push means a failure adds no polylines, and lets the
  // result of the inner call be ignored.
  for (const QsArray<int>& list : pointIndexLists)
    for (int i : list)
      if (i < 0 || i >= points.size()) return false;
  for (const QsArray<int>& list : pointIndexLists) {
    polylines.push_back(VxPolylineData());
    VxPolylineData& polyline = polylines.back();
    polyline.clearData();
    createPolylinesFromIndices(polyline, list, closed, points);
  }
  return true;
}
