#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class VxEdge2FacesCacheData;
class VxFaceAsEdgesCacheData;
class VxFacesAroundPointCacheData;
class VxPoint2EdgesCacheData;
class VxPoint2FacesCacheData;

// A borrowed, read-only description of a mesh's four arrays and of up to five of its topology
// caches, handed to cache builders and to the polygon triangulator. A null cache means the
// consumer does without it or builds it. Consumers read the fields directly.
class VxFacesGeomDesc {
public:
  VxFacesGeomDesc() = default;
  // The form the normals cache uses; the face-as-edges and faces-around-point caches stay null.
  VxFacesGeomDesc(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
                  const QsArray<int>* vertices, const VxPoint2FacesCacheData* point2Faces,
                  const VxPoint2EdgesCacheData* point2Edges, const VxEdge2FacesCacheData* edge2Faces,
                  float creaseThreshold)
      : m_points(points),
        m_faces(faces),
        m_loops(loops),
        m_vertices(vertices),
        m_point2Faces(point2Faces),
        m_point2Edges(point2Edges),
        m_edge2Faces(edge2Faces),
        m_creaseThreshold(creaseThreshold) {}

  void setDescription(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
                      const QsArray<int>* vertices) {
    m_points = points;
    m_faces = faces;
    m_loops = loops;
    m_vertices = vertices;
  }
  void setTopology(const VxPoint2FacesCacheData* point2Faces, const VxPoint2EdgesCacheData* point2Edges,
                   const VxEdge2FacesCacheData* edge2Faces, const VxFaceAsEdgesCacheData* faceAsEdges,
                   const VxFacesAroundPointCacheData* facesAroundPoint) {
    m_point2Faces = point2Faces;
    m_point2Edges = point2Edges;
    m_edge2Faces = edge2Faces;
    m_faceAsEdges = faceAsEdges;
    m_facesAroundPoint = facesAroundPoint;
  }

  const QsArray<Vector3f>* m_points = nullptr;
  const QsArray<int>* m_faces = nullptr;
  const QsArray<int>* m_loops = nullptr;
  const QsArray<int>* m_vertices = nullptr;
  const VxPoint2FacesCacheData* m_point2Faces = nullptr;
  const VxPoint2EdgesCacheData* m_point2Edges = nullptr;
  const VxEdge2FacesCacheData* m_edge2Faces = nullptr;
  const VxFaceAsEdgesCacheData* m_faceAsEdges = nullptr;
  const VxFacesAroundPointCacheData* m_facesAroundPoint = nullptr;
  // Cosine of the crease angle; set only by the normals cache's constructor.
  float m_creaseThreshold = 0.0f;
};
