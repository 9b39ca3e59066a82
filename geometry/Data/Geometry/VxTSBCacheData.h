#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCacheData.h"

class VxFaceSetData;
class VxFaceSetTopologyCacheData;
class VxGeomModif;
class VxTriangleData;

// Tangent-space cache: at every point of a textured face set a frame of a tangent (along the
// texture's u), a binormal and a normal, for expressing light directions in texture space.
// Computed from a face set, its triangulation (triangles of vertex slots), its texture
// coordinates and its smooth vertex normals, all designated by pointer and owned elsewhere.
// Frames are not averaged: a point keeps the frame of the last triangle that uses it.
class VxTSBCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxTSBCacheData() = default;
  // Copies the arrays, the designations and the valid flag.
  VxTSBCacheData(const VxTSBCacheData& other) = default;
  VxTSBCacheData& operator=(const VxTSBCacheData& other) = default;

  void setFaceSetDataPtr(const VxFaceSetData* faceSet, VxFaceSetTopologyCacheData* topology) {
    m_faceSet = faceSet;
    m_topology = topology;
  }
  void setFaceNormalsPtr(const QsArray<Vector3f>* faceNormals) { m_faceNormals = faceNormals; }
  void setTrianglesPtr(const QsArray<VxTriangleData>* triangles) { m_triangles = triangles; }
  void setVertexNormalsPtr(const QsArray<Vector3f>* normals) { m_vertexNormals = normals; }
  void setVertexNormalIndicesPtr(const QsArray<int>* indices) { m_vertexNormalIndices = indices; }

  const QsArray<VxTriangleData>* getTrianglesPtr() const { return m_triangles; }
  const QsArray<Vector3f>* getVertexNormalsPtr() const { return m_vertexNormals; }
  const QsArray<int>* getVertexNormalIndicesPtr() const { return m_vertexNormalIndices; }
  const VxFaceSetData* getFaceSetDataPtr() const { return m_faceSet; }
  // Tangents, binormals and normals, one per point of the face set.
  const QsArray<Vector3f>& getS() const { return m_tangents; }
  const QsArray<Vector3f>& getT() const { return m_binormals; }
  const QsArray<Vector3f>& getB() const { return m_normals; }
  bool isValid() const { return m_valid; }

  // Rebuilds the frames when not valid. Stays not valid when a designation is missing or the
  // designated data does not cover the triangles' slots (no texture coordinates, no smooth
  // normals, an index out of range): nothing is read out of range.
  void updateCache();
  void onGeomModified(const VxGeomModif&) { m_valid = false; }
  // Not valid, no designation; the arrays keep their content.
  void clear();

  QsArray<Vector3f> m_binormals;
  QsArray<Vector3f> m_tangents;
  QsArray<Vector3f> m_normals;

private:
  bool designatedDataIsSound() const;

  const VxFaceSetData* m_faceSet = nullptr;
  VxFaceSetTopologyCacheData* m_topology = nullptr;
  const QsArray<Vector3f>* m_faceNormals = nullptr;
  const QsArray<VxTriangleData>* m_triangles = nullptr;
  const QsArray<Vector3f>* m_vertexNormals = nullptr;
  const QsArray<int>* m_vertexNormalIndices = nullptr;
  bool m_valid = false;
};

// The frame of one triangle with corners p0, p1, p2, their texture coordinates and the normal:
// edges from the middle corner, e1 = p0 - p1 and e2 = p2 - p1; tangent and binormal are turned
// together so that tangent x binormal does not point away from the normal.
void computeTSB(const Vector3f& p0, const Vector2f& uv0, const Vector3f& p1, const Vector2f& uv1, const Vector3f& p2,
                const Vector2f& uv2, Vector3f normal, Vector3f& tangent, Vector3f& binormal);
