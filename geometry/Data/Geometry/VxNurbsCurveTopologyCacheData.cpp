/*
 * Supplies the two part builders of a NURBS curve's topology cache and registers them in one
 * shared manager. Edges come from the control polyline alone, so knots and degree have no effect
 * on them.
 */
#include "geometry/Data/Geometry/VxNurbsCurveTopologyCacheData.h"

#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxNurbsCurveTopologyCacheData, VxMultiCacheData, "NurbsCurveTopologyCacheData")

VxMultiCacheBuilderManager* VxNurbsCurveTopologyCacheData::m_builders = nullptr;

void VxNurbsCurveTopologyCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildEdges>(1, 0);
  m_builders->addCacheBuilder<buildPoint2Edges>(2, 0);
}

void VxNurbsCurveTopologyCacheData::buildCache(unsigned char mask, const VxNurbsCurveData& curve) {
  // Has to come before the next line, which dereferences m_builders: that pointer is null until
  // initClass has run.
  initDataType();
  buildParts(*m_builders, mask, &curve, addParameters);
}

bool VxNurbsCurveTopologyCacheData::buildEdges(const VxNurbsCurveData* curve, VxEdgesCacheData* edges) {
  if (!curve) return false;
  return VxPolylineTopologyCacheData::buildEdges(curve->getCVs(), edges);
}

bool VxNurbsCurveTopologyCacheData::buildPoint2Edges(const VxNurbsCurveData*, VxPoint2EdgesCacheData*) { return false; }
