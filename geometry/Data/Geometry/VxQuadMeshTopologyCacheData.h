#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFacesCacheData.h"
#include "geometry/Data/Geometry/VxLoopsCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxVerticesCacheData.h"

class VxMultiCacheBuilderManager;
class VxQuadMeshData;

// The index table of a quad mesh: the grid of point indices with the wrap repeated (one more
// column when the rows are closed, one more row when the columns are closed) and the point
// lists and face numbers of the filled ends. Faces are the quads, cell row after cell row, then
// the caps in the order left, right, up, down; a missing cap has face -1.
class VxQuadMeshCacheData {
public:
  VxQuadMeshCacheData() { clear(); }
  VxQuadMeshCacheData(const VxQuadMeshCacheData&) = default;
  VxQuadMeshCacheData& operator=(const VxQuadMeshCacheData&) = default;

  void build(const VxQuadMeshData& mesh);
  void clear();

  int getNumQuads() const { return m_gridRows > 0 && m_gridColumns > 0 ? (m_gridRows - 1) * (m_gridColumns - 1) : 0; }
  int at(int r, int c) const { return m_grid[r * m_gridColumns + c]; }
  // The filled ends' point lists in face order (left, right, up, down), empty ones included.
  const QsArray<int>* caps(int i) const { return i == 0 ? &m_leftCap : i == 1 ? &m_rightCap : i == 2 ? &m_upCap : &m_downCap; }

  int m_gridRows = 0;
  int m_gridColumns = 0;
  QsArray<int> m_grid;
  QsArray<int> m_leftCap;
  QsArray<int> m_rightCap;
  QsArray<int> m_upCap;
  QsArray<int> m_downCap;
  int m_leftCapFace = -1;
  int m_rightCapFace = -1;
  int m_upCapFace = -1;
  int m_downCapFace = -1;
};

// The source of the grid builders: a quad mesh and its index table.
struct VxQuadMeshFullData {
  const VxQuadMeshData* m_mesh = nullptr;
  const VxQuadMeshCacheData* m_quads = nullptr;
};

// The topology of a quad mesh in the parts of a polygon mesh: 256 index table, 1 edges, 2 faces,
// 4 loops, 8 vertices, 16 face as edges, 32 point to faces, 64 point to edges, 128 edge to
// faces. Vertex slots 4k to 4k + 3 are the corners of quad k ((r, c), (r + 1, c), (r + 1,
// c + 1), (r, c + 1)); the cap slots follow in face order. The relations come from the
// face-set builders over these arrays, so they equal those of the converted face set. A grid
// whose point count is not rows x columns gets its index table and no other part.
class VxQuadMeshTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxQuadMeshTopologyCacheData() = default;
  VxQuadMeshTopologyCacheData(const VxQuadMeshTopologyCacheData&) = default;
  VxQuadMeshTopologyCacheData& operator=(const VxQuadMeshTopologyCacheData&) = default;

  // Builds the requested parts with the parts they depend on; a part is marked valid only when
  // it was built.
  void buildCache(unsigned short mask, const VxQuadMeshData& mesh);
  VxQuadMeshCacheData* getQuadsCache(const VxQuadMeshData& mesh);
  void clear();

  static bool buildFaces(const VxQuadMeshFullData* full, VxFacesCacheData* faces);
  static bool buildLoops(const VxQuadMeshFullData* full, VxLoopsCacheData* loops, const VxFacesCacheData* faces);
  static bool buildVertices(const VxQuadMeshFullData* full, VxVerticesCacheData* vertices,
                            const VxLoopsCacheData* loops);
  // Grid builders offered for direct use; the edges are the distinct grid edges in ascending
  // order (the repeated seam of a closed grid appears once).
  static bool buildEdges(const VxQuadMeshFullData* full, VxEdgesCacheData* edges);
  static bool buildFaceAsEdges(const VxQuadMeshFullData* full, VxFaceAsEdgesCacheData* faceAsEdges,
                               const VxEdgesCacheData* edges);
  static bool buildPoint2Faces(const VxQuadMeshFullData* full, VxPoint2FacesCacheData* point2Faces,
                               const VxFacesCacheData* faces, const VxLoopsCacheData* loops,
                               const VxVerticesCacheData* vertices);
  static bool buildPoint2Edges(const VxQuadMeshFullData* full, VxPoint2EdgesCacheData* point2Edges,
                               const VxEdgesCacheData* edges);
  static bool buildEdge2Faces(const VxQuadMeshFullData* full, VxEdge2FacesCacheData* edge2Faces,
                              const VxEdgesCacheData* edges, const VxPoint2FacesCacheData* point2Faces);

  static const VxMultiCacheBuilderManager* getBuilders() { return m_builders; }

  VxQuadMeshCacheData m_quads;
  VxEdgesCacheData m_edges;
  VxFacesCacheData m_faces;
  VxLoopsCacheData m_loops;
  VxVerticesCacheData m_vertices;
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
