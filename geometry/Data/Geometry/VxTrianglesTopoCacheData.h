#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

// The topology of the mesh made of a triangulation's triangles (face k is triangle k, its
// points those of the triangulation): edges, point to edges, point to faces, edge to faces,
// face as edges and the faces around every point.
class VxTrianglesTopoCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxTrianglesTopoCacheData() = default;
  VxTrianglesTopoCacheData(const VxTrianglesTopoCacheData& other) = default;
  VxTrianglesTopoCacheData& operator=(const VxTrianglesTopoCacheData& other) = default;

  // All six parts emptied.
  void clear();
  bool isEmpty() const { return m_edges.getEdges().empty() && m_faceAsEdges.m_entries.empty(); }

  VxEdgesCacheData m_edges;
  VxPoint2EdgesCacheData m_point2Edges;
  VxPoint2FacesCacheData m_point2Faces;
  VxEdge2FacesCacheData m_edge2Faces;
  VxFaceAsEdgesCacheData m_faceAsEdges;
  VxFacesAroundPointCacheData m_facesAroundPoint;
};
