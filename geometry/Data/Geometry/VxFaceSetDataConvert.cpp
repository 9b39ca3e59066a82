// Face sets built from quad grids and triangles, the dual mesh, slot edges, reversal and the
// per-face queries.
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"

#include <algorithm>
#include <cmath>

namespace {

// The faces, loops and slots of a grid (the conventions of VxFaceSetData::replaceData); empty
// arrays (faces and loops holding 0) when the grid has no quad.
void gridTopology(const VxQuadMeshData& grid, bool flip, QsArray<int>& faces, QsArray<int>& loops,
                  QsArray<int>& slots, int& quadSlots) {
  const int R = grid.m_nbRows, C = grid.m_nbColumns;
  const VxQuadMeshClosure& closure = grid.m_closure;
  // An open direction has one quad fewer than it has points; a closed one gets an extra quad
  // joining the last point to the first. With R = 3 and C = 4, open both ways, U = 3 and V = 2
  // give 6 quads and 24 slots; closed rows give U = 4, so 8 quads and 32 slots.
  const int U = closure.areRowsClosed() ? C : C - 1;
  const int V = closure.areColumnsClosed() ? R : R - 1;
  faces.assign(1, 0);
  loops.assign(1, 0);
  slots.clear();
  quadSlots = 0;
  if (R < 2 || C < 2 || U * V <= 0) return;
  const bool caps[4] = {closure.isDownFilled(), closure.isUpFilled(), closure.isLeftFilled(),
                        closure.isRightFilled()};
  const int capSize[4] = {C, C, R, R};
  int numFaces = U * V, numSlots = 4 * U * V;
  for (int i = 0; i < 4; ++i)
    if (caps[i]) {
      ++numFaces;
      numSlots += capSize[i];
    }
  faces.assignArithmeticalSuite(numFaces + 1, 0, 1);
  loops.assignArithmeticalSuite(U * V + 1, 0, 4);
  for (int i = 0; i < 4; ++i)
    if (caps[i]) loops.push_back(loops.back() + capSize[i]);
  slots.resize(numSlots);
  int* s = slots.begin();
  for (int r = 0; r < V; ++r) {
    // The modulo matters only in a closed direction, where the last quad wraps to index 0. With R
    // = 3, C = 4 and closed rows, the quad at r = 0, c = 3 takes a = 3, b = 7, d = 4, e = 0.
    const int r1 = (r + 1) % R;
    for (int c = 0; c < U; ++c) {
      const int c1 = (c + 1) % C;
      const int a = r * C + c, b = r1 * C + c, d = r1 * C + c1, e = r * C + c1;
      if (flip) {
        s[0] = e, s[1] = d, s[2] = b, s[3] = a;
      } else {
        s[0] = a, s[1] = b, s[2] = d, s[3] = e;
      }
      s += 4;
    }
  }
  quadSlots = 4 * U * V;
  // Caps at opposite ends run in opposite senses: for R = 3 and C = 4 the last row gives 11, 10,
  // 9, 8 and the first 0, 1, 2, 3, while the first column gives 8, 4, 0 and the last 3, 7, 11.
  if (caps[0])
    for (int p = R * C - 1; p >= C * (R - 1); --p) *s++ = p;
  if (caps[1])
    for (int p = 0; p < C; ++p) *s++ = p;
  if (caps[2])
    for (int r = R - 1; r >= 0; --r) *s++ = r * C;
  if (caps[3])
    for (int r = 0; r < R; ++r) *s++ = r * C + C - 1;
}

bool gridIsConsistent(const VxQuadMeshData& grid) {
  return grid.m_nbRows >= 0 && grid.m_nbColumns >= 0 && grid.m_points.size() == grid.m_nbRows * grid.m_nbColumns;
}

// The slots of the outer loop of face f.
void outerLoop(const VxFaceSetData& fs, int f, const int*& first, int& count) {
  count = fs.getNumVertices(f, 0);
  first = fs.getPtrVertices(f, 0);
}

}  // namespace

// Consumes the grid: its points and UVs are moved here rather than copied and the grid is cleared
// at the end, so a caller that still needs it goes through copyData. An inconsistent grid is
// refused before anything moves.
bool VxFaceSetData::replaceData(VxQuadMeshData& grid, bool flip) {
  if (!gridIsConsistent(grid)) return false;
  VxPolyhedricData::swapData(grid);
  int quadSlots = 0;
  gridTopology(grid, flip, m_faces, m_loops, m_vertices, quadSlots);
  m_allQuads = false;
  // The UV count is compared with m_points, not with the grid's array, because the points have
  // already changed hands in swapData. Grid UVs are one per point, which is why the point slots
  // can serve as UV indices below.
  const bool uvs = grid.m_uvw.m_hasUV && grid.m_uvw.m_uv.size() == m_points.size() && !m_vertices.empty();
  if (uvs) {
    m_texCoords.m_hasUV = true;
    m_texCoords.setMappingType(grid.m_uvw.getMappingType());
    m_texCoords.m_indices = m_vertices;
    // Cap slots get UV index 0 to keep one index for each slot; reverseTopo, for one, reorders the
    // indices only when the two counts agree.
    std::fill(m_texCoords.m_indices.begin() + quadSlots, m_texCoords.m_indices.end(), 0);
    m_texCoords.m_uv.swap(grid.m_uvw.m_uv);
    m_texCoords.m_hasW = false;
    m_texCoords.m_w.clear();
  } else {
    m_texCoords.clear();
  }
  grid.clearData();
  return true;
}

bool VxFaceSetData::copyData(const VxQuadMeshData& grid) {
  if (!gridIsConsistent(grid)) return false;
  VxQuadMeshData copy(grid);
  return replaceData(copy, false);
}

bool VxFaceSetData::addData(const VxQuadMeshData& grid) {
  if (!gridIsConsistent(grid)) return false;
  if (grid.m_points.empty()) return true;
  VxFaceSetData converted;
  VxQuadMeshData copy(grid);
  converted.replaceData(copy, false);
  addData(converted);
  return true;
}

void VxFaceSetData::buildFromTriangles(QsArray<Vector3f>& points, QsArray<int>& triangles, bool takePoints,
                                       bool takeTriangles) {
  m_texCoords.clear();
  m_normals.clear();
  m_normalIndices.clear();
  // The count is taken before the swap below, after which triangles holds this set's former slots.
  // Six indices give n = 2, faces 0, 1, 2 and loops 0, 3, 6.
  const int n = triangles.size() / 3;
  // The result is in the general layout: an all-quad face set would read it as quads.
  m_allQuads = false;
  m_faces.assignArithmeticalSuite(n + 1, 0, 1);
  m_loops.assignArithmeticalSuite(n + 1, 0, 3);
  if (takeTriangles)
    m_vertices.swap(triangles);
  else
    m_vertices = triangles;
  if (takePoints)
    m_points.swap(points);
  else
    m_points = points;
}

void VxFaceSetData::replaceByTriangles(const int* triangles, int count, int pointCount, const Vector3f* points) {
  if (pointCount <= 0 || !points || !triangles || count <= 0) return;
  m_points.assign(points, points + pointCount);
  replaceByTriangles(triangles, count);
}

// Keeps m_points: the new slots index the points already here. count is the number of corner
// indices, not of triangles, so 12 gives four faces.
void VxFaceSetData::replaceByTriangles(const int* triangles, int count) {
  if (!triangles || count <= 0) return;
  m_normals.clear();
  m_normalIndices.clear();
  m_texCoords.clear();
  m_faces.assignArithmeticalSuite(count / 3 + 1, 0, 1);
  m_loops.assignArithmeticalSuite(count / 3 + 1, 0, 3);
  m_vertices.assign(triangles, triangles + count);
  m_allQuads = false;
}

void VxFaceSetData::replaceByTriangles(const QsArray<int>* triangles, int pointCount, const Vector3f* points) {
  if (!triangles) return;
  replaceByTriangles(triangles->begin(), triangles->size(), pointCount, points);
}

void VxFaceSetData::replaceByTriangles(const QsArray<VxTriangleData>* triangles, int pointCount,
                                       const Vector3f* points, const int* pointOfCorner, const Vector2f* uvOfCorner,
                                       const float* wOfCorner) {
  if (!triangles || !pointOfCorner || !points || pointCount <= 0) return;
  clearData();
  m_points.assign(points, points + pointCount);
  const int K = triangles->size();
  m_faces.assignArithmeticalSuite(K + 1, 0, 1);
  m_loops.assignArithmeticalSuite(K + 1, 0, 3);
  m_vertices.resize(3 * K);
  for (int k = 0; k < K; ++k)
    for (int j = 0; j < 3; ++j) m_vertices[3 * k + j] = pointOfCorner[(*triangles)[k][j]];
  if (!uvOfCorner) return;
  m_texCoords.m_hasUV = true;
  m_texCoords.m_uv.resize(3 * K);
  for (int k = 0; k < K; ++k)
    for (int j = 0; j < 3; ++j) m_texCoords.m_uv[3 * k + j] = uvOfCorner[(*triangles)[k][j]];
  // Each slot owns its UV entry, so the indices are the identity: corner j = 2 of triangle k = 1
  // is slot 5 and reads UV 5. W values follow the same numbering and are taken only when UVs are
  // given.
  m_texCoords.m_indices.assignArithmeticalSuite(3 * K, 0, 1);
  if (!wOfCorner) return;
  m_texCoords.m_hasW = true;
  m_texCoords.m_w.resize(3 * K);
  for (int k = 0; k < K; ++k)
    for (int j = 0; j < 3; ++j) m_texCoords.m_w[3 * k + j] = wOfCorner[(*triangles)[k][j]];
}

// Walks the source faces in order, copying unselected ones with all their loops and replacing each
// selected one by its triangles, so later faces can change number. When a face fails its checks
// the arrays keep what was built so far; the result is complete only on true.
bool VxFaceSetData::triangulateSomeFaces(QsArray<int>& faces, QsArray<int>& loops, QsArray<int>& slots,
                                         const VxFaceSetDesc& source, const QsBoolArray& selected,
                                         const VxTrianglesData& triangles) {
  faces.clear();
  loops.clear();
  slots.clear();
  if (!(source.getPoints() && source.getFaces() && source.getLoops() && source.getVertices())) return false;
  const QsArray<int>& sf = *source.getFaces();
  const QsArray<int>& sl = *source.getLoops();
  const QsArray<int>& sv = *source.getVertices();
  faces.reserve(static_cast<int>(sf.size() * 1.2));
  loops.reserve(static_cast<int>(sl.size() * 1.2));
  slots.reserve(static_cast<int>(sv.size() * 1.2));
  faces.push_back(0);
  loops.push_back(0);
  const int numFaces = sf.size() - 1;
  const QsArray<int>& offsets = triangles.m_faceOffsets;
  for (int f = 0; f < numFaces; ++f) {
    if (!selected.get(f)) {
      for (int l = sf[f]; l < sf[f + 1]; ++l) {
        slots.insert(slots.vend(), sv.vbegin() + sl[l], sv.vbegin() + sl[l + 1]);
        loops.push_back(slots.size());
      }
      faces.push_back(loops.size() - 1);
      continue;
    }
    if (f + 1 >= offsets.size() || offsets[f + 1] > triangles.m_triangles.size()) return false;
    const int base = sl[sf[f]];
    const int end = sl[sf[f + 1]];
    for (int t = offsets[f]; t < offsets[f + 1]; ++t) {
      for (int j = 0; j < 3; ++j) {
        // Triangle corners are positions in the source's slot array, not point indices. For a face
        // with base 8 and end 12, the triangle 8, 10, 11 yields the points sv[8], sv[10], sv[11];
        // position 12 lies past the face and is refused.
        const int position = triangles.m_triangles[t][j];
        if (position < base || position >= end) return false;
        slots.push_back(sv[position]);
      }
      // Each triangle gets its own loop and face; a selected face whose offset range is empty
      // vanishes from the result.
      loops.push_back(slots.size());
      faces.push_back(loops.size() - 1);
    }
  }
  return true;
}

bool VxFaceSetData::triangulateSomeFaces(VxFaceSetData& out, const VxFaceSetDesc& source,
                                         const QsBoolArray& selected, const VxTrianglesData& triangles) {
  out.m_normals.clear();
  out.m_normalIndices.clear();
  out.m_texCoords.clear();
  const bool done = triangulateSomeFaces(out.m_faces, out.m_loops, out.m_vertices, source, selected, triangles);
  out.m_allQuads = false;
  if (source.getPoints()) out.m_points = *source.getPoints();
  return done;
}

void VxFaceSetData::dual(VxFaceSetData& out) const {
  out.m_normals.clear();
  out.m_normalIndices.clear();
  out.m_texCoords.clear();
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 16, *this);
  VxFacesAroundPointCacheData around;
  if (!around.buildCache(*this, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false)) return;
  const int numFaces = getNumFaces();
  const int numPoints = m_points.size();
  out.m_points.resize(numFaces);
  // Face f of this set becomes point f of the dual, so the face indices found around a point can
  // be stored directly as slots below.
  for (int f = 0; f < numFaces; ++f) out.m_points[f] = barycenter(f);
  out.m_allQuads = false;
  out.m_faces.assignArithmeticalSuite(numPoints + 1, 0, 1);
  out.m_loops.assign(1, 0);
  out.m_vertices.clear();
  for (int p = 0; p < numPoints; ++p) {
    const int n = around.getNumFaces(p);
    const DirIndex* faces = around.getFaces(p);
    // A point without faces still closes an empty loop, which keeps dual face p matched to point
    // p.
    for (int k = 0; k < n; ++k) out.m_vertices.push_back(faces[k].getIndex());
    out.m_loops.push_back(out.m_vertices.size());
  }
}

void VxFaceSetData::computeEdges(QsArray<int>& pairs) const {
  pairs.clear();
  pairs.reserve(2 * m_vertices.size());
  for (int l = 0; l + 1 < m_loops.size(); ++l) {
    const int begin = m_loops[l], end = std::min(m_loops[l + 1], m_vertices.size());
    for (int s = begin; s < end; ++s) {
      pairs.push_back(m_vertices[s]);
      // The last slot of a loop pairs with the loop's first: 5, 6, 7 gives the pairs 5 6, 6 7, 7
      // 5. Each slot yields one pair, so an edge shared by two faces appears twice.
      pairs.push_back(m_vertices[s + 1 < end ? s + 1 : begin]);
    }
  }
}

void VxFaceSetData::reverseTopo() {
  // Index arrays are reversed with the slots only when they have one entry per slot; each corner
  // then keeps its own normal and UV.
  const bool normals = m_normalIndices.size() == m_vertices.size();
  const bool uvs = m_texCoords.m_hasUV && m_texCoords.m_indices.size() == m_vertices.size();
  for (int l = 0; l + 1 < m_loops.size(); ++l) {
    const int begin = m_loops[l], end = std::min(m_loops[l + 1], m_vertices.size());
    if (begin >= end) continue;
    // Loops are reversed one by one, so the loop offsets and the order of the loops in a face stay
    // as they are; 4, 5, 6, 7 becomes 7, 6, 5, 4.
    std::reverse(m_vertices.begin() + begin, m_vertices.begin() + end);
    if (normals) std::reverse(m_normalIndices.begin() + begin, m_normalIndices.begin() + end);
    if (uvs) std::reverse(m_texCoords.m_indices.begin() + begin, m_texCoords.m_indices.begin() + end);
  }
  for (Vector3f& n : m_normals) n *= -1.0f;
}

Vector3f VxFaceSetData::getFaceNormal(int f) const {
  const int* first;
  int count;
  outerLoop(*this, f, first, count);
  Vector3f n;
  getNormal(n, first, first + count, m_points.begin(), false);
  n.normalize();
  return n;
}

int VxFaceSetData::faceProperty(int f, float tolerance) const {
  const int* v;
  int n;
  outerLoop(*this, f, v, n);
  if (n < 3) return e_facetDegenerate;
  if (n == 3 && (v[0] == v[1] || v[1] == v[2] || v[0] == v[2])) return e_facetDegenerate;
  Vector3f N;
  getNormal(N, v, v + n, m_points.begin(), false);
  // Inline forms of normalize, norm and dot: this runs for every face of a mesh.
  normalizeInline(N);
  // The length is measured after normalising, so the threshold judges what normalizeInline leaves
  // of the vector, not the size of the face.
  if (std::sqrt(dotInline(N, N)) <= 0.0001f) return e_facetDegenerate;
  if (n == 3) return e_facetPlanar;
  // With N at unit length these differences are distances from the plane through the first point:
  // with d0 = 2 and tolerance 0.01, a corner at 2.05 makes the face non-planar. Only the outer
  // loop is tested.
  const float d0 = dotInline(N, m_points[v[0]]);
  for (int k = 1; k < n; ++k)
    if (std::fabs(d0 - dotInline(N, m_points[v[k]])) > tolerance) return e_facetNonPlanar;
  return e_facetPlanar;
}

bool VxFaceSetData::getCurvedFacet(QsBoolArray& curved, bool& any, const VxFaceSetDesc& source, float tolerance) {
  any = false;
  if (!(source.getPoints() && source.getFaces() && source.getLoops() && source.getVertices())) {
    curved.assign(0, false);
    return false;
  }
  const QsArray<int>& faces = *source.getFaces();
  const QsArray<int>& loops = *source.getLoops();
  const QsArray<int>& vertices = *source.getVertices();
  const int numFaces = faces.size() - 1;
  curved.assign(std::max(numFaces, 0), false);
  for (int f = 0; f < numFaces; ++f) {
    const int begin = loops[faces[f]], end = loops[faces[f + 1]];
    Vector3f normal;
    // Any type other than e_facetPlanar sets the bit, not just e_facetNonPlanar.
    if (facetType(source.getPoints()->begin(), vertices.begin() + begin, end - begin, normal, tolerance) !=
        e_facetPlanar) {
      curved.set(f);
      any = true;
    }
  }
  return true;
}
