/*
 * Groups edge ends by point with a counting sort: count, sum up, then place. Edges are placed in
 * index order, which keeps each point's entries in increasing edge order.
 */
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"

#include "geometry/Data/Geometry/VxEdgesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPoint2EdgesCacheData, VxCacheData, "Point2EdgesCacheData")

void VxPoint2EdgesCacheData::compute(int numPoints, const VxEdgesCacheData& edgesCache) {
  const QsArray<VxEdgeData>& edges = edgesCache.getEdges();
  m_offsets.assign(numPoints + 2, 0);
  for (const VxEdgeData& e : edges) {
    ++m_offsets[e.getFirst() + 2];
    ++m_offsets[e.getSecond() + 2];
  }
  for (int k = 0; k < numPoints; ++k) m_offsets[k + 2] += m_offsets[k + 1];
  // offsets[p + 1] is now where point p's entries start: it serves as its insertion cursor.
  m_list.assign(m_offsets[numPoints + 1], DirIndex());
  m_offsets.resize(numPoints + 1);
  for (int i = 0; i < edges.size(); ++i) {
    // Each cursor stops where the next point begins, so the cursors become the final offsets. For
    // three points with edges 0-1 and 1-2, 0, 0, 1, 3 turns into 0, 1, 3, 4.
    m_list[m_offsets[edges[i].getFirst() + 1]++] = DirIndex(i, 0);
    m_list[m_offsets[edges[i].getSecond() + 1]++] = DirIndex(i, 1);
  }
}
