/*
 * Turns the grid of a quad mesh into polygon topology: first an index table with the seam
 * repeated, then face, loop and vertex arrays, then the edge and adjacency relations.
 * VxQuadMeshCacheData::build makes the table, and buildCache runs the later steps in dependency
 * order, marking in m_validMask what succeeded. The static builders refuse a source whose point
 * array does not fit the grid, and several take earlier parts as input. Nothing here notices a
 * changed mesh, so clear must run before its parts are asked for again.
 */
#include "geometry/Data/Geometry/VxQuadMeshTopologyCacheData.h"

#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <algorithm>

VX_DATA_TYPE_DEFINITIONS(VxQuadMeshTopologyCacheData, VxMultiCacheData, "QuadMeshTopologyCacheData")

VxMultiCacheBuilderManager* VxQuadMeshTopologyCacheData::m_builders = nullptr;

namespace {

enum : unsigned {
  kEdges = 1,
  kFaces = 2,
  kLoops = 4,
  kVertices = 8,
  kFaceAsEdges = 16,
  kPoint2Faces = 32,
  kPoint2Edges = 64,
  kEdge2Faces = 128,
  kQuads = 256
};

// The points of a grid whose array holds rows x columns points; 0 for any other grid, which is
// then read as a grid without points.
int gridPointCount(const VxQuadMeshData& mesh) {
  const int R = mesh.m_nbRows, C = mesh.m_nbColumns;
  if (R <= 0 || C <= 0 || mesh.m_points.size() != R * C) return 0;
  return R * C;
}

// A source whose mesh and table are present and whose point array holds the grid (an empty grid
// included); the builders refuse any other, so that the parts of a broken grid stay unbuilt.
bool fullIsComplete(const VxQuadMeshFullData* full) {
  if (!full->m_mesh || !full->m_quads) return false;
  const VxQuadMeshData& mesh = *full->m_mesh;
  // The signs are tested apart from the product, since -2 rows by -3 columns would otherwise
  // accept six points.
  return mesh.m_nbRows >= 0 && mesh.m_nbColumns >= 0 && mesh.m_points.size() == mesh.m_nbRows * mesh.m_nbColumns;
}

}  // namespace

void VxQuadMeshCacheData::clear() {
  m_gridRows = m_gridColumns = 0;
  m_grid.clear();
  m_leftCap.clear();
  m_rightCap.clear();
  m_upCap.clear();
  m_downCap.clear();
  m_leftCapFace = m_rightCapFace = m_upCapFace = m_downCapFace = -1;
}

void VxQuadMeshCacheData::build(const VxQuadMeshData& mesh) {
  clear();
  const VxQuadMeshClosure& closure = mesh.m_closure;
  const int R = std::max(mesh.m_nbRows, 0), C = std::max(mesh.m_nbColumns, 0);
  if (R == 0 || C == 0) return;
  const bool rowsClosed = closure.areRowsClosed(), columnsClosed = closure.areColumnsClosed();
  // With 2 rows of 3 columns and closed rows, the table is 2 x 4 and reads 0 1 2 0, 3 4 5 3.
  // Neighbouring cells then give the wrapping quads with no special case, 1 * 3 = 3 of them.
  m_gridRows = R + (columnsClosed ? 1 : 0);
  m_gridColumns = C + (rowsClosed ? 1 : 0);
  m_grid.assign(m_gridRows * m_gridColumns, 0);
  for (int r = 0; r < m_gridRows; ++r) {
    const int pr = r < R ? r : 0;
    for (int c = 0; c < m_gridColumns; ++c) m_grid[r * m_gridColumns + c] = pr * C + (c < C ? c : 0);
  }
  // Caps are numbered after the quads in the order of caps(), which buildLoops and buildVertices
  // walk. With 3 quads and the left and up ends filled, left is face 3 and up is face 4.
  int face = getNumQuads();
  if (closure.isLeftFilled()) {
    // Each cap runs against the quad sides it touches, so the faces keep one orientation. In an
    // open 3 x 3 grid the quads go down the left side 0, 3, 6, so the left cap lists 6, 3, 0. R
    // and C are used, not the table sizes, so that a seam point is not listed twice.
    for (int r = R - 1; r >= 0; --r) m_leftCap.push_back(r * C);
    m_leftCapFace = face++;
  }
  if (closure.isRightFilled()) {
    for (int r = 0; r < R; ++r) m_rightCap.push_back(r * C + C - 1);
    m_rightCapFace = face++;
  }
  if (closure.isUpFilled()) {
    for (int c = 0; c < C; ++c) m_upCap.push_back(c);
    m_upCapFace = face++;
  }
  if (closure.isDownFilled()) {
    for (int c = C - 1; c >= 0; --c) m_downCap.push_back((R - 1) * C + c);
    m_downCapFace = face++;
  }
}

// The second mask names the parts a builder takes as extra inputs, in the order of its parameters:
// 14 for buildPoint2Faces is faces 2, loops 4 and vertices 8. A changed builder signature needs
// its mask changed too.
void VxQuadMeshTopologyCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildEdges>(1, 0);
  m_builders->addCacheBuilder<buildFaces>(2, 0);
  m_builders->addCacheBuilder<buildLoops>(4, 2);
  m_builders->addCacheBuilder<buildVertices>(8, 4);
  m_builders->addCacheBuilder<buildFaceAsEdges>(16, 1);
  m_builders->addCacheBuilder<buildPoint2Faces>(32, 14);
  m_builders->addCacheBuilder<buildPoint2Edges>(64, 1);
  m_builders->addCacheBuilder<buildEdge2Faces>(128, 33);
}

void** VxQuadMeshTopologyCacheData::addParameters(VxMultiCacheData* cache, void** out, unsigned char mask) {
  return addStructuredTopologyParts(*static_cast<VxQuadMeshTopologyCacheData*>(cache), out, mask);
}

VxQuadMeshCacheData* VxQuadMeshTopologyCacheData::getQuadsCache(const VxQuadMeshData& mesh) {
  if (!(m_validMask & kQuads)) {
    m_quads.build(mesh);
    m_validMask |= kQuads;
  }
  return &m_quads;
}

void VxQuadMeshTopologyCacheData::clear() {
  m_quads.clear();
  m_edges.clear();
  m_faces.clear();
  m_loops.clear();
  m_vertices.clear();
  m_faceAsEdges.clear();
  m_point2Faces.clear();
  m_point2Edges.clear();
  m_edge2Faces.clear();
  m_validMask = 0;
}

void VxQuadMeshTopologyCacheData::buildCache(unsigned short mask, const VxQuadMeshData& mesh) {
  initDataType();
  unsigned want = mask;
  // The request is widened to all it depends on before the valid parts are taken out. Edges come
  // from the polygon arrays here, not from buildEdges, hence their need of faces, loops and
  // vertices.
  if (want & kEdges) want |= kFaces | kLoops | kVertices | kQuads;
  if (want & (kFaceAsEdges | kPoint2Faces | kPoint2Edges | kEdge2Faces))
    want |= kEdges | kFaces | kLoops | kVertices | kQuads;
  if (want & kFaces) want |= kQuads;
  if (want & kLoops) want |= kFaces | kQuads;
  if (want & kVertices) want |= kFaces | kLoops | kQuads;
  const unsigned requested = want & ~static_cast<unsigned>(m_validMask);
  if (!requested) return;
  getQuadsCache(mesh);
  const VxQuadMeshFullData full{&mesh, &m_quads};
  // The order matters, as each step reads the one before. A refused buildFaces leaves m_faces
  // empty, which makes buildLoops and then buildVertices refuse too.
  if ((requested & kFaces) && buildFaces(&full, &m_faces)) m_validMask |= kFaces;
  if ((requested & kLoops) && buildLoops(&full, &m_loops, &m_faces)) m_validMask |= kLoops;
  if ((requested & kVertices) && buildVertices(&full, &m_vertices, &m_loops)) m_validMask |= kVertices;

  const unsigned relations = kEdges | kFaceAsEdges | kPoint2Faces | kPoint2Edges | kEdge2Faces;
  if (!(requested & relations)) return;
  if ((m_validMask & (kFaces | kLoops | kVertices)) != (kFaces | kLoops | kVertices)) return;
  // The polygon mesh of the grid is the faces, loops and vertices parts over the grid's points:
  // the face-set builders read them in place.
  const int numPoints = gridPointCount(mesh);
  const QsArray<int>& faces = m_faces.m_faces;
  const QsArray<int>& loops = m_loops.m_loops;
  const QsArray<int>& vertices = m_vertices.m_vertices;
  if (requested & (kEdges | kFaceAsEdges | kEdge2Faces)) {
    if (numPoints == 0) {
      m_edges.clear();
      m_faceAsEdges.clear();
      m_edge2Faces.clear();
    }
    // The three arrays are handed over together, but only the requested bits are set. After mask
    // 16, a later request for 128 finds its bit unset and runs this call again.
    if (VxFaceSetTopologyCacheData::build_E_F2E_E2F(numPoints, faces, loops, vertices, m_edges, m_faceAsEdges,
                                                    m_edge2Faces))
      m_validMask |= requested & (kEdges | kFaceAsEdges | kEdge2Faces);
  }
  if ((requested & kPoint2Edges) && (m_validMask & kEdges) &&
      VxFaceSetTopologyCacheData::_buildPoint2Edges(numPoints, m_edges, m_point2Edges))
    m_validMask |= kPoint2Edges;
  if ((requested & kPoint2Faces) &&
      VxFaceSetTopologyCacheData::_buildPoint2Faces(numPoints, faces, loops, vertices, m_point2Faces))
    m_validMask |= kPoint2Faces;
}

bool VxQuadMeshTopologyCacheData::buildFaces(const VxQuadMeshFullData* full, VxFacesCacheData* facesCache) {
  if (!full || !facesCache) return false;
  QsArray<int>& faces = facesCache->m_faces;
  faces.clear();
  if (!fullIsComplete(full)) return false;
  // An offset list has one entry more than it has items, so the single 0 means no faces, whereas
  // buildLoops takes an empty list as not built.
  if (gridPointCount(*full->m_mesh) == 0) {
    faces.push_back(0);
    return true;
  }
  const VxQuadMeshCacheData& q = *full->m_quads;
  int count = q.getNumQuads();
  for (int i = 0; i < 4; ++i) count += q.caps(i)->empty() ? 0 : 1;
  // Every face has exactly one loop, so face i starts at loop i: four quads and one cap give 0 to
  // 5.
  faces.assignArithmeticalSuite(count + 1, 0, 1);
  return true;
}

bool VxQuadMeshTopologyCacheData::buildLoops(const VxQuadMeshFullData* full, VxLoopsCacheData* loopsCache,
                                             const VxFacesCacheData* faces) {
  if (!full || !loopsCache) return false;
  QsArray<int>& loops = loopsCache->m_loops;
  loops.clear();
  if (!fullIsComplete(full) || !faces || faces->m_faces.empty()) return false;
  if (gridPointCount(*full->m_mesh) == 0) {
    loops.push_back(0);
    return true;
  }
  const VxQuadMeshCacheData& q = *full->m_quads;
  // Loop offsets step by 4 over the quads and then by each cap's length. An open 3 x 3 grid with
  // its left end filled gives 0, 4, 8, 12, 16, 19.
  loops.assignArithmeticalSuite(q.getNumQuads() + 1, 0, 4);
  for (int i = 0; i < 4; ++i)
    if (!q.caps(i)->empty()) loops.push_back(loops.back() + q.caps(i)->size());
  return true;
}

bool VxQuadMeshTopologyCacheData::buildVertices(const VxQuadMeshFullData* full, VxVerticesCacheData* verticesCache,
                                                const VxLoopsCacheData* loops) {
  if (!full || !verticesCache) return false;
  QsArray<int>& vertices = verticesCache->m_vertices;
  vertices.clear();
  if (!fullIsComplete(full) || !loops || loops->m_loops.empty()) return false;
  if (gridPointCount(*full->m_mesh) == 0) return true;
  const VxQuadMeshCacheData& q = *full->m_quads;
  int caps = 0;
  for (int i = 0; i < 4; ++i) caps += q.caps(i)->size();
  vertices.resize(4 * q.getNumQuads() + caps);
  int* out = vertices.begin();
  for (int r = 0; r + 1 < q.m_gridRows; ++r) {
    const int* up = q.m_grid.begin() + r * q.m_gridColumns;
    const int* down = up + q.m_gridColumns;
    for (int c = 0; c + 1 < q.m_gridColumns; ++c) {
      out[0] = up[c];
      out[1] = down[c];
      out[2] = down[c + 1];
      out[3] = up[c + 1];
      out += 4;
    }
  }
  for (int i = 0; i < 4; ++i) out = std::copy(q.caps(i)->begin(), q.caps(i)->end(), out);
  return true;
}

bool VxQuadMeshTopologyCacheData::buildEdges(const VxQuadMeshFullData* full, VxEdgesCacheData* edgesCache) {
  if (!full || !edgesCache) return false;
  QsArray<VxEdgeData>& edges = edgesCache->getEdges();
  edges.clear();
  if (!fullIsComplete(full)) return false;
  const VxQuadMeshData& mesh = *full->m_mesh;
  if (gridPointCount(mesh) == 0) return mesh.m_nbRows * mesh.m_nbColumns == 0;
  if (mesh.m_nbRows < 2 || mesh.m_nbColumns < 2) return false;
  const VxQuadMeshCacheData& q = *full->m_quads;
  const int gR = q.m_gridRows, gC = q.m_gridColumns;
  edges.reserve(gC * (2 * gR - 1) - gR);
  for (int r = 0; r < gR; ++r)
    for (int c = 0; c < gC; ++c) {
      if (c + 1 < gC) edges.push_back(VxEdgeData(q.at(r, c), q.at(r, c + 1)));
      if (r + 1 < gR) edges.push_back(VxEdgeData(q.at(r, c), q.at(r + 1, c)));
    }
  // A closed grid meets its seam edges twice, and std::unique only drops equal neighbours, so the
  // sort has to come first.
  std::sort(edges.vbegin(), edges.vend(),
            [](const VxEdgeData& a, const VxEdgeData& b) { return VxEdgeData::comp(a, b) < 0; });
  edges.erase(std::unique(edges.vbegin(), edges.vend(),
                          [](const VxEdgeData& a, const VxEdgeData& b) { return VxEdgeData::comp(a, b) == 0; }),
              edges.vend());
  return true;
}

bool VxQuadMeshTopologyCacheData::buildFaceAsEdges(const VxQuadMeshFullData* full,
                                                   VxFaceAsEdgesCacheData* faceAsEdges,
                                                   const VxEdgesCacheData* edges) {
  if (!full || !faceAsEdges || !edges) return false;
  faceAsEdges->clear();
  if (!fullIsComplete(full) || gridPointCount(*full->m_mesh) == 0) return false;
  const VxQuadMeshCacheData& q = *full->m_quads;
  QsArray<DirIndex>& out = faceAsEdges->m_entries;
  bool found = true;
  // Sides are emitted in the slot order of buildVertices, so entry k is the edge leaving vertex
  // slot k. A missing edge adds no entry and shifts the later ones, so the output is usable only
  // when the result is true.
  auto side = [&](int a, int b) {
    const int e = edges->findEdge(VxEdgeData(a, b));
    if (e < 0) {
      found = false;
      return;
    }
    out.push_back(DirIndex(e, edges->getEdges()[e].getFirst() == a ? 0 : 1));
  };
  for (int r = 0; r + 1 < q.m_gridRows; ++r)
    for (int c = 0; c + 1 < q.m_gridColumns; ++c) {
      side(q.at(r, c), q.at(r + 1, c));
      side(q.at(r + 1, c), q.at(r + 1, c + 1));
      side(q.at(r + 1, c + 1), q.at(r, c + 1));
      side(q.at(r, c + 1), q.at(r, c));
    }
  for (int i = 0; i < 4; ++i) {
    const QsArray<int>& cap = *q.caps(i);
    // The last side returns to the first point. For a left cap 6, 3, 0 that is 0 to 6, a grid edge
    // only when the columns are closed; otherwise the edge list must hold it besides the grid's
    // own.
    for (int k = 0; k < cap.size(); ++k) side(cap[k], cap[k + 1 < cap.size() ? k + 1 : 0]);
  }
  return found;
}

bool VxQuadMeshTopologyCacheData::buildPoint2Faces(const VxQuadMeshFullData* full,
                                                   VxPoint2FacesCacheData* point2Faces,
                                                   const VxFacesCacheData* faces, const VxLoopsCacheData* loops,
                                                   const VxVerticesCacheData* vertices) {
  if (!full || !point2Faces || !faces || !loops || !vertices || !fullIsComplete(full)) return false;
  const int numPoints = gridPointCount(*full->m_mesh);
  const QsArray<int>& f = faces->m_faces;
  const QsArray<int>& l = loops->m_loops;
  const QsArray<int>& v = vertices->m_vertices;
  if (numPoints == 0 || f.size() < 2) return false;
  // With ascending lists, the last entries bound the loop and slot numbers read below. The point
  // numbers in v are not tested and must lie below numPoints.
  if (f.back() >= l.size() || l.back() > v.size()) return false;
  QsArray<int>& offsets = point2Faces->m_offsets;
  QsArray<int>& list = point2Faces->m_list;
  // Counts go in two places late so that offsets[p + 1] can serve as the write position of point
  // p. With counts 2, 1, 3 the sums are 0, 0, 2, 3, 6; filling moves them to 0, 2, 3, 6, 6, and
  // dropping the last entry leaves 0, 2, 3, 6.
  offsets.assign(numPoints + 2, 0);
  const int numFaces = f.size() - 1;
  for (int face = 0; face < numFaces; ++face)
    for (int s = l[f[face]]; s < l[f[face + 1]]; ++s) ++offsets[v[s] + 2];
  for (int p = 0; p < numPoints; ++p) offsets[p + 2] += offsets[p + 1];
  list.resize(offsets[numPoints + 1]);
  for (int face = 0; face < numFaces; ++face)
    for (int s = l[f[face]]; s < l[f[face + 1]]; ++s) list[offsets[v[s] + 1]++] = face;
  offsets.resize(numPoints + 1);
  return true;
}

bool VxQuadMeshTopologyCacheData::buildPoint2Edges(const VxQuadMeshFullData* full,
                                                   VxPoint2EdgesCacheData* point2Edges,
                                                   const VxEdgesCacheData* edges) {
  if (!full || !point2Edges || !edges || !fullIsComplete(full)) return false;
  const VxQuadMeshCacheData& q = *full->m_quads;
  const int numPoints = gridPointCount(*full->m_mesh);
  if (q.m_gridRows <= 1 || q.m_gridColumns <= 1 || numPoints == 0) return false;
  const QsArray<VxEdgeData>& e = edges->getEdges();
  QsArray<int>& offsets = point2Edges->m_offsets;
  QsArray<DirIndex>& list = point2Edges->m_list;
  offsets.assign(numPoints + 2, 0);
  for (const VxEdgeData& edge : e) {
    if (edge.getFirst() < 0 || edge.getSecond() >= numPoints) return false;
    ++offsets[edge.getFirst() + 2];
    ++offsets[edge.getSecond() + 2];
  }
  for (int p = 0; p < numPoints; ++p) offsets[p + 2] += offsets[p + 1];
  // The list holds at least four entries per table cell, padded with DirIndex(0, 0), so readers
  // must go by the offsets and not by its size: an open 3 x 3 grid uses 24 of 36.
  list.assign(std::max(q.m_gridRows * q.m_gridColumns * 4, offsets[numPoints + 1]), DirIndex(0, 0));
  for (int k = 0; k < e.size(); ++k) {
    // The direction is 0 at both ends, so it does not tell which end the point is.
    list[offsets[e[k].getFirst() + 1]++] = DirIndex(k, 0);
    list[offsets[e[k].getSecond() + 1]++] = DirIndex(k, 0);
  }
  offsets.resize(numPoints + 1);
  return true;
}

bool VxQuadMeshTopologyCacheData::buildEdge2Faces(const VxQuadMeshFullData* full, VxEdge2FacesCacheData* edge2Faces,
                                                  const VxEdgesCacheData* edges,
                                                  const VxPoint2FacesCacheData* point2Faces) {
  if (!full || !edge2Faces || !edges || !point2Faces) return false;
  edge2Faces->clear();
  if (!fullIsComplete(full)) return false;
  const VxQuadMeshData& mesh = *full->m_mesh;
  const int numPoints = gridPointCount(mesh);
  if (numPoints == 0) return mesh.m_nbRows * mesh.m_nbColumns == 0;
  if (mesh.m_nbRows < 2 || mesh.m_nbColumns < 2) return false;
  const QsArray<int>& offsets = point2Faces->m_offsets;
  const QsArray<int>& list = point2Faces->m_list;
  if (offsets.size() != numPoints + 1) return false;
  for (const VxEdgeData& e : edges->getEdges()) {
    const int a = e.getFirst(), b = e.getSecond();
    if (a < 0 || b < 0 || a >= numPoints || b >= numPoints) return false;
    // The faces of an edge are those listed at both its points. In an open 3 x 3 grid point 1 has
    // faces 0, 1 and point 4 has 0, 1, 2, 3, so edge 1-4 gets 0 and 1.
    for (int i = offsets[a]; i < offsets[a + 1]; ++i)
      for (int j = offsets[b]; j < offsets[b + 1]; ++j)
        if (list[j] == list[i]) edge2Faces->m_faces.push_back(DirIndex(list[i], 0));
    edge2Faces->m_offsets.push_back(edge2Faces->m_faces.size());
  }
  return true;
}
