/*
 * Cuts polygon faces into triangles whose entries are positions in the corner list. Simple
 * triangles and quads are written directly; other faces go through triangulateFaceLoops, which
 * feeds m_tess and receives the result through onTriangle and onCombine before endPolygon returns.
 * The callbacks report back through m_failed and m_pending, so the steps around one polygon must
 * keep their order. A face that fails because its edges cross is fed a second time, projected into
 * its own plane, with made vertices allowed.
 */
#include "kernel/KGLTrianguler.h"

#include "core/MatAff4f.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

// Vertex data travels through the tessellator as pointer-sized integers: corner * 4, so that
// an arithmetic shift by two gives the corner back and the made vertices, -4 * (k + 1), read
// as -(k + 1).
void* cornerData(intptr_t corner) { return reinterpret_cast<void*>(corner * 4); }
intptr_t dataCorner(const void* data) { return reinterpret_cast<intptr_t>(data) >> 2; }

// Newell's normal of the outline of a face, normalized; zero for a degenerate outline.
Vector3f outlineNormal(const QsArray<Vector3f>& points, const QsArray<int>& corners, int first,
                       int end) {
  // Each edge adds its share, the closing one included, so concave outlines work too. The unit
  // square (0,0), (1,0), (1,1), (0,1) sums to nz = 2, twice its area, and normalizes to +z.
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
  for (int c = first; c < end; ++c) {
    const Vector3f& a = points[corners[c]];
    const Vector3f& b = points[corners[c + 1 < end ? c + 1 : first]];
    nx += (a.y() - b.y()) * (a.z() + b.z());
    ny += (a.z() - b.z()) * (a.x() + b.x());
    nz += (a.x() - b.x()) * (a.y() + b.y());
  }
  Vector3f n(nx, ny, nz);
  n.normalize();
  return n;
}

}  // namespace

KTriangulerIntersection::KTriangulerIntersection() : index(-1) {
  for (int i = 0; i < 4; ++i) {
    corners[i] = -1;
    weights[i] = 0.0f;
  }
}

// The tessellator just stores the pointer here; callbacks come during endPolygon, when this object
// is complete.
KGLTrianguler::KGLTrianguler() : m_tess(this) {}

KGLTrianguler::~KGLTrianguler() = default;

bool KGLTrianguler::triangulate(const QsArray<Vector3f>& points, const QsArray<int>& corners,
                                const QsArray<int>& loops, const QsArray<int>& faces) {
  if (faces.size() < 2 || corners.size() <= 2) return false;
  m_faceStarts.clear();
  m_triangleCorners.clear();
  // Records point into the corner list: those of an earlier triangulation would be stale.
  m_intersections.clear();

  const int numFaces = faces.size() - 1;
  for (int f = 0; f < numFaces; ++f) {
    // Written before any face can be skipped, so a face without triangles still has its entry,
    // equal to the next one.
    m_faceStarts.push_back(m_triangleCorners.size());
    const int firstLoop = faces[f];
    const int endLoop = faces[f + 1];
    if (firstLoop >= endLoop) continue;
    const int b = loops[firstLoop];
    const int n = loops[firstLoop + 1] - b;
    // A single loop of one or two corners also ends here, adding nothing.
    if (endLoop - firstLoop == 1 && n < 5) {
      if (n == 3) {
        m_triangleCorners.push_back(b);
        m_triangleCorners.push_back(b + 1);
        m_triangleCorners.push_back(b + 2);
      } else if (n == 4) {
        int t1[3], t2[3];
        splitQuad(points, corners, b, t1, t2);
        m_triangleCorners.insert(m_triangleCorners.vend(), t1, t1 + 3);
        m_triangleCorners.insert(m_triangleCorners.vend(), t2, t2 + 3);
      }
      continue;
    }
    // A refused face is not retried, since projecting cannot make its coordinates finite. The
    // permission for made vertices is not withdrawn afterwards, so it also holds for later faces
    // and later calls.
    if (!triangulateFaceLoops(points, corners, loops, firstLoop, endLoop, nullptr) && !m_refused) {
      m_intersectionsAllowed = true;
      retryInPlane(points, corners, loops, firstLoop, endLoop);
    }
  }
  m_faceStarts.push_back(m_triangleCorners.size());
  return true;
}

bool KGLTrianguler::retryInPlane(const QsArray<Vector3f>& points, const QsArray<int>& corners,
                                 const QsArray<int>& loops, int firstLoop, int endLoop) {
  Vector3f n = outlineNormal(points, corners, loops[firstLoop], loops[firstLoop + 1]);
  Vector3f u;
  n.findOrthogonalVector(u);
  u.normalize();
  Vector3f v = n ^ u;
  v.normalize();
  MatAff4f frame;
  // With v = n ^ u the frame is right-handed, so the projected outline keeps its turning sense
  // about n. The origin stays at zero; the face's distance along n ends up in z, which
  // triangulateFaceLoops drops.
  frame.setBase(u, v, n, Vector3f(0.0f, 0.0f, 0.0f));
  MatAff4f projection;
  bool ok = false;
  frame.getInverse(projection, ok);
  if (!ok) return false;
  return triangulateFaceLoops(points, corners, loops, firstLoop, endLoop, &projection);
}

bool KGLTrianguler::triangulateFaceLoops(const QsArray<Vector3f>& points,
                                         const QsArray<int>& corners, const QsArray<int>& loops,
                                         int firstLoop, int endLoop,
                                         const MatAff4f* projection) {
  m_refused = false;
  if (firstLoop == endLoop) return false;
  // The length to cut back to if this face fails after some triangles were already added.
  const int startCount = m_triangleCorners.size();

  // Each loop without repeated consecutive points; coordinates stay alive until the end of
  // the polygon.
  std::vector<std::vector<int>> loopCorners;
  std::vector<std::vector<GLdouble>> loopCoords;
  for (int l = firstLoop; l < endLoop; ++l) {
    std::vector<int> kept;
    for (int c = loops[l]; c < loops[l + 1]; ++c) {
      if (!kept.empty() && points[corners[c]].equals(points[corners[kept.back()]])) continue;
      kept.push_back(c);
    }
    if (kept.size() > 1 && points[corners[kept.back()]].equals(points[corners[kept.front()]]))
      kept.pop_back();
    if (kept.size() < 3) {
      // Without a usable outline the face fails, while a hole that collapses to fewer than three
      // points is just left out.
      if (l == firstLoop) return false;
      continue;
    }
    std::vector<GLdouble> coords;
    coords.reserve(3 * kept.size());
    for (int c : kept) {
      const Vector3f& p = points[corners[c]];
      if (projection) {
        const Vector3f q = *projection * p;
        coords.insert(coords.end(), {q.x(), q.y(), 0.0});
      } else {
        coords.insert(coords.end(), {p.x(), p.y(), p.z()});
      }
    }
    loopCorners.push_back(std::move(kept));
    loopCoords.push_back(std::move(coords));
  }

  // Made vertices are numbered by their place in this list, so the numbers start again at -1 for
  // each polygon; the index in a record tells which output entry it belongs to.
  m_pending.clear();
  m_tess.beginPolygon();
  for (size_t k = 0; k < loopCorners.size(); ++k) {
    m_tess.beginContour();
    for (size_t i = 0; i < loopCorners[k].size(); ++i)
      m_tess.vertex(&loopCoords[k][3 * i], cornerData(loopCorners[k][i]));
    m_tess.endContour();
  }
  // A face with a coordinate that is not a finite number has no triangles, in any plane.
  m_refused = !m_tess.endPolygon();
  m_pending.clear();

  if (m_failed || m_refused) {
    m_failed = false;
    // m_intersections needs no such cut: m_failed is raised only while made vertices are not
    // allowed, and a refused polygon makes no callbacks.
    m_triangleCorners.resize(startCount);
    return false;
  }
  return true;
}

void KGLTrianguler::splitQuad(const QsArray<Vector3f>& points, const QsArray<int>& corners,
                              int first, int* triangle1, int* triangle2) {
  const Vector3f& p0 = points[corners[first]];
  const Vector3f& p1 = points[corners[first + 1]];
  const Vector3f& p2 = points[corners[first + 2]];
  const Vector3f& p3 = points[corners[first + 3]];
  const Vector3f e01(p0, p1), e02(p0, p2), e03(p0, p3), e12(p1, p2), e13(p1, p3);
  // Cross product lengths are twice the triangle areas. For (0,0), (4,0), (1,1), (0,4), diagonal
  // 0-2 gives 4 and 4 while 1-3 gives 16 and 8; the differences are 0 and 8, so 0-2 is taken. On a
  // tie, as in a square, 1-3 is taken unless both diagonals have a zero-area half.
  const float a012 = (e01 ^ e02).norm();
  const float a023 = (e02 ^ e03).norm();
  const float a013 = (e01 ^ e03).norm();
  const float a123 = (e12 ^ e13).norm();
  const bool degenerate02 = a012 == 0.0f || a023 == 0.0f;
  const bool degenerate13 = a013 == 0.0f || a123 == 0.0f;
  if ((degenerate02 && degenerate13) || std::fabs(a013 - a123) > std::fabs(a012 - a023)) {
    triangle1[0] = first;
    triangle1[1] = first + 1;
    triangle1[2] = first + 2;
    triangle2[0] = first;
    triangle2[1] = first + 2;
    triangle2[2] = first + 3;
  } else {
    triangle1[0] = first;
    triangle1[1] = first + 1;
    triangle1[2] = first + 3;
    triangle2[0] = first + 1;
    triangle2[1] = first + 2;
    triangle2[2] = first + 3;
  }
}

void KGLTrianguler::onTriangle(void* a, void* b, void* c) {
  if (m_failed) return;
  // Output triangles turn the other way round from the tessellator's.
  const int32_t triangle[3] = {static_cast<int32_t>(dataCorner(c)),
                               static_cast<int32_t>(dataCorner(b)),
                               static_cast<int32_t>(dataCorner(a))};
  const int base = m_triangleCorners.size();
  for (int pos = 0; pos < 3; ++pos) {
    const int32_t value = triangle[pos];
    if (value < 0) {
      // Value -1 stands for record 0, -2 for record 1. The record is copied out at its first use
      // only, when its index is still negative; later triangles repeat just the negative number.
      const int k = -value - 1;
      if (k < m_pending.size() && m_pending[k].index < 0) {
        m_pending[k].index = base + pos;
        m_intersections.push_back(m_pending[k]);
      }
    }
    m_triangleCorners.push_back(value);
  }
}

void KGLTrianguler::onCombine(const double*, void* const vertexData[4], const float weights[4],
                              void** outData) {
  // Leaving *outData unset makes GLU give up the polygon; m_failed then tells triangulateFaceLoops
  // to drop its triangles.
  if (!m_intersectionsAllowed) {
    m_failed = true;
    return;
  }
  intptr_t c[4];
  for (int i = 0; i < 4; ++i) c[i] = dataCorner(vertexData[i]);
  if (c[0] == c[1]) {
    *outData = cornerData(c[0]);
    return;
  }
  if (c[2] == c[3]) {
    *outData = cornerData(c[2]);
    return;
  }
  KTriangulerIntersection record;
  for (int i = 0; i < 4; ++i) {
    record.corners[i] = static_cast<int32_t>(c[i]);
    record.weights[i] = weights[i];
  }
  // Appending first makes the count start at 1, so the first made vertex is -1 and its data -4,
  // never the null that GLU would take as a refusal.
  m_pending.push_back(record);
  *outData = cornerData(-static_cast<intptr_t>(m_pending.size()));
}
