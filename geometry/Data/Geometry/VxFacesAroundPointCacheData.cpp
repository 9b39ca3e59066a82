#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"

#include <memory>
#include <vector>

VX_DATA_TYPE_DEFINITIONS(VxFacesAroundPointCacheData, VxCacheData, "FacesAroundPointCacheData")

namespace {

// Boundary markers in place of the face beyond a boundary edge: the first boundary edge met at
// a point, and every later one.
constexpr int32_t kFirstBoundary = -2;
constexpr int32_t kOtherBoundary = -4;

bool isMarker(const DirIndex& face) { return face.getRaw() < 0; }

// Slots [begin, end) of every loop of face f, in order; quads: face k is slots 4k to 4k + 3.
template <class Visit>
bool visitLoops(const VxFacesGeomDesc& desc, int f, Visit visit) {
  const QsArray<int>& faces = *desc.m_faces;
  const int numSlots = desc.m_vertices->size();
  if (faces.size() < 2) {
    if (numSlots % 4 != 0 || 4 * f + 4 > numSlots) return false;
    return visit(4 * f, 4 * f + 4);
  }
  for (int l = faces[f]; l < faces[f + 1]; ++l)
    if (visit((*desc.m_loops)[l], (*desc.m_loops)[l + 1])) return true;
  return false;
}

int numFacesOf(const VxFacesGeomDesc& desc) {
  const int numSlots = desc.m_vertices ? desc.m_vertices->size() : 0;
  if (desc.m_faces->size() < 2) return numSlots % 4 == 0 ? numSlots / 4 : 0;
  return desc.m_faces->size() - 1;
}

// Pushes (edge, face) as the newest record of a face; the previous newest moves to second place.
void pushRecord(VxFacesAroundPointCacheData::EdgeFace* records, unsigned char& count, const DirIndex& edge,
                const DirIndex& face) {
  records[1] = records[0];
  records[0].m_edge = edge;
  records[0].m_face = face;
  if (count < 2) ++count;
}

// The commonest point, walked from its own few edges instead of the per-face records: every
// edge of the point has two distinct faces, and every face met has exactly two of the point's
// edges (so the point occurs once in it). Writes the closed cycle as the general walk writes it
// and returns its length, the point's edge count; returns 0 (nothing to keep) for any other
// point, which the general walk then builds or refuses.
int walkSimpleClosedFan(int p, const VxPoint2EdgesCacheData& p2e, const VxEdge2FacesCacheData& e2f, bool reversed,
                        DirIndex* outEdges, DirIndex* outFaces) {
  constexpr int kMaxEdges = 16;
  const int first = p2e.m_offsets[p];
  const int k = p2e.m_offsets[p + 1] - first;
  if (k < 2 || k > kMaxEdges) return 0;
  // Per edge: its entry and both faces, each with bit 1 when its loop leaves p along the edge
  // (raw values: plain arrays, left uninitialised beyond k).
  const DirIndex* entry = p2e.m_list.begin() + first;
  int32_t faceIndex[kMaxEdges][2];
  int32_t face[kMaxEdges][2];
  for (int q = 0; q < k; ++q) {
    const int e = entry[q].getIndex();
    if (e2f.getNumFaces(e) != 2) return 0;
    for (int r = 0; r < q; ++r)
      if (entry[r].getIndex() == e) return 0;
    const DirIndex* ef = e2f.getFacesIndexes(e);
    const int32_t flip = entry[q].getDir() == 0 ? 1 : 0;
    for (int j = 0; j < 2; ++j) {
      face[q][j] = ef[j].getRaw() ^ flip;
      faceIndex[q][j] = ef[j].getIndex();
    }
    if (faceIndex[q][0] == faceIndex[q][1]) return 0;
  }
  // The edge of face f at p other than edge d; -1 unless exactly one.
  auto otherEdge = [&](int32_t f, int d) {
    int found = -1;
    for (int q = 0; q < k; ++q) {
      if (q == d || (faceIndex[q][0] != f && faceIndex[q][1] != f)) continue;
      if (found >= 0) return -1;
      found = q;
    }
    return found;
  };
  // The face beyond edge q, seen from face f.
  auto across = [&](int q, int32_t f) { return DirIndex::fromRaw(faceIndex[q][0] == f ? face[q][1] : face[q][0]); };

  // The first face leaves p along the first edge when either does (the edge-to-faces entry
  // itself, its bit unchanged), else it is the edge's second face.
  const int e0 = entry[0].getIndex();
  const int j0 = (face[0][0] & 1) == 1 ? 0 : 1;
  DirIndex E = e2f.getFacesIndexes(e0)[j0];
  if (otherEdge(E.getIndex(), 0) < 0) return 0;
  int d = 0;
  unsigned visited = 0;
  for (int n = 0; n < k; ++n) {
    outEdges[n] = entry[d];
    outFaces[n] = E;
    visited |= 1u << d;
    int q;
    DirIndex nextE;
    if (!reversed) {
      q = otherEdge(E.getIndex(), d);
      if (q < 0) return 0;
      nextE = across(q, E.getIndex());
    } else {
      nextE = across(d, E.getIndex());
      q = otherEdge(nextE.getIndex(), d);
      if (q < 0) return 0;
    }
    // Closed after all k edges, or another case for the general walk.
    if (q == 0) return n + 1 == k ? k : 0;
    if (visited & (1u << q)) return 0;
    d = q;
    E = nextE;
  }
  return 0;
}

}  // namespace

VxFacesAroundPointCacheData::VxFacesAroundPointCacheData() { clear(); }

void VxFacesAroundPointCacheData::clear() {
  m_faceOffsets.assign(1, 0);
  m_edgeOffsets.assign(1, 0);
  m_cycleOffsets.assign(1, 0);
  m_edges.clear();
  m_faces.clear();
  m_valid = false;
}

int VxFacesAroundPointCacheData::getNumFaces(int p) const {
  return m_faceOffsets[m_cycleOffsets[p + 1]] - m_faceOffsets[m_cycleOffsets[p]];
}

int VxFacesAroundPointCacheData::getNumFaces(int p, int c) const {
  const int cycle = m_cycleOffsets[p] + c;
  return m_faceOffsets[cycle + 1] - m_faceOffsets[cycle];
}

const DirIndex* VxFacesAroundPointCacheData::getFaces(int p) const {
  return m_faces.begin() + m_faceOffsets[m_cycleOffsets[p]];
}

const DirIndex* VxFacesAroundPointCacheData::getFaces(int p, int c) const {
  return m_faces.begin() + m_faceOffsets[m_cycleOffsets[p] + c];
}

int VxFacesAroundPointCacheData::getNumEdges(int p) const {
  return m_edgeOffsets[m_cycleOffsets[p + 1]] - m_edgeOffsets[m_cycleOffsets[p]];
}

int VxFacesAroundPointCacheData::getNumEdges(int p, int c) const {
  const int cycle = m_cycleOffsets[p] + c;
  return m_edgeOffsets[cycle + 1] - m_edgeOffsets[cycle];
}

const DirIndex* VxFacesAroundPointCacheData::getEdges(int p) const {
  return m_edges.begin() + m_edgeOffsets[m_cycleOffsets[p]];
}

const DirIndex* VxFacesAroundPointCacheData::getEdges(int p, int c) const {
  return m_edges.begin() + m_edgeOffsets[m_cycleOffsets[p] + c];
}

int VxFacesAroundPointCacheData::getFaceIndex(int p, int i) const {
  return i >= 0 && i < getNumFaces(p) ? getFaces(p)[i].getIndex() : -1;
}

int VxFacesAroundPointCacheData::getEdgeIndex(int p, int i) const {
  return i >= 0 && i < getNumEdges(p) ? getEdges(p)[i].getIndex() : -1;
}

bool VxFacesAroundPointCacheData::buildCache(const VxFaceSetData& fs, const VxPoint2EdgesCacheData& point2Edges,
                                             const VxEdge2FacesCacheData& edge2Faces,
                                             const QsArray<VxEdgeData>& edges, bool order) {
  static const QsArray<int> noOffsets;
  VxFacesGeomDesc desc;
  desc.setDescription(&fs.m_points, fs.m_allQuads ? &noOffsets : &fs.m_faces, &fs.m_loops, &fs.m_vertices);
  return buildCache(desc, point2Edges, edge2Faces, edges, order);
}

bool VxFacesAroundPointCacheData::findEdgeFacet(int p, DirIndex& edge, DirIndex& face,
                                                const DirIndex& otherBoundary, const VxFacesGeomDesc& desc,
                                                const VxEdge2FacesCacheData& edge2Faces,
                                                const QsArray<VxEdgeData>& edges, bool hasBoundary) const {
  face = edge2Faces.getFacesIndexes(edge.getIndex())[0];
  const QsArray<int>& v = *desc.m_vertices;
  int next = -1;
  const bool found = visitLoops(desc, face.getIndex(), [&](int begin, int end) {
    for (int s = begin; s < end; ++s) {
      if (v[s] != p) continue;
      next = v[s + 1 < end ? s + 1 : begin];
      return true;
    }
    return false;
  });
  if (!found) return false;
  const VxEdgeData& e = edges[edge.getIndex()];
  const int other = e.getFirst() == p ? e.getSecond() : e.getFirst();
  if (other == next) return true;
  if (!hasBoundary) {
    if (edge2Faces.getNumFaces(edge.getIndex()) < 2) return false;
    face = edge2Faces.getFacesIndexes(edge.getIndex())[1];
  } else {
    edge = otherBoundary;
    face = edge2Faces.getFacesIndexes(edge.getIndex())[0];
  }
  return true;
}

bool VxFacesAroundPointCacheData::findBoundaryEdge(DirIndex& edge, DirIndex& face, DirIndex& otherBoundary, int p,
                                                   EdgeFace (*records)[2], const QsBoolArray& visited,
                                                   const VxPoint2EdgesCacheData& point2Edges,
                                                   const VxEdge2FacesCacheData& edge2Faces) const {
  const int first = point2Edges.m_offsets[p];
  const int last = point2Edges.m_offsets[p + 1];
  int chosen = -1;
  for (int q = first; q < last && chosen < 0; ++q) {
    const int e = point2Edges.m_list[q].getIndex();
    if (!visited.get(e) && edge2Faces.getNumFaces(e) == 1) chosen = q;
  }
  if (chosen < 0) {
    for (int q = first; q < last; ++q) {
      const int e = point2Edges.m_list[q].getIndex();
      if (!visited.get(e) && edge2Faces.getNumFaces(e) == 2) chosen = q;
    }
    if (chosen < 0) return false;
    edge = point2Edges.m_list[chosen];
    face = edge2Faces.getFacesIndexes(edge.getIndex())[0];
    otherBoundary = edge;
    return true;
  }
  edge = point2Edges.m_list[chosen];
  face = edge2Faces.getFacesIndexes(edge.getIndex())[0];
  // Walk the fan to the boundary edge at its other end; a fan has at most as many steps as the
  // point has edges.
  DirIndex current = edge;
  DirIndex currentFace = face;
  for (int steps = 0; steps <= last - first; ++steps) {
    const EdgeFace* r = records[currentFace.getIndex()];
    const EdgeFace& next = r[0].m_edge.getIndex() != current.getIndex() ? r[0] : r[1];
    current = next.m_edge;
    currentFace = next.m_face;
    if (isMarker(currentFace)) {
      if (current.getIndex() == edge.getIndex()) return false;
      otherBoundary = current;
      return true;
    }
  }
  return false;
}

bool VxFacesAroundPointCacheData::buildCache(const VxFacesGeomDesc& desc, const VxPoint2EdgesCacheData& p2e,
                                             const VxEdge2FacesCacheData& e2f, const QsArray<VxEdgeData>& edges,
                                             bool order) {
  if (m_valid) return true;
  const int numPoints = desc.m_points ? desc.m_points->size() : 0;
  if (numPoints == 0) {
    clear();
    m_valid = true;
    return true;
  }
  m_valid = false;
  if (!desc.m_faces || !desc.m_loops || !desc.m_vertices) return false;
  const int numEdges = edges.size();
  const int numSlots = desc.m_vertices->size();
  const int numFaces = numFacesOf(desc);
  // Parts that do not describe this mesh (built for another one, say) are refused rather than
  // followed out of range.
  if (e2f.getNumEdges() != numEdges || p2e.m_offsets.size() != numPoints + 1 ||
      p2e.m_offsets[numPoints] != p2e.m_list.size() || e2f.m_offsets[numEdges] > e2f.m_faces.size())
    return false;
  for (int e = 0; e < numEdges; ++e) {
    const int n = e2f.getNumFaces(e);
    if (n <= 0 || n > 2) return false;
    if (edges[e].getFirst() < 0 || edges[e].getFirst() >= numPoints || edges[e].getSecond() < 0 ||
        edges[e].getSecond() >= numPoints)
      return false;
    for (int j = 0; j < n; ++j) {
      const int f = e2f.getFacesIndexes(e)[j].getIndex();
      if (f < 0 || f >= numFaces) return false;
    }
  }
  for (int q = 0; q < p2e.m_list.size(); ++q)
    if (p2e.m_list[q].getIndex() < 0 || p2e.m_list[q].getIndex() >= numEdges) return false;

  m_faceOffsets.assign(2 * numPoints + 1, 0);
  m_edgeOffsets.assign(2 * numPoints + 1, 0);
  m_cycleOffsets.assign(numPoints + 1, 0);
  m_edges.assign(2 * numSlots, DirIndex());
  m_faces.assign(numSlots, DirIndex());
  const int maxCycles = 2 * numPoints;

  // The general walk's per-face records, made at its first point; released on every exit.
  std::unique_ptr<EdgeFace[][2]> records;
  std::vector<unsigned char> recordCount;
  QsBoolArray visited;
  int numCycles = 0, numEdgesOut = 0, numFacesOut = 0;

  for (int p = 0; p < numPoints; ++p) {
    const int first = p2e.m_offsets[p];
    const int last = p2e.m_offsets[p + 1];
    const int k = last - first;
    // A point on no edge belongs to no face.
    if (k == 0) return false;

    if (numEdgesOut + k <= m_edges.size() && numFacesOut + k <= m_faces.size() &&
        walkSimpleClosedFan(p, p2e, e2f, order, m_edges.begin() + numEdgesOut, m_faces.begin() + numFacesOut) == k) {
      numEdgesOut += k;
      numFacesOut += k;
      if (++numCycles > maxCycles) return false;
      m_edgeOffsets[numCycles] = numEdgesOut;
      m_faceOffsets[numCycles] = numFacesOut;
      m_cycleOffsets[p + 1] = numCycles;
      continue;
    }
    if (!records) {
      records.reset(new EdgeFace[numFaces > 0 ? numFaces : 1][2]);
      recordCount.assign(numFaces, 0);
      visited.assign(numEdges, false);
    }

    // Only the records and bits this point touches were set: reset them alone.
    for (int q = first; q < last; ++q) {
      const int e = p2e.m_list[q].getIndex();
      visited.clear(e);
      const DirIndex* f = e2f.getFacesIndexes(e);
      for (int j = 0; j < e2f.getNumFaces(e); ++j) recordCount[f[j].getIndex()] = 0;
    }

    bool boundary = false;
    DirIndex firstBoundary, otherBoundary;
    for (int q = first; q < last; ++q) {
      const DirIndex entry = p2e.m_list[q];
      const int e = entry.getIndex();
      const DirIndex* ef = e2f.getFacesIndexes(e);
      DirIndex F = ef[0];
      // Bit 1 now says: that face's loop leaves p along this edge.
      if (entry.getDir() == 0) F.invertDir();
      if (e2f.getNumFaces(e) == 2) {
        DirIndex G = ef[1];
        if (entry.getDir() == 0) G.invertDir();
        pushRecord(records[F.getIndex()], recordCount[F.getIndex()], entry, G);
        pushRecord(records[G.getIndex()], recordCount[G.getIndex()], entry, F);
      } else {
        DirIndex marker = DirIndex::fromRaw(boundary ? kOtherBoundary : kFirstBoundary);
        if (!boundary) firstBoundary = entry;
        otherBoundary = entry;
        boundary = true;
        pushRecord(records[F.getIndex()], recordCount[F.getIndex()], entry, marker);
      }
    }

    DirIndex D = boundary ? firstBoundary : p2e.m_list[first];
    DirIndex E = e2f.getFacesIndexes(D.getIndex())[0];
    if (!findEdgeFacet(p, D, E, otherBoundary, desc, e2f, edges, boundary)) return false;

    // The order flag turns closed cycles only: an open cycle at a boundary point runs from
    // boundary edge to boundary edge either way, and is walked as without the flag.
    const bool reversed = order && !boundary;
    int visitedCount = 0;
    for (;;) {
      // One walk: a cycle of the point's fan.
      const int cycleEdgeStart = numEdgesOut;
      const DirIndex D0 = D;
      for (;;) {
        if (numEdgesOut >= m_edges.size() || numFacesOut >= m_faces.size()) return false;
        // A face whose records at p are incomplete cannot be stepped through.
        if (recordCount[E.getIndex()] < 2) return false;
        m_edges[numEdgesOut++] = D;
        m_faces[numFacesOut++] = E;
        if (!visited.get(D.getIndex())) ++visitedCount;
        visited.set(D.getIndex());
        const EdgeFace* r = records[E.getIndex()];
        DirIndex nextD, nextE;
        if (!reversed) {
          const EdgeFace& step = r[0].m_edge.getIndex() != D.getIndex() ? r[0] : r[1];
          nextD = step.m_edge;
          nextE = step.m_face;
        } else {
          const EdgeFace& across = r[0].m_edge.getIndex() == D.getIndex() ? r[0] : r[1];
          nextE = across.m_face;
          if (isMarker(nextE)) break;
          if (recordCount[nextE.getIndex()] < 2) return false;
          const EdgeFace* rn = records[nextE.getIndex()];
          nextD = (rn[0].m_edge.getIndex() != D.getIndex() ? rn[0] : rn[1]).m_edge;
        }
        if (boundary && isMarker(nextE)) {
          if (numEdgesOut >= m_edges.size()) return false;
          m_edges[numEdgesOut++] = nextD;
          if (!visited.get(nextD.getIndex())) ++visitedCount;
          visited.set(nextD.getIndex());
          break;
        }
        if (nextD.getIndex() == D0.getIndex()) break;
        // Back on an edge already walked without closing: the walk would circle for ever.
        if (visited.get(nextD.getIndex()) || numEdgesOut - cycleEdgeStart > k) return false;
        D = nextD;
        E = nextE;
      }
      if (++numCycles > maxCycles) return false;
      m_edgeOffsets[numCycles] = numEdgesOut;
      m_faceOffsets[numCycles] = numFacesOut;
      if (visitedCount >= k) break;
      if (!findBoundaryEdge(D, E, otherBoundary, p, records.get(), visited, p2e, e2f)) return false;
      if (!findEdgeFacet(p, D, E, otherBoundary, desc, e2f, edges, boundary)) return false;
    }
    m_cycleOffsets[p + 1] = numCycles;
  }
  m_valid = true;
  return true;
}
