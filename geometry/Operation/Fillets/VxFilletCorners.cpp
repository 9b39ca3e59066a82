// Arc points of the corners of a mesh fillet: the choice of generator, points of two or three
// faces, points of four edges and points of five or more.

#include "core/Intersection.h"
#include "core/Plane.h"
#include "core/QsBoolArray.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"
#include "geometry/Operation/Fillets/VxFilletInfo.h"

namespace {

// Segments of an arc piece: 2 * range, or 1 when range is 0.
int cornerSegments(int range) { return range > 0 ? 2 * range : 1; }

}  // namespace

// Entry k must name an edge that touches the point: if the first end is not the point, it is taken
// as the far end without looking at the second.
Vector3f VxFilletInfo::farEnd(const VxFaceSetData& control, const QsArray<VxEdgeData>& edges, int point,
                              int k) const {
  const VxEdgeData& e = edges[m_edgeArcs[k].m_elementIndex];
  return control.m_points[e.getFirst() == point ? e.getSecond() : e.getFirst()];
}

// An entry with a negative element index has no edge behind it and counts as not filleted.
bool VxFilletInfo::edgeFlagOf(const QsBoolArray& edgeFlags, int k) const {
  const int e = m_edgeArcs[k].m_elementIndex;
  return e >= 0 && edgeFlags.get(e);
}

// Computes two rings round the point: q[i] on edge i towards its far end, and k[i], the corner
// point in face i, which lies between edges i and i + 1. Returns false when two filleted
// neighbours give no usable corner; q and k are then only partly filled and must not be used. For
// two plain neighbours k[i] gets no corner, so callers read k only beside a filleted edge.
bool VxFilletInfo::faceCornerPoints(const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                                    const QsBoolArray& edgeFlags, int point, QsArray<Vector3f>& q,
                                    QsArray<Vector3f>& k) const {
  const int e = m_edgeArcs.size();
  const Vector3f v = in.m_points[point];
  q.assign(e);
  k.assign(e);
  for (int i = 0; i < e; ++i) q[i] = pointTowards(v, farEnd(in, edges, point, i), m_radius);
  for (int i = 0; i < e; ++i) {
    const int next = (i + 1) % e;
    const bool here = edgeFlagOf(edgeFlags, i), there = edgeFlagOf(edgeFlags, next);
    if (here && there) {
      // Between two filleted edges the corner is where two lines in the face meet, one starting at
      // each edge's q point.
      const Vector3f n = in.getFaceNormal(m_faceArcs[i].m_elementIndex);
      const Vector3f a = stepAcross(v, q[i], n, m_radius) - q[i];
      const Vector3f b = stepAcross(v, q[next], n, m_radius) - q[next];
      // A degenerate face or edge leaves no direction: the lines cannot meet.
      if (a.norm2() == 0.0f || b.norm2() == 0.0f) return false;
      float s = 0.0f, t = 0.0f;
      if (interLineLine(k[i], s, t, QsLine(q[i], a, true), QsLine(q[next], b, true)) != 2) return false;
    } else if (here) {
      // With only edge i filleted, its arc ends on the plain neighbour, at that edge's own q
      // point.
      k[i] = q[next];
    } else if (there) {
      k[i] = q[i];
    }
  }
  return true;
}

// On false the peak has already been written, so the caller must return at once without adding
// arcs.
bool VxFilletInfo::faceCornerPointsOrPeak(VxFaceSetData& out, const VxFaceSetData& in,
                                          const QsArray<VxEdgeData>& edges, const QsBoolArray& edgeFlags, int point,
                                          QsArray<Vector3f>& q, QsArray<Vector3f>& k) {
  if (faceCornerPoints(in, edges, edgeFlags, point, q, k)) return true;
  // Gen_N_Arcs raises PATCH before calling this; a peak has no hole to patch, so the flag is taken
  // back.
  m_flags &= ~PATCH;
  PeakVertex(out, in, point);
  return false;
}

// Picks the generator from the counts of edges (e), faces (f) and filleted edges (k) round the
// point. Equal e and f mean a closed fan; most generators rely on that for face i to lie between
// edges i and i + 1. The order of the tests matters, as later branches assume that earlier ones
// have taken their cases.
void VxFilletInfo::ComputeArcsPoints(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                                     const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags, int point,
                                     int range) {
  const int e = m_edgeArcs.size();
  const int f = m_faceArcs.size();
  const int k = m_numFilletEdges;
  if (pointFlags.get(point)) {
    if (k == 0 && e == f)
      DieCorner(out, in, edges, point, range);
    else
      PeakVertex(out, in, point);
  } else if (k > 0 && f >= 3 && f != e && f != k) {
    // An open fan of three or more faces with some edges filleted, such as 3 faces, 4 edges and 1
    // filleted edge, gets a peak.
    PeakVertex(out, in, point);
  } else if (f == 2 || f == 3) {
    Gen_2_3_Arcs(out, in, edges, edgeFlags, pointFlags, point, range);
  } else if (f < 2) {
  } else if (f == k) {
    // Tested before the four-face case, so a point with four filleted edges comes here and
    // Gen_4_Arcs sees at most three.
    if (e == f)
      Gen_N_Arcs(out, in, edges, edgeFlags, point, range);
    else
      PeakVertex(out, in, point);
  } else if (f == 4) {
    if (e == 4)
      Gen_4_Arcs(out, in, edges, edgeFlags, point, range);
    else
      PeakVertex(out, in, point);
  } else if (e == f) {
    // What remains is a closed fan of at least five faces in which not every edge is filleted.
    Gen_Mixed_Arcs(out, in, edges, edgeFlags, point, range);
  } else {
    PeakVertex(out, in, point);
  }
}

// Every edge is filleted: arc i runs from k[i - 1] to k[i] with q[i] as its corner, and the arcs
// form a closed loop bounding the patch.
void VxFilletInfo::Gen_N_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                              const QsBoolArray& edgeFlags, int point, int range) {
  const int e = m_edgeArcs.size();
  m_flags |= PATCH;
  QsArray<Vector3f> q, k;
  if (!faceCornerPointsOrPeak(out, in, edges, edgeFlags, point, q, k)) return;
  const int n = cornerSegments(range);
  QsArray<Vector3f> samples;
  for (int i = 0; i < e; ++i) {
    const int before = (i + e - 1) % e;
    VxFilletArc& arc = m_edgeArcs[i];
    arcThroughCorner(k[before], k[i], q[i], range, samples, arc.m_bezier);
    // Passes n samples, not the n + 1 of a whole arc, because the end point is the next arc's
    // first. Five edges with range 2 thus give 5 * 4 = 20 points.
    arc.AddNoEnd_FILLET_ARC(out.m_points, samples, n);
    m_faceArcs[before].AddIndex_FILLET_POINT(arc.m_firstIndex);
    // The shared end index is known only once the following arc has been added; the last arc
    // closes onto the first after the loop.
    if (i >= 1) m_edgeArcs[i - 1].m_lastIndex = arc.m_firstIndex;
  }
  m_edgeArcs[e - 1].m_lastIndex = m_edgeArcs[0].m_firstIndex;
}

// Builds a closed loop from arcs at filleted edges and straight pieces across faces between two
// plain edges. Pieces are added without their end, so last remembers the piece still waiting for
// its end index, and pending a face whose single point has not been added yet.
void VxFilletInfo::Gen_Mixed_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                                  const QsBoolArray& edgeFlags, int point, int range) {
  const int e = m_edgeArcs.size();
  QsArray<Vector3f> q, k;
  if (!faceCornerPointsOrPeak(out, in, edges, edgeFlags, point, q, k)) return;
  const int n = cornerSegments(range);
  QsArray<Vector3f> samples;
  VxFilletArc* last = nullptr;
  VxFilletArc* pending = nullptr;
  for (int i = 0; i < e; ++i) {
    const int before = (i + e - 1) % e;
    const int next = (i + 1) % e;
    const bool fBefore = edgeFlagOf(edgeFlags, before);
    const bool fHere = edgeFlagOf(edgeFlags, i);
    const bool fNext = edgeFlagOf(edgeFlags, next);
    if (fHere) {
      VxFilletArc& arc = m_edgeArcs[i];
      arcThroughCorner(k[before], k[i], q[i], range, samples, arc.m_bezier);
      arc.AddNoEnd_FILLET_ARC(out.m_points, samples, n);
      const int index = arc.m_firstIndex;
      m_faceArcs[before].AddIndex_FILLET_POINT(index);
      if (last) last->m_lastIndex = index;
      if (!fBefore) {
        // The arc starts at k[before], which for a plain edge before equals its q point, so that
        // edge and a waiting face take the same index.
        m_edgeArcs[before].AddIndex_FILLET_POINT(index);
        if (pending && pending->m_type == VxFilletArc::FILLET_NONE) pending->AddIndex_FILLET_POINT(index);
      }
      last = &arc;
    } else if (fNext) {
      // Plain edge i before a filleted one adds no point itself: its q point becomes the first
      // sample of the next arc, so face i - 1 has to wait for that index.
      pending = &m_faceArcs[before];
    } else {
      VxFilletArc& piece = m_faceArcs[i];
      // Edges i and i + 1 are both plain, so face i is cut straight from one q point to the other.
      straightPoints(q[i], q[next], 2 * range + 1, samples, piece.m_bezier);
      piece.AddNoEnd_FILLET_DROITE(out.m_points, samples, n);
      const int index = piece.m_firstIndex;
      // An untyped face here follows a filleted edge, whose arc ended at q[i]; a face that already
      // has a straight piece must keep it.
      if (m_faceArcs[before].m_type == VxFilletArc::FILLET_NONE) m_faceArcs[before].AddIndex_FILLET_POINT(index);
      m_edgeArcs[i].AddIndex_FILLET_POINT(index);
      if (last) last->m_lastIndex = index;
      last = &piece;
    }
  }
  // By now edge 0 has its index in every case: from its own arc, its straight piece, or the arc of
  // edge 1 when only that one is filleted.
  const int start = m_edgeArcs[0].m_firstIndex;
  if (last) last->m_lastIndex = start;
  if (!edgeFlagOf(edgeFlags, 0) && m_faceArcs[e - 1].m_type == VxFilletArc::FILLET_NONE)
    m_faceArcs[e - 1].AddIndex_FILLET_POINT(start);
  // Covers a plain last edge before a filleted edge 0: the face before it ends at the point where
  // the loop started.
  if (pending && pending->m_type == VxFilletArc::FILLET_NONE) pending->AddIndex_FILLET_POINT(start);
  m_flags |= PATCH | REVERSED_FACES;
}

// Handles one to three filleted edges out of four. The edges are renamed from s, the first
// filleted edge after a plain one, so w is always plain and each pattern needs just one layout.
void VxFilletInfo::Gen_4_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                              const QsBoolArray& edgeFlags, int point, int range) {
  const int k = m_numFilletEdges;
  if (m_edgeArcs.size() != 4 || m_faceArcs.size() != 4 || k >= 4 || k < 1) return;
  m_flags |= PATCH;
  // With edges 0 and 3 filleted, 0 fails because 3 before it is filleted too, so s = 3, w = 2, t =
  // 0 and u = 1.
  int s = 0;
  while (s < 4 && !(edgeFlagOf(edgeFlags, s) && !edgeFlagOf(edgeFlags, (s + 3) % 4))) ++s;
  if (s == 4) return;
  const int w = (s + 3) % 4, t = (s + 1) % 4, u = (s + 2) % 4;
  const Vector3f v = in.m_points[point];
  const float r = m_radius;
  const int q = cornerSegments(range);
  QsArray<Vector3f> samples;
  VxFilletArc& arcS = m_edgeArcs[s];
  // One filleted edge, or two opposite ones: both w and t are plain, and a single arc runs from
  // w's point to t's.
  if (k == 1 || (k == 2 && edgeFlagOf(edgeFlags, u))) {
    const Vector3f pw = pointTowards(v, farEnd(in, edges, point, w), r);
    const Vector3f pt = pointTowards(v, farEnd(in, edges, point, t), r);
    cornerArcPoints(pw - v, pt - v, v, r, range, arcS.m_bezier, samples);
    arcS.Add_FILLET_ARC(out.m_points, samples, q + 1);
    m_faceArcs[w].AddIndex_FILLET_POINT(arcS.m_firstIndex);
    m_faceArcs[s].AddIndex_FILLET_POINT(arcS.m_lastIndex);
    if (k == 2) {
      // The opposite edge shares the arc with its ends swapped, since it sees the arc from the
      // other side.
      m_edgeArcs[u].AddIndex_FILLET_ARC(arcS.m_lastIndex, arcS.m_firstIndex);
      m_faceArcs[t].AddIndex_FILLET_POINT(arcS.m_lastIndex);
      m_faceArcs[u].AddIndex_FILLET_POINT(arcS.m_firstIndex);
    } else {
      // The two faces beyond the plain opposite edge share the arc at its middle sample.
      m_faceArcs[t].AddIndex_FILLET_HALF_ARC(arcS.m_firstIndex + range, arcS.m_lastIndex);
      // With range 2 the arc has five samples and both halves meet at firstIndex + 2.
      m_faceArcs[u].AddIndex_FILLET_HALF_ARC(arcS.m_firstIndex, arcS.m_firstIndex + range);
    }
  } else if (k == 2) {
    // Filleted edges s and t are neighbours here. The arc runs from between the two plain edges to
    // between the two filleted ones, and t takes it reversed.
    const Vector3f m1 =
        pointTowards(v, (farEnd(in, edges, point, u) + farEnd(in, edges, point, w)) * 0.5f, r);
    const Vector3f m2 =
        pointTowards(v, (farEnd(in, edges, point, s) + farEnd(in, edges, point, t)) * 0.5f, r);
    conicArcPoints(m1, v, m2, range, samples);
    arcS.Add_FILLET_ARC(out.m_points, samples, q + 1);
    m_edgeArcs[t].AddIndex_FILLET_ARC(arcS.m_lastIndex, arcS.m_firstIndex);
    m_faceArcs[s].AddIndex_FILLET_POINT(arcS.m_lastIndex);
    // Faces t, u and w all meet at the arc's start by the plain edges; only face s, between the
    // filleted edges, takes its end.
    m_faceArcs[t].AddIndex_FILLET_POINT(arcS.m_firstIndex);
    m_faceArcs[u].AddIndex_FILLET_POINT(arcS.m_firstIndex);
    m_faceArcs[w].AddIndex_FILLET_POINT(arcS.m_firstIndex);
  } else {
    // Three filleted edges, w plain: three arcs through the corner close a three-sided hole.
    const Vector3f pw = pointTowards(v, farEnd(in, edges, point, w), r);
    const Vector3f m1 =
        pointTowards(v, (farEnd(in, edges, point, s) + farEnd(in, edges, point, t)) * 0.5f, r);
    const Vector3f m2 =
        pointTowards(v, (farEnd(in, edges, point, t) + farEnd(in, edges, point, u)) * 0.5f, r);
    // Each row ends where the next begins and the last returns to pw, so adding the arcs without
    // their ends loses no point.
    const Vector3f ends[3][2] = {{pw, m1}, {m1, m2}, {m2, pw}};
    const int order[3] = {s, t, u};
    for (int j = 0; j < 3; ++j) {
      VxFilletArc& arc = m_edgeArcs[order[j]];
      arcThroughCorner(ends[j][0], ends[j][1], v, range, samples, arc.m_bezier);
      arc.AddNoEnd_FILLET_ARC(out.m_points, samples, q);
    }
    for (int j = 0; j < 3; ++j) m_edgeArcs[order[j]].m_lastIndex = m_edgeArcs[order[(j + 1) % 3]].m_firstIndex;
    // Faces u and w lie on either side of plain edge w and share its point; faces s and t get the
    // middle points m1 and m2.
    m_faceArcs[u].AddIndex_FILLET_POINT(arcS.m_firstIndex);
    m_faceArcs[w].AddIndex_FILLET_POINT(arcS.m_firstIndex);
    m_faceArcs[s].AddIndex_FILLET_POINT(m_edgeArcs[t].m_firstIndex);
    m_faceArcs[t].AddIndex_FILLET_POINT(m_edgeArcs[u].m_firstIndex);
  }
}

// Builds one arc for a point with one or two filleted edges; a second filleted edge reuses that
// arc reversed. In the torus case with a plain edge other than 0, it hands over to
// GenSpecialTorusArcs. Samples without a usable shape end in a peak.
void VxFilletInfo::Gen_2_3_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                                const QsBoolArray& edgeFlags, const QsBoolArray&, int point, int range) {
  const int k = m_numFilletEdges;
  const int numEdges = m_edgeArcs.size();
  const int numFaces = m_faceArcs.size();
  if ((k != 1 && k != 2) || numEdges < 2 || numFaces < 2) return;
  int i = 0;
  while (i < numEdges && !edgeFlagOf(edgeFlags, i)) ++i;
  if (i == numEdges) return;
  const int e = (i + 1) % numEdges;
  const int b = (i + numEdges - 1) % numEdges;
  const Vector3f v = in.m_points[point];
  const float r = m_radius;
  const int q = cornerSegments(range);
  QsArray<Vector3f> samples;

  if (numFaces == 2 || k == 1) {
    VxFilletArc& arc = m_edgeArcs[i];
    if (numEdges == 2) {
      // With two edges there are no side edges to aim at, so the arc directions come from the
      // reversed normals of the two faces.
      const Vector3f ni = in.getFaceNormal(m_faceArcs[i].m_elementIndex);
      const Vector3f ne = in.getFaceNormal(m_faceArcs[e].m_elementIndex);
      cornerArcPoints(ni * -r, ne * -r, v, r, range, arc.m_bezier, samples);
      arc.Add_FILLET_ARC(out.m_points, samples, q + 1);
      m_edgeArcs[e].AddIndex_FILLET_ARC(arc.m_lastIndex, arc.m_firstIndex);
      m_faceArcs[e].AddIndex_FILLET_POINT(arc.m_firstIndex);
      m_faceArcs[i].AddIndex_FILLET_POINT(arc.m_lastIndex);
    } else if (numFaces == 2) {
      // The arc spans the edges on either side. With edge 1 of three filleted, b is 0 and e is 2,
      // so face 0 gets the start and face 1 the end.
      cornerArcPoints(farEnd(in, edges, point, b) - v, farEnd(in, edges, point, e) - v, v, r, range, arc.m_bezier,
                      samples);
      arc.Add_FILLET_ARC(out.m_points, samples, q + 1);
      m_faceArcs[0].AddIndex_FILLET_POINT(arc.m_firstIndex);
      m_faceArcs[1].AddIndex_FILLET_POINT(arc.m_lastIndex);
    } else if (numFaces == 3 && numEdges == 3) {
      Vector3f de = farEnd(in, edges, point, e) - v;
      Vector3f db = farEnd(in, edges, point, b) - v;
      // Under the torus flags one direction is reversed: edge 2's when edge 1 is filleted, edge
      // 1's when edge 2 is, and none when edge 0 is.
      if (m_flags & TORUS_MASK) {
        if (i == 1)
          de = -de;
        else if (b == 1)
          db = -db;
      }
      cornerArcPoints(db, de, v, r, range, arc.m_bezier, samples);
      arc.Add_FILLET_ARC(out.m_points, samples, q + 1);
      // The face opposite the filleted edge is cut along the whole arc.
      m_faceArcs[e].AddIndex_FILLET_ARC(arc.m_firstIndex, arc.m_lastIndex);
      m_faceArcs[i].AddIndex_FILLET_POINT(arc.m_lastIndex);
      m_faceArcs[b].AddIndex_FILLET_POINT(arc.m_firstIndex);
    }
    return;
  }

  // Three faces, two filleted edges c and e = c + 1, plain edge p = c - 1.
  if (numEdges != 3 || numFaces != 3) return;
  int c = i, second = (i + 1) % 3;
  // Since i is the lowest filleted edge, this happens only for edges 0 and 2: c becomes 2, second
  // 0 and the plain edge p 1, which keeps second right after c.
  if (!edgeFlagOf(edgeFlags, second)) {
    c = (i + 2) % 3;
    second = i;
  }
  const int p = (c + 2) % 3;
  Vector3f nc = faceNormalOf(in, m_faceArcs[c].m_elementIndex);
  Vector3f ne = faceNormalOf(in, m_faceArcs[second].m_elementIndex);
  Vector3f np = faceNormalOf(in, m_faceArcs[p].m_elementIndex);
  if (m_flags & (0x08 | TORUS_MIRRORED)) {
    nc = -nc;
    ne = -ne;
    np = -np;
  }
  VxFilletArc& arc = m_edgeArcs[c];
  if (m_flags & TORUS_MASK) {
    // The single arc below fits only a plain edge 0; for the other two positions the whole ring is
    // walked instead.
    if (p != 0) {
      GenSpecialTorusArcs(out, in, edgeFlags, point, range);
      return;
    }
    if (m_ringPoints.size() != 8) {
      PeakVertex(out, in, point);
      return;
    }
    const Vector3f pp = pointAlong(v, farEnd(in, edges, point, p) - v, r);
    arcThroughCorner(pp, m_ringPoints[3], v, range, samples, arc.m_bezier);
  } else if (areParallel(ne, np)) {
    cornerArcPoints(nc * -r, np * -r, v, r, range, arc.m_bezier, samples);
  } else if (!(m_flags & SPHERE_MASK) || m_cornerPoints.size() < 3) {
    PeakVertex(out, in, point);
    return;
  } else {
    // Sphere corner: two circle arcs round m_center meet at kp[c], and the result is drawn between
    // them.
    const QsArray<Vector3f>& kp = m_cornerPoints;
    QsArray<Vector3f> a1, a2;
    circleArcPoints(m_center, kp[p], kp[c], r, 2 * range + 1, a1);
    circleArcPoints(m_center, kp[c], kp[second], r, 2 * range + 1, a2);
    // The cutting plane passes through the point and holds both the plain edge and kp[c].
    const Plane cut((farEnd(in, edges, point, p) - v) ^ (kp[c] - v), v);
    const VxEdgeData& edgeC = edges[m_edgeArcs[c].m_elementIndex];
    const VxEdgeData& edgeE = edges[m_edgeArcs[second].m_elementIndex];
    const Vector3f dirC = in.m_points[edgeC.getSecond()] - in.m_points[edgeC.getFirst()];
    const Vector3f dirE = in.m_points[edgeE.getSecond()] - in.m_points[edgeE.getFirst()];
    // Each sample slides along its edge onto the cutting plane; one that cannot stays put.
    auto onPlane = [&cut](Vector3f& x, const Vector3f& dir) {
      if (dir.norm2() == 0.0f || cut.normal.norm2() == 0.0f) return;
      Vector3f hit;
      float t = 0.0f;
      if (interLinePlane(hit, t, QsLine(x, dir, true), cut) == 2) x = hit;
    };
    samples.assign(a1.size());
    for (int j = 0; j < a1.size() && j < a2.size(); ++j) {
      onPlane(a1[j], dirC);
      onPlane(a2[j], dirE);
      // When both samples reached the plane, their mean lies in it too, so the shared arc stays
      // planar.
      samples[j] = (a1[j] + a2[j]) * 0.5f;
    }
  }
  arc.Add_FILLET_ARC(out.m_points, samples, q + 1);
  // The second filleted edge runs along the same samples backwards. Faces p and second, on either
  // side of the plain edge, share the start; face c, between the filleted edges, takes the end.
  m_edgeArcs[second].AddIndex_FILLET_ARC(arc.m_lastIndex, arc.m_firstIndex);
  m_faceArcs[p].AddIndex_FILLET_POINT(arc.m_firstIndex);
  m_faceArcs[second].AddIndex_FILLET_POINT(arc.m_firstIndex);
  m_faceArcs[c].AddIndex_FILLET_POINT(arc.m_lastIndex);
}

// Walks the eight ring points once round, starting at index 6. A filleted edge uses one arc and
// advances two places; a plain edge uses two pieces through the control point and advances four.
// With two filleted edges and one plain edge that is 2 + 2 + 4 = 8, so the loop closes where it
// began.
void VxFilletInfo::GenSpecialTorusArcs(VxFaceSetData& out, const VxFaceSetData& in, const QsBoolArray& edgeFlags,
                                       int point, int range) {
  if (m_ringPoints.size() != 8 || m_edgeArcs.size() != 3 || m_faceArcs.size() != 3) {
    PeakVertex(out, in, point);
    return;
  }
  m_flags |= PATCH;
  const QsArray<Vector3f>& ring = m_ringPoints;
  const Vector3f v = in.m_points[point];
  const int n = 2 * range;
  // f is the ring index where the next piece starts, g its corner and a its end; each step
  // recomputes g and a from f.
  int a = 0, g = 7, f = 6;
  int before = 2;
  bool flagBefore = edgeFlagOf(edgeFlags, 2);
  VxFilletArc* first = nullptr;
  VxFilletArc* last = nullptr;
  QsArray<Vector3f> samples;
  for (int i = 0; i < 3; ++i) {
    const bool flag = edgeFlagOf(edgeFlags, i);
    if (flag) {
      VxFilletArc& arc = m_edgeArcs[i];
      arcThroughCorner(ring[f], ring[a], ring[g], range, samples);
      arc.AddNoEnd_FILLET_ARC(out.m_points, samples, n);
      // After a plain edge the face before already holds the piece leaving the control point, and
      // a single index must not replace it.
      if (flagBefore) m_faceArcs[before].AddIndex_FILLET_POINT(arc.m_firstIndex);
      if (i == 0)
        first = &arc;
      else
        last->m_lastIndex = arc.m_firstIndex;
      last = &arc;
      f = a;
    } else {
      // Two pieces meet at the control point.
      VxFilletArc& into = m_faceArcs[before];
      // The corner is a ring point or a midpoint depending on the edge's position. With edge 1
      // plain, the pieces run from ring 0 through the control point to ring 4, with corners at
      // ring 1 and midway between rings 3 and 4.
      const Vector3f m = i == 2 ? (ring[f] + ring[g]) * 0.5f : ring[g];
      arcThroughCorner(ring[f], v, m, range, samples);
      into.AddNoEnd_FILLET_ARC(out.m_points, samples, n);
      if (i == 0)
        first = &into;
      else
        last->m_lastIndex = into.m_firstIndex;
      const int f2 = (a + 2) % 8;
      const Vector3f m2 = i == 1 ? (ring[f2] + ring[(g + 2) % 8]) * 0.5f : ring[(g + 2) % 8];
      VxFilletArc& away = m_faceArcs[i];
      arcThroughCorner(v, ring[f2], m2, range, samples);
      away.AddNoEnd_FILLET_ARC(out.m_points, samples, n);
      // The first piece ends at the control point, which is the first sample of the second piece.
      into.m_lastIndex = away.m_firstIndex;
      last = &away;
      f = f2;
    }
    before = i;
    flagBefore = flag;
    a = (f + 2) % 8;
    g = (f + 1) % 8;
  }
  // The first pass sets both first and last in either branch, so the loop can be closed here
  // without a null test.
  last->m_lastIndex = first->m_firstIndex;
}
