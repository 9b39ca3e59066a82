/*
 * Turns polygon faces into triangles that name vertex positions, picking the cheapest method that
 * suits the face. Both triangulate forms call beginRun, which stores the lists and resets the
 * counts, and then handle the faces in order. Harder faces are fed through feedLoops to the
 * tessellator, which answers through onTriangle and onCombine. A first pass refuses new vertices;
 * if one was asked for, its triangles are dropped and the face is either fanned or tessellated
 * again in its plane. The flags and the frame are shared state, so they must be set before a pass
 * is fed.
 */
#include "geometry/Operation/Triangulation/VxGLTrianguler.h"

#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "kernel/KGLTrianguler.h"

#include <cmath>
#include <cstdint>

namespace {

// Shared by every triangulator, as one triangulation runs at a time: whether the combine step
// may create vertices, and the plane frame of the face being tessellated again.
bool s_combineAllowed = false;
// Written by tessellateFace before its second pass; inPlane and onCombine rely on both staying the
// same until that pass ends.
Vector3f s_frameU;
Vector3f s_frameV;

// The position travels through the tessellator as the value of the data pointer. Position 0
// becomes a null pointer, so null is valid data here.
void* encode(int position) { return reinterpret_cast<void*>(static_cast<intptr_t>(position)); }

int decode(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

// The parameter of (x, y) along the plane segment a -> b, taken on x unless x hardly moves.
float crossingParameter(float x, float y, const Vector3f& a, const Vector3f& b) {
  // For a = (0, 0), b = (4, 2) and the point (1, 0.5) this gives 1 / 4 = 0.25. On a vertical
  // segment x stays at a.x and y decides.
  if (std::fabs(x - a.x()) > 0.0001f) return (x - a.x()) / (b.x() - a.x());
  if (std::fabs(y - a.y()) > 0.0001f) return (y - a.y()) / (b.y() - a.y());
  return 0.0f;
}

Vector3f inPlane(const Vector3f& p) { return Vector3f(p * s_frameU, p * s_frameV, 0.0f); }

}  // namespace

VxGLTrianguler::VxGLTrianguler() : m_tess(this) {}

VxGLTrianguler::~VxGLTrianguler() = default;

const Vector3f* VxGLTrianguler::getTrianglePoints() const {
  if (!m_extendedPoints.empty()) return m_extendedPoints.begin();
  return m_points ? m_points->begin() : nullptr;
}

const int* VxGLTrianguler::getTriangleVertices() const {
  if (!m_extendedVertices.empty()) return m_extendedVertices.begin();
  return m_vertices ? m_vertices->begin() : nullptr;
}

int VxGLTrianguler::pointOfVertex(int position) const {
  // The switch to the extended lists lets positions of created corners resolve just as the given
  // ones do.
  return m_extendedVertices.empty() ? (*m_vertices)[position] : m_extendedVertices[position];
}

const Vector3f& VxGLTrianguler::pointAt(int index) const {
  return m_extendedPoints.empty() ? (*m_points)[index] : m_extendedPoints[index];
}

bool VxGLTrianguler::triangulate(const VxFacesGeomDesc& desc, VxTrianglesData& out, QsArray<Vector2f>* uvs,
                                 QsArray<float>* ws, QsArray<int>* uvIndices) {
  if (!desc.m_points || !desc.m_faces || !desc.m_loops || !desc.m_vertices) return false;
  const QsArray<int>& faces = *desc.m_faces;
  const QsArray<int>& vertices = *desc.m_vertices;
  // Without face offsets, a vertex count divisible by 4 is read as a plain list of quads: 8
  // vertices are 2 faces, starting at 0 and 4.
  const bool quads = faces.size() <= 1 && vertices.size() > 0 && vertices.size() % 4 == 0;
  const int numFaces = quads ? vertices.size() / 4 : faces.size() - 1;
  if (numFaces <= 0 || vertices.size() < 3) return false;
  out.m_faceOffsets.resize(numFaces + 1);
  out.m_triangles.clear();
  if (vertices.empty() || desc.m_points->empty() || (!quads && (faces.empty() || desc.m_loops->empty())))
    return false;

  beginRun(desc.m_points, desc.m_faces, desc.m_loops, desc.m_vertices, out, uvs, ws, uvIndices);
  for (int f = 0; f < numFaces; ++f) {
    // Face f owns the triangles from offset f up to offset f + 1. A triangle, a quad and a convex
    // pentagon give 0, 1, 3, 6; a face without triangles repeats its offset.
    out.m_faceOffsets[f] = out.m_triangles.size();
    if (quads)
      splitQuad(4 * f);
    else
      triangulateFace(f, false);
  }
  out.m_faceOffsets[numFaces] = out.m_triangles.size();
  return true;
}

bool VxGLTrianguler::triangulate(const VxFaceSetDesc& desc, VxTrianglesData& out, QsArray<Vector2f>* uvs,
                                 QsArray<float>* ws, QsArray<int>* uvIndices) {
  const QsArray<Vector3f>* points = desc.getPoints();
  const QsArray<int>* faces = desc.getFaces();
  const QsArray<int>* loops = desc.getLoops();
  const QsArray<int>* vertices = desc.getVertices();
  if (!points || !faces || !loops || !vertices) return false;
  if (faces->empty() || loops->empty() || vertices->empty() || points->empty()) return false;
  out.m_faceOffsets.assign(faces->size(), 0);
  out.m_triangles.clear();
  beginRun(points, faces, loops, vertices, out, uvs, ws, uvIndices);
  // A face list with a single offset holds no face: the result is true, with one offset of 0 and
  // no triangles.
  const int numFaces = faces->size() - 1;
  for (int f = 0; f < numFaces; ++f) {
    out.m_faceOffsets[f] = out.m_triangles.size();
    triangulateFace(f, true);
  }
  out.m_faceOffsets[numFaces] = out.m_triangles.size();
  return true;
}

void VxGLTrianguler::beginRun(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
                              const QsArray<int>* vertices, VxTrianglesData& out, QsArray<Vector2f>* uvs,
                              QsArray<float>* ws, QsArray<int>* uvIndices) {
  m_points = points;
  m_faces = faces;
  m_loops = loops;
  m_vertices = vertices;
  m_out = &out;
  m_numPoints = points->size();
  m_numVertices = vertices->size();
  // Emptying these sends pointAt and pointOfVertex back to the description's lists.
  m_extendedPoints.clear();
  m_extendedVertices.clear();
  m_uvs = uvs;
  // The combine step reads the UV index of its sources: a list that does not cover the
  // vertices is not used.
  m_uvIndices = uvIndices && uvIndices->size() >= vertices->size() ? uvIndices : nullptr;
  m_numUVs = uvs ? uvs->size() : 0;
  // W values are read with the UV indices, so a list of another length is ignored.
  m_ws = ws && uvs && ws->size() == uvs->size() ? ws : nullptr;
}

void VxGLTrianguler::triangulateFace(int f, bool fanRefused) {
  const QsArray<int>& faces = *m_faces;
  const QsArray<int>& loops = *m_loops;
  const int numLoops = faces[f + 1] - faces[f];
  const int first = numLoops > 0 ? loops[faces[f]] : 0;
  // Counts the corners of all loops of the face: face offsets 0, 2 and loop offsets 0, 4, 8 give
  // 8.
  const int n = numLoops > 0 ? loops[faces[f + 1]] - first : 0;
  if (n < 3) return;
  if (numLoops > 1) {
    tessellateFace(f);
  } else if (n == 3) {
    emitTriangle(first, first + 1, first + 2);
  } else if (n == 4) {
    splitQuad(first);
  } else if (isConvexFacet(m_points->begin(), m_vertices->begin() + first, n)) {
    emitFan(first, n);
  } else if (!fanRefused) {
    tessellateFace(f);
  } else {
    // One pass with the combine refused; crossing edges give the fan of the face instead.
    m_combineRefused = false;
    // May still be true from the second pass of an earlier face.
    s_combineAllowed = false;
    const int start = m_out->m_triangles.size();
    if (!feedLoops(f, false) || !m_combineRefused) return;
    // Triangles delivered before the crossing was met are taken back, or the fan would lie over
    // them.
    m_out->m_triangles.resize(start);
    m_combineRefused = false;
    emitFan(first, n);
  }
}

void VxGLTrianguler::emitFan(int first, int n) {
  // n corners give n - 2 triangles: first = 10 and n = 5 give (10, 11, 12), (10, 12, 13) and (10,
  // 13, 14).
  for (int k = first + 1; k <= first + n - 2; ++k) emitTriangle(first, k, k + 1);
}

void VxGLTrianguler::emitTriangle(int a, int b, int c) { m_out->m_triangles.push_back(VxTriangleData(a, b, c)); }

void VxGLTrianguler::splitQuad(int i) {
  // The extended lists, once made, hold the description's entries unchanged.
  const QsArray<Vector3f>& points = m_extendedPoints.empty() ? *m_points : m_extendedPoints;
  const QsArray<int>& vertices = m_extendedVertices.empty() ? *m_vertices : m_extendedVertices;
  int t1[3], t2[3];
  KGLTrianguler::splitQuad(points, vertices, i, t1, t2);
  emitTriangle(t1[0], t1[1], t1[2]);
  emitTriangle(t2[0], t2[1], t2[2]);
}

void VxGLTrianguler::tessellateFace(int f) {
  m_combineRefused = false;
  s_combineAllowed = false;
  const int start = m_out->m_triangles.size();
  // A face with a NaN or infinite coordinate is refused whole: no triangles, no second try.
  if (!feedLoops(f, false)) return;
  if (!m_combineRefused) return;
  // Edges cross: again in the face's own plane, where crossings may become new vertices.
  m_out->m_triangles.resize(start);
  // While this is set onTriangle drops whatever arrives, so the second pass would yield nothing.
  m_combineRefused = false;
  s_combineAllowed = true;
  const QsArray<int>& loops = *m_loops;
  const int first = loops[(*m_faces)[f]];
  const int end = loops[(*m_faces)[f + 1]];
  QsArray<int> corners(end - first);
  for (int s = first; s < end; ++s) corners[s - first] = pointOfVertex(s);
  Vector3f normal;
  const Vector3f* points = m_extendedPoints.empty() ? m_points->begin() : m_extendedPoints.begin();
  getNormal(normal, corners.begin(), corners.end(), points, true);
  normal.findOrthogonalVector(s_frameU);
  s_frameU.normalize();
  // U and V both lie in the face's plane at right angles to each other, so two dot products give a
  // point's plane coordinates.
  Vector3f::cross(s_frameV, normal, s_frameU);
  s_frameV.normalize();
  feedLoops(f, true);
}

bool VxGLTrianguler::feedLoops(int f, bool inPlaneCoords) {
  const QsArray<int>& loops = *m_loops;
  bool begun = false;
  QsArray<int> positions;
  double coords[3];
  for (int l = (*m_faces)[f]; l < (*m_faces)[f + 1]; ++l) {
    // Of consecutive equal points the later stays; a last point equal to the first closes the
    // loop once.
    positions.clear();
    for (int s = loops[l]; s < loops[l + 1]; ++s) {
      // The loop A, A, B, C, A keeps the second A, B, C and the last A here; the last A then goes
      // because it equals the first kept corner.
      if (s + 1 < loops[l + 1] && pointAt(pointOfVertex(s)).equals(pointAt(pointOfVertex(s + 1)))) continue;
      positions.push_back(s);
    }
    if (positions.size() > 1 && pointAt(pointOfVertex(positions.back())).equals(pointAt(pointOfVertex(positions[0]))))
      positions.pop_back();
    if (positions.size() < 3) continue;
    if (!begun) {
      m_tess.beginPolygon();
      begun = true;
    }
    m_tess.beginContour();
    for (int s : positions) {
      Vector3f p = pointAt(pointOfVertex(s));
      // Only the coordinates are flattened. The data still names the corner, so the triangles
      // refer to the points in space.
      if (inPlaneCoords) p = inPlane(p);
      coords[0] = p.x();
      coords[1] = p.y();
      coords[2] = p.z();
      m_tess.vertex(coords, encode(s));
    }
    m_tess.endContour();
  }
  // A face whose loops were all skipped never opened a polygon and counts as done, without
  // triangles.
  return !begun || m_tess.endPolygon();
}

void VxGLTrianguler::onTriangle(void* a, void* b, void* c) {
  if (!m_out || m_combineRefused) return;
  emitTriangle(decode(a), decode(b), decode(c));
}

void VxGLTrianguler::onCombine(const double coords[3], void* const data[4], const float[4], void** outData) {
  if (!s_combineAllowed) {
    // *outData stays unset; the raised flag tells the caller to discard this pass.
    m_combineRefused = true;
    return;
  }
  int source[4];
  // GLU leaves entries 2 and 3 null when it merges two corners rather than crossing two edges.
  // Both become 0, so the test below fails and the new point equals that of source 0.
  for (int k = 0; k < 4; ++k) source[k] = data[k] ? decode(data[k]) : 0;
  const Vector3f a = pointAt(pointOfVertex(source[0]));
  Vector3f point = a;
  float t1 = 0.0f;
  if (source[0] != source[1] && source[2] != source[3]) {
    const Vector3f b = pointAt(pointOfVertex(source[1]));
    const Vector3f c = pointAt(pointOfVertex(source[2]));
    const Vector3f d = pointAt(pointOfVertex(source[3]));
    const float x = static_cast<float>(coords[0]);
    const float y = static_cast<float>(coords[1]);
    t1 = crossingParameter(x, y, inPlane(a), inPlane(b));
    const float t2 = crossingParameter(x, y, inPlane(c), inPlane(d));
    // The edges of a face that is not flat may miss each other in space, so the midpoint is taken:
    // edges (0, 0, 0)-(4, 4, 0) and (0, 4, 2)-(4, 0, 2) cross at 0.5 on both and give (2, 2, 1).
    point = ((a + (b - a) * t1) + (c + (d - c) * t2)) * 0.5f;
  }
  // Created entries extend copies of the description's lists, which the mesh keeps unchanged.
  if (m_extendedPoints.empty()) {
    m_extendedPoints.reserve(m_numPoints * 3 / 2 + 1);
    m_extendedPoints.assign(m_points->begin(), m_points->end());
    m_extendedVertices.reserve(m_numVertices * 5 / 4 + 1);
    m_extendedVertices.assign(m_vertices->begin(), m_vertices->end());
  }
  // With 6 points and 8 vertices so far, the new corner takes position 8 and names point 6.
  const int position = m_numVertices;
  m_extendedPoints.push_back(point);
  m_extendedVertices.push_back(m_numPoints);
  ++m_numPoints;
  ++m_numVertices;
  if (m_uvIndices && m_uvs) {
    // A source may itself be a created corner; its index was stored when it was made.
    const int uvIndex0 = (*m_uvIndices)[source[0]];
    const int uvIndex1 = (*m_uvIndices)[source[1]];
    m_uvIndices->resize(position + 1, 0);
    // A corner without texture coordinates (index -1) gives the made corner none either.
    if (uvIndex0 < 0 || uvIndex1 < 0 || uvIndex0 >= m_uvs->size() || uvIndex1 >= m_uvs->size()) {
      (*m_uvIndices)[position] = -1;
      *outData = encode(position);
      return;
    }
    const Vector2f uv0 = (*m_uvs)[uvIndex0];
    const Vector2f uv1 = (*m_uvs)[uvIndex1];
    Vector2f uv;
    Vector2f::add(uv, uv0, Vector2f(uv0, uv1) * t1);
    (*m_uvIndices)[position] = m_numUVs;
    m_uvs->push_back(uv);
    if (m_ws) {
      const float w0 = (*m_ws)[uvIndex0];
      const float w1 = (*m_ws)[uvIndex1];
      // W runs along the first edge as the UV does: 2 and 6 with t1 = 0.25 give 3. One value per
      // new UV keeps both lists equally long.
      m_ws->push_back(w0 + t1 * (w1 - w0));
    }
    ++m_numUVs;
  }
  *outData = encode(position);
}
