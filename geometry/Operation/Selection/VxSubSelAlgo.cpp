/*
 * Answers small questions about a polygon mesh by searching short runs of its arrays: where a
 * point or UV sits in a face, which elements lie beside an edge, what two elements share, and
 * which edge joins two points. The public functions check the indices they are given, fetch the
 * runs from the face set or a cache, and hand the common searches to the local helpers. Failure is
 * reported by the return value, but what happens to the outputs differs: some are reset first,
 * some are left alone and some lists are appended to. The one state kept between calls is a
 * counter buffer, which is reset on entry.
 */
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"

#include <algorithm>

namespace VxSel = VxSelectionTopology;

namespace {

// The first corner of the face (all loops) that matches; vertex and position -1 when none.
template <class Match>
bool findCorner(int& vertex, int& position, int face, const VxFaceSetData& faceSet, Match match) {
  // Set before the face check, so a bad face index and a missing corner look the same to the
  // caller. If a face holds the match more than once, its lowest corner is returned.
  vertex = -1;
  position = -1;
  if (!VxSel::isFace(faceSet, face)) return false;
  int begin, end;
  VxSel::corners(faceSet, face, begin, end);
  for (int v = begin; v < end; ++v) {
    if (match(v)) {
      vertex = v;
      // The position counts from the face's first corner, while the vertex indexes the whole
      // vertex array; cornerNeighbours needs both.
      position = v - begin;
      return true;
    }
  }
  return false;
}

// The neighbours of a found corner in the face's run of corners, all loops as one cycle.
void cornerNeighbours(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int vertex, int position,
                      int face, const VxFaceSetData& faceSet) {
  int begin, end;
  VxSel::corners(faceSet, face, begin, end);
  const int n = end - begin;
  // The two ends wrap around. For a face with corners 8 to 11, n is 4: vertex 8 at position 0 has
  // the previous vertex 8 + 4 - 1 = 11, and vertex 11 at position 3 has the next vertex 11 - 4 + 1
  // = 8. In a face with a hole, the last outer corner is therefore followed by the first hole
  // corner.
  prevVertex = position == 0 ? vertex + n - 1 : vertex - 1;
  nextVertex = position == n - 1 ? vertex - n + 1 : vertex + 1;
  prevPoint = faceSet.m_vertices[prevVertex];
  nextPoint = faceSet.m_vertices[nextVertex];
}

// The UV index array covers the face's corners.
bool uvIndicesCover(const VxFaceSetData& faceSet, int face) {
  // Needs a face index already checked, since the corner range is read from the face's offsets. It
  // vouches for the length of the index array, not for the UV indices stored in it.
  int begin, end;
  VxSel::corners(faceSet, face, begin, end);
  return faceSet.m_texCoords.m_hasUV && faceSet.m_texCoords.m_indices.size() >= end;
}

// The first element of a (in order) whose key some element of b shares: its key.
template <class T, class Key>
bool firstCommonKey(int& common, const T* a, int countA, const T* b, int countB, Key key) {
  // The result follows the order of a, not of b, so swapping the two lists can change which shared
  // key is returned. Without a match, or with an empty list, common is not written.
  for (int i = 0; i < countA; ++i)
    for (int j = 0; j < countB; ++j)
      if (key(a[i]) == key(b[j])) {
        common = key(a[i]);
        return true;
      }
  return false;
}

// Drops the direction, so two entries for one edge match even when the faces run along it in
// opposite ways.
int entryIndex(const DirIndex& d) { return d.getIndex(); }

int plainIndex(int i) { return i; }

template <class T>
void runOf(const VxPointAdjacencyCacheData<T>& cache, int point, int& begin, int& end) {
  // An unknown point gets an empty run, so callers can loop without a test of their own. With
  // offsets {0, 3, 5}, point 1 has the run 3 to 5 and point 2 is refused, because its end offset
  // does not exist.
  begin = end = 0;
  if (!VxSel::isPoint(cache, point)) return;
  begin = cache.m_offsets[point];
  end = cache.m_offsets[point + 1];
}

}  // namespace

bool VxSubSelAlgo::findVertexFromPointIndInFace(int& vertex, int& position, int point, int face,
                                                const VxFaceSetData& faceSet) {
  return findCorner(vertex, position, face, faceSet, [&](int v) { return faceSet.m_vertices[v] == point; });
}

bool VxSubSelAlgo::findVertexFromPointInFace(int& vertex, int& position, const Vector3f& p, int face,
                                             const VxFaceSetData& faceSet) {
  const QsArray<Vector3f>& points = faceSet.m_points;
  return findCorner(vertex, position, face, faceSet, [&](int v) {
    const int point = faceSet.m_vertices[v];
    // The coordinates compare without tolerance, so a position that was recomputed with rounding
    // may not match. Corners whose point index is outside the point array are passed over.
    return point >= 0 && point < points.size() && points[point].x() == p.x() && points[point].y() == p.y() &&
           points[point].z() == p.z();
  });
}

bool VxSubSelAlgo::findVertexFromUVIndInFace(int& vertex, int& position, int uvIndex, int face,
                                             const VxFaceSetData& faceSet) {
  // Set here as well as in findCorner, because the check below can return before findCorner runs.
  vertex = position = -1;
  if (!VxSel::isFace(faceSet, face) || !uvIndicesCover(faceSet, face)) return false;
  const QsArray<int>& indices = faceSet.m_texCoords.m_indices;
  // Reading indices[v] needs no bounds test, as uvIndicesCover has already compared the array's
  // size with the end of the face.
  return findCorner(vertex, position, face, faceSet, [&](int v) { return indices[v] == uvIndex; });
}

bool VxSubSelAlgo::findVertexFromUVInFace(int& vertex, int& position, const Vector2f& uv, int face,
                                          const VxFaceSetData& faceSet) {
  vertex = position = -1;
  if (!VxSel::isFace(faceSet, face) || !uvIndicesCover(faceSet, face)) return false;
  const QsArray<int>& indices = faceSet.m_texCoords.m_indices;
  const QsArray<Vector2f>& uvs = faceSet.m_texCoords.m_uv;
  return findCorner(vertex, position, face, faceSet, [&](int v) {
    const int i = indices[v];
    // Corners with different UV indices but equal values both qualify, so this can find a corner
    // that a search by index would not.
    return i >= 0 && i < uvs.size() && uvs[i].x() == uv.x() && uvs[i].y() == uv.y();
  });
}

bool VxSubSelAlgo::findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex,
                                           int& vertex, int point, int face, const VxFaceSetData& faceSet) {
  int position;
  if (!findVertexFromPointIndInFace(vertex, position, point, face, faceSet)) return false;
  // The search supplies the vertex and position as a matching pair, which the wrap-around
  // arithmetic in cornerNeighbours depends on.
  cornerNeighbours(prevPoint, nextPoint, prevVertex, nextVertex, vertex, position, face, faceSet);
  return true;
}

bool VxSubSelAlgo::findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex,
                                           int& vertex, const Vector3f& p, int face, const VxFaceSetData& faceSet) {
  int position;
  if (!findVertexFromPointInFace(vertex, position, p, face, faceSet)) return false;
  cornerNeighbours(prevPoint, nextPoint, prevVertex, nextVertex, vertex, position, face, faceSet);
  return true;
}

bool VxSubSelAlgo::findPrevNextEdgeInFace(DirIndex*& prev, DirIndex*& next, int edge, int face,
                                          const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges) {
  prev = next = nullptr;
  const DirIndex* entries;
  int count;
  if (!VxSel::loopEdges(entries, count, faceSet, faceEdges, face, 0) || count <= 0) return false;
  // The last match wins, as the entries are walked with the previous one trailing.
  const DirIndex* s = entries + count - 1;
  // Starting with the last entry as the previous one handles the wrap. In the loop {5, 6, 7, 8},
  // edge 5 gets prev = 8 on the first pass and next = 6 on the second.
  for (int k = 0; k < count; ++k) {
    const DirIndex* r = entries + k;
    // Testing the trailing entry first keeps prev from pointing at the edge itself when it fills
    // two neighbouring entries. A loop of one edge sets only next, so the function returns false.
    if (s->getIndex() == edge)
      next = const_cast<DirIndex*>(r);
    else if (r->getIndex() == edge)
      prev = const_cast<DirIndex*>(s);
    s = r;
  }
  return prev && next;
}

bool VxSubSelAlgo::findPrevNextEdgeInFace(int& prevEdge, int& nextEdge, int edge, int face,
                                          const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges) {
  DirIndex* prev;
  DirIndex* next;
  if (!findPrevNextEdgeInFace(prev, next, edge, face, faceSet, faceEdges)) return false;
  prevEdge = prev->getIndex();
  nextEdge = next->getIndex();
  return true;
}

bool VxSubSelAlgo::getOppositeEdgeInFace(int& opposite, int edge, int face, const VxFaceSetData& faceSet,
                                         const VxFaceAsEdgesCacheData& faceEdges) {
  opposite = -1;
  const DirIndex* entries;
  int n;
  if (!VxSel::loopEdges(entries, n, faceSet, faceEdges, face, 0) || n <= 0 || n % 2 != 0) return false;
  for (int c = 0; c < n; ++c) {
    if (entries[c].getIndex() == edge) {
      // The modulo wraps past the end of the loop: in a quad, the edge at position 3 is opposite
      // (3 + 2) % 4 = 1. An odd loop has no such edge and was refused above.
      opposite = entries[(c + n / 2) % n].getIndex();
      return true;
    }
  }
  return false;
}

bool VxSubSelAlgo::getCommonEdgeFrom2Faces(int& edge, int faceA, int faceB, const VxFaceSetData& faceSet,
                                           const VxFaceAsEdgesCacheData& faceEdges) {
  const DirIndex *a, *b;
  int countA, countB;
  // Only first loops are compared, so an edge shared through a hole is not found. Faces with
  // several shared edges give the one that comes first in faceA.
  return VxSel::loopEdges(a, countA, faceSet, faceEdges, faceA, 0) && VxSel::loopEdges(b, countB, faceSet, faceEdges, faceB, 0) &&
         firstCommonKey(edge, a, countA, b, countB, entryIndex);
}

bool VxSubSelAlgo::getAdjEdgeInFace(DirIndex& adjacent, int point, int edge, int face, const VxFaceSetData& faceSet,
                                    const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges) {
  adjacent = DirIndex::fromRaw(-2);
  if (!VxSel::isFace(faceSet, face)) return false;
  // Holes are searched too, unlike in the other edge lookups of a face here.
  for (int l = 0; l < faceSet.getNumLoops(face); ++l) {
    const DirIndex* entries;
    int count;
    if (!VxSel::loopEdges(entries, count, faceSet, faceEdges, face, l) || count <= 0) continue;
    // q trails p by one entry, starting from the last, so at each corner q is the edge arriving
    // and p the edge leaving.
    DirIndex q = entries[count - 1];
    for (int k = 0; k < count; ++k) {
      const DirIndex p = entries[k];
      int start, end;
      if (!VxSel::endsOf(start, end, p, edges)) return false;
      // This relies on the loop's entries running head to tail. With edges 1 to 2, 2 to 3 and 3 to
      // 1 and point 2, the corner is met when p is the second edge and q the first. If neither is
      // the given edge, the search goes on, since a point can occur at more than one corner.
      if (start == point) {
        if (q.getIndex() == edge) {
          adjacent = p;
          return true;
        }
        if (p.getIndex() == edge) {
          adjacent = q;
          // q arrives at the point, so it is turned round to start there, as p already does.
          adjacent.invertDir();
          return true;
        }
      }
      q = p;
    }
  }
  return false;
}

bool VxSubSelAlgo::getAdjEdgeInFace(int& adjacent, int point, int edge, int face, const VxFaceSetData& faceSet,
                                    const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges) {
  DirIndex found;
  // The search fills a local entry, so on failure adjacent keeps its old value rather than the
  // index of the marker entry.
  if (!getAdjEdgeInFace(found, point, edge, face, faceSet, edges, faceEdges)) return false;
  adjacent = found.getIndex();
  return true;
}

bool VxSubSelAlgo::getAdjFaceThroughEdge(int& other, int face, int edge, const VxEdge2FacesCacheData& edgeFaces) {
  // With one face there is no other side, and with three or more it would be ambiguous.
  if (!VxSel::isEdge(edgeFaces, edge) || edgeFaces.getNumFaces(edge) != 2) return false;
  const DirIndex* faces = edgeFaces.getFacesIndexes(edge);
  if (faces[0].getIndex() == face) {
    other = faces[1].getIndex();
    return true;
  }
  if (faces[1].getIndex() == face) {
    other = faces[0].getIndex();
    return true;
  }
  return false;
}

bool VxSubSelAlgo::getCommonFaceFrom2Edges(int& face, int edgeA, int edgeB, const VxEdge2FacesCacheData& edgeFaces) {
  if (!VxSel::isEdge(edgeFaces, edgeA) || !VxSel::isEdge(edgeFaces, edgeB)) return false;
  const DirIndex *a, *b;
  int countA, countB;
  edgeFaces.getFaces(a, countA, edgeA);
  edgeFaces.getFaces(b, countB, edgeB);
  // If the edges share two faces, the first in edgeA's list is returned. An edge compared with
  // itself gives its own first face.
  return firstCommonKey(face, a, countA, b, countB, entryIndex);
}

bool VxSubSelAlgo::getCommonFaceFrom2Points(int& face, int pointA, int pointB,
                                            const VxPoint2FacesCacheData& pointFaces) {
  int beginA, endA, beginB, endB;
  runOf(pointFaces, pointA, beginA, endA);
  runOf(pointFaces, pointB, beginB, endB);
  const int* list = pointFaces.m_list.begin();
  // The runs need no sorting, as every pair is tried until one matches; unknown points have empty
  // runs and give false.
  return firstCommonKey(face, list + beginA, endA - beginA, list + beginB, endB - beginB, plainIndex);
}

bool VxSubSelAlgo::getCommonFacesFrom2Points(QsArray<int>& faces, int pointA, int pointB,
                                             const VxPoint2FacesCacheData& pointFaces) {
  faces.clear();
  int beginA, endA, beginB, endB;
  runOf(pointFaces, pointA, beginA, endA);
  runOf(pointFaces, pointB, beginB, endB);
  const QsArray<int>& list = pointFaces.m_list;
  // Faces come out in the order of pointA's run. A face listed twice in either run is also
  // reported more than once.
  for (int i = beginA; i < endA; ++i)
    for (int j = beginB; j < endB; ++j)
      if (list[i] == list[j]) faces.push_back(list[i]);
  return !faces.empty();
}

bool VxSubSelAlgo::getCommonEdgeFrom2Points(int& edge, int pointA, int pointB, const QsArray<VxEdgeData>& edges,
                                            const VxPoint2EdgesCacheData& pointEdges) {
  edge = -1;
  int begin, end;
  runOf(pointEdges, pointA, begin, end);
  for (int k = begin; k < end; ++k) {
    int start, stop;
    // Only the far end is tested, so the entries in pointA's run must be directed away from
    // pointA. An edge from 3 to 9 is stored forward for point 3 and reversed for point 9, and the
    // far end is then 9 or 3.
    if (VxSel::endsOf(start, stop, pointEdges.m_list[k], edges) && stop == pointB) {
      edge = pointEdges.m_list[k].getIndex();
      return true;
    }
  }
  return false;
}

bool VxSubSelAlgo::getCommonPointsFrom2Faces(QsArray<int>& points, QsArray<int>* verticesA, QsArray<int>* verticesB,
                                             int faceA, int faceB, const VxFaceSetData& faceSet) {
  points.clear();
  if (verticesA) verticesA->clear();
  if (verticesB) verticesB->clear();
  if (!VxSel::isFace(faceSet, faceA) || !VxSel::isFace(faceSet, faceB)) return false;
  int beginA, endA, beginB, endB;
  VxSel::corners(faceSet, faceA, beginA, endA);
  VxSel::corners(faceSet, faceB, beginB, endB);
  // The three lists stay parallel: entry k of each belongs to the same match. Points follow the
  // corner order of faceA, and a point repeated within a face is listed once for each pair of
  // matching corners.
  for (int a = beginA; a < endA; ++a)
    for (int b = beginB; b < endB; ++b)
      if (faceSet.m_vertices[a] == faceSet.m_vertices[b]) {
        points.push_back(faceSet.m_vertices[a]);
        if (verticesA) verticesA->push_back(a);
        if (verticesB) verticesB->push_back(b);
      }
  return !points.empty();
}

bool VxSubSelAlgo::getCommonFacesFromPoints(QsArray<int>& faces, const QsArray<int>& points,
                                            const VxFaceSetData& faceSet, const VxPoint2FacesCacheData& pointFaces,
                                            int missing) {
  // Kept between calls so that a lookup costs the runs it reads, not an allocation.
  static QsArray<int> counters;
  const int numFaces = faceSet.getNumFaces();
  // Each face starts again from zero, so counts left by the previous call cannot add to this one.
  counters.assign(std::max(0, numFaces), 0);
  faces.clear();
  for (int p : points) {
    int begin, end;
    runOf(pointFaces, p, begin, end);
    for (int k = begin; k < end; ++k) {
      const int f = pointFaces.m_list[k];
      // The counters cover only the faces of this face set, so other indices from the cache are
      // skipped.
      if (f < 0 || f >= numFaces) continue;
      // Testing for equality right after the increment stops at the first face to reach its
      // target. A quad with missing = 1 is taken when its third listed point is counted. A target
      // of zero or less is never reached, as counts start at 1, and a point listed twice counts
      // twice.
      if (++counters[f] == faceSet.getNumVertices(f, 0) - missing) {
        faces.push_back(f);
        return true;
      }
    }
  }
  return false;
}

bool VxSubSelAlgo::getCommonFaceFrom2Points(int&, int, int, const VxFaceSetData&) { return false; }

bool VxSubSelAlgo::getCommonFacesFrom2Points(QsArray<int>&, QsArray<int>*, int, int, const VxFaceSetData&) {
  return false;
}

bool VxSubSelAlgo::findEdgesFromPointsInd(QsArray<int>&, const QsArray<int>&, const QsArray<int>&,
                                          const QsArray<VxEdgeData>&) {
  return false;
}

bool VxSubSelAlgo::findEdgeFromPointsInd(int& edge, int pointA, int pointB, const QsArray<VxEdgeData>& edges) {
  edge = -1;
  const VxEdgeData wanted(pointA, pointB);
  // The first edge greater than the wanted pair; the one before it is the candidate.
  const VxEdgeData* after = std::upper_bound(edges.begin(), edges.end(), wanted,
                                             [](const VxEdgeData& a, const VxEdgeData& b) {
                                               return VxEdgeData::comp(a, b) < 0;
                                             });
  // Nothing precedes the first edge, so either the list is empty or all its edges are greater than
  // the wanted one.
  if (after == edges.begin()) return false;
  const VxEdgeData& candidate = *(after - 1);
  if (VxEdgeData::comp(candidate, wanted) != 0) return false;
  // If the wanted edge is at index 1 of three distinct edges, after points to index 2 and the
  // result is 1. Among equal edges the last index is returned.
  edge = static_cast<int>(after - 1 - edges.begin());
  return true;
}

bool VxSubSelAlgo::findEdgeFromPointsVal(int& edge, const Vector3f& a, const Vector3f& b,
                                         const QsArray<VxEdgeData>& edges, const QsArray<Vector3f>& points) {
  edge = -1;
  // Scans all points in order and takes the lowest index at exactly this position; further points
  // at the same place are not tried.
  auto pointAt = [&](const Vector3f& p) {
    for (int i = 0; i < points.size(); ++i)
      if (points[i].x() == p.x() && points[i].y() == p.y() && points[i].z() == p.z()) return i;
    return -1;
  };
  const int ia = pointAt(a);
  const int ib = pointAt(b);
  if (ia < 0 || ib < 0) return false;
  return findEdgeFromPointsInd(edge, ia, ib, edges);
}

bool VxSubSelAlgo::findEdgesFromPointsInd(QsArray<int>& found, const QsArray<VxEdgeData>& wanted,
                                          const QsArray<VxEdgeData>& edges) {
  found.clear();
  for (const VxEdgeData& w : wanted) {
    // A linear scan, so this form works on an unsorted list and takes the first of equal edges.
    for (int e = 0; e < edges.size(); ++e) {
      if (VxEdgeData::comp(edges[e], w) == 0) {
        found.push_back(e);
        break;
      }
    }
  }
  // True even when edges were missing. These are skipped, so found can be shorter than wanted and
  // its entries need not line up with it.
  return true;
}

bool VxSubSelAlgo::findEdgesFromPointsVal(QsArray<int>& found, const QsArray<Vector3f>& starts,
                                          const QsArray<Vector3f>& ends, const QsArray<VxEdgeData>& edges,
                                          const QsArray<Vector3f>& points) {
  // Checked before anything is appended. found is not cleared, so results of several calls can be
  // collected in one list.
  if (starts.size() != ends.size()) return false;
  for (int i = 0; i < starts.size(); ++i) {
    int edge;
    // A pair without an edge is passed over and does not affect the return value.
    if (findEdgeFromPointsVal(edge, starts[i], ends[i], edges, points)) found.push_back(edge);
  }
  return true;
}

bool VxSubSelAlgo::findNewEdgesfromOldEdges(QsArray<int>& found, const QsArray<Vector3f>& newPoints,
                                            const QsArray<VxEdgeData>& newEdges, const QsArray<int>& oldEdgeIds,
                                            const QsArray<Vector3f>& oldPoints, const QsArray<VxEdgeData>& oldEdges) {
  for (int id : oldEdgeIds) {
    if (!VxSel::isEdge(oldEdges, id)) return false;
    const int a = oldEdges[id].getFirst();
    const int b = oldEdges[id].getSecond();
    if (a < 0 || b < 0 || a >= oldPoints.size() || b >= oldPoints.size()) return false;
    int edge;
    // Old indices mean nothing in the new mesh, so the edge is carried across by the positions of
    // its two ends. Both must be unchanged to the last bit of value. On success one new edge has
    // been appended for each old one, in the same order.
    if (!findEdgeFromPointsVal(edge, oldPoints[a], oldPoints[b], newEdges, newPoints)) return false;
    found.push_back(edge);
  }
  return true;
}

void VxSubSelAlgo::dirIndicesToIndices(QsArray<int>& indices, const QsArray<DirIndex>& dirIndices) {
  // The result keeps the length and order of the input; an edge present in both directions appears
  // twice.
  indices.resize(dirIndices.size());
  for (int k = 0; k < dirIndices.size(); ++k) indices[k] = dirIndices[k].getIndex();
}

bool findFirstCommonItem(int& i, int& j, const int* a, int countA, const int* b, int countB) {
  for (int x = 0; x < countA; ++x)
    for (int y = 0; y < countB; ++y)
      if (a[x] == b[y]) {
        // Returns the places of the match, not the shared value. For a = {4, 7} and b = {9, 7, 7},
        // i is 1 and j is 1.
        i = x;
        j = y;
        return true;
      }
  return false;
}

bool findFirstCommonItem(int& i, int& j, const QsArray<int>& a, const QsArray<int>& b) {
  return findFirstCommonItem(i, j, a.begin(), a.size(), b.begin(), b.size());
}
