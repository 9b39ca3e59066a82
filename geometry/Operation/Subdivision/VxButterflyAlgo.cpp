/*
 * Computes the points of one butterfly step. ButterflyPoints copies the old points unchanged to
 * the front of the new mesh and appends the point of edge e at index nP + e, choosing its rule
 * from the edge's flag and the edge counts of both ends. The stencils read the old mesh through
 * the fans in m_fans, so a new point never depends on another new one. Weights around irregular
 * points are cached by edge count.
 */
#include "geometry/Operation/Subdivision/VxButterflyAlgo.h"

#include <cmath>

bool VxButterflyAlgo::ButterflyPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags) {
  const int nP = src.getNumPoints();
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  const int nE = edges.size();
  QsArray<Vector3f>& out = dst.m_points;
  out.clear();
  out.reserve(nP + nE);
  out.insert(out.end(), src.m_points.begin(), src.m_points.end());
  m_inheritedBreaks.clear();
  for (int e = 0; e < nE; ++e) {
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    Vector3f point;
    if (flags.get(e)) {
      point = (src.m_points[a] + src.m_points[b]) * 0.5f;
      recordHalves(nP, e);
    } else {
      const bool regularA = m_fans.getNumEdges(a) == 6;
      const bool regularB = m_fans.getNumEdges(b) == 6;
      if (regularA && regularB) {
        if (!ButterflyPoint(src, e, point)) return false;
      } else if (regularA) {
        if (!ExtraordinaryVertex(src, e, b, point)) return false;
      } else if (regularB) {
        if (!ExtraordinaryVertex(src, e, a, point)) return false;
      } else {
        Vector3f atB;
        if (!ExtraordinaryVertex(src, e, a, point) || !ExtraordinaryVertex(src, e, b, atB)) return false;
        point = (point + atB) * 0.5f;
      }
    }
    out.push_back(point);
  }
  dst.m_numAddedPoints += nP + nE;
  return out.size() == nP + nE;
}

bool VxButterflyAlgo::ButterflyPoint(const VxFaceSetData& mesh, int edge, Vector3f& position) const {
  const VxEdgeData& ab = m_topology.m_edges.getEdges()[edge];
  const int a = ab.getFirst();
  const int b = ab.getSecond();
  const int i = fanPosition(a, edge);
  const int j = fanPosition(b, edge);
  if (i < 0 || j < 0) return false;
  const float w = 0.0f;
  // Entry k = 0 is b itself, and k = 1 and 5 are the fan neighbours on either side of the edge.
  // With w = 0 these weights add up to 0.625; with 0.5 for a and -0.125 from b's side the total is
  // 1, so the stencil moves along with the mesh.
  const float aWeights[6] = {0.5f - w, 0.125f + 2 * w, -0.0625f - w, w, -0.0625f - w, 0.125f + 2 * w};
  const DirIndex* fanA = m_fans.getEdges(a);
  const DirIndex* fanB = m_fans.getEdges(b);
  const int nA = m_fans.getNumEdges(a);
  const int nB = m_fans.getNumEdges(b);
  Vector3f sum = mesh.m_points[a] * 0.5f;
  for (int k = 0; k < 6; ++k) sum += mesh.m_points[farEnd(fanA[(i + k) % nA])] * aWeights[k];
  // In a closed fan, entries 0, 1 and 5 around b are a and the two points beside the edge, already
  // summed from a's side, so 2 to 4 remain.
  const float bWeights[3] = {-0.0625f - w, w, -0.0625f - w};
  for (int k = 2; k <= 4; ++k) sum += mesh.m_points[farEnd(fanB[(j + k) % nB])] * bWeights[k - 2];
  position = sum;
  return true;
}

bool VxButterflyAlgo::ExtraordinaryVertex(const VxFaceSetData& mesh, int edge, int vertex,
                                          Vector3f& position) const {
  const int i = fanPosition(vertex, edge);
  if (i < 0) return false;
  const DirIndex* fan = m_fans.getEdges(vertex);
  const int k = m_fans.getNumEdges(vertex);
  const float* s = extraordinaryWeights(k);
  // The vertex keeps 0.75 and the weights add up to 0.25 for k of 3 or more. Entry j = 0 is the
  // far end of the edge itself, since the walk starts at the edge's place in the fan.
  Vector3f sum = mesh.m_points[vertex] * 0.75f;
  for (int j = 0; j < k; ++j) sum += mesh.m_points[farEnd(fan[(i + j) % k])] * s[j];
  position = sum;
  return true;
}

const float* VxButterflyAlgo::extraordinaryWeights(int k) const {
  // Slots are indexed directly by k, hence k + 1 entries; an empty slot has not been computed yet.
  if (m_extraordinaryWeights.size() <= k) m_extraordinaryWeights.resize(k + 1);
  QsArray<float>& s = m_extraordinaryWeights[k];
  if (s.empty()) {
    s.resize(k);
    for (int j = 0; j < k; ++j) {
      if (k == 3) {
        s[j] = j == 0 ? 5.0f / 12.0f : -1.0f / 12.0f;
      } else if (k == 4) {
        static const float four[4] = {0.375f, 0.0f, -0.125f, 0.0f};
        s[j] = four[j];
      } else {
        const double angle = 2.0 * M_PI * j / k;
        // For k = 5 this gives about 0.35, 0.031, -0.081, -0.081 and 0.031, together 0.25.
        s[j] = static_cast<float>((0.25 + std::cos(angle) + 0.5 * std::cos(2.0 * angle)) / k);
      }
    }
  }
  return s.begin();
}
