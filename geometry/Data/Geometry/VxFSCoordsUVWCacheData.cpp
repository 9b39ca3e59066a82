#include "geometry/Data/Geometry/VxFSCoordsUVWCacheData.h"

#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

VX_DATA_TYPE_DEFINITIONS(VxFSCoordsUVWCacheData, VxCoordsUVWCacheData, "FSCoordsUVWCacheData")

void VxFSCoordsUVWCacheData::build(VxFaceSetData& faceSet, const QsArray<Vector3f>& points,
                                   const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edge2Faces) {
  m_coords = &faceSet.getTexCoords();
  if (m_coords->m_hasUV || m_coords->m_hasW) return;
  m_coords->m_hasUV = generateUV(faceSet, points, edges, edge2Faces);
}

void VxFSCoordsUVWCacheData::clear() {
  if (m_coords) m_coords->clear();
}

bool VxFSCoordsUVWCacheData::generateUV(const VxFaceSetData&, const QsArray<Vector3f>&, const QsArray<VxEdgeData>&,
                                        const VxEdge2FacesCacheData&) {
  if (m_coords->getProjectorList()) {
    m_coords->setMappingType(VxCoordsUVWData::PROJECTED_MAPPING);
    // Generation from a projector list is not available in this library: the coordinates stay
    // without UVs.
    return false;
  }
  if (m_coords->getMappingType() == VxCoordsUVWData::PROJECTED_MAPPING)
    m_coords->setMappingType(VxCoordsUVWData::NO_MAPPING);
  return false;
}

bool VxFSCoordsUVWCacheData::generateUVW(const VxFaceSetData&, const BoundingBox&) { return false; }
