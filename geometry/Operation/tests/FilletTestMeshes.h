#pragma once

#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

#include <vector>

// Small control meshes the fillet tests share.
namespace FilletTests {

// A face set of the given points and one-loop faces.
inline VxFaceSetData meshOf(const std::vector<Vector3f>& points, const std::vector<std::vector<int>>& faces) {
  VxFaceSetData fs;
  for (const Vector3f& p : points) fs.m_points.push_back(p);
  for (const std::vector<int>& f : faces) {
    for (int v : f) fs.m_vertices.push_back(v);
    fs.m_loops.push_back(fs.m_vertices.size());
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  return fs;
}

// The unit cube, faces counter-clockwise seen from outside.
inline VxFaceSetData unitCube() {
  return meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}});
}

}  // namespace FilletTests
