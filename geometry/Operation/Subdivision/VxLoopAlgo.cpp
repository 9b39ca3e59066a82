/*
 * Computes the points of one Loop step for the triangle subdivision base class, which has already
 * built the topology, the fans and the edge flags. Flagged edges are counted per point first,
 * since those counts choose the rule for old points and for edge points alike. Positions are read
 * from src and written to dst, so a moved point never feeds into another. Old points keep their
 * numbers and edge e becomes point nP + e, the numbering the later face split writes into its
 * triangles.
 */
#include "geometry/Operation/Subdivision/VxLoopAlgo.h"

#include "geometry/Data/Geometry/VxDataInternals.h"

#include <cmath>

using VxDataInternals::addTo;

bool VxLoopAlgo::LoopPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags, const float*,
                            const float*) {
  const int nP = src.getNumPoints();
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  const int nE = edges.size();
  m_creaseCounts.assign(nP, 0);
  for (int e = 0; e < nE; ++e)
    if (flags.get(e)) {
      ++m_creaseCounts[edges[e].getFirst()];
      ++m_creaseCounts[edges[e].getSecond()];
    }
  QsArray<Vector3f>& out = dst.m_points;
  out.clear();
  out.reserve(nP + nE);
  for (int p = 0; p < nP; ++p) {
    const int k = m_creaseCounts[p];
    if (k <= 1)
      out.push_back(vertexSmoothPoint(src, p));
    else if (k == 2)
      out.push_back(vertexCreasePoint(src, p, flags));
    else
      out.push_back(src.m_points[p]);
  }
  // The base class has already turned the previous step's halves into flags, so the list can be
  // refilled for the next step.
  m_inheritedBreaks.clear();
  for (int e = 0; e < nE; ++e) {
    out.push_back(edgePoint(src, e, m_creaseCounts));
    if (flags.get(e)) recordHalves(nP, e);
  }
  dst.m_numAddedPoints += nP + nE;
  return out.size() == nP + nE;
}

Vector3f VxLoopAlgo::vertexSmoothPoint(const VxFaceSetData& mesh, int p) const {
  const DirIndex* fan = m_fans.getEdges(p);
  const int n = m_fans.getNumEdges(p);
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int j = 0; j < n; ++j) addTo(sum, mesh.m_points[farEnd(fan[j])]);
  if (m_smoothT.size() <= n) {
    // Growing fills the new entries with NaN, the mark for a count not computed yet; both arrays
    // grow together and share one index.
    m_smoothT.resize(n + 1, std::nanf(""));
    m_smoothTotal.resize(n + 1, std::nanf(""));
  }
  if (std::isnan(m_smoothT[n])) {
    // Each intermediate is kept in single precision, as the weights were always computed.
    const float c = static_cast<float>(3.0 + 2.0 * std::cos(2.0 * M_PI / n));
    const float alpha = 0.625f - c * c / 64.0f;
    // The old point weighs t against 1 for each neighbour. For n = 6, c = 4 and alpha = 0.625 -
    // 0.25 = 0.375, so t = 10 and the total is 16.
    m_smoothT[n] = (1.0f - alpha) * static_cast<float>(n) / alpha;
    m_smoothTotal[n] = static_cast<float>(n) + m_smoothT[n];
  }
  const float t = m_smoothT[n];
  const float total = m_smoothTotal[n];
  const Vector3f& old = mesh.m_points[p];
  const Vector3f weighted(t * old[0] + sum[0], t * old[1] + sum[1], t * old[2] + sum[2]);
  if (total == 0.0f) return weighted;
  return Vector3f(weighted[0] / total, weighted[1] / total, weighted[2] / total);
}

// Dividing by 8 is right only with exactly two flagged edges at p, which the caller ensures by its
// count. With p at 4 and neighbours at 0 and 16 the result is (24 + 16) / 8 = 5.
Vector3f VxLoopAlgo::vertexCreasePoint(const VxFaceSetData& mesh, int p, const QsBoolArray& flags) const {
  const DirIndex* fan = m_fans.getEdges(p);
  const int n = m_fans.getNumEdges(p);
  Vector3f sum = mesh.m_points[p] * 6.0f;
  for (int j = 0; j < n; ++j)
    if (flags.get(fan[j].getIndex())) sum += mesh.m_points[farEnd(fan[j])];
  return sum / 8.0f;
}

Vector3f VxLoopAlgo::edgePoint(const VxFaceSetData& mesh, int e, const QsArray<int>& creaseCounts) const {
  const VxEdgeData& edge = m_topology.m_edges.getEdges()[e];
  const int a = edge.getFirst();
  const int b = edge.getSecond();
  const Vector3f& pa = mesh.m_points[a];
  const Vector3f& pb = mesh.m_points[b];
  if (creaseCounts[a] > 1 && creaseCounts[b] > 1)
    return Vector3f((pa[0] + pb[0]) * 0.5f, (pa[1] + pb[1]) * 0.5f, (pa[2] + pb[2]) * 0.5f);
  // The vertex of each face of the edge that is neither end (the first such in its loop).
  const VxEdge2FacesCacheData& e2f = m_topology.m_edge2Faces;
  const DirIndex* faces = e2f.getFacesIndexes(e);
  const int nFaces = e2f.getNumFaces(e);
  float opposite[3] = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k < nFaces && k < 2; ++k) {
    // Face f starts at slot 3f because the control is checked to hold single triangles only and
    // each split writes the same layout.
    const int* slot = mesh.m_vertices.begin() + 3 * faces[k].getIndex();
    for (int s = 0; s < 3; ++s)
      if (slot[s] != a && slot[s] != b) {
        addTo(opposite, mesh.m_points[slot[s]]);
        break;
      }
  }
  // With two faces the weights 3 + 3 + 1 + 1 make 8. Ends at 0 and 8 with opposite points at 2 and
  // 10 give (24 + 12) / 8 = 4.5.
  return Vector3f((3.0f * (pa[0] + pb[0]) + opposite[0]) / 8.0f, (3.0f * (pa[1] + pb[1]) + opposite[1]) / 8.0f,
                  (3.0f * (pa[2] + pb[2]) + opposite[2]) / 8.0f);
}
