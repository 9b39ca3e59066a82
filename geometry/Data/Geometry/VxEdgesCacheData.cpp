/*
 * Looks up edges in the sorted edge array, reads directed edges and renumbers unsorted ones.
 */
#include "geometry/Data/Geometry/VxEdgesCacheData.h"

#include <algorithm>

VX_DATA_TYPE_DEFINITIONS(VxEdgesCacheData, VxCacheData, "EdgesCacheData")

int VxEdgesCacheData::findEdge(const VxEdgeData& key) const {
  // Needs m_edges in ascending order. The result is the first edge greater than the key, so a
  // match can only sit just before it. With (0,1), (0,3), (1,2), key (0,3) stops at 2 and returns
  // 1.
  auto after = std::upper_bound(m_edges.vbegin(), m_edges.vend(), key,
                                [](const VxEdgeData& a, const VxEdgeData& b) {
                                  return VxEdgeData::comp(a, b) < 0;
                                });
  if (after == m_edges.vbegin()) return -1;
  auto candidate = after - 1;
  return VxEdgeData::comp(*candidate, key) == 0 ? static_cast<int>(candidate - m_edges.vbegin()) : -1;
}

int VxEdgesCacheData::getStart(const DirIndex& edge, const QsArray<VxEdgeData>& edges) {
  const VxEdgeData& e = edges[edge.getIndex()];
  return edge.getDir() == 0 ? e.getFirst() : e.getSecond();
}

int VxEdgesCacheData::getEnd(const DirIndex& edge, const QsArray<VxEdgeData>& edges) {
  const VxEdgeData& e = edges[edge.getIndex()];
  return edge.getDir() == 0 ? e.getSecond() : e.getFirst();
}

// out must not be the edges array itself, which is still read while out is overwritten.
void VxEdgesCacheData::buildEdgeArrayFromInd(QsArray<VxEdgeData>& out, const QsArray<VxEdgeData>& edges,
                                             const QsArray<int>& indices) {
  out.resize(indices.size());
  for (int k = 0; k < indices.size(); ++k) out[k] = edges[indices[k]];
}

void VxEdgesCacheData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  used += static_cast<unsigned>(m_edges.size() * sizeof(VxEdgeData));
  reserved += static_cast<unsigned>(m_edges.capacity() * sizeof(VxEdgeData));
}

void getEdgesIndexesFromV6ToV7(const QsArray<VxEdgeData>& edges, QsArray<int>& newIndex) {
  std::fill(newIndex.vbegin(), newIndex.vend(), 0);
  QsArray<int> order;
  edges.indexedSort(order);
  // Inverts the sort order: edges (2,3), (0,1), (1,2) give order 1, 2, 0 and so newIndex 2, 0, 1.
  for (int position = 0; position < order.size(); ++position) newIndex[order[position]] = position;
}
