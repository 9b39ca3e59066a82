/*
 * Cuts polygon faces into triangles that refer to vertex slots. triangulateFaces first checks the
 * quads and counts the triangles to come, then grows both outputs once and has triangulate write
 * each face into its place. transfoVerticesIndIntoPointInd is a separate later step that turns the
 * slots into point indices.
 */
#include "geometry/Operation/MeshEdit/VxTrianguler.h"

int VxTrianguler::triangulate(int* corners, int* faceOfTriangle, int face, const int* faces, const int* loops,
                              const int* vertices, const Vector3f* points) {
  // Two levels of offsets: faces points into loops, and loops into the slots. With faces 0, 1, 3
  // and loops 0, 4, 8, 12, face 1 runs from slot 4 up to 12, so k is 8 and both its loops count as
  // one polygon.
  const int s = loops[faces[face]];
  const int k = loops[faces[face + 1]] - s;
  if (k < 3) return 0;
  if (faceOfTriangle)
    for (int t = 0; t < k - 2; ++t) faceOfTriangle[t] = face;
  auto put = [&corners](int t, int a, int b, int c) {
    corners[3 * t] = a;
    corners[3 * t + 1] = b;
    corners[3 * t + 2] = c;
  };
  if (k == 3) {
    put(0, s, s + 1, s + 2);
    return 1;
  }
  if (k == 4) {
    const Vector3f& a = points[vertices[s]];
    const Vector3f& b = points[vertices[s + 1]];
    const Vector3f& c = points[vertices[s + 2]];
    const Vector3f& d = points[vertices[s + 3]];
    const Vector3f ac = a - c, bd = b - d;
    if (bd * bd > ac * ac) {
      put(0, s, s + 1, s + 2);
      put(1, s, s + 2, s + 3);
    } else {
      put(0, s, s + 1, s + 3);
      put(1, s + 1, s + 2, s + 3);
    }
    return 2;
  }
  // Five slots from s = 10 give (10, 11, 12), (10, 12, 13) and (10, 13, 14).
  for (int j = 2; j < k; ++j) put(j - 2, s, s + j - 1, s + j);
  return k - 2;
}

void VxTrianguler::triangulateFaces(int count, const int* faces, const int* loops) {
  if (!m_triangles || !m_triangleFaces || count <= 0 || !faces || !loops) return;
  // Results accumulate: three corners per triangle face already there.
  if (m_triangles->size() != 3 * m_triangleFaces->size()) return;
  // This pass writes nothing, so a return from it leaves both outputs as they were.
  int coming = 0;
  for (int f = 0; f < count; ++f) {
    const int first = loops[faces[f]];
    const int k = loops[faces[f + 1]] - first;
    if (k < 3) continue;
    // A quad compares its diagonals: its slots must name points that exist.
    if (k == 4) {
      if (!m_vertices || !m_points || first < 0 || first + 4 > m_vertices->size()) return;
      for (int i = first; i < first + 4; ++i)
        if ((*m_vertices)[i] < 0 || (*m_vertices)[i] >= m_points->size()) return;
    }
    coming += k - 2;
  }
  const int oldTriangles = m_triangleFaces->size();
  m_triangles->resize(3 * (oldTriangles + coming));
  m_triangleFaces->resize(oldTriangles + coming);
  int written = oldTriangles;
  const int* slots = m_vertices ? m_vertices->begin() : nullptr;
  const Vector3f* points = m_points ? m_points->begin() : nullptr;
  for (int f = 0; f < count; ++f)
    written += triangulate(m_triangles->begin() + 3 * written, m_triangleFaces->begin() + written, f, faces, loops,
                           slots, points);
  m_triangles->resize(3 * written);
}

void VxTrianguler::transfoVerticesIndIntoPointInd(QsArray<int>& result) const {
  if (!m_triangles || !m_vertices) return;
  for (int slot : *m_triangles)
    if (slot < 0 || slot >= m_vertices->size()) return;
  // result may be the m_triangles array itself: its size does not change and each entry is read
  // before it is overwritten.
  result.resize(m_triangles->size());
  for (int i = 0; i < result.size(); ++i) result[i] = (*m_vertices)[(*m_triangles)[i]];
}
