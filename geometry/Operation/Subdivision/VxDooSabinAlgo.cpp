/*
 * Runs Doo-Sabin steps on a private copy of the control mesh and swaps the last level into the
 * result. Each step rebuilds the edge tables and point fans, then makes the new points, then the
 * new faces. The faces can be written without searching because a corner point has the same number
 * as the slot it came from. The point pass also leaves per-edge, per-slot and per-point tables in
 * members, which the face pass reads, so the two must run in that order on the same level. A
 * closed cube of 24 slots, 12 edges and 6 faces becomes 24 points and 6 + 12 + 8 = 26 faces.
 */
#include "geometry/Operation/Subdivision/VxDooSabinAlgo.h"

#include <cmath>

namespace {

float squaredDistance(const Vector3f& a, const Vector3f& b) {
  const Vector3f d = a - b;
  // The product of two vectors is the dot product here. No root is needed, as the results are only
  // compared with each other.
  return d * d;
}

}  // namespace

bool VxDooSabinAlgo::buildSmoothing(VxFaceSetData& result) {
  VxFaceSetData work;
  if (!m_control.copyTo(work)) return false;
  work.clearUVs();
  work.clearNormals();
  if (!work.isValid()) return false;
  if (m_pointValues.empty()) m_pointValues.assign(work.getNumPoints(), 0.0f);
  VxFaceSetData next;
  const int steps = m_range > 1 ? m_range : 1;
  for (int step = 0; step < steps; ++step) {
    // Every array of the new level is rewritten by the step; its storage is reused.
    next.m_numAddedPoints = 0;
    // Edge and slot numbers belong to one level only, so the tables are rebuilt before each step
    // reads them.
    if (!buildTopo(work)) return false;
    const bool first = step == 0;
    if (first && m_edgeValues.empty()) m_edgeValues.assign(m_topology.m_edges.getEdges().size(), 0.0f);
    if (!DooSabinPoints(work, next, first ? &m_edgeValues : nullptr, first ? &m_pointValues : nullptr)) return false;
    if (!DooSabinFaces(work, next)) return false;
    // The new level becomes the next input, while the arrays of the old one move to next as
    // storage to overwrite.
    work.swapData(next);
  }
  // The working level is dropped: hand its arrays over rather than copy them.
  result.swapData(work);
  return true;
}

bool VxDooSabinAlgo::buildTopo(VxFaceSetData& mesh) {
  m_topology.clear();
  m_topology.buildCache(1 | 2 | 16 | 8, mesh);
  m_fans.clear();
  return m_fans.buildCache(mesh, m_topology.m_point2Edges, m_topology.m_edge2Faces,
                           m_topology.m_edges.getEdges(), false);
}

const float* VxDooSabinAlgo::cornerWeights(int n) {
  // The table is indexed by loop size, so the cosines for one size are computed once and kept
  // across levels.
  if (m_weights.size() <= n) m_weights.resize(n + 1);
  QsArray<float>& w = m_weights[n];
  if (w.empty()) {
    w.resize(n);
    w[0] = static_cast<float>((n + 5.0) / (4.0 * n));
    // For n = 4 the weights are 9/16, 3/16, 1/16, 3/16. They sum to 1, so a corner point is a
    // weighted average of its loop.
    for (int j = 1; j < n; ++j) w[j] = static_cast<float>((3.0 + 2.0 * std::cos(2.0 * M_PI * j / n)) / (4.0 * n));
  }
  return w.begin();
}

Vector3f VxDooSabinAlgo::DooSabinPoint(const VxFaceSetData& mesh, int corner, int face, int loop, float, float,
                                       float) {
  const int n = mesh.getNumVertices(face, loop);
  const int* slots = mesh.getPtrVertices(face, loop);
  const float* w = cornerWeights(n);
  // Summed in place: this runs once per corner of every level.
  float sum[3] = {0.0f, 0.0f, 0.0f};
  const Vector3f* points = mesh.m_points.begin();
  for (int j = 0; j < n; ++j) {
    // Steps from the corner to vertex j, going round the loop: with n = 4 and corner 2, vertex 0
    // gets k = 0 - 2 + 4 = 2, the opposite weight.
    const int k = j >= corner ? j - corner : j - corner + n;
    const Vector3f& p = points[slots[j]];
    sum[0] += p[0] * w[k];
    sum[1] += p[1] * w[k];
    sum[2] += p[2] * w[k];
  }
  return Vector3f(sum[0], sum[1], sum[2]);
}

bool VxDooSabinAlgo::DooSabinPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsArray<float>*,
                                    const QsArray<float>*) {
  const int nF = src.getNumFaces();
  const int nP = src.getNumPoints();
  const int C = src.m_vertices.size();
  const int nE = m_topology.m_edges.getEdges().size();
  const QsArray<DirIndex>& slotEdges = m_topology.m_faceAsEdges.m_entries;
  if (slotEdges.size() != C) return false;
  QsArray<Vector3f>& out = dst.m_points;
  out.clear();
  out.reserve(C + nE);
  m_slotNext.resize(C);
  for (int f = 0; f < nF; ++f)
    for (int l = 0; l < src.getNumLoops(f); ++l) {
      const int first = src.m_loops[src.m_faces[f] + l];
      const int n = src.getNumVertices(f, l);
      for (int i = 0; i < n; ++i) {
        out.push_back(DooSabinPoint(src, i, f, l, 0.0f, 0.0f, 0.0f));
        // The last slot wraps to the first of its own loop: a loop of three slots starting at 4
        // gives 4 to 5, 5 to 6 and 6 to 4.
        m_slotNext[first + i] = first + (i + 1) % n;
      }
    }
  // The two slots running each edge, in slot order (so in face order).
  m_edgeSlots.assign(2 * nE, -1);
  for (int s = 0; s < C; ++s) {
    const int e = slotEdges[s].getIndex();
    if (m_edgeSlots[2 * e] < 0)
      m_edgeSlots[2 * e] = s;
    else if (m_edgeSlots[2 * e + 1] < 0)
      m_edgeSlots[2 * e + 1] = s;
    else
      return false;  // an edge of three or more faces
  }
  m_borderPoint.assign(nE, -1);
  int B = 0;
  for (int s = 0; s < C; ++s) {
    const int e = slotEdges[s].getIndex();
    // A filled second entry means an inner edge. A border edge has a single slot, so this walk
    // reaches it once and adds its pair of points once.
    if (m_edgeSlots[2 * e + 1] >= 0) continue;
    const Vector3f& R = src.m_points[src.m_vertices[s]];
    const Vector3f& Q = src.m_points[src.m_vertices[m_slotNext[s]]];
    m_borderPoint[e] = out.size();
    // The point nearer the slot's own vertex goes first, an order the edge quads rely on. With R
    // at 0 and Q at 8 the pair lies at 2 and 6.
    out.push_back(R * 0.75f + Q * 0.25f);
    out.push_back(R * 0.25f + Q * 0.75f);
    ++B;
  }
  m_singlePoint.assign(nP, -1);
  int S = 0;
  if (B > 0)
    for (int p = 0; p < nP; ++p)
      if (m_fans.getNumFaces(p) == 1) {
        m_singlePoint[p] = out.size();
        out.push_back(src.m_points[p]);
        ++S;
      }
  dst.m_numAddedPoints += out.size();
  return out.size() == C + 2 * B + S;
}

bool VxDooSabinAlgo::DooSabinFaces(const VxFaceSetData& src, VxFaceSetData& dst) {
  const int nF = src.getNumFaces();
  const int nP = src.getNumPoints();
  const int C = src.m_vertices.size();
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  const int nE = edges.size();
  // Face faces: the old offsets, each slot becoming its own corner point.
  dst.m_faces = src.m_faces;
  dst.m_loops = src.m_loops;
  dst.m_vertices.assignArithmeticalSuite(C, 0, 1);
  dst.m_allQuads = false;
  // Later faces have one loop each and continue from the true face and loop counts.
  auto closeFace = [&dst]() {
    dst.m_loops.push_back(dst.m_vertices.size());
    // Both arrays end with a closing offset, so a new face appends only its end. Faces {0, 1} and
    // loops {0, 4} become {0, 1, 2} and {0, 4, 8} after one quad.
    dst.m_faces.push_back(dst.m_loops.size() - 1);
  };
  QsArray<int>& out = dst.m_vertices;
  for (int e = 0; e < nE; ++e) {
    const int sA = m_edgeSlots[2 * e];
    const int sB = m_edgeSlots[2 * e + 1];
    if (sA < 0) return false;
    const int aX = sA;
    const int aY = m_slotNext[sA];
    const int X = src.m_vertices[sA];
    int bX;
    int bY;
    if (sB >= 0) {
      // Two faces may run the edge in opposite directions or in the same one. Matching by vertex
      // keeps bX at the X end either way, so the quad does not cross itself.
      const bool same = src.m_vertices[sB] == X;
      bX = same ? sB : m_slotNext[sB];
      bY = same ? m_slotNext[sB] : sB;
    } else {
      bX = m_borderPoint[e];
      bY = bX + 1;
    }
    // Face A runs from aX to aY, so the quad takes that side from aY to aX and its winding agrees
    // with A's.
    out.push_back(aY);
    out.push_back(aX);
    out.push_back(bX);
    out.push_back(bY);
    closeFace();
  }
  // The corner slot of a fan face at p: the slot of that face on the fan edge, or its successor.
  const QsArray<DirIndex>& slotEdges = m_topology.m_faceAsEdges.m_entries;
  // Both slots of the edge are tried, and the one inside the face's range, which spans all its
  // loops, is taken. Gives -1 when neither fits.
  auto cornerAt = [&](int p, DirIndex edge, int face) -> int {
    const int e = edge.getIndex();
    for (int k = 0; k < 2; ++k) {
      const int s = m_edgeSlots[2 * e + k];
      if (s < 0) break;
      // The slot belongs to `face` when it lies within the face's slot range.
      const int begin = src.m_loops[src.m_faces[face]];
      const int end = src.m_loops[src.m_faces[face + 1]];
      if (s < begin || s >= end || slotEdges[s].getIndex() != e) continue;
      return src.m_vertices[s] == p ? s : m_slotNext[s];
    }
    return -1;
  };
  const QsArray<Vector3f>& pts = dst.m_points;
  // Picks the border point on p's side of the edge, at a quarter of its length rather than three
  // quarters. An inner edge has no such points and gives -1.
  auto nearer = [&](int p, DirIndex edge) -> int {
    const int b = m_borderPoint[edge.getIndex()];
    if (b < 0) return -1;
    const Vector3f& old = src.m_points[p];
    return squaredDistance(old, pts[b + 1]) < squaredDistance(old, pts[b]) ? b + 1 : b;
  };
  int pointFaces = 0;
  for (int p = 0; p < nP; ++p) {
    for (int c = 0; c < m_fans.getNumCycles(p); ++c) {
      const int nFan = m_fans.getNumFaces(p, c);
      const int nEdges = m_fans.getNumEdges(p, c);
      const DirIndex* fanEdges = m_fans.getEdges(p, c);
      const DirIndex* fanFaces = m_fans.getFaces(p, c);
      // A closed cycle has as many edges as faces; an open one has an extra edge, for example 2
      // faces between 3 edges.
      const bool open = nFan != nEdges;
      // A closed fan of one or two faces would give a polygon with fewer than three corners.
      if (!open && nFan <= 2) continue;
      // An open fan's polygon starts and ends with border points. One face gives border, corner,
      // border and the kept old point; two faces give border, corner, corner, border. Both are
      // quads.
      if (open) {
        const int b = nearer(p, fanEdges[0]);
        if (b < 0) return false;
        out.push_back(b);
      }
      for (int k = 0; k < nFan; ++k) {
        const int corner = cornerAt(p, fanEdges[k], fanFaces[k].getIndex());
        if (corner < 0) return false;
        out.push_back(corner);
      }
      if (open) {
        const int b = nearer(p, fanEdges[nEdges - 1]);
        if (b < 0) return false;
        out.push_back(b);
        if (m_singlePoint[p] >= 0) out.push_back(m_singlePoint[p]);
      }
      closeFace();
      ++pointFaces;
    }
  }
  return dst.getNumFaces() == nF + nE + pointFaces && dst.m_loops.back() == out.size();
}
