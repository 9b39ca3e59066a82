#pragma once

// Small meshes and checks shared by the one-shot subdivision tests.

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <map>
#include <utility>

namespace submesh {

// The regular tetrahedron, faces turned outwards.
inline VxFaceSetData tetrahedron() {
  VxFaceSetData m;
  m.m_points = {Vector3f(1, 1, 1), Vector3f(1, -1, -1), Vector3f(-1, 1, -1), Vector3f(-1, -1, 1)};
  ccmesh::addFace(m, {0, 1, 2});
  ccmesh::addFace(m, {0, 2, 3});
  ccmesh::addFace(m, {0, 3, 1});
  ccmesh::addFace(m, {1, 3, 2});
  return m;
}

// An open grid of nx by ny cells in z = 0, each cut into two triangles along the same diagonal
// (so inner points have six edges); point (i, j) at index i + j (nx + 1).
inline VxFaceSetData triangleGrid(int nx, int ny) {
  VxFaceSetData m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) m.m_points.push_back(Vector3f(float(i), float(j), 0.0f));
  const int row = nx + 1;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = i + j * row;
      ccmesh::addFace(m, {a, a + 1, a + 1 + row});
      ccmesh::addFace(m, {a, a + 1 + row, a + row});
    }
  return m;
}

// Every directed edge of the faces (all loops) appears at most once and, on a closed mesh, its
// reverse appears too: the faces are oriented alike.
inline bool consistentlyOriented(const VxFaceSetData& m, bool closed) {
  std::map<std::pair<int, int>, int> count;
  for (int f = 0; f < m.getNumFaces(); ++f)
    for (int l = 0; l < m.getNumLoops(f); ++l) {
      const int* s = m.getPtrVertices(f, l);
      const int n = m.getNumVertices(f, l);
      for (int i = 0; i < n; ++i) ++count[{s[i], s[(i + 1) % n]}];
    }
  for (const auto& [edge, n] : count) {
    if (n != 1) return false;
    if (closed && !count.count({edge.second, edge.first})) return false;
  }
  return true;
}

inline bool near(const Vector3f& a, const Vector3f& b, float tol = 1e-5f) { return (a - b).norm() <= tol; }

}  // namespace submesh
