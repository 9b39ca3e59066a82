/*
 * Moves the points of a curve or mesh in the caller's own array, once per level. Each public entry
 * point checks that there are points and picks one of two methods by mode; the mesh methods first
 * run meshInputsFit, so their loops can index the adjacency lists without further tests. The relax
 * methods fill a second array and copy it back, while the mid-mid methods fix all midpoints or
 * face centres before moving points, so no point sees a neighbour already moved in the same level.
 * relaxMesh selects by edge flags, the other three by point flags.
 */
#include "geometry/Operation/Deformation/VxSoftenAlgo.h"

#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxPointBounds.h"

namespace {

// The offsets give every one of count points a run inside the list.
template <class T>
bool adjacencyFits(const QsArray<int>& offsets, const QsArray<T>& list, int count) {
  // Point p's run is offsets[p] to offsets[p + 1], so count points need count + 1 offsets.
  if (offsets.size() < count + 1 || offsets[0] != 0) return false;
  for (int p = 0; p < count; ++p)
    if (offsets[p + 1] < offsets[p]) return false;
  // The offsets never decrease, so checking the last one bounds every run.
  return offsets[count] <= list.size();
}

}  // namespace

// Only the lowest set bit matters: if it lies at or past count, the selection is treated as empty
// and the callers take everything.
bool VxSoftenAlgo::anySet(const QsBoolArray& flags, int count) const {
  const int first = flags.findFirst(true);
  return first >= 0 && first < count;
}

void VxSoftenAlgo::softenCurve() {
  if (!m_points || m_count <= 0) return;
  if (m_mode != 0)
    midMidCurve();
  else
    relaxCurve();
}

void VxSoftenAlgo::softenMesh() {
  if (!m_points || m_count <= 0) return;
  if (m_mode != 0)
    midMidMesh();
  else
    relaxMesh();
}

void VxSoftenAlgo::relaxCurve() {
  const int n = m_count;
  const bool all = !anySet(m_pointFlags, n);
  // Half the coefficient times the sum of both neighbour offsets is the coefficient times their
  // mean: with p at 0, neighbours at 2 and 4 and coefficient 1, the point moves to 3.
  const float half = m_coefficient * 0.5f;
  QsArray<Vector3f> next(n);
  for (int level = 0; level < m_level; ++level) {
    for (int i = 0; i < n; ++i) {
      const Vector3f& p = m_points[i];
      // The ends of an open curve lack a neighbour and stay; a closed curve wraps round instead.
      const bool end = !m_closed && (i == 0 || i == n - 1);
      if (end || !(all || m_pointFlags.get(i))) {
        next[i] = p;
        continue;
      }
      const Vector3f& before = m_points[i == 0 ? n - 1 : i - 1];
      const Vector3f& after = m_points[i == n - 1 ? 0 : i + 1];
      next[i] = p + ((before - p) + (after - p)) * half;
    }
    // Copied only after the whole pass, since later points still read the old positions of earlier
    // ones.
    std::copy(next.vbegin(), next.vend(), m_points);
  }
}

void VxSoftenAlgo::midMidCurve() {
  const int n = m_count;
  const bool all = !anySet(m_pointFlags, n);
  QsArray<Vector3f> mid(n);
  for (int level = 0; level < m_level; ++level) {
    // mid[i] lies between points i and i + 1; the wrapped last one is read only for closed curves.
    for (int i = 0; i < n; ++i) mid[i] = (m_points[i] + m_points[(i + 1) % n]) / 2.0f;
    const int first = m_closed ? 0 : 1;
    // An open curve of one or two points gives an empty range, so nothing moves.
    const int last = m_closed ? n - 1 : n - 2;
    for (int i = first; i <= last; ++i) {
      if (!(all || m_pointFlags.get(i))) continue;
      // The target is (before + 2p + after) / 4, half as far as relaxing: p at 0 with neighbours 2
      // and 4 has midpoints 1 and 2 and target 1.5.
      const Vector3f m = (mid[i == 0 ? n - 1 : i - 1] + mid[i]) / 2.0f;
      // Writing in place is fine here because the loop reads only the stored midpoints and the
      // point itself.
      m_points[i] += (m - m_points[i]) * m_coefficient;
    }
  }
}

bool VxSoftenAlgo::meshInputsFit(bool needFaces) const {
  if (!m_edges || !m_pointEdges || !m_pointFaces) return false;
  const QsArray<int>& edgeOffsets = m_pointEdges->getOffsets();
  const QsArray<DirIndex>& edgeList = m_pointEdges->getList();
  if (!adjacencyFits(edgeOffsets, edgeList, m_count)) return false;
  if (!adjacencyFits(m_pointFaces->getOffsets(), m_pointFaces->getList(), m_count)) return false;
  for (int k = 0; k < edgeOffsets[m_count]; ++k) {
    const int edge = edgeList[k].getIndex();
    if (edge < 0 || edge >= m_edges->size()) return false;
    const VxEdgeData& e = (*m_edges)[edge];
    if (e.getFirst() < 0 || e.getFirst() >= m_count || e.getSecond() < 0 || e.getSecond() >= m_count)
      return false;
  }
  // Relaxing needs the face adjacency only for its counts, so the face description is checked for
  // mid-mid alone.
  if (!needFaces) return true;
  if (!m_faces || m_faces->getNumFaces() < 0 || !m_faces->getLoops() || !m_faces->getVertices()) return false;
  const QsArray<int>& faces = *m_faces->getFaces();
  const QsArray<int>& loops = *m_faces->getLoops();
  const QsArray<int>& vertices = *m_faces->getVertices();
  const int numFaces = m_faces->getNumFaces();
  const QsArray<int>& faceList = m_pointFaces->getList();
  for (int k = 0; k < m_pointFaces->getOffsets()[m_count]; ++k)
    if (faceList[k] < 0 || faceList[k] >= numFaces) return false;
  // Every face's first loop must lie in the slot list and name points in range.
  for (int f = 0; f < numFaces; ++f) {
    const int loop = faces[f];
    // Each face must own at least one loop, and that loop needs a following entry to mark its end.
    if (loop < 0 || loop + 1 >= loops.size() || faces[f + 1] <= loop) return false;
    const int a = loops[loop], b = loops[loop + 1];
    // An empty loop (a equal to b) is accepted; midMidMesh handles it when taking centres.
    if (a < 0 || b < a || b > vertices.size()) return false;
    for (int v = a; v < b; ++v)
      if (vertices[v] < 0 || vertices[v] >= m_count) return false;
  }
  return true;
}

void VxSoftenAlgo::relaxMesh() {
  if (!meshInputsFit(false)) return;
  const int n = m_count;
  const QsArray<int>& edgeOffsets = m_pointEdges->getOffsets();
  const QsArray<DirIndex>& edgeList = m_pointEdges->getList();
  const QsArray<int>& faceOffsets = m_pointFaces->getOffsets();
  const bool allEdges = !anySet(m_edgeFlags, m_edges->size());
  QsArray<Vector3f> next(n);
  for (int level = 0; level < m_level; ++level) {
    for (int i = 0; i < n; ++i) {
      const Vector3f& p = m_points[i];
      // Set before the freeze test, because the copy back overwrites every point, frozen ones
      // included.
      next[i] = p;
      const int numEdges = edgeOffsets[i + 1] - edgeOffsets[i];
      // Around an interior point edges and faces alternate and their counts match; a boundary
      // point with 3 edges and 2 faces is kept.
      if (m_freeze && numEdges != faceOffsets[i + 1] - faceOffsets[i]) continue;
      Vector3f sum;
      int k = 0;
      for (int a = edgeOffsets[i]; a < edgeOffsets[i + 1]; ++a) {
        const int edge = edgeList[a].getIndex();
        if (!allEdges && !m_edgeFlags.get(edge)) continue;
        sum += m_points[(*m_edges)[edge].otherIndex(i)] - p;
        ++k;
      }
      // One usable edge is scaled like several: the point goes the coefficient's share of the
      // way, not onto the edge's other end.
      if (k >= 1) sum *= m_coefficient / static_cast<float>(k);
      next[i] = p + sum;
    }
    std::copy(next.vbegin(), next.vend(), m_points);
  }
}

void VxSoftenAlgo::midMidMesh() {
  if (!meshInputsFit(true)) return;
  const int n = m_count;
  const int numFaces = m_faces->getNumFaces();
  const QsArray<int>& edgeOffsets = m_pointEdges->getOffsets();
  const QsArray<DirIndex>& edgeList = m_pointEdges->getList();
  const QsArray<int>& faceOffsets = m_pointFaces->getOffsets();
  const QsArray<int>& faceList = m_pointFaces->getList();
  const QsArray<int>& faces = *m_faces->getFaces();
  const QsArray<int>& loops = *m_faces->getLoops();
  const QsArray<int>& vertices = *m_faces->getVertices();
  const bool all = !anySet(m_pointFlags, n);
  QsArray<Vector3f> centres(numFaces);
  QsArray<Vector3f> target(n);
  QsBoolArray moves(n, false);
  for (int level = 0; level < m_level; ++level) {
    for (int f = 0; f < numFaces; ++f) {
      const int loop = faces[f];
      const int count = loops[loop + 1] - loops[loop];
      // Centres use the face's first loop only, the one meshInputsFit has checked.
      getFaceCenter(centres[f], count > 0 ? vertices.begin() + loops[loop] : nullptr, count, m_points);
    }
    moves.clearAll();
    for (int i = 0; i < n; ++i) {
      if (!(all || m_pointFlags.get(i))) continue;
      const int f = faceOffsets[i + 1] - faceOffsets[i];
      // A point without faces has no target, and the division below would be by zero.
      if (f == 0) continue;
      int j = edgeOffsets[i + 1] - edgeOffsets[i];
      // With a selection, only edges leading to selected points count. An interior point with 4
      // faces and one unselected neighbour gets j = 3, so freezing holds it as selection border.
      if (!all) {
        j = 0;
        for (int a = edgeOffsets[i]; a < edgeOffsets[i + 1]; ++a)
          if (m_pointFlags.get((*m_edges)[edgeList[a].getIndex()].otherIndex(i))) ++j;
      }
      if (m_freeze && j != f) continue;
      Vector3f sum;
      for (int a = faceOffsets[i]; a < faceOffsets[i + 1]; ++a) sum += centres[faceList[a]];
      target[i] = sum / static_cast<float>(f);
      moves.set(i);
    }
    // Points not marked in moves have no valid target this level and must be skipped.
    for (int i = 0; i < n; ++i)
      if (moves.get(i)) m_points[i] += (target[i] - m_points[i]) * m_coefficient;
  }
}
