/*
 * Registers one builder per topology part under its mask bit and runs those that a request still
 * lacks. The builder table is shared by all caches of the type, while the parts and the valid mask
 * belong to each cache.
 */
#include "geometry/Data/Geometry/VxTrimmedSurfaceTopologyCacheData.h"

#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"

VX_DATA_TYPE_DEFINITIONS(VxTrimmedSurfaceTopologyCacheData, VxMultiCacheData, "TrimmedSurfaceTopologyCacheData")

VxMultiCacheBuilderManager* VxTrimmedSurfaceTopologyCacheData::m_builders = nullptr;

void VxTrimmedSurfaceTopologyCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildEdges>(1, 0);
  m_builders->addCacheBuilder<buildFaces>(2, 0);
  m_builders->addCacheBuilder<buildLoops>(4, 0);
  m_builders->addCacheBuilder<buildVertices>(8, 0);
  m_builders->addCacheBuilder<buildFaceAsEdges>(16, 0);
  m_builders->addCacheBuilder<buildPoint2Faces>(32, 0);
  m_builders->addCacheBuilder<buildPoint2Edges>(64, 0);
  m_builders->addCacheBuilder<buildEdge2Faces>(128, 0);
}

void** VxTrimmedSurfaceTopologyCacheData::addParameters(VxMultiCacheData* cache, void** out, unsigned char mask) {
  return addStructuredTopologyParts(*static_cast<VxTrimmedSurfaceTopologyCacheData*>(cache), out, mask);
}

void VxTrimmedSurfaceTopologyCacheData::buildCache(unsigned char mask, const VxTrimmedSurfaceData& surface) {
  // Must come first: m_builders is null until initClass has run.
  initDataType();
  // Only missing parts are requested: mask 3 with bit 1 already valid leaves 2, the faces.
  buildParts(*m_builders, static_cast<unsigned char>(mask & ~m_validMask), &surface, addParameters);
}

void VxTrimmedSurfaceTopologyCacheData::clear() {
  m_edges.clear();
  m_faces.clear();
  m_loops.clear();
  m_vertices.clear();
  m_faceAsEdges.clear();
  m_point2Faces.clear();
  m_point2Edges.clear();
  m_edge2Faces.clear();
  // Without this reset the emptied parts would still count as valid and be skipped by buildCache.
  m_validMask = 0;
}
