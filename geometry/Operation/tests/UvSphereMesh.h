#pragma once

#include <cmath>

#include "geometry/Data/Geometry/VxFaceSetData.h"

// A UV sphere of radius 1 about centre: rings x sectors, triangles facing out, fans at the
// poles, 2 * sectors * (rings - 1) triangles. The two triangles of one band between two rings
// are coplanar, so a coplanar clean-up makes quads of them. The boolean tests and benchmark
// combine two of them.
inline VxFaceSetData uvSphereMesh(int rings, int sectors, const Vector3f& centre) {
  VxFaceSetData s;
  s.m_faces.clear();
  s.m_loops.clear();
  s.m_faces.push_back(0);
  s.m_loops.push_back(0);
  const double pi = 3.14159265358979323846;
  s.m_points.push_back(centre + Vector3f(0, 0, -1));
  for (int i = 1; i < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      const double theta = pi * i / rings - pi / 2, phi = 2 * pi * j / sectors;
      s.m_points.push_back(centre + Vector3f(static_cast<float>(std::cos(theta) * std::cos(phi)),
                                             static_cast<float>(std::cos(theta) * std::sin(phi)),
                                             static_cast<float>(std::sin(theta))));
    }
  s.m_points.push_back(centre + Vector3f(0, 0, 1));
  const int top = s.m_points.size() - 1;
  const auto at = [sectors](int ring, int j) { return 1 + (ring - 1) * sectors + (j + sectors) % sectors; };
  const auto triangle = [&s](int a, int b, int c) {
    for (int v : {a, b, c}) s.m_vertices.push_back(v);
    s.m_loops.push_back(s.m_vertices.size());
    s.m_faces.push_back(s.m_loops.size() - 1);
  };
  for (int j = 0; j < sectors; ++j) triangle(0, at(1, j + 1), at(1, j));
  for (int i = 1; i + 1 < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
      triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
    }
  for (int j = 0; j < sectors; ++j) triangle(top, at(rings - 1, j), at(rings - 1, j + 1));
  return s;
}

// The UV sphere of about `triangles` triangles with twice as many sectors as rings:
// 2 * sectors * (rings - 1) triangles with sectors = 2 * rings.
inline VxFaceSetData uvSphereMeshOfAbout(int triangles, const Vector3f& centre) {
  const int rings = static_cast<int>(std::lround(std::sqrt(triangles / 4.0)));
  return uvSphereMesh(rings, 2 * rings, centre);
}
