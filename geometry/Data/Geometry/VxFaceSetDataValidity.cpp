// Validity, manifold tests and manifold repairs of VxFaceSetData.
#include "core/QsBoolArray.h"
#include "core/Tolerance.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"

#include <algorithm>

namespace {

// Offsets [0] ... [n] of an offsets array that are >= 0, non-decreasing and at most limit.
bool offsetsWithin(const QsArray<int>& offsets, int limit) {
  // Works on neighbouring pairs, so an array with fewer than two offsets passes; isValid tests for
  // empty arrays itself.
  for (int k = 0; k + 1 < offsets.size(); ++k)
    if (offsets[k] < 0 || offsets[k + 1] < offsets[k] || offsets[k + 1] > limit) return false;
  return true;
}

bool isFinite(const Vector3f& p) {
  return testFiniteAndNAN(p.x()) && testFiniteAndNAN(p.y()) && testFiniteAndNAN(p.z());
}

// True when every edge has at most (exactly, when solid) two faces.
bool edgesHaveTwoFaces(const VxEdge2FacesCacheData& e2f, bool solid) {
  for (int e = 0; e < e2f.getNumEdges(); ++e) {
    const int n = e2f.getNumFaces(e);
    if (n > 2 || (solid && n != 2)) return false;
  }
  return true;
}

bool isManifoldPoint(int p, const VxFaceSetTopologyCacheData& topo, const VxFacesAroundPointCacheData& fap) {
  // A closed fan of faces around p has as many edges as faces, an open one has one more. Two
  // separate triangles touching at p give 2 faces and 4 edges, and 4 > 3 fails. Two closed fans of
  // three triangles pass this count with 6 edges for 6 faces and are left to the cycle count.
  const QsArray<int>& faces = topo.m_point2Faces.m_offsets;
  const QsArray<int>& edges = topo.m_point2Edges.m_offsets;
  const int numFaces = faces[p + 1] - faces[p];
  const int numEdges = edges[p + 1] - edges[p];
  return numEdges <= numFaces + 1 && fap.getNumCycles(p) <= 1;
}

// The slots of the outer loop of face f.
int* outerBegin(VxFaceSetData& fs, int f) { return fs.getPtrVertices(f, 0); }
// The start of loop 1 is the end of loop 0, because loops lie one after another in the slots.
// Inner loops are therefore not walked.
int* outerEnd(VxFaceSetData& fs, int f) { return fs.getPtrVertices(f, 1); }

}  // namespace

bool VxFaceSetData::isValid() const {
  const int numSlots = m_vertices.size();
  const int numPoints = m_points.size();
  if (m_allQuads) {
    if (m_faces.size() > 1 || m_loops.size() > 1 || numSlots % 4 != 0) return false;
  } else {
    if (m_faces.empty() || m_loops.empty()) return false;
    if (!offsetsWithin(m_faces, m_loops.size() - 1) || !offsetsWithin(m_loops, numSlots)) return false;
    for (int l = 0; l + 1 < m_loops.size(); ++l) {
      const int n = m_loops[l + 1] - m_loops[l];
      // An empty loop is accepted, but one or two slots cannot bound a polygon.
      if (n == 1 || n == 2) return false;
    }
  }
  for (int s : m_vertices)
    if (s < 0 || s >= numPoints) return false;
  for (const Vector3f& p : m_points)
    if (!isFinite(p)) return false;
  if (m_texCoords.m_hasUV) {
    const int numUVs = m_texCoords.m_uv.size();
    if (m_texCoords.m_indices.size() != numSlots) return false;
    for (int i : m_texCoords.m_indices)
      if (i < 0 || i >= numUVs) return false;
    for (const Vector2f& uv : m_texCoords.m_uv)
      if (!testFiniteAndNAN(uv.x()) || !testFiniteAndNAN(uv.y())) return false;
  }
  return true;
}

bool VxFaceSetData::isManifold(const VxEdge2FacesCacheData& e2f) const { return edgesHaveTwoFaces(e2f, false); }

bool VxFaceSetData::isSolid(const VxEdge2FacesCacheData& e2f) const { return edgesHaveTwoFaces(e2f, true); }

bool VxFaceSetData::isManifold() const {
  VxFaceSetTopologyCacheData topo;
  // Building part 1 fills the edge-to-faces part in the same pass, so the request for 16 normally
  // finds it valid already.
  topo.buildCache(1, *this);
  topo.buildCache(16, *this);
  return edgesHaveTwoFaces(topo.m_edge2Faces, false);
}

// Stricter than isManifold: a border edge with a single face passes there and fails here.
bool VxFaceSetData::isSolid() const {
  if (!isManifold()) return false;
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, *this);
  topo.buildCache(16, *this);
  return edgesHaveTwoFaces(topo.m_edge2Faces, true);
}

bool VxFaceSetData::isValidFAP() const {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 16, *this);
  topo.buildCache(4, *this);
  VxFacesAroundPointCacheData fap;
  // A failed build counts as not valid.
  if (!fap.buildCache(*this, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false)) return false;
  for (int p = 0; p < m_points.size(); ++p)
    if (!isManifoldPoint(p, topo, fap)) return false;
  return true;
}

// Splits points where several fans of faces meet, so that each fan gets a point of its own.
// Normals and UVs are dropped even when nothing is split or the build fails.
bool VxFaceSetData::duplicateManifoldPoint(bool& changed, const VxFaceSetTopologyCacheData* given) {
  changed = false;
  clearNormals();
  clearUVs();
  VxFaceSetTopologyCacheData topo;
  if (given) {
    topo = *given;
    // Only the parts the given cache lacks are built.
    topo.buildCache(1 | 4 | 8 | 16, *this);
  } else {
    topo.buildCache(1 | 8 | 16, *this);
  }
  VxFacesAroundPointCacheData fap;
  if (!fap.buildCache(*this, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false)) return false;
  // Needed before the loop below, because isManifoldPoint reads part 4.
  if (!given) topo.buildCache(4 | 2, *this);

  const int numPoints = m_points.size();
  QsBoolArray marked(numPoints, false);
  // All points are judged before the first is split, since topo and fap describe the numbering as
  // it was before the splits.
  for (int p = 0; p < numPoints; ++p) {
    if (isManifoldPoint(p, topo, fap)) continue;
    marked.set(p);
    changed = true;
  }
  for (int p = marked.findFirst(true); p >= 0; p = marked.findFirst(true, p + 1)) {
    // Points are appended below: copy the position first.
    const Vector3f position = m_points[p];
    // Cycle 0 keeps p and each further one gets a copy. For p = 7 in a set of 20 points with three
    // cycles, the faces of cycle 1 move to point 20 and those of cycle 2 to point 21.
    for (int c = 1; c < fap.getNumCycles(p); ++c) {
      const int copy = m_points.size();
      m_points.push_back(position);
      const DirIndex* faces = fap.getFaces(p, c);
      for (int i = 0; i < fap.getNumFaces(p, c); ++i) {
        const int f = faces[i].getIndex();
        for (int* s = outerBegin(*this, f); s != outerEnd(*this, f); ++s)
          if (*s == p) *s = copy;
      }
    }
  }
  return true;
}

bool VxFaceSetData::manifold2NonManifold(bool& changed) {
  clearNormals();
  clearUVs();
  changed = false;
  // Cleaning comes before the topology is built, because the cache indices must match the arrays
  // that the splits work on.
  cleanFaceSet(true, nullptr, nullptr);
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 4 | 16 | 2, *this);
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const QsArray<VxEdgeData>& edges = topo.m_edges.getEdges();
  QsBoolArray marked(edges.size(), false);
  for (int e = 0; e < edges.size(); ++e) {
    if (e2f.getNumFaces(e) <= 2) continue;
    marked.set(e);
    changed = true;
  }
  if (changed) {
    const QsArray<int> slots = m_vertices;
    QsBoolArray split(getNumFaces(), false);
    for (int e = marked.findFirst(true); e >= 0; e = marked.findFirst(true, e + 1)) {
      const DirIndex* faces = e2f.getFacesIndexes(e);
      // The first face keeps the points of the edge; a later one gets its own two copies. With 30
      // points and edge (4, 9), the copies are 30 and 31, and the slots of the face that hold 4
      // and 9 now hold these. A face is split at most once, even when it lies on several such
      // edges.
      for (int j = 1; j < e2f.getNumFaces(e); ++j) {
        const int f = faces[j].getIndex();
        if (split.get(f)) continue;
        const int begin = static_cast<int>(outerBegin(*this, f) - m_vertices.begin());
        const int end = static_cast<int>(outerEnd(*this, f) - m_vertices.begin());
        bool onEdge = false;
        for (int s = begin; s < end && !onEdge; ++s) onEdge = topo.m_faceAsEdges.m_entries[s].getIndex() == e;
        if (!onEdge) continue;
        const int a = edges[e].getFirst();
        const int b = edges[e].getSecond();
        const int copyA = m_points.size();
        // Both positions are copied first, since push_back can move the array they are read from.
        const Vector3f pa = m_points[a];
        const Vector3f pb = m_points[b];
        m_points.push_back(pa);
        m_points.push_back(pb);
        for (int s = begin; s < end; ++s) {
          if (slots[s] == a) m_vertices[s] = copyA;
          if (slots[s] == b) m_vertices[s] = copyA + 1;
        }
        split.set(f);
      }
    }
  }
  bool ignored = false;
  // Splits change the slots and outdate topo, so the cache is passed on only when there were none.
  // changed reports edge splits alone.
  return duplicateManifoldPoint(ignored, changed ? nullptr : &topo);
}

// edges and e2f must describe the mesh as it is on entry. At an edge with more than two faces,
// each face after the first gets new points for its slots at a and b: with 10 points and three
// triangles on edge (2, 3), the second takes points 10 and 11, the third 12 and 13.
bool VxFaceSetData::nonManifold2manifold(const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& e2f,
                                         VxGeomModifData* modif) {
  const int numPoints = m_points.size();
  if (modif) {
    modif->m_pointsModifType = e_topoModifDefined;
    modif->m_pointsToNew.assignArithmeticalSuite(numPoints, 0, 1);
    modif->m_pointsToOld.assignArithmeticalSuite(numPoints, 0, 1);
  }
  const int numEdges = std::min(edges.size(), e2f.getNumEdges());
  for (int e = 0; e < numEdges; ++e) {
    if (e2f.getNumFaces(e) <= 2) continue;
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    const DirIndex* faces = e2f.getFacesIndexes(e);
    for (int j = 1; j < e2f.getNumFaces(e); ++j) {
      const int f = faces[j].getIndex();
      for (int* s = outerBegin(*this, f); s != outerEnd(*this, f); ++s) {
        // A slot already replaced no longer equals a or b, so a face met again at another edge
        // changes only its remaining slots.
        if (*s != a && *s != b) continue;
        const int old = *s;
        const Vector3f position = m_points[old];
        m_points.push_back(position);
        *s = m_points.size() - 1;
        if (modif) {
          // -2 marks a point that now has several successors, itself and its copies; each copy
          // names its source in m_pointsToOld.
          if (old < modif->m_pointsToNew.size()) modif->m_pointsToNew[old] = -2;
          modif->m_pointsToOld.push_back(old);
        }
      }
    }
  }
  if (modif) {
    const bool added = m_points.size() > numPoints;
    // Without new points the identity maps are withdrawn and the record reports no change of
    // points.
    if (!added) {
      modif->m_pointsModifType = e_topoModifNone;
      modif->m_pointsToNew.clear();
      modif->m_pointsToOld.clear();
    }
    modif->m_edgesModifType = modif->m_indicesModifType = added ? e_topoModifUndefined : e_topoModifNone;
    modif->m_facesModifType = e_topoModifNone;
  }
  return true;
}
