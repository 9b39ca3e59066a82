#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

class VxFaceSetData;
class VxMultiCacheBuilderManager;

// The topology of a face set, built part by part on request:
//   1 distinct edges, 2 face as edges, 4 point to faces, 8 point to edges, 16 edge to faces.
// Edges, face-as-edges and edge-to-faces come from one combined pass (mask 19) whenever edges are
// asked for. Every relation is a flat array built by counting sorts; the cache keeps no
// reference to the face set, whose owner clears it after an edit.
class VxFaceSetTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceSetTopologyCacheData() = default;
  VxFaceSetTopologyCacheData(const VxFaceSetTopologyCacheData& other) = default;
  VxFaceSetTopologyCacheData& operator=(const VxFaceSetTopologyCacheData& other) = default;

  void buildCache(unsigned char mask, const VxFaceSetData& faceSet);
  // Runs the combined pass unless bits 1, 2 and 16 are all valid.
  void buildMultiCache_E_F2E_E2F(const VxFaceSetData& faceSet);
  void clear();
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  // Part builders; each returns true, false only for a null pointer.
  static bool buildEdges(const VxFaceSetData* faceSet, VxEdgesCacheData* edges);
  static bool buildFaceAsEdges(const VxFaceSetData* faceSet, VxFaceAsEdgesCacheData* faceAsEdges,
                               const VxEdgesCacheData* edges);
  static bool buildEdge2Faces(const VxFaceSetData* faceSet, VxEdge2FacesCacheData* edge2Faces,
                              const VxEdgesCacheData* edges);
  static bool buildPoint2Faces(const VxFaceSetData* faceSet, VxPoint2FacesCacheData* point2Faces);
  static bool _buildPoint2Faces(int numPoints, const QsArray<int>& faces, const QsArray<int>& loops,
                                const QsArray<int>& vertices, VxPoint2FacesCacheData& point2Faces);
  static bool buildPoint2Edges(const VxFaceSetData* faceSet, VxPoint2EdgesCacheData* point2Edges,
                               const VxEdgesCacheData* edges);
  static bool _buildPoint2Edges(int numPoints, const VxEdgesCacheData& edges,
                                VxPoint2EdgesCacheData& point2Edges);
  // The combined pass over raw arrays (the all-quad layout when faces has fewer than two entries
  // and the slot count is a positive multiple of 4). With no point nothing is touched.
  static bool build_E_F2E_E2F(int numPoints, const QsArray<int>& faces, const QsArray<int>& loops,
                              const QsArray<int>& vertices, VxEdgesCacheData& edges,
                              VxFaceAsEdgesCacheData& faceAsEdges, VxEdge2FacesCacheData& edge2Faces);
  static bool build_E_F2E_E2F(const VxFaceSetData& faceSet, VxEdgesCacheData& edges,
                              VxFaceAsEdgesCacheData& faceAsEdges, VxEdge2FacesCacheData& edge2Faces);
  // The same three parts over the texture-coordinate graph of a face set: the texture indices
  // stand for the slots' points and the texture values for the points.
  static bool build_UV_E_F2E_E2F(const VxFaceSetData& faceSet, VxEdgesCacheData& edges,
                                 VxFaceAsEdgesCacheData& faceAsEdges, VxEdge2FacesCacheData& edge2Faces);
  static bool buildEdges_FaceAsEdges_Edge2Faces(const VxFaceSetData* faceSet, VxEdgesCacheData* edges,
                                                VxFaceAsEdgesCacheData* faceAsEdges,
                                                VxEdge2FacesCacheData* edge2Faces);

  VxEdgesCacheData m_edges;
  VxFaceAsEdgesCacheData m_faceAsEdges;
  VxPoint2FacesCacheData m_point2Faces;
  VxPoint2EdgesCacheData m_point2Edges;
  VxEdge2FacesCacheData m_edge2Faces;

protected:
  static void initClass(VxDataType* type);

private:
  static void** addParameters(VxMultiCacheData* cache, void** out, unsigned char mask);

  static VxMultiCacheBuilderManager* m_builders;
};
