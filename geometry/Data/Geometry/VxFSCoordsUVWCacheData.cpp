/*
 * Fills a face set's texture coordinates from its projector list and keeps a pointer to them for
 * later clearing. The pointer is set by build, which generateUV relies on without checking, so
 * build must come first. The coordinates stay owned by the face set, which must outlive any use of
 * the pointer.
 */
#include "geometry/Data/Geometry/VxFSCoordsUVWCacheData.h"

#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxProjectorUVList.h"

VX_DATA_TYPE_DEFINITIONS(VxFSCoordsUVWCacheData, VxCoordsUVWCacheData, "FSCoordsUVWCacheData")

void VxFSCoordsUVWCacheData::build(VxFaceSetData& faceSet, const QsArray<Vector3f>& points,
                                   const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edge2Faces) {
  m_coords = &faceSet.getTexCoords();
  // Existing UVs or W values are kept, so a second build regenerates nothing until the flags are
  // reset.
  if (m_coords->m_hasUV || m_coords->m_hasW) return;
  m_coords->m_hasUV = generateUV(faceSet, points, edges, edge2Faces);
}

void VxFSCoordsUVWCacheData::clear() {
  if (m_coords) m_coords->clear();
}

bool VxFSCoordsUVWCacheData::generateUV(const VxFaceSetData& faceSet, const QsArray<Vector3f>& points,
                                        const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edge2Faces) {
  if (VxProjectorUVList* list = m_coords->getProjectorList()) {
    m_coords->setMappingType(VxCoordsUVWData::PROJECTED_MAPPING);
    // An empty list generates nothing: the coordinates must not then claim UVs.
    return list->generateUV(*m_coords, faceSet, points, edges, edge2Faces);
  }
  // Without projectors a leftover projected mapping is dropped; other mapping types stay.
  if (m_coords->getMappingType() == VxCoordsUVWData::PROJECTED_MAPPING)
    m_coords->setMappingType(VxCoordsUVWData::NO_MAPPING);
  return false;
}

bool VxFSCoordsUVWCacheData::generateUVW(const VxFaceSetData&, const BoundingBox&) { return false; }
