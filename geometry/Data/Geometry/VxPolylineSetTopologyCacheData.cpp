/*
 * Builds the edges of all polylines in a set and, from them, the edges at each point. initClass
 * registers one builder per part in the shared manager, and buildCache passes that manager, the
 * mask of wanted parts and the set on to buildParts. The point part reads the finished edge part,
 * so it is registered with part 1 as its prerequisite.
 */
#include "geometry/Data/Geometry/VxPolylineSetTopologyCacheData.h"

#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

VX_DATA_TYPE_DEFINITIONS(VxPolylineSetTopologyCacheData, VxMultiCacheData, "PolylineSetTopologyCacheData")

VxMultiCacheBuilderManager* VxPolylineSetTopologyCacheData::m_builders = nullptr;

void VxPolylineSetTopologyCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildEdges>(1, 0);
  m_builders->addCacheBuilder<buildPoint2Edges>(2, 1);
}

void VxPolylineSetTopologyCacheData::buildCache(unsigned char mask, const VxPolylineSetData& polylines) {
  initDataType();
  buildParts(*m_builders, mask, &polylines, addParameters);
}

int VxPolylineSetTopologyCacheData::computeNumEdges(const VxPolylineSetData& polylines) {
  return polylines.getNumEdges(-1);
}

VxEdgeData* VxPolylineSetTopologyCacheData::addOnePolylineEdges(VxEdgeData* out, int start, int end, bool closed) {
  if (start + 1 >= end) return out;
  // The closing edge goes second to keep the list ascending: a closed range [0, 4) gives (0, 1),
  // (0, 3), (1, 2), (2, 3).
  if (closed) {
    *out++ = VxEdgeData(start, start + 1);
    *out++ = VxEdgeData(start, end - 1);
    for (int k = start + 1; k + 1 < end; ++k) *out++ = VxEdgeData(k, k + 1);
    return out;
  }
  for (int k = start; k + 1 < end; ++k) *out++ = VxEdgeData(k, k + 1);
  return out;
}

bool VxPolylineSetTopologyCacheData::buildEdges(const VxPolylineSetData* polylines, VxEdgesCacheData* edges) {
  if (!polylines || !edges) return false;
  QsArray<VxEdgeData>& out = edges->getEdges();
  out.clear();
  // addOnePolylineEdges writes through a bare pointer with no bounds check, so this count must
  // cover everything the loop below writes.
  out.resize(computeNumEdges(*polylines));
  VxEdgeData* next = out.begin();
  // Polyline i ends where the next one starts, so m_starts needs one entry more than there are
  // polylines.
  for (int i = 0; i < polylines->getNumPolylines(); ++i)
    next = addOnePolylineEdges(next, polylines->m_starts[i], polylines->m_starts[i + 1], polylines->getClosure(i));
  return true;
}

bool VxPolylineSetTopologyCacheData::buildPoint2Edges(const VxPolylineSetData* polylines,
                                                      VxPoint2EdgesCacheData* point2Edges,
                                                      const VxEdgesCacheData* edges) {
  if (!polylines || !point2Edges || !edges) return false;
  point2Edges->compute(polylines->getNumPoints(-1), *edges);
  return true;
}
