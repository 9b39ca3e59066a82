// Control set-up and edge curves of the smooth patch surface.
#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"

#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Operation/SmoothPatch/VxQuorlenHandles.h"

#include <cmath>

namespace {

bool zero(float x) { return std::fabs(x) <= 0.0001f; }

// The unit vector perpendicular to N and P, by elimination (zero tests within 0.0001); zero for
// a zero N.
Vector3f perpendicular(const Vector3f& N, const Vector3f& P) {
  Vector3f t;
  // Each branch divides by a component of N that is not near zero and solves N.t = 0 and P.t = 0.
  // Here z = m x + a y, which turns the second equation into l x + g y = 0; x = 1 gives the first
  // result, and when g vanishes x = 0, y = 1 fits. N = (0, 0, 1) and P = (0, 1, 0) give (1, 0, 0).
  // The sign is arbitrary, so the caller has to orient t.
  if (!zero(N.z())) {
    const float a = -N.y() / N.z();
    const float g = P.y() + P.z() * a;
    if (!zero(g)) {
      const float m = -N.x() / N.z();
      const float l = P.x() + P.z() * m;
      t = Vector3f(1.0f, -l / g, m - a * l / g);
    } else {
      t = Vector3f(0.0f, 1.0f, a);
    }
  } else if (!zero(N.y())) {
    if (!zero(P.z())) {
      const float y = -N.x() / N.y();
      t = Vector3f(1.0f, y, -(y * P.y() + P.x()) / P.z());
    } else {
      t = Vector3f(0.0f, 0.0f, 1.0f);
    }
  } else if (!zero(N.x())) {
    t = zero(P.z()) ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(0.0f, 1.0f, -P.y() / P.z());
  }
  t.normalize();
  return t;
}

// When the end S is smooth and R is not: R's tangent points from R to the point of S's tangent
// line at half the projection of R - S; unchanged when R lies behind S's tangent.
void parabolicTangent(Vector3f& tR, const Vector3f& S, const Vector3f& tS, const Vector3f& R) {
  const Vector3f r = R - S;
  const float k = static_cast<float>(r.cos(tS));
  // tS has to be a unit vector for the projection to hold. With S at the origin, R = (4, 0, 0) and
  // tS = (0.8, 0.6, 0), k is 0.8, the target point is (1.28, 0.96, 0) and tR becomes the unit
  // vector along (-2.72, 0.96, 0).
  if (k > 0.0f) tR = quorlenUnit(tS * (0.5f * r.norm() * k) - r);
}

}  // namespace

void VxQuorlenSurfaceAlgo::setControl(VxFaceSetDesc desc) {
  m_controlDesc = desc;
  m_control.clearData();
  m_controlValid = desc.copyTo(m_control);
  // A mesh handed over in the all-quad layout is read through the general one.
  if (m_controlValid && isAllQuadLayout(m_control.m_faces, m_control.m_vertices)) {
    m_control.m_allQuads = true;
    m_control.generateFacesLoopsForQuadSet();
  }
  if (m_controlValid && !m_control.isValid()) m_controlValid = false;
  if (!m_controlValid) m_control.clearData();
  m_control.clearUVs();
  m_control.clearNormals();

  m_topology.clear();
  if (m_control.getNumPoints() > 0) m_topology.buildCache(1 | 8 | 4 | 2 | 16, m_control);
  // The break object keeps these pointers into this object and sizes its bytes from the edge list,
  // so it is bound after buildCache.
  m_breaks.setFaceSetDataTopo(&m_control, &m_topology.m_edge2Faces, &m_topology.m_faceAsEdges, &m_topology.m_edges);

  const int numEdges = m_topology.m_edges.m_edges.size();
  if (m_edgeTensions.empty()) m_edgeTensions.assign(numEdges, 0.0f);
  m_edgeFirstPoint.assign(numEdges, -1);
  m_hasNSided = false;
  m_edgeCurves.assign(numEdges, VxNurbsCurveData());

  const int numFaces = m_control.getNumFaces();
  int n = numFaces;
  for (int f = 0; f < numFaces; ++f) {
    const int k = faceSize(f);
    if (k > 4 || (k == 3 && m_trianglesAsQuads)) {
      m_hasNSided = true;
      // A ring needs k patches where one was counted: two quads and a pentagon give 3 + 4 = 7.
      // Faces count whether flagged or not, so the size holds for every choice of face flags.
      n += k - 1;
    }
  }
  m_patches.assign(n, VxNurbsSurfaceData());
  m_facePatches.assign(n, VxPaireInt());

  initFluxAretes();

  m_pointNormals.clear();
  if (m_control.getNumPoints() > 0) {
    VxFacesGeomDesc geom;
    geom.setDescription(&m_control.m_points, &m_control.m_faces, &m_control.m_loops, &m_control.m_vertices);
    geom.setTopology(&m_topology.m_point2Faces, nullptr, &m_topology.m_edge2Faces, nullptr, nullptr);
    VxFaceNormalsCacheData faceNormals;
    VxNormalsCacheData::buildFaceNormals(&geom, &faceNormals);
    buildVertexNormals(&faceNormals);
  }
}

void VxQuorlenSurfaceAlgo::setBrokenFlags(const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags) {
  m_breaks.setFlags(edgeFlags, pointFlags);
  m_breaks.PutCassures();
}

int VxQuorlenSurfaceAlgo::faceSize(int f) const { return m_control.getNumVertices(f, 0); }

void VxQuorlenSurfaceAlgo::buildVertexNormals(const VxFaceNormalsCacheData* faceNormals) {
  const int numPoints = m_control.getNumPoints();
  m_pointNormals.assign(numPoints, Vector3f());
  const QsArray<int>& offsets = m_topology.m_point2Faces.m_offsets;
  const QsArray<int>& list = m_topology.m_point2Faces.m_list;
  const QsArray<Vector3f>& normals = faceNormals->m_normals;
  if (offsets.size() < numPoints + 1) return;
  for (int p = 0; p < numPoints; ++p) {
    Vector3f sum;
    const int count = offsets[p + 1] - offsets[p];
    for (int i = offsets[p]; i < offsets[p + 1]; ++i)
      if (list[i] < normals.size()) sum += normals[list[i]];
    if (count != 0) sum /= static_cast<float>(count);
    sum.normalize();
    m_pointNormals[p] = sum;
  }
}

void VxQuorlenSurfaceAlgo::fluxSommets(QsArray<QsArray<int>>& lists) const {
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.m_edges;
  const int numPoints = m_control.getNumPoints();
  QsArray<int> valence(numPoints, 0);
  for (const VxEdgeData& edge : edges) {
    ++valence[edge.getFirst()];
    ++valence[edge.getSecond()];
  }
  lists.resize(numPoints);
  for (int p = 0; p < numPoints; ++p) lists[p].assign(2 * valence[p] + 2, 0);
  for (int e = 0; e < edges.size(); ++e) {
    const int ends[2] = {edges[e].getFirst(), edges[e].getSecond()};
    const bool border = m_topology.m_edge2Faces.getNumFaces(e) < 2;
    for (int side = 0; side < 2; ++side) {
      QsArray<int>& list = lists[ends[side]];
      // list[0] doubles as the fill counter and ends up equal to the valence. Slots start at 1, so
      // a point of valence 3 has 8 entries, with its pairs at 2, 4 and 6.
      const int slot = ++list[0];
      list[2 * slot] = e;
      list[2 * slot + 1] = ends[1 - side];
      if (border) list[1] = 1;
    }
  }
}

// Picks the point towards which edge e runs on beyond the vertex described by list, or a negative
// code. Candidates are tried in increasing edge order and the first accepted one wins; -3 is an
// internal mark for no match, turned into -1 or -2 before returning.
int VxQuorlenSurfaceAlgo::fluxDir(int e, const QsArray<int>& list) const {
  const VxEdge2FacesCacheData& e2f = m_topology.m_edge2Faces;
  const int numFaces = e2f.getNumFaces(e);
  const DirIndex* around = e2f.getFacesIndexes(e);
  const int f1 = numFaces > 0 ? around[0].getIndex() : -1;
  const int f2 = numFaces > 1 ? around[1].getIndex() : -1;
  const int k = list[0];
  auto firstMatch = [&](auto&& accept) {
    for (int slot = 1; slot <= k; ++slot)
      if (accept(list[2 * slot])) return list[2 * slot + 1];
    return -3;
  };
  if (f2 < 0) {
    // An edge with fewer than two faces follows the border: another edge at the vertex with
    // exactly one face continues it.
    const int q = firstMatch([&](int h) { return h != e && e2f.getNumFaces(h) == 1; });
    return q == -3 ? -1 : q;
  }
  // The edge across the vertex from e, at a vertex of four edges: the one touching neither face.
  auto opposite = [&]() {
    // Edge e touches f1 and f2 itself, so it is not picked. With edges 0 to 3 in turn around a
    // vertex of four faces and e = 0, edges 1 and 3 each share a face with e, which leaves edge 2.
    const int q = firstMatch([&](int h) {
      const DirIndex* hf = e2f.getFacesIndexes(h);
      for (int i = 0; i < e2f.getNumFaces(h); ++i)
        if (hf[i].getIndex() == f1 || hf[i].getIndex() == f2) return false;
      return true;
    });
    return q == -3 ? -2 : q;
  };
  // The other side of the N-gon G at the vertex: an edge of G whose other face is not H.
  auto ngon = [&](int G, int H) {
    const int q = firstMatch([&](int h) {
      const DirIndex* hf = e2f.getFacesIndexes(h);
      const int count = std::min(e2f.getNumFaces(h), 2);
      int other = -1;
      bool hasG = false;
      for (int i = 0; i < count; ++i) {
        if (hf[i].getIndex() == G && !hasG)
          hasG = true;
        else
          other = hf[i].getIndex();
      }
      // Edge e has both G and H and is passed over; a border edge of G has other = -1 and is
      // accepted.
      return hasG && other != H;
    });
    return q == -3 ? -2 : q;
  };
  const int s1 = faceSize(f1);
  const int s2 = faceSize(f2);
  // Between two faces of at most four sides, a vertex whose valence is not four takes its tangent
  // from the vertex normal (-2).
  if (s1 <= 4 && s2 <= 4) return k == 4 ? opposite() : -2;
  if (s1 <= 4) return k == 4 ? opposite() : ngon(f2, f1);
  if (s2 <= 4) return ngon(f1, f2);
  return -2;
}

void VxQuorlenSurfaceAlgo::initFluxAretes() {
  QsArray<QsArray<int>> lists;
  fluxSommets(lists);
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.m_edges;
  m_edgeFlux.resize(edges.size());
  for (int e = 0; e < edges.size(); ++e)
    m_edgeFlux[e].setInOrder(fluxDir(e, lists[edges[e].getFirst()]), fluxDir(e, lists[edges[e].getSecond()]));
}

bool VxQuorlenSurfaceAlgo::isPartialEdge(int e) const {
  const VxEdge2FacesCacheData& e2f = m_topology.m_edge2Faces;
  const DirIndex* around = e2f.getFacesIndexes(e);
  for (int i = 0; i < e2f.getNumFaces(e); ++i)
    if (isFlagged(around[i].getIndex())) return true;
  return false;
}

Vector3f VxQuorlenSurfaceAlgo::endTangent(int V, int W, int code, bool& smooth) const {
  const Vector3f& PV = m_control.m_points[V];
  const Vector3f& PW = m_control.m_points[W];
  if (code >= 0) {
    // Unit vectors keep the edge lengths out of the direction. With V at the origin, W = (2, 0, 0)
    // and the continuation at (0, 5, 0), the result is (1, -1, 0) normalized. An edge from V to
    // that point, continued towards W, gets the exact opposite, so the two curves join without a
    // kink.
    Vector3f t = quorlenUnit(PW - PV) - quorlenUnit(m_control.m_points[code] - PV);
    t.normalize();
    return t;
  }
  if (code == -1) {
    smooth = false;
    return quorlenUnit(PW - PV);
  }
  // The chord projected into the tangent plane of the vertex normal.
  const Vector3f& N = m_pointNormals[V];
  Vector3f P;
  getNormal(P, PV, PW, PV + N);
  Vector3f t = perpendicular(N, P);
  if (t.dot(PW - PV) < 0.0f) t = -t;
  return t;
}

void VxQuorlenSurfaceAlgo::SmoothedEdgePoles(Vector3f* poles, const VxEdgeData& edge, int e) const {
  const int a = edge.getFirst();
  const int b = edge.getSecond();
  const Vector3f& P0 = m_control.m_points[a];
  const Vector3f& P1 = m_control.m_points[b];
  const Vector3f u = quorlenUnit(P1 - P0);
  poles[0] = P0;
  poles[3] = P1;
  // Only a missing continuation makes an end not smooth; an end flag of 0 takes the chord but
  // leaves the end smooth.
  bool smooth0 = true, smooth1 = true;
  Vector3f t0 = m_breaks.getFirstInfo(e) ? endTangent(a, b, m_edgeFlux[e].getFirst(), smooth0) : u;
  Vector3f t1 = m_breaks.getLastInfo(e) ? endTangent(b, a, m_edgeFlux[e].getSecond(), smooth1) : -u;
  float w0 = 1.0f + edgeTension(e);
  float w1 = w0;
  // With just one smooth end, the tension scales only the other handle. The bent tangent is needed
  // before the poles are set, because the handle length depends on it.
  if (smooth0 && !smooth1) {
    w0 = 1.0f;
    parabolicTangent(t1, P0, t0, P1);
  } else if (smooth1 && !smooth0) {
    w1 = 1.0f;
    parabolicTangent(t0, P1, t1, P0);
  }
  poles[1] = P0 + t0 * (quorlenHandleLength(t0, P0, P1) * w0);
  poles[2] = P1 + t1 * (quorlenHandleLength(t1, P1, P0) * w1);
}

void VxQuorlenSurfaceAlgo::NonSmoothedEdgePoles(Vector3f* poles, const Vector3f& P0, const Vector3f& P1) {
  const Vector3f d = P1 - P0;
  poles[0] = P0;
  // Poles at the thirds of the chord give a straight curve run through at constant speed; the edge
  // tension plays no part.
  poles[1] = P0 + d / 3.0f;
  poles[2] = P1 - d / 3.0f;
  poles[3] = P1;
}

void VxQuorlenSurfaceAlgo::ComputeBezierCurves() {
  const int c = tessellationCount();
  int next = m_control.getNumPoints();
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.m_edges;
  for (int e = 0; e < edges.size(); ++e) {
    if (!isPartialEdge(e)) {
      // Face flags may change between builds, so an old number is cleared. The curve itself is not
      // reset; -1 here tells that it is not in use.
      m_edgeFirstPoint[e] = -1;
      continue;
    }
    Vector3f poles[4];
    if (m_breaks.getNumInfo(e) != 0)
      SmoothedEdgePoles(poles, edges[e], e);
    else
      NonSmoothedEdgePoles(poles, m_control.m_points[edges[e].getFirst()], m_control.m_points[edges[e].getSecond()]);
    m_edgeCurves[e].setCubicBezier(poles);
    m_edgeFirstPoint[e] = next;
    // Inner samples are numbered after the control points, c - 1 per curve: with 8 points and c =
    // 10, the first partial edge starts at 8 and the next at 17.
    next += c - 1;
  }
}
