#include "geometry/Operation/Subdivision/VxTriangleSubdivisionAlgo.h"

#include "geometry/Data/Geometry/VxEdgesCacheData.h"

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
  VxFaceSetData next;
  for (int step = 0; step < m_range; ++step) {
    if (step > 0) flags.clearArray();
    if (!buildTopo(work, flags)) return false;
    // Every array of the new level is rewritten by the step; its storage is reused.
    next.m_numAddedPoints = 0;
    if (!stepPoints(work, next, flags)) return false;
    if (!splitFaces(work, next)) return false;
    work.swapData(next);
  }
  // The working level is dropped: hand its arrays over rather than copy them.
  result.swapData(work);
  return true;
}

bool VxTriangleSubdivisionAlgo::buildTopo(VxFaceSetData& mesh, QsBoolArray& flags) {
  m_topology.clear();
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
  // Every array is appended to from empty (its storage kept): nothing is written twice.
  QsArray<int>& slots = dst.m_vertices;
  slots.clear();
  slots.reserve(12 * nF);
  // Corner triangles, one per face of a point's fan, cycle by cycle: face k of a cycle lies
  // between its edges k and k + 1, which close up only in a closed cycle.
  for (int p = 0; p < nP; ++p) {
    const int cycles = m_fans.getNumCycles(p);
    for (int c = 0; c < cycles; ++c) {
      const DirIndex* fan = m_fans.getEdges(p, c);
      const int nEdges = m_fans.getNumEdges(p, c);
      const int nFaces = m_fans.getNumFaces(p, c);
      if (12 * nF - slots.size() < 3 * nFaces) return false;
      for (int i = 0; i < nFaces; ++i) {
        slots.push_back(nP + fan[i + 1 < nEdges ? i + 1 : 0].getIndex());
        slots.push_back(p);
        slots.push_back(nP + fan[i].getIndex());
      }
    }
  }
  const QsArray<DirIndex>& faceEdges = m_topology.m_faceAsEdges.m_entries;
  if (faceEdges.size() != 3 * nF || 12 * nF - slots.size() != 3 * nF) return false;
  for (const DirIndex& e : faceEdges) slots.push_back(nP + e.getIndex());
  QsArray<int>& faces = dst.m_faces;
  QsArray<int>& loops = dst.m_loops;
  faces.clear();
  loops.clear();
  faces.reserve(4 * nF + 1);
  loops.reserve(4 * nF + 1);
  for (int f = 0; f <= 4 * nF; ++f) {
    faces.push_back(f);
    loops.push_back(3 * f);
  }
  dst.m_allQuads = false;
  return true;
}
