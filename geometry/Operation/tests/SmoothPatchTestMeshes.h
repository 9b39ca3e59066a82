#pragma once

// Small control meshes for the smooth patch surface tests and benchmark.

#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"

#include <initializer_list>

namespace spmesh {

inline void addFace(VxFaceSetData& m, std::initializer_list<int> corners) {
  m.m_faces.push_back(m.m_faces.back() + 1);
  for (int c : corners) m.m_vertices.push_back(c);
  m.m_loops.push_back(m.m_vertices.size());
}

// A flat grid of nx by ny unit quads in z = 0, point (i, j) at index i + j (nx + 1), quad (i, j)
// at face index i + j nx, counter-clockwise seen from +z.
inline VxFaceSetData flatGrid(int nx, int ny) {
  VxFaceSetData m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) m.m_points.push_back(Vector3f(float(i), float(j), 0.0f));
  const int row = nx + 1;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) addFace(m, {i + j * row, i + 1 + j * row, i + 1 + (j + 1) * row, i + (j + 1) * row});
  return m;
}

// The number of the edge between points a and b in a built topology, -1 when absent.
inline int edgeOf(const VxFaceSetTopologyCacheData& topo, int a, int b) {
  return topo.m_edges.findEdge(VxEdgeData(a, b));
}

}  // namespace spmesh
