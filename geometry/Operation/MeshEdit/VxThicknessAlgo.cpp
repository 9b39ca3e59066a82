#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"

#include <algorithm>
#include <cmath>

#include "core/GeomInfo.h"
#include "core/Intersection.h"
#include "core/LUDecomp.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "geometry/Operation/Primitives/VxPrimitiveCircleBuilder.h"
#include "geometry/Operation/Primitives/VxSweepAlgo.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"

namespace {

// Faces of no larger area count for neither point normals nor corner solves.
constexpr float c_thickFlat = 0.0001f;
// Normals this close per coordinate are one direction at a point.
constexpr float c_thickSameNormal = 0.00001f;
// A face farther than this from planar moves its points along their normal.
constexpr float c_thickWarped = 0.001f;

// Where the planes of three faces through p, each moved by t along its normal, meet.
bool thickCorner(Vector3f& out, const Vector3f* normals, const Vector3f& p, float t) {
  // Three equal rows leave the solver nothing but zero pivots: no corner, without solving (the
  // common case inside flat regions).
  bool same = true;
  for (int c = 0; c < 3; ++c) same = same && normals[0][c] == normals[1][c] && normals[1][c] == normals[2][c];
  if (same) return false;
  double a[9], b[3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) a[3 * r + c] = normals[r][c];
    b[r] = double(normals[r] * p) + t;
  }
  if (!LUDecomp::Triangularise_matrice(a, b, 3)) return false;
  bool ok = false;
  const double* x = LUDecomp::Resoud_matrice(a, b, 3, &ok);
  if (!ok || !x) return false;
  out = Vector3f(float(x[0]), float(x[1]), float(x[2]));
  return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// Vector3f::equalsEps inline: the point normals compare every pair of faces at a point.
bool thickSameNormal(const Vector3f& a, const Vector3f& b) {
  for (int c = 0; c < 3; ++c) {
    const float d = a[c] - b[c];
    if (d < -c_thickSameNormal || d > c_thickSameNormal) return false;
  }
  return true;
}

void thickReverseFace(VxFaceSetData& fs, int f) {
  for (int l = fs.m_faces[f]; l < fs.m_faces[f + 1]; ++l)
    std::reverse(fs.m_vertices.vbegin() + fs.m_loops[l], fs.m_vertices.vbegin() + fs.m_loops[l + 1]);
}

}  // namespace

VxThicknessAlgo::~VxThicknessAlgo() { LUDecomp::trashRESNUM(); }

bool VxThicknessAlgo::buildThickness(VxFaceSetData& result) {
  VxFaceSetData work;
  if (!m_shape.copyTo(work)) return false;
  work.generateFacesLoopsForQuadSet();
  if (!VxTessSurfDetail::faceSetSound(work)) return false;
  m_work.swapData(work);
  if (m_type == 18) {
    explodeFaceSet(result);
    return true;
  }
  return thickenFaceSet(result);
}

void VxThicknessAlgo::explodeFaceSet(VxFaceSetData& result) {
  m_faceNormals.clear();
  m_faceNormals.buildCache(&m_work.m_points, &m_work.m_faces, &m_work.m_loops, &m_work.m_vertices);
  result.clearNormals();
  result.clearUVs();
  result.m_allQuads = false;
  result.m_faces = m_work.m_faces;
  result.m_loops = m_work.m_loops;
  result.m_points.clear();
  result.m_vertices.clear();
  for (int f = 0; f < m_work.getNumFaces(); ++f) {
    const Vector3f move = m_faceNormals.m_normals[f] * m_thickness;
    for (int s = m_work.m_loops[m_work.m_faces[f]]; s < m_work.m_loops[m_work.m_faces[f + 1]]; ++s) {
      result.m_vertices.push_back(result.m_points.size());
      result.m_points.push_back(m_work.m_points[m_work.m_vertices[s]] + move);
    }
  }
}

Vector3f VxThicknessAlgo::offsetPosition(const VxFaceSetData& mesh, int point, const QsArray<float>& areas,
                                         const QsArray<char>& warpedFaces, const Vector3f& normal) const {
  const Vector3f p = mesh.m_points[point];
  const float t = m_thickness;
  const int k = m_facesAround.getNumFaces(point);
  // A point no face uses stays where it is.
  if (k == 0) return p;
  const DirIndex* fan = m_facesAround.getFaces(point);
  // i runs from 0 to k + 1, beyond k - 1 only for k of 3 or more.
  auto face = [&](int i) { return fan[i >= k ? i - k : i].getIndex(); };
  auto warped = [&](int f) { return warpedFaces[f] != 0; };
  auto solid = [&](int f) { return std::fabs(areas[f]) > c_thickFlat; };
  const QsArray<Vector3f>& normals = m_faceNormals.m_normals;
  if (warped(face(0)) || (k >= 3 && (warped(face(1)) || warped(face(2))))) return p + normal * t;
  if (k == 3 && solid(face(0)) && solid(face(1)) && solid(face(2))) {
    const Vector3f rows[3] = {normals[face(0)], normals[face(1)], normals[face(2)]};
    Vector3f at;
    if (thickCorner(at, rows, p, t)) return at;
  } else if (k > 3) {
    Vector3f sum(0, 0, 0);
    int found = 0;
    for (int i = 0; i < k; ++i) {
      if (!solid(face(i)) || !solid(face(i + 1)) || !solid(face(i + 2))) continue;
      const Vector3f rows[3] = {normals[face(i)], normals[face(i + 1)], normals[face(i + 2)]};
      Vector3f at;
      if (!thickCorner(at, rows, p, t)) continue;
      sum += at;
      ++found;
    }
    if (found > 0) return sum * (1.0f / float(found));
  }
  Vector3f direction = normal;
  for (int c = 0; c < 3; ++c)
    if (std::fabs(direction[c]) <= 0.0001f) direction[c] = 0.0f;
  const int f0 = face(0);
  const Plane moved(normals[f0], mesh.barycenter(f0) + normals[f0] * t);
  Vector3f at;
  float along = 0.0f;
  if (interLinePlane(at, along, QsLine(p, direction, true), moved) == e_intersection) return at;
  return p + normal * t;
}

bool VxThicknessAlgo::thickenFaceSet(VxFaceSetData& result) {
  const int n = m_work.m_points.size();
  const int numFaces = m_work.getNumFaces();
  // The faces around a point cannot be ordered for a point on no face: the caches are built on
  // the mesh without such points, which keep their place in both skins.
  QsArray<int> toUsed(n, -1), fromUsed;
  for (int s : m_work.m_vertices) toUsed[s] = 0;
  for (int p = 0; p < n; ++p)
    if (toUsed[p] == 0) {
      toUsed[p] = fromUsed.size();
      fromUsed.push_back(p);
    }
  const int u = fromUsed.size();
  // Usually every point is on a face and the work mesh serves as it is.
  VxFaceSetData compact;
  if (u < n) {
    compact.m_faces = m_work.m_faces;
    compact.m_loops = m_work.m_loops;
    for (int s : m_work.m_vertices) compact.m_vertices.push_back(toUsed[s]);
    for (int p : fromUsed) compact.m_points.push_back(m_work.m_points[p]);
  }
  const VxFaceSetData& used = u < n ? compact : m_work;

  m_topology.clear();
  m_topology.buildCache(1 | 8 | 4 | 2 | 16, used);
  m_facesAround.clear();
  if (!m_facesAround.buildCache(used, m_topology.m_point2Edges, m_topology.m_edge2Faces, m_topology.m_edges.m_edges,
                                false))
    return false;
  m_faceNormals.clear();
  m_faceNormals.buildCache(&used.m_points, &used.m_faces, &used.m_loops, &used.m_vertices);
  QsArray<Vector3f>& normals = m_faceNormals.m_normals;
  if (normals.size() != numFaces) return false;

  QsArray<float> areas(numFaces);
  for (int f = 0; f < numFaces; ++f)
    areas[f] = computeSurfaceFacet(used.m_points.begin(), used.getPtrVertices(f, 0), used.getPtrVertices(f, 1),
                                   normals[f]);
  // Point normals: each face direction once, flat faces left out.
  QsArray<Vector3f> pointNormals(u, Vector3f(0, 0, 0));
  const VxPoint2FacesCacheData& p2f = m_topology.m_point2Faces;
  for (int p = 0; p < u; ++p) {
    const int begin = p2f.m_offsets[p], end = p2f.m_offsets[p + 1];
    int added = 0;
    for (int i = begin; i < end; ++i) {
      const int f = p2f.m_list[i];
      bool repeated = false;
      for (int j = begin; j < i && !repeated; ++j) repeated = thickSameNormal(normals[p2f.m_list[j]], normals[f]);
      if (std::fabs(areas[f]) <= c_thickFlat || repeated) continue;
      for (int c = 0; c < 3; ++c) pointNormals[p][c] += normals[f][c];
      ++added;
    }
    if (added > 0) normalizeInline(pointNormals[p]);
  }
  // The first face of each fan faces the way of its point normal.
  for (int p = 0; p < u; ++p) {
    if (m_facesAround.getNumFaces(p) == 0) continue;
    const int f = m_facesAround.getFaces(p)[0].getIndex();
    if (dotInline(normals[f], pointNormals[p]) < 0.0f) normals[f] *= -1.0f;
  }
  // Each face is tested for warping once, not at each of its points.
  QsArray<char> warped(numFaces);
  for (int f = 0; f < numFaces; ++f) warped[f] = used.faceProperty(f, c_thickWarped) == 2 ? 1 : 0;
  if (!(m_type & 1)) {
    VxFaceSetData moved;
    moved.copyData(m_work);
    moved.clearNormals();
    for (int p = 0; p < u; ++p)
      moved.m_points[fromUsed[p]] = offsetPosition(used, p, areas, warped, pointNormals[p]);
    result.swapData(moved);
    return true;
  }
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.m_edges;
  const VxEdge2FacesCacheData& e2f = m_topology.m_edge2Faces;
  int rim = 0;
  for (int e = 0; e < edges.size(); ++e) rim += e2f.getNumFaces(e) == 1 ? 1 : 0;
  VxFaceSetData solid;
  solid.m_points.reserve(2 * n);
  solid.m_points = m_work.m_points;
  solid.m_points.insert(solid.m_points.vend(), m_work.m_points.vbegin(), m_work.m_points.vend());
  for (int p = 0; p < u; ++p)
    solid.m_points[n + fromUsed[p]] = offsetPosition(used, p, areas, warped, pointNormals[p]);
  solid.m_faces.reserve(2 * m_work.m_faces.size() + rim);
  solid.m_loops.reserve(2 * m_work.m_loops.size() + rim);
  solid.m_vertices.reserve(2 * m_work.m_vertices.size() + 4 * rim);
  solid.m_faces = m_work.m_faces;
  solid.m_loops = m_work.m_loops;
  solid.m_vertices = m_work.m_vertices;
  for (int f = 0; f < numFaces; ++f) {
    for (int l = m_work.m_faces[f]; l < m_work.m_faces[f + 1]; ++l) {
      for (int s = m_work.m_loops[l]; s < m_work.m_loops[l + 1]; ++s) solid.m_vertices.push_back(m_work.m_vertices[s] + n);
      solid.m_loops.push_back(solid.m_vertices.size());
    }
    solid.m_faces.push_back(solid.m_loops.size() - 1);
    thickReverseFace(solid, f);
  }
  for (int e = 0; e < edges.size(); ++e) {
    if (e2f.getNumFaces(e) != 1) continue;
    int a = edges[e].getFirst(), b = edges[e].getSecond();
    if (e2f.getFacesIndexes(e)[0].getDir() == 1) std::swap(a, b);
    a = fromUsed[a];
    b = fromUsed[b];
    solid.m_vertices.insert(solid.m_vertices.vend(), {a, b, b + n, a + n});
    solid.m_loops.push_back(solid.m_vertices.size());
    solid.m_faces.push_back(solid.m_loops.size() - 1);
  }
  if (m_thickness < 0.0f) solid.reverseTopo();
  result.swapData(solid);
  result.clearNormals();
  result.clearUVs();
  return true;
}

bool VxThicknessAlgo::offset(VxPolylineSetData& result) const {
  if (!m_polyline) return false;
  const VxPolylineSetData& set = *m_polyline;
  for (int i = 0; i < set.getNumPolylines(); ++i)
    if (set.getNumPoints(i) < 2) return false;
  for (const Vector3f& p : set.m_points)
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  VxPolylineSetData moved(set);
  // Each polyline on its own: the corners of one do not bend the directions of the next.
  for (int i = 0; i < set.getNumPolylines(); ++i) {
    const int count = set.getNumPoints(i);
    const Vector3f* first = set.getPoints(i);
    Vector3f* out = moved.m_points.begin() + set.m_starts[i];
    Vector3f normal;
    getNormal(normal, first, count, false);
    if (normal.norm() > 0.0001f) {
      QsArray<Vector3f> directions;
      Courbures(directions, first, first + count - 1, set.getClosure(i), true, true);
      for (int k = 0; k < count; ++k) out[k] += directions[k] * m_thickness;
      continue;
    }
    static const Vector3f axes[3] = {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    if (m_plane < 1 || m_plane > 3) continue;
    Vector3f along = first[1] - first[0];
    along.normalize();
    const Vector3f move = (along ^ axes[m_plane - 1]) * m_thickness;
    for (int k = 0; k < count; ++k) out[k] += move;
  }
  result = moved;
  return true;
}

bool VxThicknessAlgo::thicken(VxQuadMeshData& result) const {
  if (!m_polyline || m_polyline->getNumPolylines() < 1) return false;
  const VxPolylineSetData& set = *m_polyline;
  const int count = set.getNumPoints(0);
  if (count < 2) return false;
  VxPolylineData circle;
  if (!(m_thickness > 0.0f) ||
      !VxPrimitiveCircleBuilder::makeCircleXY(circle, m_thickness * 0.5f, *set.getPoints(0), m_sectionPoints, 0.0f))
    return false;
  VxSweepAlgo sweep;
  sweep.setBase(VxPolylineDataPtr(circle), nullptr);
  const QsArray<float> taper(count, 1.0f), twist(count, 0.0f);
  sweep.setTaperScale(&taper);
  sweep.setTwist(&twist);
  VxQuadMeshData grid;
  sweep.QMDataFromPath(grid, VxPolylineDataPtr(set, 0), 22, -1, Vector3f(0, 0, 0));
  if (grid.m_points.size() == 0) return false;
  result.swapData(grid);
  return true;
}

bool VxThicknessAlgo::offset(VxNurbsCurveData& result) const {
  if (!m_curve) return false;
  const VxKitCurvePtr kit = vxKitCurveOf(*m_curve);
  if (!kit) return false;
  // The kit extends every corner whatever corner type it is given, so type bit 32 changes
  // nothing here.
  IwBSplineCurve* made = nullptr;
  if (!VxNurbsCurveAlgo::offset(made, kit.get(), m_thickness, 0.01f) || !made) return false;
  const VxKitCurvePtr owned(made);
  VxNurbsCurveData out;
  if (VxSMLibDataConvertor::IwToVx(out, *made, -1.0f, -1.0f) != 1000) return false;
  result = out;
  return true;
}
