/*
 * Empties the triangle topology part by part, so the same record can be filled again for another
 * triangulation.
 */
#include "geometry/Data/Geometry/VxTrianglesTopoCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTrianglesTopoCacheData, VxCacheData, "TrianglesTopoCacheData")

void VxTrianglesTopoCacheData::clear() {
  m_edges.clear();
  m_point2Edges.clear();
  m_point2Faces.clear();
  m_edge2Faces.clear();
  m_faceAsEdges.clear();
  m_facesAroundPoint.clear();
}
