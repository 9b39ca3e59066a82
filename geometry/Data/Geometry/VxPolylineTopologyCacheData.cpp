/*
 * Lists the edges of one polyline as a cache part. initClass registers the builders, neither with
 * a prerequisite, and buildCache hands them to buildParts with the wanted mask and the polyline.
 */
#include "geometry/Data/Geometry/VxPolylineTopologyCacheData.h"

#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxPolylineData.h"

VX_DATA_TYPE_DEFINITIONS(VxPolylineTopologyCacheData, VxMultiCacheData, "PolylineTopologyCacheData")

VxMultiCacheBuilderManager* VxPolylineTopologyCacheData::m_builders = nullptr;

void VxPolylineTopologyCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildEdges>(1, 0);
  m_builders->addCacheBuilder<buildPoint2Edges>(2, 0);
}

void VxPolylineTopologyCacheData::buildCache(unsigned char mask, const VxPolylineData& polyline) {
  initDataType();
  buildParts(*m_builders, mask, &polyline, addParameters);
}

bool VxPolylineTopologyCacheData::buildEdges(const VxPolylineData* polyline, VxEdgesCacheData* edges) {
  if (!polyline || !edges) return false;
  QsArray<VxEdgeData>& out = edges->getEdges();
  out.clear();
  const int n = polyline->m_points.size();
  // An empty polyline succeeds with an empty list; going on, a closed one would get the edge (-1,
  // 0).
  if (n == 0) return true;
  // Room for n - 1 segments and the closing edge: four closed points give (0, 1), (1, 2), (2, 3),
  // (3, 0).
  out.reserve(n);
  for (int i = 0; i + 1 < n; ++i) out.push_back(VxEdgeData(i, i + 1));
  if (polyline->m_closed) {
    // The closing edge keeps the travel order, larger index first, so that edge i is the
    // segment starting at point i.
    VxEdgeData edge;
    edge.setInOrder(n - 1, 0);
    out.push_back(edge);
  }
  return true;
}

bool VxPolylineTopologyCacheData::buildPoint2Edges(const VxPolylineData*, VxPoint2EdgesCacheData*) { return false; }
