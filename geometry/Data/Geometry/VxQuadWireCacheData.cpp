/*
 * Lists the edges of a three-index point lattice and the edges meeting at each point. Each part
 * has its bit in m_flags, and asking for the second builds the first as well. A changed wire keeps
 * its old parts until both bits are cleared.
 */
#include "geometry/Data/Geometry/VxQuadWireCacheData.h"

#include "geometry/Data/Geometry/VxQuadWireData.h"

VX_DATA_TYPE_DEFINITIONS(VxQuadWireCacheData, VxCacheData, "QuadWireCacheData")

void VxQuadWireCacheData::buildCache(int mask, const VxQuadWireData& wire) {
  if (mask & 1) buildEdges(wire);
  if (mask & 2) buildPoint2Edges(wire);
}

void VxQuadWireCacheData::buildEdges(const VxQuadWireData& wire) {
  if (m_flags & 1) return;
  // The bit is set before the lattice is tested, so a refused lattice counts as built, with no
  // edges.
  m_flags |= 1;
  QsArray<VxEdgeData>& edges = m_edges.getEdges();
  edges.clear();
  const int NI = wire.m_nbU, NJ = wire.m_nbV, NK = wire.m_nbW;
  if (NI <= 0 || NJ <= 0 || NK <= 0 || wire.m_points.size() != NI * NJ * NK) return;
  // The exact count, taken along the second, first and third index: 2 x 2 x 2 points give 2 * (2 +
  // 2) + 4 = 12.
  edges.reserve(NK * (NJ * (NI - 1) + NI * (NJ - 1)) + NI * NJ * (NK - 1));
  for (int i = 0; i < NI; ++i)
    for (int j = 0; j < NJ; ++j)
      for (int k = 0; k < NK; ++k) {
        const int p = wire.getPointIndex(i, j, k);
        if (k < NK - 1) edges.push_back(VxEdgeData(p, p + 1));
        if (j < NJ - 1) edges.push_back(VxEdgeData(p, p + NK));
        if (i < NI - 1) edges.push_back(VxEdgeData(p, p + NJ * NK));
      }
}

void VxQuadWireCacheData::buildPoint2Edges(const VxQuadWireData& wire) {
  if (m_flags & 2) return;
  m_flags |= 2;
  buildEdges(wire);
  m_point2Edges.clear();
  const int n = wire.m_points.size();
  if (n > 0) m_point2Edges.compute(n, m_edges);
}

void VxQuadWireCacheData::clearEdges() {
  if (!(m_flags & 1)) return;
  m_flags &= static_cast<unsigned char>(~1);
  m_edges.clear();
}

void VxQuadWireCacheData::clearPoint2Edges() {
  if (!(m_flags & 2)) return;
  m_flags &= static_cast<unsigned char>(~2);
  m_point2Edges.clear();
}

void VxQuadWireCacheData::clear(int mask) {
  if (mask & 1) clearEdges();
  if (mask & 2) clearPoint2Edges();
}
