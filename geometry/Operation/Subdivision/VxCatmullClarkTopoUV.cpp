#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"

// Kept beside the subdivision, its only user: the edges of the texture-coordinate graph are the
// texture edges that the subdivision splits.
bool VxFaceSetTopologyCacheData::build_UV_E_F2E_E2F(const VxFaceSetData& faceSet, VxEdgesCacheData& edges,
                                                    VxFaceAsEdgesCacheData& faceAsEdges,
                                                    VxEdge2FacesCacheData& edge2Faces) {
  const VxCoordsUVWData& uv = faceSet.m_texCoords;
  return build_E_F2E_E2F(uv.m_uv.size(), faceSet.m_faces, faceSet.m_loops, uv.m_indices, edges, faceAsEdges,
                         edge2Faces);
}
