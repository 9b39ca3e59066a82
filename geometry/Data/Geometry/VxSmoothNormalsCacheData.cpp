/*
 * Keeps smoothed normals of a polygon mesh in one of two forms behind a single m_valid flag, so
 * whichever build succeeds first blocks the other until clear. buildSmoothCache makes one normal
 * per face slot by comparing face normals directly. buildVertexNormals splits the faces around
 * each point into groups at creased edges and stores one normal per group plus an index per slot;
 * without creases the index is the mesh's own vertex array. updateVertexCache later sums again
 * only the normals that changed faces use, and keeps the groups.
 */
#include "geometry/Data/Geometry/VxSmoothNormalsCacheData.h"

#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "kernel/KCacheMemory.h"

#include <algorithm>
#include <utility>

VX_NORMALS_CACHE_TYPE_DEFINITIONS(VxSmoothNormalsCacheData, VxFaceNormalsCacheData, "SmoothNormalsCacheData")

namespace {

const Vector3f s_up(0.0f, 1.0f, 0.0f);

// Normalises n; a sum that cancels out becomes `fallback`.
void normalizeOr(Vector3f& n, const Vector3f& fallback) {
  // Normalising first lets one limit serve sums of different lengths: afterwards the vector is
  // either of unit length or still near zero.
  n.normalize();
  if (n.equalsEps(Vector3f::m_zero, 0.00001f)) n = fallback;
}

// Calls visit(face, slot) for every slot, face by face in increasing order.
template <class Visit>
void forEachFaceSlot(bool allQuads, const QsArray<int>& faces, const QsArray<int>& loops,
                     const QsArray<int>& vertices, Visit visit) {
  if (allQuads) {
    for (int s = 0; s < vertices.size(); ++s) visit(s / 4, s);
    return;
  }
  // faces indexes loops, and loops indexes the slots, so a face may have several loops. With faces
  // {0, 1, 3} and loops {0, 4, 8, 11}, face 0 has slots 0 to 3 and face 1 slots 4 to 10.
  for (int f = 0; f + 1 < faces.size(); ++f)
    for (int s = loops[faces[f]]; s < loops[faces[f + 1]]; ++s) visit(f, s);
}

}  // namespace

VxSmoothNormalsCacheData::VxSmoothNormalsCacheData(const VxSmoothNormalsCacheData& other)
    : VxFaceNormalsCacheData(other) {
  *this = other;
}

VxSmoothNormalsCacheData& VxSmoothNormalsCacheData::operator=(const VxSmoothNormalsCacheData& other) {
  if (&other == this) return *this;
  VxFaceNormalsCacheData::operator=(other);
  m_vertexNormalIndices = other.m_vertexNormalIndices;
  m_pointNormalOffsets = other.m_pointNormalOffsets;
  m_vertexNormals = other.m_vertexNormals;
  // A pointer to other's own array must become one to this object's array, or it would dangle once
  // other is gone. A pointer to a mesh's vertex array is shared, so that array must outlive both
  // caches.
  m_vertexNormalIndicesRef =
      other.m_vertexNormalIndicesRef == &other.m_vertexNormalIndices ? &m_vertexNormalIndices
                                                                     : other.m_vertexNormalIndicesRef;
  return *this;
}

void VxSmoothNormalsCacheData::clear() {
  m_normals.clear();
  m_pointNormalOffsets.clear();
  m_vertexNormalIndices.clear();
  m_vertexNormals.clear();
  m_vertexNormalIndicesRef = &m_vertexNormalIndices;
  m_valid = false;
}

void VxSmoothNormalsCacheData::buildCreasedEdges(float creaseThreshold, const QsArray<Vector3f>& faceNormals,
                                                 const QsArray<int>& edge2FaceOffsets,
                                                 const QsArray<DirIndex>& edge2Faces, QsBoolArray& creased) {
  const int numEdges = std::max(edge2FaceOffsets.size() - 1, 0);
  creased.assign(numEdges, false);
  for (int e = 0; e < numEdges; ++e) {
    const int begin = edge2FaceOffsets[e];
    const int count = edge2FaceOffsets[e + 1] - begin;
    // With unit normals the threshold is a cosine: 0.5 creases an edge whose face normals are more
    // than 60 degrees apart. An edge with fewer than two faces is never creased; one with three or
    // more has no single pair to compare and is creased whatever the angles.
    if (count == 2) {
      const Vector3f& n1 = faceNormals[edge2Faces[begin].getIndex()];
      const Vector3f& n2 = faceNormals[edge2Faces[begin + 1].getIndex()];
      if (Vector3f::dot(n1, n2) < creaseThreshold) creased.set(e);
    } else if (count > 2) {
      creased.set(e);
    }
  }
}

void VxSmoothNormalsCacheData::buildVertexNormals(
    const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices, bool allQuads,
    float creaseThreshold, const QsArray<Vector3f>& faceNormals, const QsArray<int>& point2FaceOffsets,
    const QsArray<int>& point2Faces, const QsArray<int>& point2EdgeOffsets, const QsArray<DirIndex>& point2Edges,
    const QsArray<int>& edge2FaceOffsets, const QsArray<DirIndex>& edge2Faces) {
  QsBoolArray creased;
  buildCreasedEdges(creaseThreshold, faceNormals, edge2FaceOffsets, edge2Faces, creased);
  buildVertexNormals(faces, loops, vertices, allQuads, creased, faceNormals, point2FaceOffsets, point2Faces,
                     point2EdgeOffsets, point2Edges, edge2FaceOffsets, edge2Faces);
}

void VxSmoothNormalsCacheData::buildVertexNormals(
    const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices, bool allQuads,
    const QsBoolArray& creased, const QsArray<Vector3f>& faceNormals, const QsArray<int>& point2FaceOffsets,
    const QsArray<int>& point2Faces, const QsArray<int>& point2EdgeOffsets, const QsArray<DirIndex>& point2Edges,
    const QsArray<int>& edge2FaceOffsets, const QsArray<DirIndex>& edge2Faces) {
  if (m_valid) return;
  // Set before the return for an empty mesh too, which therefore counts as built. Later calls do
  // nothing until clear, even with other input.
  m_valid = true;
  m_vertexNormals.clear();
  m_vertexNormalIndices.clear();
  m_pointNormalOffsets.clear();
  m_vertexNormalIndicesRef = &m_vertexNormalIndices;
  const int numPoints = std::max(point2FaceOffsets.size() - 1, 0);
  const int numFaces = faceNormals.size();
  if (numFaces == 0) return;

  // Without creases only the address of vertices is kept, so the caller's array must live as long
  // as the cache uses it; m_pointNormalOffsets stays empty.
  if (creased.findFirst(true) < 0) {
    // One normal per point: the slot-to-normal map is the mesh's vertex array itself.
    m_vertexNormalIndicesRef = &vertices;
    m_vertexNormals.assign(numPoints, Vector3f());
    for (int p = 0; p < numPoints; ++p) {
      for (int k = point2FaceOffsets[p]; k < point2FaceOffsets[p + 1]; ++k)
        m_vertexNormals[p] += faceNormals[point2Faces[k]];
      normalizeOr(m_vertexNormals[p], s_up);
    }
    return;
  }

  // Union-find of the faces around each point, joined across the point's smooth edges. group[f]
  // is a parent face (>= 0), -1 for a root without a normal yet, or -2 - h once the root's group
  // holds normal h. Which face of a group is its root does not show in the result: a group's
  // normal is numbered by its first face in the point's list, and summed in the list's order.
  // So the smaller group is attached below the larger one (size[root] faces) and paths are
  // halved on the way up, which keeps the trees flat at a point of high valence.
  QsArray<int> group(std::max(numPoints, numFaces), -1);
  QsArray<int> size(group.size(), 1);
  QsArray<int> slot(point2Faces.size(), 0);
  auto rootOf = [&](int f) {
    while (group[f] >= 0) {
      const int parent = group[f];
      if (group[parent] >= 0) group[f] = group[parent];
      f = parent;
    }
    return f;
  };
  m_pointNormalOffsets.resize(numPoints + 1);
  int n = 0;
  for (int p = 0; p < numPoints; ++p) {
    m_pointNormalOffsets[p] = n;
    // group and size are reused from point to point, so links left by earlier points are cut
    // first. Only this point's faces are reset, which requires the faces on its edges to be in its
    // face list.
    for (int k = point2FaceOffsets[p]; k < point2FaceOffsets[p + 1]; ++k) {
      group[point2Faces[k]] = -1;
      size[point2Faces[k]] = 1;
    }
    for (int k = point2EdgeOffsets[p]; k < point2EdgeOffsets[p + 1]; ++k) {
      const int e = point2Edges[k].getIndex();
      // A creased edge merely fails to join its faces, which may still be joined the other way
      // round the point. In a closed fan of four faces one creased edge leaves one normal, two
      // give two.
      if (creased.get(e)) continue;
      int first = -1;
      for (int j = edge2FaceOffsets[e]; j < edge2FaceOffsets[e + 1]; ++j) {
        int root = rootOf(edge2Faces[j].getIndex());
        if (first < 0) {
          first = root;
        } else if (root != first) {
          // After the swap first is again the root of the joined group, ready for the edge's next
          // face.
          if (size[root] > size[first]) std::swap(root, first);
          group[root] = first;
          size[first] += size[root];
        }
      }
    }
    for (int k = point2FaceOffsets[p]; k < point2FaceOffsets[p + 1]; ++k) {
      int r = rootOf(point2Faces[k]);
      int h;
      if (group[r] == -1) {
        h = n++;
        // The code stays below -1 so that it is not taken for a parent or an empty root: normal 0
        // is stored as -2, normal 3 as -5, and -2 - group[r] gives the number back.
        group[r] = -2 - h;
      } else {
        h = -2 - group[r];
      }
      slot[k] = h;
    }
  }
  m_pointNormalOffsets[numPoints] = n;
  // The number of normals is known only now, so the sums need a second pass; slot runs parallel to
  // point2Faces.
  m_vertexNormals.assign(n, Vector3f());
  for (int p = 0; p < numPoints; ++p)
    for (int k = point2FaceOffsets[p]; k < point2FaceOffsets[p + 1]; ++k)
      m_vertexNormals[slot[k]] += faceNormals[point2Faces[k]];

  // Every point's faces are listed in increasing face order, so a cursor per point that moves
  // one entry whenever the face changes finds each slot's entry.
  m_vertexNormalIndices.resize(vertices.size());
  // If a point lists faces 2 and 5, the slots of face 2 leave its cursor on the first entry and
  // the first slot of face 5 moves it on.
  QsArray<int> cursor(point2FaceOffsets.begin(), point2FaceOffsets.begin() + numPoints);
  forEachFaceSlot(allQuads, faces, loops, vertices, [&](int f, int s) {
    int p = vertices[s];
    if (point2Faces[cursor[p]] != f) ++cursor[p];
    m_vertexNormalIndices[s] = slot[cursor[p]];
  });
  for (Vector3f& normal : m_vertexNormals) normalizeOr(normal, s_up);
}

void VxSmoothNormalsCacheData::buildSmoothCache(const QsArray<Vector3f>& faceNormals, const QsArray<int>& faces,
                                                const QsArray<int>& loops, const QsArray<int>& vertices,
                                                const VxPoint2FacesCacheData& point2Faces, float creaseThreshold) {
  if (m_valid || vertices.size() == 1) return;
  const QsArray<int>& offsets = point2Faces.getOffsets();
  const QsArray<int>& list = point2Faces.getList();
  m_normals.assign(vertices.size(), Vector3f());
  forEachFaceSlot(isAllQuadLayout(faces, vertices), faces, loops, vertices, [&](int c, int i) {
    const int p = vertices[i];
    for (int k = offsets[p]; k < offsets[p + 1]; ++k) {
      const int f = list[k];
      // Each face is compared with the slot's own face, so smoothing does not pass from neighbour
      // to neighbour as in buildVertexNormals. With normals at 0, 40 and 80 degrees and threshold
      // 0.5, the first face sums two normals (0.77 passes, 0.17 does not), the middle one all
      // three.
      if (creaseThreshold <= Vector3f::dot(faceNormals[c], faceNormals[f])) m_normals[i] += faceNormals[f];
    }
    normalizeOr(m_normals[i], faceNormals[c]);
  });
  m_valid = true;
}

void VxSmoothNormalsCacheData::updateSmoothCache(const QsArray<int>& indices, const QsArray<int>& indexFaces,
                                                 const QsArray<int>&, const QsArray<int>&,
                                                 const QsArray<int>& indexPoints,
                                                 const VxPoint2FacesCacheData& point2Faces, float creaseThreshold,
                                                 const QsArray<Vector3f>& faceNormals) {
  if (!m_valid || indices.empty() || indexPoints.size() == 1) return;
  const QsArray<int>& offsets = point2Faces.getOffsets();
  const QsArray<int>& list = point2Faces.getList();
  for (int k = 0; k < indices.size(); ++k) {
    // indices and indexFaces run in parallel: slot b lies in face c. Slots not listed are not
    // recomputed, so the list must also cover the neighbours of a changed face.
    const int b = indices[k];
    const int c = indexFaces[k];
    const int p = indexPoints[b];
    Vector3f sum;
    for (int j = offsets[p]; j < offsets[p + 1]; ++j) {
      const int f = list[j];
      if (creaseThreshold <= Vector3f::dot(faceNormals[c], faceNormals[f])) sum += faceNormals[f];
    }
    normalizeOr(sum, faceNormals[c]);
    m_vertexNormals[b] = sum;
  }
}

// Gathers the points of the changed faces and then the faces around those points, because a
// normal's new sum needs its unchanged faces as well. Creases are not tested again: a face that
// has turned past the threshold keeps its groups until clear and a new build.
void VxSmoothNormalsCacheData::updateVertexCache(const QsArray<int>& changedFaces,
                                                 const QsArray<Vector3f>& faceNormals, const QsArray<int>& faces,
                                                 const QsArray<int>& loops, const QsArray<int>& vertices,
                                                 bool allQuads, const VxPoint2FacesCacheData& point2Faces,
                                                 QsArray<int>& changedNormals) {
  if (!m_valid || changedFaces.empty() || vertices.size() == 1) return;
  const int numFaces = allQuads ? vertices.size() / 4 : faces.size() - 1;
  const int numPoints = std::max(point2Faces.getOffsets().size() - 1, 0);
  // The byte marks are indexed by points as well as by faces and normals.
  const int size = std::max({numFaces, m_vertexNormals.size(), numPoints, 1});
  KCacheMemory memory(&KCacheMemoryServer::getDefaultManager());
  memory.setInitWithZeros(false);
  char* marks = static_cast<char*>(memory.alloc(size));
  int* owner = static_cast<int*>(memory.alloc(size * static_cast<int>(sizeof(int))));
  // No normal has been touched yet, so after a failed allocation the old values stay.
  if (!marks || !owner) {
    memory.clear();
    return;
  }
  const QsArray<int>* faceOffsets = allQuads ? nullptr : &faces;
  const QsArray<int>* loopOffsets = allQuads ? nullptr : &loops;
  QsArray<int> points, adjacent;
  VxSubSelAlgo::getPointsInFacesHP(changedFaces, faceOffsets, loopOffsets, vertices, points, marks);
  VxSubSelAlgo::getFacesAdjacentToPointsHP(points, point2Faces, adjacent, marks);
  const QsArray<int>& normalIndices = *m_vertexNormalIndicesRef;
  if (usesMeshVertices())
    changedNormals = points;
  else
    VxSubSelAlgo::getPointsInFacesHP(changedFaces, faceOffsets, loopOffsets, normalIndices, changedNormals, marks);

  auto forEachNormalOfFace = [&](int f, auto visit) {
    if (allQuads) {
      for (int s = 4 * f; s < 4 * f + 4; ++s) visit(normalIndices[s]);
    } else {
      for (int s = loops[faces[f]]; s < loops[faces[f + 1]]; ++s) visit(normalIndices[s]);
    }
  };
  // owner[m] is -2 for a normal to leave alone, -1 for one just reset, and otherwise the last face
  // added. The memory is not zeroed, so the normals the loops below can reach are set to -2 first;
  // marking the changed ones before that would lose their marks.
  for (int f : adjacent) forEachNormalOfFace(f, [&](int m) { owner[m] = -2; });
  for (int m : changedNormals) {
    owner[m] = -1;
    m_vertexNormals[m] = Vector3f();
  }
  for (int f : adjacent) {
    forEachNormalOfFace(f, [&](int m) {
      // A face that uses one normal in several slots adds to it once: the first slot sets owner[m]
      // to f and the others are skipped, as the full build also counts a face once per point.
      if (owner[m] != -2 && owner[m] != f) {
        owner[m] = f;
        m_vertexNormals[m] += faceNormals[f];
      }
    });
  }
  for (int m : changedNormals) normalizeOr(m_vertexNormals[m], s_up);
  memory.clear();
}
