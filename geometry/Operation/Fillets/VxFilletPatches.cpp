// Corner patches of a mesh fillet: the dispatch, the four-sided Coons grids (four filleted edges,
// torus corners), the sphere corner and the N-sided Gregory patches.

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxCoonsAlgo.h"
#include "geometry/Operation/Curves/VxNSidedAlgo.h"
#include "geometry/Operation/Curves/VxNurbsOrPolylineData.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"
#include "geometry/Operation/Fillets/VxFilletInfo.h"

#include <algorithm>

namespace {

// Whether the n points of arc from its first index on and its last index lie in points.
bool patchArcInside(const VxFilletArc& arc, int n, int numPoints) {
  return arc.m_firstIndex >= 0 && arc.m_firstIndex + n <= numPoints && arc.m_lastIndex >= 0 &&
         arc.m_lastIndex < numPoints;
}

// The boundary row of an arc read back from the output: its n points, then its last index.
QsArray<Vector3f> patchRow(const QsArray<Vector3f>& points, const VxFilletArc& arc, int n) {
  QsArray<Vector3f> row(n + 1);
  for (int t = 0; t < n; ++t) row[t] = points[arc.m_firstIndex + t];
  row[n] = points[arc.m_lastIndex];
  return row;
}

void patchReverse(QsArray<Vector3f>& row) {
  for (int a = 0, b = row.size() - 1; a < b; ++a, --b) std::swap(row[a], row[b]);
}

// Coons patch of four arcs whose rows are read back from the output.
void patchFromArcs(VxFaceSetData& out, const VxFilletArc* arcs[4], int range) {
  // A range of 2 gives n = 4 segments a side and rows of five points. Without a positive range
  // there is one segment, and GenCoonsSurf then needs only the first indices.
  const int n = range > 0 ? 2 * range : 1;
  VxFilletArc records[4];
  for (int k = 0; k < 4; ++k) {
    if (!patchArcInside(*arcs[k], n, out.m_points.size())) return;
    records[k] = *arcs[k];
  }
  QsArray<Vector3f> rows[4];
  if (n > 1) {
    for (int k = 0; k < 4; ++k) rows[k] = patchRow(out.m_points, records[k], n);
    // The arcs follow one another round the loop, so sides 2 and 3 run against sides 0 and 1.
    // Turning their rows makes opposite rows run the same way; the records keep loop order.
    patchReverse(rows[2]);
    patchReverse(rows[3]);
  }
  GenCoonsSurf(n, out, rows, records);
}

}  // namespace

// Fills the loop of four arcs with n by n quads. The rows only shape the grid, and just its inner
// points are appended; border vertices are taken by index from the arcs. Rows 2 and 3 must come in
// already reversed, the arcs in loop order. If the grid cannot be made, nothing is added.
void GenCoonsSurf(int n, VxFaceSetData& out, const QsArray<Vector3f>* rows, const VxFilletArc* arcs) {
  const VxFilletArc& a0 = arcs[0];
  const VxFilletArc& a1 = arcs[1];
  const VxFilletArc& a2 = arcs[2];
  const VxFilletArc& a3 = arcs[3];
  if (n <= 1) {
    addFilletFace(out, a0.m_firstIndex, a1.m_firstIndex, a2.m_firstIndex, a3.m_firstIndex);
    return;
  }
  QsArray<QsArray<Vector3f>> grid(n + 1, QsArray<Vector3f>(n + 1, Vector3f()));
  if (!VxCoonsAlgo::GeneralCoonsPts(grid, rows[0], rows[2], rows[3], rows[1])) return;
  const int base = out.m_points.size();
  // i runs fastest, so grid[i][j] gets index base + (j - 1) * (n - 1) + i - 1, the order on which
  // the face loop below relies.
  for (int j = 1; j < n; ++j)
    for (int i = 1; i < n; ++i) out.m_points.push_back(grid[i][j]);

  QsArray<int> row(n + 1);
  for (int k = 0; k < n; ++k) row[k] = a0.m_firstIndex + k;
  row[n] = a0.m_lastIndex;
  for (int j = 0; j + 1 < n; ++j) {
    const int c = base + j * (n - 1);
    // Arc 3 runs back down to arc 0, so it is counted from its end, while arc 1 is counted from
    // its start. For n = 4 and j = 0, left is a3.m_firstIndex + 3 and right is a1.m_firstIndex +
    // 1.
    const int left = a3.m_firstIndex + n - 1 - j;
    addFilletFace(out, row[0], row[1], c, left);
    row[0] = left;
    for (int k = 1; k + 1 < n; ++k) {
      addFilletFace(out, row[k], row[k + 1], c + k, c + k - 1);
      row[k] = c + k - 1;
    }
    const int right = a1.m_firstIndex + j + 1;
    addFilletFace(out, row[n - 1], row[n], right, c + n - 2);
    row[n - 1] = c + n - 2;
    row[n] = right;
  }
  // The last strip ends on arc 2, which runs from right to left: position k of the top border is
  // a2.m_firstIndex + n - k, and position 0 is its last index.
  addFilletFace(out, row[0], row[1], a2.m_firstIndex + n - 1, a2.m_lastIndex);
  for (int k = 1; k + 1 < n; ++k)
    addFilletFace(out, row[k], row[k + 1], a2.m_firstIndex + n - k - 1, a2.m_firstIndex + n - k);
  addFilletFace(out, row[n - 1], row[n], a2.m_firstIndex, a2.m_firstIndex + 1);
}

void VxFilletInfo::GenCoonsPortion(VxFaceSetData& out, const VxFaceSetData&, int range) {
  if (m_edgeArcs.size() != 4) return;
  const VxFilletArc* arcs[4] = {&m_edgeArcs[0], &m_edgeArcs[1], &m_edgeArcs[2], &m_edgeArcs[3]};
  patchFromArcs(out, arcs, range);
}

void VxFilletInfo::GenTorusPortion(VxFaceSetData& out, const VxFaceSetData&, int range) {
  if (m_ringPoints.size() != 8 || m_edgeArcs.size() != 3 || m_faceArcs.size() != 3) return;
  const int n = range > 0 ? 2 * range : 1;
  VxFilletArc records[4] = {m_edgeArcs[0], m_edgeArcs[1], m_faceArcs[1], m_edgeArcs[2]};
  for (const VxFilletArc& arc : records)
    if (!patchArcInside(arc, n, out.m_points.size())) return;
  // The rows steer the inner points only; the boundary points already in the output stay.
  const QsArray<Vector3f>& ring = m_ringPoints;
  QsArray<Vector3f> rows[4];
  // Row k runs from R[2k - 2] to R[2k] through R[2k - 1].
  for (int k = 0; k < 4; ++k)
    arcThroughCorner(ring[(6 + 2 * k) % 8], ring[2 * k % 8], ring[(7 + 2 * k) % 8], range, rows[k]);
  patchReverse(rows[2]);
  patchReverse(rows[3]);
  GenCoonsSurf(n, out, rows, records);
}

void VxFilletInfo::GenTorusSpecialPortion(VxFaceSetData& out, const VxFaceSetData&, const QsBoolArray& edgeFlags,
                                          int range) {
  if (m_edgeArcs.size() != 3 || m_faceArcs.size() != 3) return;
  QsArray<const VxFilletArc*> sides;
  // A flagged edge gives one side, an unflagged one two face arcs, so only two flagged edges make
  // four sides. With edge 1 unflagged the loop is edge 0, face 0, face 1, edge 2.
  for (int i = 0; i < 3; ++i) {
    if (edgeFlagOf(edgeFlags, i)) {
      sides.push_back(&m_edgeArcs[i]);
    } else {
      sides.push_back(&m_faceArcs[(i + 2) % 3]);
      sides.push_back(&m_faceArcs[i]);
    }
  }
  if (sides.size() != 4) return;
  const VxFilletArc* arcs[4] = {sides[0], sides[1], sides[2], sides[3]};
  patchFromArcs(out, arcs, range);
}

// Splits the corner into three sub-patches of h by h quads, parted by spokes that run from the
// apex to the middle of each arc. With h = 2 this appends 7 points and 12 quads; with h = 0 it
// makes one face from the three first indices.
void VxFilletInfo::GenSpherePortion(VxFaceSetData& out, const VxFaceSetData&, int range) {
  if (m_edgeArcs.size() != 3 || m_cornerPoints.size() < 4) return;
  const int h = range;
  const VxFilletArc* e[3] = {&m_edgeArcs[0], &m_edgeArcs[1], &m_edgeArcs[2]};
  for (const VxFilletArc* arc : e)
    if (!patchArcInside(*arc, h > 0 ? 2 * h : 1, out.m_points.size())) return;
  if (h <= 0) {
    addFilletFace(out, e[0]->m_firstIndex, e[1]->m_firstIndex, e[2]->m_firstIndex, -1);
    return;
  }
  QsArray<Vector3f>& points = out.m_points;
  const Vector3f c = m_center;
  const float r = m_radius;
  const Vector3f apex = m_cornerPoints[3];
  QsArray<Vector3f> samples;
  QsArray<int> spokes[3];
  // Spoke 0 brings the apex as the portion's first new point.
  const int apexIndex = points.size();
  circleArcPoints(c, apex, points[e[0]->m_firstIndex + h], r, h + 1, samples);
  spokes[0].assign(h + 1);
  for (int t = 0; t < h; ++t) {
    spokes[0][t] = points.size();
    points.push_back(samples[t]);
  }
  spokes[0][h] = e[0]->m_firstIndex + h;
  for (int k = 0; k < 3; ++k) {
    const int k2 = (k + 1) % 3;
    // Spoke 0 exists already, so the last sub-patch closes on it instead of making its points
    // twice.
    if (k2 != 0) {
      circleArcPoints(c, apex, points[e[k2]->m_firstIndex + h], r, h + 1, samples);
      spokes[k2].assign(h + 1);
      spokes[k2][0] = apexIndex;
      for (int t = 1; t < h; ++t) {
        spokes[k2][t] = points.size();
        points.push_back(samples[t]);
      }
      spokes[k2][h] = e[k2]->m_firstIndex + h;
    }
    // Sub-patch k: from the second half of arc k, row by row towards spoke k2.
    const QsArray<int>& spoke = spokes[k];
    const int next = e[k2]->m_firstIndex;
    QsArray<int> row(h + 1);
    // Row 0 is the second half of arc k. Its end is taken as the first index of arc k2, so
    // consecutive arcs must meet there.
    for (int t = 0; t < h; ++t) row[t] = e[k]->m_firstIndex + h + t;
    row[h] = next;
    for (int i = 1; i < h; ++i) {
      // Row i joins the spoke point i steps in from the arc to point i of arc k2. Both ends are in
      // the output already, so only samples 1 to h - 1 are new.
      circleArcPoints(c, points[spoke[h - i]], points[next + i], r, h + 1, samples);
      // The faces name the new points before these are appended: sample t will get index base + t
      // - 1, which holds only while nothing else is appended before the push loop below.
      const int base = points.size();
      addFilletFace(out, row[0], row[1], base, spoke[h - i]);
      row[0] = spoke[h - i];
      for (int t = 1; t + 1 < h; ++t) {
        addFilletFace(out, row[t], row[t + 1], base + t, base + t - 1);
        row[t] = base + t - 1;
      }
      addFilletFace(out, row[h - 1], row[h], next + i, base + h - 2);
      row[h - 1] = base + h - 2;
      row[h] = next + i;
      for (int t = 1; t < h; ++t) points.push_back(samples[t]);
    }
    const QsArray<int>& closing = spokes[k2];
    for (int t = 0; t + 1 < h; ++t) addFilletFace(out, row[t], row[t + 1], closing[t + 1], closing[t]);
    addFilletFace(out, row[h - 1], row[h], next + h, closing[h - 1]);
  }
}

// Fills a loop of three or more sides with one sub-patch of h by h quads per side corner, all
// meeting at a shared centre. The sides' Bezier curves shape the grids, but border vertices are
// the sides' own indices. With 5 sides and h = 2 it appends 11 points and 20 quads. centre and
// normal may be null.
void GenGregorySurf(VxFaceSetData& out, QsArray<VxFilletArc*> sides, int h, const Vector3f* centre,
                    const Vector3f* normal) {
  const int s = sides.size();
  if (s < 3) return;
  const int numPoints = out.m_points.size();
  const int n = h > 0 ? 2 * h : 1;
  for (const VxFilletArc* side : sides)
    if (!patchArcInside(*side, n, numPoints)) return;
  QsArray<int> loop;
  if (h <= 0) {
    for (const VxFilletArc* side : sides) loop.push_back(side->m_firstIndex);
    addFilletPolygon(out, loop);
    return;
  }
  QsArray<VxNurbsOrPolylineData> sections(s);
  for (int k = 0; k < s; ++k) {
    VxNurbsCurveData curve;
    curve.setCubicBezier(sides[k]->m_bezier);
    sections[k].copyData(curve, nullptr);
  }
  QsArray<QsArray<QsArray<Vector3f>>> grids;
  bool made = VxNSidedAlgo::createNSidedPatch(grids, sections, h, centre, normal) && grids.size() == s;
  for (int k = 0; made && k < s; ++k) {
    made = grids[k].size() == h + 1;
    for (int i = 0; made && i <= h; ++i) made = grids[k][i].size() == h + 1;
  }
  if (!made) {
    // The corner is closed all the same: one polygon through its boundary points in loop order.
    for (const VxFilletArc* side : sides)
      for (int t = 0; t < n; ++t) loop.push_back(side->m_firstIndex + t);
    addFilletPolygon(out, loop);
    return;
  }
  // T[k][i][c]: row i along the first half of side k, column c from the side to the spoke of the
  // side before.
  const int w = h + 1;
  QsArray<int> table(s * w * w, -1);
  auto at = [&table, w](int k, int i, int c) -> int& { return table[(k * w + i) * w + c]; };
  const int centreIndex = numPoints;
  out.m_points.push_back(grids[0][h][h]);
  for (int k = 0; k < s; ++k)
    for (int i = 1; i <= h; ++i)
      for (int c = 1; c < h; ++c) {
        // Column h is left out: it is the spoke shared with the side before, whose row h supplies
        // the indices once all sides are filled in.
        at(k, i, c) = out.m_points.size();
        out.m_points.push_back(grids[k][i][c]);
      }
  for (int k = 0; k < s; ++k) {
    const VxFilletArc& side = *sides[k];
    const VxFilletArc& before = *sides[(k + s - 1) % s];
    for (int i = 0; i <= h; ++i) at(k, i, 0) = side.m_firstIndex + i;
    for (int c = 1; c <= h; ++c) at(k, 0, c) = before.m_firstIndex + 2 * h - c;
    // This must follow the loop over i, which has put side.m_firstIndex in the corner entry; the
    // last index of the side before replaces it.
    at(k, 0, 0) = before.m_lastIndex;
    at(k, h, h) = centreIndex;
  }
  for (int k = 0; k < s; ++k) {
    const int before = (k + s - 1) % s;
    for (int i = 0; i < h; ++i) at(k, i, h) = at(before, h, i);
  }
  for (int k = 0; k < s; ++k)
    for (int i = 0; i < h; ++i)
      for (int c = 0; c < h; ++c)
        addFilletFace(out, at(k, i, c), at(k, i + 1, c), at(k, i + 1, c + 1), at(k, i, c + 1));
}

// Picks the arcs that bound the corner and passes them on with the control point as centre. A
// rounded point uses its face arcs from last to first, reversed faces a mix chosen by arc type,
// other corners the edge arcs alone.
void VxFilletInfo::GenGregoryPortion(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>&, int p,
                                     int range, const Vector3f& normal) {
  QsArray<VxFilletArc*> sides;
  if (m_flags & ROUNDED_POINT) {
    for (int k = m_faceArcs.size() - 1; k >= 0; --k) sides.push_back(&m_faceArcs[k]);
  } else if (m_flags & REVERSED_FACES) {
    for (int k = 0; k < m_edgeArcs.size(); ++k) {
      if (m_edgeArcs[k].m_type == VxFilletArc::FILLET_ARC) sides.push_back(&m_edgeArcs[k]);
      if (k < m_faceArcs.size() && m_faceArcs[k].m_type == VxFilletArc::FILLET_DROITE) sides.push_back(&m_faceArcs[k]);
    }
  } else {
    for (VxFilletArc& arc : m_edgeArcs) sides.push_back(&arc);
  }
  const Vector3f centre = in.m_points[p];
  // m_loops holds a start offset per face plus a closing end, so its size less one is the index of
  // the first face added here; earlier faces must not be turned.
  const int firstLoop = out.m_loops.size() - 1;
  GenGregorySurf(out, sides, range, &centre, &normal);
  // The ring of a rounded point runs against the fan, so the patch would face inwards, against
  // the face copies that share its boundary: its faces are turned round.
  if (m_flags & ROUNDED_POINT)
    for (int l = firstLoop; l + 1 < out.m_loops.size(); ++l)
      std::reverse(out.m_vertices.begin() + out.m_loops[l], out.m_vertices.begin() + out.m_loops[l + 1]);
}

// Builds a patch for each run of consecutive flagged edges round the point. A run of one is
// dropped, and GenGregorySurf turns down a run of two. If all edges or none are flagged, no run
// has a start and nothing is made.
void VxFilletInfo::GenSeveralGregorySurf(VxFaceSetData& out, const VxFaceSetData&, const QsArray<VxEdgeData>&,
                                         const QsBoolArray& edgeFlags, int, int range) {
  const int n = m_edgeArcs.size();
  if (n < 2) return;
  auto flag = [&](int k) { return edgeFlagOf(edgeFlags, ((k % n) + n) % n); };
  int start = -1;
  // Starting just after an unflagged edge keeps a run that wraps past the last edge whole. With
  // flags 1, 0, 1, 1 start is 1, the visit order is 2, 3, 0, 1 and the group is 2, 3, 0.
  for (int k = 1; k <= n && start < 0; ++k)
    if (!flag(k - 1) && flag(k)) start = k - 1;
  if (start < 0) return;
  QsArray<VxFilletArc*> group;
  for (int step = 0; step < n; ++step) {
    const int t = (start + 1 + step) % n;
    if (!flag(t - 1) && flag(t)) {
      group.clear();
      group.push_back(&m_edgeArcs[t]);
    } else if (flag(t - 1) && flag(t)) {
      group.push_back(&m_edgeArcs[t]);
      if (!flag(t + 1)) {
        GenGregorySurf(out, group, range, nullptr, nullptr);
        group.clear();
      }
    }
  }
}

// Chooses the patch from the numbers of edges, face arcs and filleted edges at the point. A
// flagged point without filleted edges is tested first, whatever its edge count from 2 up.
// Combinations that match no branch, such as three edges with one filleted, add nothing.
void VxFilletInfo::GenSurfaceByVertex(VxFaceSetData& out, VxGeomModifData&, const VxFaceSetData& control,
                                      const QsArray<VxEdgeData>& edges, const QsBoolArray& edgeFlags,
                                      const QsBoolArray& pointFlags, int point, int range, const Vector3f& normal) {
  const int e = m_edgeArcs.size();
  const int f = m_faceArcs.size();
  const int k = m_numFilletEdges;
  if (e < 2) return;
  if (k == 0 && pointFlags.get(point)) {
    GenGregoryPortion(out, control, edges, point, range, normal);
  } else if (e == 3) {
    if (f != 3) return;
    if (k == 3 && (m_flags & SPHERE_MASK))
      GenSpherePortion(out, control, range);
    else if (k == 3 && (m_flags & TORUS_MASK))
      GenTorusPortion(out, control, range);
    else if (k == 2 && (m_flags & TORUS_MASK))
      GenTorusSpecialPortion(out, control, edgeFlags, range);
  } else if (e == 4) {
    if (f != 4) return;
    if (k == 4)
      GenCoonsPortion(out, control, range);
    else if (k == 3)
      GenSeveralGregorySurf(out, control, edges, edgeFlags, point, range);
  } else if (e >= 5) {
    // With unequal counts no patch is made; the point is only marked.
    if (e != f)
      m_flags |= PEAK;
    else
      GenGregoryPortion(out, control, edges, point, range, normal);
  }
}
