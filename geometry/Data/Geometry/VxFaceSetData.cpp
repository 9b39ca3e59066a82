/*
 * Holds the storage, counting and access side of the polygon mesh. Faces are found through two
 * levels of offsets, from face to loops and from loop to slots, and each slot names a point. The
 * accessors hide the all-quad layout, in which positions are computed from the face number; code
 * that reads the offsets directly has to test the flag first or call generateFacesLoopsForQuadSet.
 * Both offset arrays keep at least their leading 0, because the counts are their sizes minus one.
 */
#include "geometry/Data/Geometry/VxFaceSetData.h"

#include "core/MatAff4fBase.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"

#include <algorithm>
#include <utility>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxFaceSetData, VxPolyhedricData, "FaceSetData")

VxFaceSetData::VxFaceSetData() : m_faces{0}, m_loops{0} {}

VxFaceSetData::VxFaceSetData(const VxFaceSetData& other)
    : VxPolyhedricData(other),
      m_faces(other.m_faces),
      m_loops(other.m_loops),
      m_vertices(other.m_vertices),
      m_allQuads(other.m_allQuads),
      m_texCoords(other.m_texCoords),
      m_spareFlag(false) {}

VxFaceSetData& VxFaceSetData::operator=(const VxFaceSetData& other) {
  if (this == &other) return *this;
  VxPolyhedricData::operator=(other);
  m_faces = other.m_faces;
  m_loops = other.m_loops;
  m_vertices = other.m_vertices;
  m_allQuads = other.m_allQuads;
  m_texCoords.copy(other.m_texCoords);
  m_spareFlag = other.m_spareFlag;
  return *this;
}

void VxFaceSetData::copyData(const VxFaceSetData& other) {
  if (this == &other) return;
  VxPolyhedricData::copyData(other);
  m_faces = other.m_faces;
  m_loops = other.m_loops;
  m_vertices = other.m_vertices;
  m_texCoords.copy(other.m_texCoords);
  m_allQuads = other.m_allQuads;
}

void VxFaceSetData::swapData(VxFaceSetData& other) {
  VxPolyhedricData::swapData(other);
  m_faces.swap(other.m_faces);
  m_loops.swap(other.m_loops);
  m_vertices.swap(other.m_vertices);
  m_texCoords.swap(other.m_texCoords);
  std::swap(m_allQuads, other.m_allQuads);
}

void VxFaceSetData::clearData() {
  VxPolyhedricData::clearData();
  m_faces.destroy();
  // The leading 0 has to be put back: with an empty array getNumFaces would return -1 instead of
  // 0.
  m_faces.push_back(0);
  m_loops.destroy();
  m_loops.push_back(0);
  m_vertices.destroy();
  m_texCoords.clear();
  m_allQuads = false;
}

void VxFaceSetData::clearUVs() { m_texCoords.clear(); }

void VxFaceSetData::clearNormals() {
  m_normals.clear();
  m_normalIndices.clear();
}

int VxFaceSetData::getNumFaces() const { return m_allQuads ? m_vertices.size() / 4 : m_faces.size() - 1; }

int VxFaceSetData::getNumLoops() const { return m_allQuads ? m_vertices.size() / 4 : m_loops.size() - 1; }

int VxFaceSetData::getNumLoops(int f) const { return m_allQuads ? 1 : m_faces[f + 1] - m_faces[f]; }

int VxFaceSetData::getNumVertices(int f, int l) const {
  if (m_allQuads) return 4;
  // The loop number l counts within the face, so it is added to the face's first loop before the
  // slot offsets are read.
  const int loop = m_faces[f] + l;
  return m_loops[loop + 1] - m_loops[loop];
}

const int* VxFaceSetData::getPtrVertices(int f, int l) const {
  // Adding l to f makes loop 1 of face f the start of face f + 1, so the end pointer of a quad's
  // only loop is found as in the general layout. For f = 2, l = 0 gives slot 8 and l = 1 gives
  // slot 12.
  if (m_allQuads) return m_vertices.begin() + 4 * (f + l);
  return m_vertices.begin() + m_loops[m_faces[f] + l];
}

Vector3f VxFaceSetData::barycenter(int f) const {
  const int n = getNumVertices(f, 0);
  const int* v = getPtrVertices(f, 0);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (int k = 0; k < n; ++k) {
    const Vector3f& p = m_points[v[k]];
    x += p[0];
    y += p[1];
    z += p[2];
  }
  if (n == 0) return Vector3f();
  const float count = static_cast<float>(n);
  return Vector3f(x / count, y / count, z / count);
}

int* VxFaceSetData::getPtrVertices(int f, int l) {
  return const_cast<int*>(static_cast<const VxFaceSetData*>(this)->getPtrVertices(f, l));
}

const int* VxFaceSetData::getPtrUVindices(int f, int l) const {
  const int* uv = m_texCoords.m_indices.begin();
  if (m_allQuads) return uv + 4 * f;
  return uv + m_loops[m_faces[f] + l];
}

bool VxFaceSetData::hasHoles() const {
  if (m_allQuads) return false;
  for (int f = 0; f + 1 < m_faces.size(); ++f)
    if (m_faces[f + 1] - m_faces[f] > 1) return true;
  return false;
}

bool VxFaceSetData::getHoledFacets(QsBoolArray& out) const {
  const int n = getNumFaces();
  // Sized and cleared before the layout test, so the caller gets one bit per face in either
  // layout.
  out.assign(n, false);
  if (m_allQuads) return false;
  bool any = false;
  for (int f = 0; f < n; ++f) {
    if (m_faces[f + 1] - m_faces[f] > 1) {
      out.set(f);
      any = true;
    }
  }
  return any;
}

// Collects one edge for each slot, sorts them so that equal edges become neighbours, and counts
// the places where a new value starts. The cost is that of a sort over all slots on each call, as
// nothing is cached.
int VxFaceSetData::getNumEdges() const {
  if (m_points.empty() || m_vertices.empty() || (!m_allQuads && m_faces.size() == 1)) return 0;
  // One edge per slot, from the point of the slot before it in its loop.
  QsArray<VxEdgeData> edges;
  edges.reserve(m_vertices.size());
  auto addLoop = [&](int first, int last) {
    // The first slot is joined to the last one, which closes the loop: slots 0 1 2 3 give 3-0,
    // 0-1, 1-2 and 2-3. An empty loop adds nothing.
    for (int s = first; s < last; ++s)
      edges.push_back(VxEdgeData(m_vertices[s == first ? last - 1 : s - 1], m_vertices[s]));
  };
  if (m_allQuads) {
    for (int k = 0; k + 4 <= m_vertices.size(); k += 4) addLoop(k, k + 4);
  } else {
    for (int l = 0; l + 1 < m_loops.size(); ++l) addLoop(m_loops[l], m_loops[l + 1]);
  }
  auto less = [](const VxEdgeData& a, const VxEdgeData& b) { return VxEdgeData::comp(a, b) < 0; };
  std::sort(edges.vbegin(), edges.vend(), less);
  int count = 0;
  // After the sort an edge is never less than the one before it, so a single comparison tells
  // whether it differs.
  for (int k = 0; k < edges.size(); ++k)
    if (k == 0 || less(edges[k - 1], edges[k])) ++count;
  return count;
}

void VxFaceSetData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  used += 12u * m_points.usize() + 4u * (m_vertices.usize() + m_loops.usize() + m_faces.usize());
  reserved += static_cast<unsigned>(12 * m_points.capacity() +
                                    4 * (m_vertices.capacity() + m_loops.capacity() + m_faces.capacity()));
  m_texCoords.addMemoryUsed(used, reserved);
}

void VxFaceSetData::addPoints(int n, const Vector3f* points, VxEntity*, bool) {
  if (n <= 0) return;
  m_points.insert(m_points.end(), points, points + n);
  m_numAddedPoints += n;
}

void VxFaceSetData::generateFacesLoopsForQuadSet() {
  if (!m_allQuads) return;
  const int n = m_vertices.size() / 4;
  // Two quads give face offsets 0 1 2 and loop offsets 0 4 8. The extra last entry closes the last
  // face and loop.
  m_faces.assignArithmeticalSuite(n + 1, 0, 1);
  m_loops.assignArithmeticalSuite(n + 1, 0, 4);
  m_allQuads = false;
}

void VxFaceSetData::transformData(const MatAff4fBase& m, bool) { transformAllPointsAndNormals(m, true); }

// Works in two passes, marking and then moving, because neighbouring faces share points and a
// point moved once per face would be transformed several times. Face numbers must be valid, while
// slots that name no point are skipped.
void VxFaceSetData::transformFaces(const MatAff4fBase& m, const QsArray<int>& faces) {
  QsBoolArray marked(m_points.size(), false);
  for (int f : faces)
    for (const int* s = getPtrVertices(f, 0); s != getPtrVertices(f + 1, 0); ++s)
      if (*s >= 0 && *s < m_points.size()) marked.set(*s);
  for (int i = marked.findFirst(true); i >= 0; i = marked.findFirst(true, i + 1)) {
    // The position is copied first because the result is written over the point being read.
    const Vector3f p = m_points[i];
    m.multRightVec3f(m_points[i], p);
  }
}
