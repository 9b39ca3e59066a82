/*
 * Chains the edges of an edge list into polylines, using the point-to-edges table to find the
 * edges that continue from a point. buildLineStrips first computes a direction for each edge with
 * valid points, then walks from edge to edge until no unused one is found at the current point,
 * and closes the strip with an offset. The remaining bits steer both loops: a cleared bit means
 * used or left out, which keeps an edge from being drawn twice and brings the walk to an end.
 */
#include "geometry/Data/Geometry/VxLineStripCacheData.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"

VX_DATA_TYPE_DEFINITIONS(VxLineStripCacheData, VxCacheData, "LineStripCacheData")

void VxLineStripCacheData::build(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                                 const VxPoint2EdgesCacheData& point2Edges) {
  if (m_valid) return;
  buildLineStrips(*this, points, edges, point2Edges);
  m_valid = true;
}

bool VxLineStripCacheData::buildLineStrips(VxLineStripCacheData& cache, const QsArray<Vector3f>& points,
                                           const QsArray<VxEdgeData>& edges,
                                           const VxPoint2EdgesCacheData& point2Edges) {
  const int numEdges = edges.size();
  const int numPoints = points.size();
  const QsArray<int>& offsets = point2Edges.getOffsets();
  const QsArray<DirIndex>& list = point2Edges.getList();
  QsArray<int>& stripPoints = cache.m_stripPoints;
  QsArray<int>& stripOffsets = cache.m_stripOffsets;
  if (stripOffsets.empty()) stripOffsets.push_back(stripPoints.size());

  auto inside = [&](int p) { return p >= 0 && p < numPoints; };
  QsArray<Vector3f> dir(numEdges);
  QsBoolArray remaining(numEdges, true);
  for (int e = 0; e < numEdges; ++e) {
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    if (!inside(a) || !inside(b)) {
      remaining.clear(e);
      continue;
    }
    dir[e] = points[b] - points[a];
    dir[e].normalize();
  }

  const int before = stripPoints.size();
  const int stripsBefore = stripOffsets.size() - 1;
  // Searching on from start is enough, since bits are only cleared in this loop and none below
  // start is still set.
  for (int start = remaining.findFirst(true); start >= 0; start = remaining.findFirst(true, start)) {
    int e = start;
    stripPoints.push_back(edges[e].getFirst());
    int current = edges[e].getSecond();
    bool reversed = false;
    for (;;) {
      stripPoints.push_back(current);
      remaining.clear(e);
      int best = -1;
      int bestDir = 0;
      float bestCos = 0.0f;
      if (current + 1 < offsets.size()) {
        for (int k = offsets[current]; k < offsets[current + 1] && k < list.size(); ++k) {
          const int candidate = list[k].getIndex();
          if (candidate < 0 || candidate >= numEdges || !remaining.getNoSizeTest(candidate)) continue;
          float x = Vector3f::dot(dir[e], dir[candidate]);
          // The stored directions run from first to second point. An edge walked backwards flips
          // the sign and two flips cancel, so x compares the directions of travel: 1 goes straight
          // on, 0 is a right angle, and 0 wins over 1.
          if ((list[k].getDir() != 0) != reversed) x = -x;
          if (best < 0 || x < bestCos) {
            best = candidate;
            bestDir = list[k].getDir();
            bestCos = x;
          }
        }
      }
      if (best < 0) break;
      current = bestDir ? edges[best].getFirst() : edges[best].getSecond();
      e = best;
      reversed = bestDir != 0;
    }
    stripOffsets.push_back(stripPoints.size());
  }

  const int indices = stripPoints.size() - before;
  const int strips = stripOffsets.size() - 1 - stripsBefore;
  // A strip of k edges holds k + 1 points, so 3 edges in one strip give 4 - 1 = 3. Edges left out
  // for a bad point index also count as a mismatch.
  if (indices - strips != numEdges) {
    VxSolidaneLog::out("-------- Error generating line strips --------");
    VxSolidaneLog::out("-------- %d edges => %d strips, %d indices", numEdges, strips, indices);
    VxSolidaneLog::out("-------- %d generated edges !!!", indices - strips);
    VxSolidaneLog::out("----------------------------------------------");
    VxSolidaneLog::out("%s", "");
  }
  return true;
}
