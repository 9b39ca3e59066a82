#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "kernel/DirIndex.h"

class QsBoolArray;
class VxEdge2FacesCacheData;
class VxEdgeData;
class VxFaceSetData;
class VxFacesGeomDesc;
class VxPoint2EdgesCacheData;

// The faces and edges around every point in rotational order, as cycles: one closed cycle for an
// interior manifold point, one open cycle (boundary edge to boundary edge, one edge more than
// faces) for a boundary point, several where fans touch only at the point. Face k of a cycle
// lies between its edges k and k + 1, in the order in which each face's loop leaves the point
// (with the order flag, a closed cycle runs the other way round; open cycles are the same either
// way). Edges are the point's
// point-to-edges entries; the first face of a cycle carries its edge-to-faces direction, every
// later one 1 when its loop leaves the point along the edge it shares with the previous face.
//
// Built in one pass over points and slots from topology parts 1, 8 and 16; the build fails for
// an edge with no face or more than two, a point on no face, or a point whose edges cannot all
// be reached.
class VxFacesAroundPointCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  // Two directed indices of a face at the point being built: one of its edges there and the
  // face on the other side of that edge (negative: a boundary marker).
  struct EdgeFace {
    DirIndex m_edge;
    DirIndex m_face;
  };

  VxFacesAroundPointCacheData();
  VxFacesAroundPointCacheData(const VxFacesAroundPointCacheData& other) = default;
  VxFacesAroundPointCacheData& operator=(const VxFacesAroundPointCacheData& other) = default;

  bool buildCache(const VxFacesGeomDesc& desc, const VxPoint2EdgesCacheData& point2Edges,
                  const VxEdge2FacesCacheData& edge2Faces, const QsArray<VxEdgeData>& edges, bool order);
  bool buildCache(const VxFaceSetData& faceSet, const VxPoint2EdgesCacheData& point2Edges,
                  const VxEdge2FacesCacheData& edge2Faces, const QsArray<VxEdgeData>& edges, bool order);
  bool isValid() const { return m_valid; }
  void clear();

  int getNumCycles(int p) const { return m_cycleOffsets[p + 1] - m_cycleOffsets[p]; }
  int getNumFaces(int p) const;
  int getNumFaces(int p, int c) const;
  const DirIndex* getFaces(int p) const;
  const DirIndex* getFaces(int p, int c) const;
  int getNumEdges(int p) const;
  int getNumEdges(int p, int c) const;
  const DirIndex* getEdges(int p) const;
  const DirIndex* getEdges(int p, int c) const;
  // Index of the i-th face or edge of p over all its cycles; -1 past the end.
  int getFaceIndex(int p, int i) const;
  int getEdgeIndex(int p, int i) const;

  QsArray<int> m_faceOffsets;
  QsArray<int> m_edgeOffsets;
  QsArray<DirIndex> m_edges;
  QsArray<DirIndex> m_faces;
  QsArray<int> m_cycleOffsets;
  bool m_valid = false;

private:
  bool findEdgeFacet(int p, DirIndex& edge, DirIndex& face, const DirIndex& otherBoundary,
                     const VxFacesGeomDesc& desc, const VxEdge2FacesCacheData& edge2Faces,
                     const QsArray<VxEdgeData>& edges, bool hasBoundary) const;
  bool findBoundaryEdge(DirIndex& edge, DirIndex& face, DirIndex& otherBoundary, int p, EdgeFace (*records)[2],
                        const QsBoolArray& visited, const VxPoint2EdgesCacheData& point2Edges,
                        const VxEdge2FacesCacheData& edge2Faces) const;
};
