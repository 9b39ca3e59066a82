/*
 * Turns one control point of a filleted mesh into runs of new output points and records which
 * output indices replace it along its edges and inside its faces. IntersectWithSphere appends
 * nothing; it leaves the flags, centre and corner points that ComputeSphereTorusArcsPoints reads
 * later, and without them that method falls back to PeakVertex. DieCorner works from the edge
 * directions instead. Neighbouring arcs share end points, so a run is stored without its final
 * point and m_lastIndex is linked to the next run's first index.
 */
#include "geometry/Operation/Fillets/VxFilletInfo.h"

#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"

#include <cmath>

namespace {

bool finitePoint(const Vector3f& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

void VxFilletArc::Init_FILLET_ARC(int element) {
  m_type = FILLET_NONE;
  m_firstIndex = -1;
  m_lastIndex = -1;
  m_elementIndex = element;
}

void VxFilletArc::AddIndex_FILLET_POINT(int i) {
  m_type = FILLET_POINT;
  m_firstIndex = i;
  m_lastIndex = -1;
}

void VxFilletArc::AddIndex_FILLET_ARC(int a, int b) {
  m_type = FILLET_ARC;
  m_firstIndex = a;
  m_lastIndex = b;
}

void VxFilletArc::AddIndex_FILLET_HALF_ARC(int a, int b) {
  m_type = FILLET_HALF_ARC;
  m_firstIndex = a;
  m_lastIndex = b;
}

void VxFilletArc::Add_FILLET_POINT(QsArray<Vector3f>& points, const Vector3f& p) {
  m_type = FILLET_POINT;
  m_firstIndex = points.size();
  m_lastIndex = -1;
  points.push_back(p);
}

// Callers with range 0 pass n = 0 and still get the chord's start, so m_firstIndex names a real
// point. An arcPoints shorter than n cuts the run short.
void VxFilletArc::AddNoEnd_FILLET_ARC(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int n) {
  m_type = FILLET_ARC;
  m_firstIndex = points.size();
  const int count = n < 1 ? 1 : n;
  for (int i = 0; i < count && i < arcPoints.size(); ++i) points.push_back(arcPoints[i]);
}

void VxFilletArc::AddNoEnd_FILLET_DROITE(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int n) {
  AddNoEnd_FILLET_ARC(points, arcPoints, n);
  // Set after the call, which has just written FILLET_ARC.
  m_type = FILLET_DROITE;
}

void VxFilletArc::Add_FILLET_ARC(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int n) {
  AddNoEnd_FILLET_ARC(points, arcPoints, n);
  m_lastIndex = points.size() - 1;
}

void VxFilletInfo::PeakVertex(VxFaceSetData& out, const VxFaceSetData& control, int point) {
  m_flags |= PEAK;
  int index = out.m_points.size();
  if (!m_faceArcs.empty()) {
    m_faceArcs[0].Add_FILLET_POINT(out.m_points, control.m_points[point]);
    index = m_faceArcs[0].m_firstIndex;
  } else {
    out.m_points.push_back(control.m_points[point]);
  }
  for (int k = 1; k < m_faceArcs.size(); ++k) m_faceArcs[k].AddIndex_FILLET_POINT(index);
  for (VxFilletArc& arc : m_edgeArcs) arc.AddIndex_FILLET_POINT(index);
}

// Edge k is looked up through the current order of m_edgeArcs. An edge may store point at either
// end, so the other end is picked to make the vector leave point; it is not normalised.
Vector3f VxFilletInfo::edgeVector(const VxFaceSetData& control, const QsArray<VxEdgeData>& edges, int point,
                                  int k) const {
  const VxEdgeData& e = edges[m_edgeArcs[k].m_elementIndex];
  const int other = e.getFirst() == point ? e.getSecond() : e.getFirst();
  return control.m_points[other] - control.m_points[point];
}

// Results are gathered in locals and stored after the last check, so an early return leaves the
// record unchanged.
void VxFilletInfo::IntersectWithSphere(VxFaceSetData&, const VxFaceSetData& control,
                                       const QsArray<VxEdgeData>& edges, int point, int) {
  if (m_faceArcs.size() != 3 || m_edgeArcs.size() != 3) return;
  const Vector3f p = control.m_points[point];
  const float r = m_radius;
  Vector3f n[3];
  for (int i = 0; i < 3; ++i) n[i] = faceNormalOf(control, m_faceArcs[i].m_elementIndex);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(n[i].dotD(n[(i + 1) % 3]) - 1.0) <= 0.0001) return;
  Vector3f d = filletUnit(n[0] + n[1] + n[2]);

  Vector3f direct[4];
  if (!solveCornerSphere(p, r, n, direct)) return;
  Vector3f mirrored[4];
  // Reflection through p gives the ball on the other side of the planes. With p at the origin,
  // normals +x, +y, +z and r = 1, the direct centre is (-1, -1, -1) and the mirrored one (1, 1,
  // 1).
  for (int k = 0; k < 4; ++k) mirrored[k] = p * 2.0f - direct[k];
  bool s[3], t[3];
  bool allS = true, allT = true, anyS = false, anyT = false;
  for (int i = 0; i < 3; ++i) {
    s[i] = isInFaceCorner(control, m_faceArcs[i].m_elementIndex, direct[i], point);
    t[i] = isInFaceCorner(control, m_faceArcs[i].m_elementIndex, mirrored[i], point);
    allS = allS && s[i];
    allT = allT && t[i];
    anyS = anyS || s[i];
    anyT = anyT || t[i];
  }

  // Three fitting contacts make a sphere, one or two a torus; a full mirrored fit wins over a
  // partial direct one. When no contact fits, the direct ball stays chosen as a sphere.
  const Vector3f* chosen = direct;
  bool sphere = true;
  int torusBit = 0;
  if (allS) {
  } else if (allT) {
    chosen = mirrored;
    d = -d;
  } else if (anyS) {
    sphere = false;
    torusBit = TORUS_DIRECT;
  } else if (anyT) {
    sphere = false;
    torusBit = TORUS_MIRRORED;
    chosen = mirrored;
  }

  if (sphere) {
    // The fourth point lies on the ball along the summed normals. The mirrored contacts sit at
    // centre - r * n[i], which is why d was negated for them.
    QsArray<Vector3f> corner = {chosen[0], chosen[1], chosen[2], chosen[3] + d * r};
    for (const Vector3f& c : corner)
      if (!finitePoint(c)) return;
    m_flags |= SPHERE;
    m_center = chosen[3];
    m_cornerPoints.swap(corner);
    return;
  }

  // Torus: the arcs are rotated so that the first face whose contact point fits becomes face 1.
  int g = 0;
  while (g < 3 && !(torusBit == TORUS_DIRECT ? s[g] : t[g])) ++g;
  QsArray<VxFilletArc> edgeArcs = m_edgeArcs;
  QsArray<VxFilletArc> faceArcs = m_faceArcs;
  Vector3f contact[3] = {chosen[0], chosen[1], chosen[2]};
  // Brings the fitting face g to slot 1: for g = 0 the shift is 2 and slot 1 reads (1 + 2) % 3 =
  // 0. Edges and faces turn together, so edge k still lies between faces k - 1 and k.
  const int shift = g == 0 ? 2 : (g == 2 ? 1 : 0);
  for (int k = 0; k < 3; ++k) {
    edgeArcs[k] = m_edgeArcs[(k + shift) % 3];
    faceArcs[k] = m_faceArcs[(k + shift) % 3];
    contact[k] = chosen[(k + shift) % 3];
  }
  // edgeVector reads m_edgeArcs, so the rotated arcs are swapped in for these three calls and out
  // again before a check below can return.
  std::swap(edgeArcs, m_edgeArcs);
  const Vector3f u0 = edgeVector(control, edges, point, 0);
  const Vector3f u1 = edgeVector(control, edges, point, 1);
  const Vector3f u2 = edgeVector(control, edges, point, 2);
  std::swap(edgeArcs, m_edgeArcs);
  const Vector3f& gPoint = contact[1];
  const Vector3f& a0 = contact[0];
  const Vector3f& a2 = contact[2];

  const float h = filletHalfAngle(u1, u2);
  const float sinH = std::sin(h);
  // Parallel edge vectors leave no torus to fit: the record stays as it was.
  if (!(sinH > 1e-6f)) return;
  // This is r / tan h written through the sine: for h = 30 degrees, 1 / 0.25 - 1 = 3 and tLen is
  // about 1.73 r. The clamp keeps rounding from giving a negative root.
  const float tLen = r * std::sqrt(std::fmax(0.0f, 1.0f / (sinH * sinH) - 1.0f));
  const Vector3f c2 = p - filletUnit(u2) * tLen;
  const Vector3f c1 = p - filletUnit(u1) * tLen;
  // ComputeSphereTorusArcsPoints relies on this order: 0 to 2 belong to edge 1, 4 to 6 to edge 2,
  // 3 is the contact in face 1 and 7 lies on edge 0.
  QsArray<Vector3f> ring(8);
  ring[5] = p + filletUnit(u2) * tLen;
  ring[6] = ring[5] + (a2 - c2);
  ring[4] = ring[5] + (gPoint - c2);
  ring[1] = p + filletUnit(u1) * tLen;
  ring[0] = ring[1] + (a0 - c1);
  ring[2] = ring[1] + (gPoint - c1);
  ring[3] = gPoint;
  ring[7] = p + filletUnit(u0) * (((ring[6] - ring[5]).norm() + (ring[0] - ring[1]).norm()) / 2.0f);
  for (const Vector3f& v : ring)
    if (!finitePoint(v)) return;

  m_edgeArcs.swap(edgeArcs);
  m_faceArcs.swap(faceArcs);
  m_ringPoints.swap(ring);
  m_center = chosen[3];
  m_cornerPoints = {m_ringPoints[2], m_ringPoints[0], m_ringPoints[6], m_ringPoints[4]};
  m_flags |= torusBit;
}

void VxFilletInfo::ComputeSphereTorusArcsPoints(VxFaceSetData& out, const VxFaceSetData& control, int point,
                                                int range) {
  const int n = 2 * range;
  QsArray<Vector3f>& points = out.m_points;
  QsArray<Vector3f> arc;
  if ((m_flags & SPHERE) && m_cornerPoints.size() >= 3 && m_edgeArcs.size() == 3 && m_faceArcs.size() == 3) {
    m_flags |= PATCH;
    const Vector3f& c0 = m_cornerPoints[0];
    const Vector3f& c1 = m_cornerPoints[1];
    const Vector3f& c2 = m_cornerPoints[2];
    // Edge k lies between faces k - 1 and k, so its arc runs from the contact of the one to the
    // contact of the other.
    const Vector3f ends[3][2] = {{c2, c0}, {c0, c1}, {c1, c2}};
    for (int k = 0; k < 3; ++k) {
      circleArcPoints(m_center, ends[k][0], ends[k][1], m_radius, n + 1, arc);
      m_edgeArcs[k].AddNoEnd_FILLET_ARC(points, arc, n);
    }
    // Linked in a second pass because the next arc's first index must exist. With range 2, first
    // indices B, B + 4 and B + 8 give last indices B + 4, B + 8 and B.
    for (int k = 0; k < 3; ++k) m_edgeArcs[k].m_lastIndex = m_edgeArcs[(k + 1) % 3].m_firstIndex;
    m_faceArcs[2].AddIndex_FILLET_POINT(m_edgeArcs[0].m_firstIndex);
    m_faceArcs[0].AddIndex_FILLET_POINT(m_edgeArcs[1].m_firstIndex);
    m_faceArcs[1].AddIndex_FILLET_POINT(m_edgeArcs[2].m_firstIndex);
    return;
  }
  if ((m_flags & TORUS_MASK) && m_ringPoints.size() == 8 && m_edgeArcs.size() == 3 && m_faceArcs.size() == 3) {
    m_flags |= PATCH;
    const QsArray<Vector3f>& rp = m_ringPoints;
    // The four arcs close a loop through ring points 2, 4, 6, 0 and back to 2. Face 1 gets a real
    // arc, while faces 2 and 0 shrink to the points 6 and 0.
    VxFilletArc* loop[4] = {&m_faceArcs[1], &m_edgeArcs[2], &m_edgeArcs[0], &m_edgeArcs[1]};
    const int abc[4][3] = {{2, 4, 3}, {4, 6, 5}, {6, 0, 7}, {0, 2, 1}};
    for (int k = 0; k < 4; ++k) {
      arcThroughCorner(rp[abc[k][0]], rp[abc[k][1]], rp[abc[k][2]], range, arc);
      loop[k]->AddNoEnd_FILLET_ARC(points, arc, n);
    }
    for (int k = 0; k < 4; ++k) loop[k]->m_lastIndex = loop[(k + 1) % 4]->m_firstIndex;
    m_faceArcs[2].AddIndex_FILLET_POINT(m_edgeArcs[0].m_firstIndex);
    m_faceArcs[0].AddIndex_FILLET_POINT(m_edgeArcs[1].m_firstIndex);
    return;
  }
  PeakVertex(out, control, point);
}

void VxFilletInfo::DieCorner(VxFaceSetData& out, const VxFaceSetData& control, const QsArray<VxEdgeData>& edges,
                             int point, int range) {
  const int f = m_faceArcs.size();
  const int e = m_edgeArcs.size();
  if (f == 0 || e == 0) return;
  m_flags |= PATCH | ROUNDED_POINT;
  const Vector3f p = control.m_points[point];
  const int steps = e < f ? e : f;
  // Faces are walked downwards, so the arc of face a starts on edge a + 1 and ends on edge a; the
  // last face starts on edge 0, which closes the fan.
  Vector3f prev = edgeVector(control, edges, point, 0);
  for (int a = f - 1; a >= f - steps; --a) {
    const Vector3f u = a < e ? edgeVector(control, edges, point, a) : prev;
    cornerBezierArc(m_faceArcs[a].m_bezier, prev, u, p, m_radius2);
    prev = u;
  }
  // Neighbouring arcs meet halfway where their tangent points differ.
  for (int k = 0; k < f; ++k) {
    Vector3f& end = m_faceArcs[k].m_bezier[3];
    Vector3f& start = m_faceArcs[(k + f - 1) % f].m_bezier[0];
    // Both points lie on edge k, but their tangent lengths depend on different face angles:
    // distances 1 and 3 from the corner both become 2. Without this the ring would not close.
    if (!end.equalsEps(start, 0.00001f)) end = start = (end + start) * 0.5f;
  }
  QsArray<Vector3f> arc;
  for (int a = f - 1; a >= f - steps; --a) {
    tessBezierOrChord(m_faceArcs[a].m_bezier, range, arc);
    m_faceArcs[a].AddNoEnd_FILLET_ARC(out.m_points, arc, 2 * range);
    m_edgeArcs[(a + 1) % f % e].AddIndex_FILLET_POINT(m_faceArcs[a].m_firstIndex);
    if (a + 1 <= f - 1) m_faceArcs[a + 1].m_lastIndex = m_faceArcs[a].m_firstIndex;
  }
  // Face f - 1 was appended first, so the ring closes there. With three faces and range 1, faces
  // 2, 1 and 0 start at B, B + 2 and B + 4, and face 0 ends at B.
  m_faceArcs[0].m_lastIndex = m_faceArcs[f - 1].m_firstIndex;
}
