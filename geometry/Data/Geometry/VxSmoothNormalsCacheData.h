#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "kernel/DirIndex.h"

#include <cstdint>

class VxEdge2FacesCacheData;
class VxPoint2FacesCacheData;
class VxTriangleData;
class VxTrianglesCacheData;

// Smooth normals per vertex slot, kept sharp across creases. Around every point the faces fall
// into groups joined by the point's edges that are not creased; each group has one normal
// (the normalised sum of its face normals) shared by the slots of that point in its faces.
// The normal of slot s is m_vertexNormals[(*m_vertexNormalIndicesRef)[s]]: the map is the
// cache's own m_vertexNormalIndices, or, for a mesh without creases (one normal per point), the
// mesh's own vertex array object, read through its current contents whenever a slot is looked
// up, so it follows the mesh's storage when the mesh grows.
//
// A second mode (buildSmoothCache) gives every slot its own normal in the inherited m_normals:
// the sum of the normals of the faces around its point that are within the threshold of the
// slot's face normal.
class VxSmoothNormalsCacheData : public VxFaceNormalsCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxSmoothNormalsCacheData() = default;
  VxSmoothNormalsCacheData(const VxSmoothNormalsCacheData& other);
  VxSmoothNormalsCacheData& operator=(const VxSmoothNormalsCacheData& other);

  // Creased edges: exactly two faces whose normals' dot product is below the threshold, or
  // three faces and more.
  static void buildCreasedEdges(float creaseThreshold, const QsArray<Vector3f>& faceNormals,
                                const QsArray<int>& edge2FaceOffsets, const QsArray<DirIndex>& edge2Faces,
                                QsBoolArray& creased);
  void buildVertexNormals(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices,
                          bool allQuads, const QsBoolArray& creased, const QsArray<Vector3f>& faceNormals,
                          const QsArray<int>& point2FaceOffsets, const QsArray<int>& point2Faces,
                          const QsArray<int>& point2EdgeOffsets, const QsArray<DirIndex>& point2Edges,
                          const QsArray<int>& edge2FaceOffsets, const QsArray<DirIndex>& edge2Faces);
  void buildVertexNormals(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices,
                          bool allQuads, float creaseThreshold, const QsArray<Vector3f>& faceNormals,
                          const QsArray<int>& point2FaceOffsets, const QsArray<int>& point2Faces,
                          const QsArray<int>& point2EdgeOffsets, const QsArray<DirIndex>& point2Edges,
                          const QsArray<int>& edge2FaceOffsets, const QsArray<DirIndex>& edge2Faces);
  // The per-slot mode.
  void buildSmoothCache(const QsArray<Vector3f>& faceNormals, const QsArray<int>& faces, const QsArray<int>& loops,
                        const QsArray<int>& vertices, const VxPoint2FacesCacheData& point2Faces,
                        float creaseThreshold);
  // Recomputes vertexNormals[indices[k]] around point indexPoints[indices[k]] against the
  // normal of face indexFaces[k]. The third and fourth arguments are not read.
  void updateSmoothCache(const QsArray<int>& indices, const QsArray<int>& indexFaces, const QsArray<int>&,
                         const QsArray<int>&, const QsArray<int>& indexPoints,
                         const VxPoint2FacesCacheData& point2Faces, float creaseThreshold,
                         const QsArray<Vector3f>& faceNormals);
  // Keeps the grouping and recomputes the normals used by the changed faces; changedNormals
  // receives their indices.
  void updateVertexCache(const QsArray<int>& changedFaces, const QsArray<Vector3f>& faceNormals,
                         const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices,
                         bool allQuads, const VxPoint2FacesCacheData& point2Faces, QsArray<int>& changedNormals);
  // Smoothing groups, a second way to keep creases sharp: every face gets a 32-bit mask and two
  // faces around a point share their normal when their masks have a bit in common
  // (VxSmoothingGroups.cpp).
  // Appends the two faces of every edge with exactly two faces whose normals' dot product is
  // below the threshold.
  static void computeSeparateFacesFromCreaseAngle(QsArray<int>& pairs, const VxFaceNormalsCacheData& faceNormals,
                                                  const VxEdge2FacesCacheData& edge2Faces, float creaseThreshold);
  // One mask per face such that the faces of a listed pair share no bit, while faces that were
  // smooth with both stay smooth with both. With all 32 bits in use the distribution stops.
  static void createSmoothingGroups(QsArray<uint32_t>& groups, int faceCount, const QsArray<int>& pairs);
  // The inherited per-slot normals from the masks (one per face of faceNormals): the normalised
  // sum of the normals of the faces around the slot's point that share a bit with the slot's
  // face. Slots, points or faces outside the arrays get zero normals.
  void buildCacheFromSmoothingGroup(const uint32_t* groups, const VxFaceNormalsCacheData& faceNormals,
                                    const QsArray<int>& faces, const QsArray<int>& loops,
                                    const QsArray<int>& vertices, const VxPoint2FacesCacheData& point2Faces);

  // Triangle forms: do nothing.
  void build(int, const Vector3f*, int, const VxTriangleData*, const Vector3f*, float) {}
  void buildCache(const QsArray<Vector3f>&, const VxTrianglesCacheData&, const VxFaceNormalsCacheData&, float) {}
  using VxFaceNormalsCacheData::buildCache;

  // The smooth normal of a vertex slot.
  const Vector3f& getVertexNormal(int slot) const { return m_vertexNormals[(*m_vertexNormalIndicesRef)[slot]]; }
  // True when the slot-to-normal map is the mesh's vertex array (one normal per point).
  bool usesMeshVertices() const { return m_vertexNormalIndicesRef != &m_vertexNormalIndices; }

  // Empties every array; a cleared cache is not valid.
  void clear();

  QsArray<int> m_vertexNormalIndices;
  QsArray<int> m_pointNormalOffsets;
  QsArray<Vector3f> m_vertexNormals;
  const QsArray<int>* m_vertexNormalIndicesRef = &m_vertexNormalIndices;
};
