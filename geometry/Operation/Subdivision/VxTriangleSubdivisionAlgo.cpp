#include "geometry/Operation/Subdivision/VxTriangleSubdivisionAlgo.h"

#include "geometry/Data/Geometry/VxEdgesCacheData.h"

#include <utility>

namespace {

// Calls visit(p, a, b) for every corner triangle of the split in its order: point by point, cycle
// by cycle, face k of a cycle with its fan edges a = k and b = k + 1 (which close up only in a
// closed cycle). Stops with false once visit returns false, or once more than maxCorners come.
template <class Visit>
bool forEachCorner(const VxFacesAroundPointCacheData& fans, int numPoints, int maxCorners, Visit visit) {
  int corners = 0;
  for (int p = 0; p < numPoints; ++p) {
    const int cycles = fans.getNumCycles(p);
    for (int c = 0; c < cycles; ++c) {
      const DirIndex* fan = fans.getEdges(p, c);
      const int nEdges = fans.getNumEdges(p, c);
      const int nFaces = fans.getNumFaces(p, c);
      corners += nFaces;
      if (corners > maxCorners) return false;
      for (int i = 0; i < nFaces; ++i)
        if (!visit(p, fan[i], fan[i + 1 < nEdges ? i + 1 : 0])) return false;
    }
  }
  return true;
}

}  // namespace

bool VxTriangleSubdivisionAlgo::loadControl(VxFaceSetData& mesh) const {
  if (!m_control.copyTo(mesh)) return false;
  mesh.clearUVs();
  mesh.clearNormals();
  if (!mesh.isValid()) return false;
  const int nF = mesh.getNumFaces();
  // Every face one loop of three slots: then slot 3f + k is corner k of face f.
  for (int f = 0; f < nF; ++f)
    if (mesh.m_faces[f] != f || mesh.m_loops[f] != 3 * f) return false;
  return mesh.m_faces[nF] == nF && mesh.m_loops[nF] == 3 * nF && mesh.m_vertices.size() == 3 * nF;
}

bool VxTriangleSubdivisionAlgo::buildSmoothing(VxFaceSetData& result) {
  VxFaceSetData work;
  if (!loadControl(work)) return false;
  QsBoolArray flags = m_breaks;
  m_inheritedBreaks.clear();
  m_nextTopologyValid = false;
  VxFaceSetData next;
  for (int step = 0; step < m_range; ++step) {
    if (step > 0) flags.clearArray();
    if (!buildTopo(work, flags)) return false;
    // Every array of the new level is rewritten by the step; its storage is reused.
    next.m_numAddedPoints = 0;
    if (!stepPoints(work, next, flags)) return false;
    if (!splitFaces(work, next)) return false;
    m_nextTopologyValid = step + 1 < m_range && deriveSplitTopology(work, next, m_nextTopology);
    work.swapData(next);
  }
  // The working level is dropped: hand its arrays over rather than copy them.
  result.swapData(work);
  return true;
}

bool VxTriangleSubdivisionAlgo::buildTopo(VxFaceSetData& mesh, QsBoolArray& flags) {
  m_topology.clear();
  if (m_nextTopologyValid) {
    // Derived by the split that made this level: take its arrays (and leave ours for the next).
    m_topology.m_edges.m_edges.swap(m_nextTopology.m_edges.m_edges);
    m_topology.m_faceAsEdges.m_entries.swap(m_nextTopology.m_faceAsEdges.m_entries);
    m_topology.m_edge2Faces.m_offsets.swap(m_nextTopology.m_edge2Faces.m_offsets);
    m_topology.m_edge2Faces.m_faces.swap(m_nextTopology.m_edge2Faces.m_faces);
    m_topology.m_validMask = 1 | 2 | 16;
    m_nextTopologyValid = false;
  }
  m_topology.buildCache(1 | 2 | 16 | 8, mesh);
  m_fans.clear();
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  if (!m_fans.buildCache(mesh, m_topology.m_point2Edges, m_topology.m_edge2Faces, edges, false)) return false;
  const int nE = edges.size();
  flags.resize(nE, false);
  const VxEdge2FacesCacheData& e2f = m_topology.m_edge2Faces;
  for (int e = 0; e < nE; ++e)
    if (e2f.getNumFaces(e) == 1) flags.set(e);
  for (const VxEdgeData& half : m_inheritedBreaks) {
    const int e = m_topology.m_edges.findEdge(half);
    if (e >= 0) flags.set(e);
  }
  return true;
}

void VxTriangleSubdivisionAlgo::recordHalves(int numPoints, int e) {
  const VxEdgeData& edge = m_topology.m_edges.getEdges()[e];
  m_inheritedBreaks.push_back(VxEdgeData(edge.getFirst(), numPoints + e));
  m_inheritedBreaks.push_back(VxEdgeData(numPoints + e, edge.getSecond()));
}

int VxTriangleSubdivisionAlgo::fanPosition(int p, int e) const {
  const DirIndex* fan = m_fans.getEdges(p);
  const int n = m_fans.getNumEdges(p);
  for (int j = 0; j < n; ++j)
    if (fan[j].getIndex() == e) return j;
  return -1;
}

bool VxTriangleSubdivisionAlgo::splitFaces(const VxFaceSetData& src, VxFaceSetData& dst) const {
  const int nP = src.getNumPoints();
  const int nF = src.getNumFaces();
  QsArray<int>& slots = dst.m_vertices;
  slots.resize(12 * nF);
  int* out = slots.begin();
  int* const end = out + slots.size();
  // Corner triangles (P + b, p, P + a).
  const bool cornersFit = forEachCorner(m_fans, nP, 4 * nF, [&](int p, DirIndex a, DirIndex b) {
    *out++ = nP + b.getIndex();
    *out++ = p;
    *out++ = nP + a.getIndex();
    return true;
  });
  if (!cornersFit) return false;
  const QsArray<DirIndex>& faceEdges = m_topology.m_faceAsEdges.m_entries;
  if (faceEdges.size() != 3 * nF || end - out != 3 * nF) return false;
  for (const DirIndex& e : faceEdges) *out++ = nP + e.getIndex();
  QsArray<int>& faces = dst.m_faces;
  QsArray<int>& loops = dst.m_loops;
  faces.resize(4 * nF + 1);
  loops.resize(4 * nF + 1);
  for (int f = 0; f <= 4 * nF; ++f) {
    faces[f] = f;
    loops[f] = 3 * f;
  }
  dst.m_allQuads = false;
  return true;
}

bool VxTriangleSubdivisionAlgo::deriveSplitTopology(const VxFaceSetData& src, const VxFaceSetData& dst,
                                                    VxFaceSetTopologyCacheData& out) {
  const int nP = src.getNumPoints();
  const int nF = src.getNumFaces();
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  const int nE = edges.size();
  const VxPoint2EdgesCacheData& p2e = m_topology.m_point2Edges;
  const VxEdge2FacesCacheData& e2f = m_topology.m_edge2Faces;
  const QsArray<DirIndex>& faceEdges = m_topology.m_faceAsEdges.m_entries;
  if (p2e.m_offsets.size() != nP + 1 || p2e.m_list.size() != 2 * nE || faceEdges.size() != 3 * nF ||
      e2f.getNumEdges() != nE || dst.getNumPoints() != nP + nE || dst.m_vertices.size() != 12 * nF)
    return false;

  // The halves: edge (p, P + e) is number p2e offset of p + the rank of e at p, so each point's
  // edges must be listed in ascending order. rank[2e + d]: e's rank at its end d.
  m_work.resize(6 * nE + 1);
  int* const rank = m_work.begin();
  int* const inner = rank + 2 * nE;
  for (int p = 0; p < nP; ++p) {
    int previous = -1;
    for (int q = p2e.m_offsets[p]; q < p2e.m_offsets[p + 1]; ++q) {
      const DirIndex entry = p2e.m_list[q];
      const int e = entry.getIndex();
      if (e <= previous || edges[e].getFirst() == edges[e].getSecond()) return false;
      previous = e;
      rank[2 * e + entry.getDir()] = q - p2e.m_offsets[p];
    }
  }
  // The inner edges: per src edge a, the other edges b > a of its faces, ascending; at most four.
  QsArray<int>& innerOffsets = out.m_edge2Faces.m_offsets;
  innerOffsets.resize(nE + 1);
  int numInner = 0;
  for (int a = 0; a < nE; ++a) {
    innerOffsets[a] = numInner;
    int list[4];
    int n = 0;
    const DirIndex* faces = e2f.getFacesIndexes(a);
    const int nFaces = e2f.getNumFaces(a);
    if (nFaces > 2) return false;
    for (int j = 0; j < nFaces; ++j) {
      const DirIndex* fe = faceEdges.begin() + 3 * faces[j].getIndex();
      for (int k = 0; k < 3; ++k) {
        const int b = fe[k].getIndex();
        if (b <= a) continue;
        int at = n++;
        for (; at > 0 && list[at - 1] > b; --at) list[at] = list[at - 1];
        // Two faces sharing two edges would give one inner edge twice.
        if (at > 0 && list[at - 1] == b) return false;
        list[at] = b;
      }
    }
    for (int j = 0; j < n; ++j) inner[numInner++] = list[j];
  }
  innerOffsets[nE] = numInner;

  const int numEdges = 2 * nE + numInner;
  QsArray<VxEdgeData>& outEdges = out.m_edges.m_edges;
  outEdges.clear();
  outEdges.reserve(numEdges);
  VxEdgeData edge;
  for (int p = 0; p < nP; ++p)
    for (int q = p2e.m_offsets[p]; q < p2e.m_offsets[p + 1]; ++q) {
      edge.setInOrder(p, nP + p2e.m_list[q].getIndex());
      outEdges.push_back(edge);
    }
  for (int a = 0; a < nE; ++a)
    for (int j = innerOffsets[a]; j < innerOffsets[a + 1]; ++j) {
      edge.setInOrder(nP + a, nP + inner[j]);
      outEdges.push_back(edge);
    }

  // Every slot's edge and direction, as the combined pass numbers them, counted per edge, in the
  // order the split wrote the slots: a half's number straight from its src edge and the end the
  // fan entry names (halfIndex[2e + d], e's half at its end d).
  int* const halfIndex = rank;
  for (int e = 0; e < nE; ++e) {
    halfIndex[2 * e] += p2e.m_offsets[edges[e].getFirst()];
    halfIndex[2 * e + 1] += p2e.m_offsets[edges[e].getSecond()];
  }
  auto innerIndex = [&](int a, int b) {
    if (a > b) std::swap(a, b);
    for (int j = innerOffsets[a]; j < innerOffsets[a + 1]; ++j)
      if (inner[j] == b) return 2 * nE + j;
    return -1;
  };
  const int numSlots = 12 * nF;
  QsArray<DirIndex>& slotEdges = out.m_faceAsEdges.m_entries;
  slotEdges.resize(numSlots);
  QsArray<int> counts(numEdges + 2, 0);
  DirIndex* slot = slotEdges.begin();
  DirIndex* const cornersEnd = slot + 9 * nF;
  // Corner triangles (P + b, p, P + a).
  const bool cornersFit = forEachCorner(m_fans, nP, 3 * nF, [&](int, DirIndex ea, DirIndex eb) {
    const int a = ea.getIndex();
    const int b = eb.getIndex();
    const int ab = innerIndex(a, b);
    if (ab < 0) return false;
    slot[0] = DirIndex(halfIndex[2 * b + eb.getDir()], 1);
    slot[1] = DirIndex(halfIndex[2 * a + ea.getDir()], 0);
    slot[2] = DirIndex(ab, a < b ? 0 : 1);
    for (int k = 0; k < 3; ++k) ++counts[slot[k].getIndex() + 2];
    slot += 3;
    return true;
  });
  if (!cornersFit) return false;
  if (slot != cornersEnd) return false;
  // Middle triangles (P + e0, P + e1, P + e2) of the edges of each src face.
  for (int f = 0; f < nF; ++f) {
    const DirIndex* fe = faceEdges.begin() + 3 * f;
    for (int k = 0; k < 3; ++k) {
      const int a = fe[k].getIndex();
      const int b = fe[k < 2 ? k + 1 : 0].getIndex();
      const int ab = innerIndex(a, b);
      if (ab < 0) return false;
      *slot = DirIndex(ab, a < b ? 0 : 1);
      ++counts[ab + 2];
      ++slot;
    }
  }

  // Edge to faces: a counting sort of the slots by edge, each edge's faces in slot order.
  QsArray<int>& offsets = innerOffsets;
  offsets.swap(counts);
  for (int e = 0; e < numEdges; ++e) offsets[e + 2] += offsets[e + 1];
  QsArray<DirIndex>& edgeFaces = out.m_edge2Faces.m_faces;
  edgeFaces.resize(numSlots);
  for (int s = 0; s < numSlots; s += 3)
    for (int k = 0; k < 3; ++k) {
      const DirIndex entry = slotEdges[s + k];
      edgeFaces[offsets[entry.getIndex() + 1]++] = DirIndex(s / 3, entry.getDir());
    }
  offsets.resize(numEdges + 1);
  out.m_edges.m_edges.shrink_to_fit();
  offsets.shrink_to_fit();
  return true;
}
