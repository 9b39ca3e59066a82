#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"

#include <algorithm>
#include <cmath>

#include "core/LUDecomp.h"
#include "core/Tolerance.h"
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

// Where the line through p along direction meets the plane of face f moved by t along its
// normal n: interLinePlane(at, along, QsLine(p, direction, true), Plane(n, barycenter + n * t))
// with the same arithmetic inline (it runs at almost every point of a flat region); false where
// that answers anything but an intersection.
bool thickAlongToPlane(Vector3f& at, const VxFaceSetData& mesh, int f, const Vector3f& n, const Vector3f& p,
                       const Vector3f& direction, float t) {
  const int* first = mesh.m_vertices.begin() + mesh.m_loops[mesh.m_faces[f]];
  const int count = mesh.m_loops[mesh.m_faces[f] + 1] - mesh.m_loops[mesh.m_faces[f]];
  float c[3] = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k < count; ++k)
    for (int i = 0; i < 3; ++i) c[i] += mesh.m_points[first[k]][i];
  if (count > 0)
    for (int i = 0; i < 3; ++i) c[i] = c[i] / static_cast<float>(count);
  // Each unit vector stays zero when its source's norm is within the zero tolerance.
  auto unit = [](const Vector3f& v) {
    const float norm = std::sqrt(dotInline(v, v));
    if (std::fabs(norm) <= tol) return Vector3f(0.0f, 0.0f, 0.0f);
    const float scale = 1.0f / norm;
    return Vector3f(v[0] * scale, v[1] * scale, v[2] * scale);
  };
  const Vector3f normal = unit(n);
  const Vector3f on(c[0] + n[0] * t, c[1] + n[1] * t, c[2] + n[2] * t);
  const float distance = -dotInline(normal, on);
  const Vector3f d = unit(direction);
  const float dn = dotInline(d, normal);
  const double side = static_cast<double>(dotInline(p, normal)) + distance;
  if (!(std::fabs(dn) > 0.0001)) return false;
  const float along = static_cast<float>(-side / dn);
  at = Vector3f(static_cast<float>(p[0] + static_cast<double>(along) * d[0]),
                static_cast<float>(p[1] + static_cast<double>(along) * d[1]),
                static_cast<float>(p[2] + static_cast<double>(along) * d[2]));
  return true;
}

// Vector3f::equalsEps inline: the point normals compare every pair of faces at a point.
bool thickSameNormal(const Vector3f& a, const Vector3f& b) {
  for (int c = 0; c < 3; ++c) {
    const float d = a[c] - b[c];
    if (d < -c_thickSameNormal || d > c_thickSameNormal) return false;
  }
  return true;
}

// One face's normal as the face-normal cache gives it (the outer loop's Newell normal, with its
// fallback for a degenerate loop) and whether VxFaceSetData::faceProperty would call the face
// non-planar at tolerance c_thickWarped: both from one Newell sum instead of two.
void thickFaceNormal(const VxFaceSetData& fs, int f, Vector3f& normal, char& warped) {
  warped = 0;
  if (fs.m_faces[f] == fs.m_faces[f + 1]) return;
  const int* first = fs.m_vertices.begin() + fs.m_loops[fs.m_faces[f]];
  const int n = fs.m_loops[fs.m_faces[f] + 1] - fs.m_loops[fs.m_faces[f]];
  const Vector3f* points = fs.m_points.begin();
  Vector3f raw;
  getNormal(raw, first, first + n, points, false);
  if (isZero(raw, 0.00001f))
    getNormal(normal, first, first + n, points, true);
  else
    normal = raw;
  // Triangles and smaller faces are never non-planar.
  if (n <= 3) return;
  normalizeInline(raw);
  if (std::sqrt(dotInline(raw, raw)) <= 0.0001f) return;
  const float d0 = dotInline(raw, points[first[0]]);
  for (int k = 1; k < n; ++k)
    if (std::fabs(d0 - dotInline(raw, points[first[k]])) > c_thickWarped) {
      warped = 1;
      return;
    }
}

// Faces, loops and slots each in one run from the start, as the face set's data model has them:
// the offset arrays start at 0 and end at the loop and slot counts. The face set's validity
// test lets other layouts pass, on which the skins below would join faces to unused slots.
bool thickRunsFromStart(const VxFaceSetData& fs) {
  const QsArray<int>& faces = fs.m_faces;
  const QsArray<int>& loops = fs.m_loops;
  return !faces.empty() && !loops.empty() && faces[0] == 0 && faces[faces.size() - 1] == loops.size() - 1 &&
         loops[0] == 0 && loops[loops.size() - 1] == fs.m_vertices.size();
}

// The faces of work with their loops reversed, then the same faces unreversed on the copies of
// the points (index + work's point count) that solid holds after work's points; work's faces,
// loops and slots run from the start.
void thickTwoSkins(VxFaceSetData& solid, const VxFaceSetData& work) {
  const int n = work.m_points.size();
  const QsArray<int>& faces = work.m_faces;
  const QsArray<int>& loops = work.m_loops;
  const int numFaces = faces.size() - 1, numLoops = loops.size() - 1, numSlots = work.m_vertices.size();
  solid.m_faces = faces;
  solid.m_loops = loops;
  solid.m_vertices.resize(2 * numSlots);
  int* out = solid.m_vertices.begin();
  const int* in = work.m_vertices.begin();
  for (int l = 0; l < numLoops; ++l) {
    const int begin = loops[l], last = loops[l + 1] - 1;
    for (int s = begin; s <= last; ++s) out[s] = in[begin + last - s];
  }
  for (int s = 0; s < numSlots; ++s) out[numSlots + s] = in[s] + n;
  for (int l = 1; l <= numLoops; ++l) solid.m_loops.push_back(loops[l] + numSlots);
  for (int f = 1; f <= numFaces; ++f) solid.m_faces.push_back(faces[f] + numLoops);
}

}  // namespace

VxThicknessAlgo::~VxThicknessAlgo() { LUDecomp::trashRESNUM(); }

bool VxThicknessAlgo::buildThickness(VxFaceSetData& result) {
  VxFaceSetData work;
  if (!m_shape.copyTo(work)) return false;
  work.generateFacesLoopsForQuadSet();
  if (!VxTessSurfDetail::faceSetSound(work) || !thickRunsFromStart(work)) return false;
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
  Vector3f at;
  if (thickAlongToPlane(at, mesh, face(0), normals[face(0)], p, direction, t)) return at;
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
  // The normals are those the face-normal cache builds, computed here with the warping test.
  m_faceNormals.clear();
  if (numFaces > 0 && used.m_points.empty()) return false;
  QsArray<Vector3f>& normals = m_faceNormals.m_normals;
  normals.resize(std::max(numFaces, 0));
  QsArray<char> warped(std::max(numFaces, 0));
  for (int f = 0; f < numFaces; ++f) thickFaceNormal(used, f, normals[f], warped[f]);
  m_faceNormals.m_valid = true;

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
  thickTwoSkins(solid, m_work);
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
