/*
 * Turns a polygon mesh into triangles and keeps, on demand, what is derived from them: corner
 * points, edges, normals and a topology of the triangle mesh. The getters pass the mesh arrays to
 * buildCache, which builds what the valid mask lacks, triangles first because the rest is read
 * from them. Triangles name vertex slots, not points, and the triangulator may bring its own point
 * and slot lists, so these are kept beside the triangles. A set bit is not compared with the
 * arrays passed in: after a change of the mesh the cache must be cleared before it is asked again.
 */
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxMeshArraysCheck.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/Triangulation/VxGLTrianguler.h"

#include <algorithm>
#include <cstdint>

VX_DATA_TYPE_DEFINITIONS(VxTrianglesCacheData, VxMultiCacheData, "TrianglesCacheData")

int VxTrianglesCacheData::m_numTriangleBuilds = 0;

namespace {

// Face and loop offsets of a mesh whose face k is the single loop of slots 3k, 3k + 1, 3k + 2.
void triangleMeshOffsets(int numTriangles, QsArray<int>& faces, QsArray<int>& loops) {
  // One entry more than there are triangles, for the closing offset: 2 triangles give faces 0, 1,
  // 2 and loops 0, 3, 6.
  faces.resize(numTriangles + 1);
  loops.resize(numTriangles + 1);
  for (int t = 0; t <= numTriangles; ++t) {
    faces[t] = t;
    loops[t] = 3 * t;
  }
}

bool hasMeshArrays(const VxFacesGeomDesc* desc) {
  return desc && desc->m_points && desc->m_faces && desc->m_loops && desc->m_vertices;
}

// The triangles' slots all inside [0, numSlots) and the face offsets inside the triangle list.
bool trianglesWithin(const VxTrianglesData& triangles, int numSlots) {
  for (const VxTriangleData& t : triangles.m_triangles)
    for (int k = 0; k < 3; ++k)
      if (t[k] < 0 || t[k] >= numSlots) return false;
  const QsArray<int>& offsets = triangles.m_faceOffsets;
  // Offsets may not decrease or pass the end of the triangle list, but may stop short of it. A
  // list with fewer than two entries bounds no face and passes.
  for (int f = 0; f + 1 < offsets.size(); ++f)
    if (offsets[f] < 0 || offsets[f + 1] < offsets[f] || offsets[f + 1] > triangles.m_triangles.size()) return false;
  return true;
}

}  // namespace

// The base is built afresh instead of copied and repoint sets the mask, so the derived lists,
// which are not copied, are not marked valid.
VxTrianglesCacheData::VxTrianglesCacheData(const VxTrianglesCacheData& other)
    : VxMultiCacheData(), m_triangles(other.m_triangles) {
  repoint(other);
}

VxTrianglesCacheData& VxTrianglesCacheData::operator=(const VxTrianglesCacheData& other) {
  // Without this exit clear would empty the source before it is read.
  if (&other == this) return *this;
  clear();
  m_triangles = other.m_triangles;
  repoint(other);
  // These triangles were copied, not built here, so the stamp goes below 0, where the build
  // counter starts.
  m_triangleBuildStamp = -1;
  return *this;
}

// A copy holds the triangulation only: bit 1 and the lists the triangles refer to.
void VxTrianglesCacheData::repoint(const VxTrianglesCacheData& other) {
  m_validMask = other.m_validMask & e_triangles;
  m_numTrianglePoints = other.m_numTrianglePoints;
  m_numTriangleVertices = other.m_numTriangleVertices;
  m_ownPoints = other.m_ownPoints;
  m_ownVertices = other.m_ownVertices;
  m_triangleUVs = other.m_triangleUVs;
  m_triangleWs = other.m_triangleWs;
  m_triangleUVIndices = other.m_triangleUVIndices;
  // A pointer into the other cache's own points would dangle once that cache changes or goes, so
  // it is redirected to the copy held here. A pointer to the mesh's points is shared as it is. The
  // emptiness test keeps an unused list from matching by its begin() alone.
  m_trianglePoints = other.m_trianglePoints == other.m_ownPoints.begin() && !other.m_ownPoints.empty()
                         ? m_ownPoints.begin()
                         : other.m_trianglePoints;
  // Here the array object's address is compared, so an empty own list is still told apart from the
  // mesh's list.
  const bool ownVertices = other.m_vertexList == &other.m_ownVertices;
  m_vertexList = ownVertices ? &m_ownVertices : other.m_vertexList;
  m_triangleVertices = ownVertices ? m_ownVertices.begin() : other.m_triangleVertices;
}

// Leaves the build stamp as it is; assignment resets it separately.
void VxTrianglesCacheData::clear() {
  m_triangles.clear();
  m_trianglesAsPoints.clear();
  m_trianglesAsEdges.clear();
  m_triangleNormals.clear();
  m_trianglesTopology.clear();
  m_numTrianglePoints = 0;
  m_numTriangleVertices = 0;
  m_trianglePoints = nullptr;
  m_triangleVertices = nullptr;
  m_vertexList = nullptr;
  m_ownPoints.clear();
  m_ownVertices.clear();
  m_triangleUVs.clear();
  m_triangleWs.clear();
  m_triangleUVIndices.clear();
  m_validMask = 0;
}

// Stamps come from one counter shared by the caches, so a later build carries a higher stamp,
// whichever cache made it.
void VxTrianglesCacheData::onTriangleBuild() { m_triangleBuildStamp = m_numTriangleBuilds++; }

// Borrows the mesh's arrays where the triangulator used them unchanged and copies its lists
// otherwise, because the triangulator is a local of buildTriangles and is gone when that returns.
// Borrowed arrays must outlive the use of this cache.
void VxTrianglesCacheData::keepTriangulation(const VxFacesGeomDesc& desc, int numPoints, const Vector3f* points,
                                             int numVertices, const int* vertices) {
  m_numTrianglePoints = numPoints;
  m_numTriangleVertices = numVertices;
  // Address and count must both match, as a list with the same start but another length is not the
  // mesh's.
  if (points == desc.m_points->begin() && numPoints == desc.m_points->size()) {
    // An empty own list also tells trianglesCacheData2FaceSetData to take the mesh's points.
    m_ownPoints.clear();
    m_trianglePoints = points;
  } else {
    m_ownPoints.assign(points, points + numPoints);
    m_trianglePoints = m_ownPoints.begin();
  }
  if (vertices == desc.m_vertices->begin() && numVertices == desc.m_vertices->size()) {
    m_ownVertices.clear();
    m_vertexList = desc.m_vertices;
  } else {
    m_ownVertices.assign(vertices, vertices + numVertices);
    m_vertexList = &m_ownVertices;
  }
  // Taken after the assignment above, which may move the storage.
  m_triangleVertices = m_vertexList->begin();
}

// Replaces only the slot list; points, faces and loops stay those of the mesh.
void VxTrianglesCacheData::describeTriangulation(VxFacesGeomDesc& desc) const { desc.m_vertices = m_vertexList; }

bool VxTrianglesCacheData::buildTriangles(const VxFacesGeomDesc* desc, const QsArray<Vector2f>* uvs,
                                          const QsArray<float>* ws, const QsArray<int>* uvIndices,
                                          VxTrianglesData* out, VxTrianglesCacheData* cache) {
  if (!hasMeshArrays(desc) || !out) return false;
  // Stamped before the index checks, so a mesh refused below uses up a number too.
  if (cache) cache->onTriangleBuild();
  // The triangulator walks these lists, so they are checked first. A refusal here empties out,
  // while the return above for missing arrays leaves it untouched.
  if (!meshIndicesAreSound(*desc->m_faces, *desc->m_loops, *desc->m_vertices, desc->m_points->size())) {
    out->clear();
    return false;
  }
  // The triangulator extends the texture lists where faces cross themselves: it works on copies,
  // which the cache keeps.
  QsArray<Vector2f> localUVs;
  QsArray<float> localWs;
  QsArray<int> localUVIndices;
  QsArray<Vector2f>* workUVs = nullptr;
  QsArray<float>* workWs = nullptr;
  QsArray<int>* workUVIndices = nullptr;
  // Texture coordinates count only together with their indices, and ws only together with both;
  // otherwise the triangulator is given null lists.
  if (uvs && uvIndices) {
    if (!uvIndicesAreSound(*uvs, *uvIndices, desc->m_vertices->size())) {
      out->clear();
      return false;
    }
    workUVs = cache ? &cache->m_triangleUVs : &localUVs;
    workUVIndices = cache ? &cache->m_triangleUVIndices : &localUVIndices;
    *workUVs = *uvs;
    *workUVIndices = *uvIndices;
    if (ws) {
      workWs = cache ? &cache->m_triangleWs : &localWs;
      *workWs = *ws;
    }
  }
  VxGLTrianguler trianguler;
  // On failure nothing is kept, so the cache's point and slot pointers stay as they were.
  if (!trianguler.triangulate(*desc, *out, workUVs, workWs, workUVIndices)) return false;
  if (cache)
    cache->keepTriangulation(*desc, trianguler.getNumTrianglePoints(), trianguler.getTrianglePoints(),
                             trianguler.getNumTriangleVertices(), trianguler.getTriangleVertices());
  return true;
}

// Looks up the point of every triangle corner: with vertices 7, 5, 9, 4 the triangle (0, 2, 3)
// gives 7, 9, 4. The desc must carry the slot list the triangles refer to, which buildCache
// arranges through describeTriangulation.
bool VxTrianglesCacheData::buildTrianglesPoints(const VxFacesGeomDesc* desc, QsArray<int>* out,
                                                const VxTrianglesData* triangles) {
  if (!desc || !desc->m_vertices || !out || !triangles) return false;
  const QsArray<int>& vertices = *desc->m_vertices;
  // Checked before the resize, so a refusal leaves out unchanged.
  if (!trianglesWithin(*triangles, vertices.size())) return false;
  out->resize(3 * triangles->m_triangles.size());
  int k = 0;
  for (const VxTriangleData& t : triangles->m_triangles)
    for (int c = 0; c < 3; ++c) (*out)[k++] = vertices[t[c]];
  return true;
}

// Gives each triangle side the mesh edge it runs along, or -1 when it joins slots that are not
// neighbours in a loop. A quad with slots 0 to 3 split into (0, 1, 2) and (0, 2, 3) gets the edges
// of slots 0 and 1, then -1 for the diagonal, and for the second triangle -1 and the edges of
// slots 2 and 3.
bool VxTrianglesCacheData::buildTrianglesEdges(const VxFacesGeomDesc* desc, QsArray<int>* out,
                                               const VxTrianglesData* triangles,
                                               const QsArray<DirIndex>* faceAsEdges) {
  if (!desc || !desc->m_faces || !desc->m_loops || !desc->m_vertices || !out || !faceAsEdges || !triangles)
    return false;
  const QsArray<int>& faces = *desc->m_faces;
  const QsArray<int>& loops = *desc->m_loops;
  const int numSlots = desc->m_vertices->size();
  // INT32_MAX as the number of points lifts the upper limit on point indices, which are not used
  // here; only slots are.
  if (!meshIndicesAreSound(faces, loops, *desc->m_vertices, INT32_MAX) || faceAsEdges->size() < numSlots)
    return false;
  // Successor and predecessor of every slot within its loop (all-quad layout: slots 4k .. 4k + 3).
  QsArray<int> next(numSlots, -1);
  QsArray<int> prev(numSlots, -1);
  auto link = [&](int begin, int end) {
    for (int s = begin; s < end; ++s) {
      next[s] = s + 1 < end ? s + 1 : begin;
      prev[s] = s > begin ? s - 1 : end - 1;
    }
  };
  // Fewer than two face offsets bound no face, so a slot count divisible by 4 is read as quads: 8
  // slots give the loops 0 to 3 and 4 to 7.
  if (faces.size() < 2 && numSlots > 0 && numSlots % 4 == 0) {
    for (int s = 0; s < numSlots; s += 4) link(s, s + 4);
  } else {
    for (int l = 0; l + 1 < loops.size(); ++l) link(loops[l], loops[l + 1]);
  }
  const QsArray<VxTriangleData>& list = triangles->m_triangles;
  const QsArray<int>& offsets = triangles->m_faceOffsets;
  // Triangles that no face range covers keep -1.
  out->assign(3 * list.size(), -1);
  auto edgeOf = [&](int a, int b) {
    // Slots past the mesh's own list, such as those the triangulator added, have no edge in
    // faceAsEdges.
    if (a < 0 || a >= numSlots || b < 0 || b >= numSlots) return -1;
    // The entry at a slot is the edge from it to its successor. A side running against the loop
    // therefore takes the entry of b, the earlier of the two slots.
    if (next[a] == b) return (*faceAsEdges)[a].getIndex();
    if (prev[a] == b) return (*faceAsEdges)[b].getIndex();
    return -1;
  };
  for (int f = 0; f + 1 < offsets.size(); ++f) {
    for (int t = offsets[f]; t < offsets[f + 1] && t < list.size(); ++t) {
      if (t < 0) continue;
      const VxTriangleData& tri = list[t];
      (*out)[3 * t] = edgeOf(tri[0], tri[1]);
      (*out)[3 * t + 1] = edgeOf(tri[1], tri[2]);
      (*out)[3 * t + 2] = edgeOf(tri[2], tri[0]);
    }
  }
  return true;
}

bool VxTrianglesCacheData::buildTrianglesNormals(const VxFacesGeomDesc*, QsArray<Vector3f>* out,
                                                 const VxTrianglesData* triangles,
                                                 const QsArray<Vector3f>* faceNormals) {
  if (!out || !faceNormals || !triangles) return false;
  const QsArray<int>& offsets = triangles->m_faceOffsets;
  const int numTriangles = triangles->m_triangles.size();
  // One normal per face is needed, or the copy below would read past the list. Empty offsets give
  // -1 here and pass, leaving default normals.
  if (offsets.size() - 1 > faceNormals->size()) return false;
  out->assign(numTriangles, Vector3f());
  // Triangles take the normal of their face: offsets 0, 2, 3 give triangles 0 and 1 the first
  // normal and triangle 2 the second.
  for (int f = 0; f + 1 < offsets.size(); ++f)
    for (int t = std::max(offsets[f], 0); t < offsets[f + 1] && t < numTriangles; ++t) (*out)[t] = (*faceNormals)[f];
  return true;
}

bool VxTrianglesCacheData::buildTrianglesTopology(const VxFacesGeomDesc* desc, VxTrianglesTopoCacheData* out,
                                                  const VxTrianglesData* triangles, VxTrianglesCacheData* cache) {
  if (!out) return false;
  // No triangles counts as success with an empty topology; this is decided first because it needs
  // neither desc nor cache.
  if (triangles && triangles->m_triangles.empty()) {
    out->clear();
    return true;
  }
  out->clear();
  // The corner points must already be valid; buildCache makes them earlier in the same call.
  if (!desc || !triangles || !cache || !(cache->m_validMask & e_trianglesAsPoints)) return false;
  // From here the triangles are a mesh of their own with the corners as slots. Its edges include
  // the diagonals, so its edge numbers need not match those of the polygon mesh.
  const QsArray<int>& vertices = cache->m_trianglesAsPoints;
  const int numTriangles = vertices.size() / 3;
  const int numPoints = cache->m_numTrianglePoints;
  // A different count means the corner points were not built from this triangle list.
  if (numTriangles != triangles->m_triangles.size() || !cache->m_trianglePoints) return false;
  QsArray<int> faces;
  QsArray<int> loops;
  triangleMeshOffsets(numTriangles, faces, loops);
  if (!meshIndicesAreSound(faces, loops, vertices, numPoints)) return false;
  // The description takes an array object while the cache holds a pointer and a count, hence the
  // copy.
  QsArray<Vector3f> points(cache->m_trianglePoints, cache->m_trianglePoints + numPoints);
  VxFacesGeomDesc triangleMesh;
  triangleMesh.setDescription(&points, &faces, &loops, &vertices);
  // The order matters: point to edges reads the edges, and the last step reads the edges, point to
  // edges and edge to faces. The first failure stops the chain, and the parts already filled are
  // then cleared.
  const bool built =
      VxFaceSetTopologyCacheData::build_E_F2E_E2F(numPoints, faces, loops, vertices, out->m_edges,
                                                  out->m_faceAsEdges, out->m_edge2Faces) &&
      VxFaceSetTopologyCacheData::_buildPoint2Faces(numPoints, faces, loops, vertices, out->m_point2Faces) &&
      VxFaceSetTopologyCacheData::_buildPoint2Edges(numPoints, out->m_edges, out->m_point2Edges) &&
      out->m_facesAroundPoint.buildCache(triangleMesh, out->m_point2Edges, out->m_edge2Faces,
                                         out->m_edges.getEdges(), false);
  if (!built) out->clear();
  return built;
}

void VxTrianglesCacheData::buildCache(unsigned char mask, const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                      const QsArray<int>* loops, const QsArray<int>* vertices,
                                      const QsArray<Vector2f>* uvs, const QsArray<float>* ws,
                                      const QsArray<int>* uvIndices) {
  VxFacesGeomDesc desc;
  desc.setDescription(points, faces, loops, vertices);
  // Prerequisites are added from the far end, so these two lines may not be swapped: a request for
  // the topology alone becomes one for corner points and then for triangles.
  if (mask & e_topology) mask |= e_trianglesAsPoints;
  if (mask & e_trianglesAsPoints) mask |= e_triangles;
  // Dropped after the prerequisites were added, so that those already in place are not built
  // again.
  mask &= ~m_validMask;
  if ((mask & e_triangles) && buildTriangles(&desc, uvs, ws, uvIndices, &m_triangles, this))
    m_validMask |= e_triangles;
  // A failed triangulation leaves its bit unset, so the next request tries again.
  if (!(m_validMask & e_triangles)) return;
  // The steps below turn slots into points and need the list kept with the triangles, not the
  // mesh's.
  VxFacesGeomDesc triangulation(desc);
  describeTriangulation(triangulation);
  if ((mask & e_trianglesAsPoints) && buildTrianglesPoints(&triangulation, &m_trianglesAsPoints, &m_triangles))
    m_validMask |= e_trianglesAsPoints;
  if ((mask & e_topology) && buildTrianglesTopology(&triangulation, &m_trianglesTopology, &m_triangles, this))
    m_validMask |= e_topology;
}

// The returned address is that of the cache's own member, so it is not null even when the build
// fails; the valid mask tells whether the content holds.
const QsArray<VxTriangleData>* VxTrianglesCacheData::getTrianglesAsVertexIndices(
    const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
    const QsArray<int>* vertices, const QsArray<Vector2f>* uvs, const QsArray<float>* ws,
    const QsArray<int>* uvIndices) {
  buildCache(e_triangles, points, faces, loops, vertices, uvs, ws, uvIndices);
  return &m_triangles.m_triangles;
}

// Face f owns the triangles from entry f up to, but not including, entry f + 1.
const QsArray<int>* VxTrianglesCacheData::getFace2Triangles(const QsArray<Vector3f>* points,
                                                            const QsArray<int>* faces, const QsArray<int>* loops,
                                                            const QsArray<int>* vertices,
                                                            const QsArray<Vector2f>* uvs, const QsArray<float>* ws,
                                                            const QsArray<int>* uvIndices) {
  buildCache(e_triangles, points, faces, loops, vertices, uvs, ws, uvIndices);
  return &m_triangles.m_faceOffsets;
}

const QsArray<int>* VxTrianglesCacheData::getTrianglesAsPointIndices(
    const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
    const QsArray<int>* vertices, const QsArray<Vector2f>* uvs, const QsArray<float>* ws,
    const QsArray<int>* uvIndices) {
  buildCache(e_trianglesAsPoints, points, faces, loops, vertices, uvs, ws, uvIndices);
  return &m_trianglesAsPoints;
}

const QsArray<int>* VxTrianglesCacheData::getTrianglesAsEdgeIndices(
    const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
    const QsArray<int>* vertices, const QsArray<DirIndex>* faceAsEdges, const QsArray<Vector2f>* uvs,
    const QsArray<float>* ws, const QsArray<int>* uvIndices) {
  // buildCache does not handle this bit, as it is not given faceAsEdges, so the bit is tested and
  // set here.
  if (!(m_validMask & e_trianglesAsEdges)) {
    buildCache(e_triangles, points, faces, loops, vertices, uvs, ws, uvIndices);
    VxFacesGeomDesc desc;
    // The mesh's own slot list is used here, because the loops and faceAsEdges are indexed by mesh
    // slots.
    desc.setDescription(points, faces, loops, vertices);
    if ((m_validMask & e_triangles) && buildTrianglesEdges(&desc, &m_trianglesAsEdges, &m_triangles, faceAsEdges))
      m_validMask |= e_trianglesAsEdges;
  }
  return &m_trianglesAsEdges;
}

const QsArray<Vector3f>* VxTrianglesCacheData::getTriangleNormals(
    const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
    const QsArray<int>* vertices, const QsArray<Vector3f>* faceNormals, const QsArray<Vector2f>* uvs,
    const QsArray<float>* ws, const QsArray<int>* uvIndices) {
  if (!(m_validMask & e_triangleNormals)) {
    buildCache(e_triangles, points, faces, loops, vertices, uvs, ws, uvIndices);
    VxFacesGeomDesc desc;
    desc.setDescription(points, faces, loops, vertices);
    // With null faceNormals the bit stays unset and a later call can still fill the list. Once it
    // is set, other face normals passed in are ignored until the cache is cleared.
    if ((m_validMask & e_triangles) && buildTrianglesNormals(&desc, &m_triangleNormals, &m_triangles, faceNormals))
      m_validMask |= e_triangleNormals;
  }
  return &m_triangleNormals;
}

const VxTrianglesTopoCacheData* VxTrianglesCacheData::getTriangleTopology(
    const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
    const QsArray<int>* vertices, const QsArray<Vector2f>* uvs, const QsArray<float>* ws,
    const QsArray<int>* uvIndices) {
  // This one bit is enough, as buildCache adds the parts it depends on.
  buildCache(e_topology, points, faces, loops, vertices, uvs, ws, uvIndices);
  return &m_trianglesTopology;
}

void VxTrianglesCacheData::trianglesCacheData2FaceSetData(const VxFaceSetDesc& mesh, VxFaceSetData& out) const {
  // Triangles may name slots past the end of the mesh's list, so the kept list comes first.
  const QsArray<int>* meshVertices = m_vertexList ? m_vertexList : mesh.getVertices();
  if (!mesh.getPoints() || !meshVertices || !trianglesWithin(m_triangles, meshVertices->size())) return;
  // Corner indices are written below without any shift, so out should hold no points beforehand.
  if (m_ownPoints.empty())
    out.addPoints(mesh.getPoints()->size(), mesh.getPoints()->begin());
  else
    out.addPoints(m_ownPoints.size(), m_ownPoints.begin());
  const int numTriangles = m_triangles.m_triangles.size();
  // Every triangle becomes a face with one loop, replacing the faces and loops out had.
  triangleMeshOffsets(numTriangles, out.m_faces, out.m_loops);
  out.m_vertices.resize(3 * numTriangles);
  for (int t = 0; t < numTriangles; ++t)
    for (int c = 0; c < 3; ++c) out.m_vertices[3 * t + c] = (*meshVertices)[m_triangles.m_triangles[t][c]];
}

bool VxTrianglesCacheData::convexify(VxFaceSetData& faceSet) {
  // The decomposition is applied here: the convex faces replace those they come from.
  QsArray<int> unusedMap;
  // The map is local and dropped on return, so the caller learns only whether the call succeeded.
  return VxTessSurfAlgo::convexifyFaceSet(faceSet, 1, unusedMap, nullptr, false);
}
