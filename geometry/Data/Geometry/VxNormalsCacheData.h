#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxPointNormalsCacheData.h"
#include "geometry/Data/Geometry/VxSmoothNormalsCacheData.h"

class VxEdge2FacesCacheData;
class VxFacesGeomDesc;
class VxMultiCacheBuilderManager;
class VxPoint2EdgesCacheData;
class VxPoint2FacesCacheData;

// The normals of a mesh, built part by part on request: 1 face normals, 2 smooth vertex normals
// (need 1), 4 point normals (need 1). A part is built only when what it needs is valid as the
// request starts, so the first request for 3 or 7 on an empty cache builds the face normals
// only and a second one the rest. The crease threshold is the cosine of the crease angle.
class VxNormalsCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxNormalsCacheData() = default;
  VxNormalsCacheData(const VxNormalsCacheData& other) = default;
  VxNormalsCacheData& operator=(const VxNormalsCacheData& other) = default;

  void buildCache(unsigned char mask, const QsArray<Vector3f>* points, const QsArray<int>* faces,
                  const QsArray<int>* loops, const QsArray<int>* vertices, const VxPoint2FacesCacheData* point2Faces,
                  const VxPoint2EdgesCacheData* point2Edges, const VxEdge2FacesCacheData* edge2Faces,
                  float creaseThreshold);
  void clear();

  // Partial updates after points moved: face normals first, then vertex and point normals. The
  // smooth and point parts lose their bits when the face normals they depend on are not valid.
  void updateFaceNormals(const QsArray<int>& faceIndices, const QsArray<Vector3f>& points, const QsArray<int>& faces,
                         const QsArray<int>& loops, const QsArray<int>& vertices);
  void updatePointNormals(const QsArray<int>& pointIndices, const QsArray<int>& faces, const QsArray<int>& loops,
                          const QsArray<int>& vertices, const VxPoint2FacesCacheData& point2Faces);
  void updateSmoothNormals(const QsArray<int>& indices, const QsArray<int>& indexFaces, const QsArray<int>& unused1,
                           const QsArray<int>& unused2, const QsArray<int>& indexPoints,
                           const VxPoint2FacesCacheData& point2Faces, float creaseThreshold);
  void updateVertexNormals(const QsArray<int>& changedFaces, const QsArray<int>& faces, const QsArray<int>& loops,
                           const QsArray<int>& vertices, const VxPoint2FacesCacheData& point2Faces,
                           QsArray<int>& changedNormals);

  // Part builders.
  static bool buildFaceNormals(const VxFacesGeomDesc* desc, VxFaceNormalsCacheData* faceNormals);
  static bool buildVertexNormals(const VxFacesGeomDesc* desc, VxSmoothNormalsCacheData* smooth,
                                 const VxFaceNormalsCacheData* faceNormals);
  static bool buildPointNormals(const VxFacesGeomDesc* desc, VxPointNormalsCacheData* pointNormals,
                                const VxFaceNormalsCacheData* faceNormals);

  VxFaceNormalsCacheData m_faceNormals;
  VxSmoothNormalsCacheData m_smoothNormals;
  VxPointNormalsCacheData m_pointNormals;

protected:
  static void initClass(VxDataType* type);

private:
  static void** addParameters(VxMultiCacheData* cache, void** out, unsigned char mask);

  static VxMultiCacheBuilderManager* m_builders;
};
