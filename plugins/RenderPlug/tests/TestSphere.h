#pragma once

#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

#include <cmath>
#include <initializer_list>

// A UV sphere of radius r around c as a face set: quads between the rings, triangles at the
// poles, faces turning outwards.
inline VxFaceSetData testSphere(float r, const Vector3f& c, int rings = 16, int segments = 24) {
  constexpr float kPi = 3.14159265f;
  VxFaceSetData data;
  data.m_points.push_back(c + Vector3f(0, r, 0));
  for (int i = 1; i < rings; ++i) {
    const float phi = kPi * float(i) / float(rings);
    for (int j = 0; j < segments; ++j) {
      const float theta = 2 * kPi * float(j) / float(segments);
      data.m_points.push_back(c + Vector3f(r * std::sin(phi) * std::sin(theta), r * std::cos(phi),
                                           r * std::sin(phi) * std::cos(theta)));
    }
  }
  data.m_points.push_back(c + Vector3f(0, -r, 0));
  const int south = data.m_points.size() - 1;
  auto ring = [&](int i, int j) { return 1 + (i - 1) * segments + (j % segments); };
  // A new record holds the leading 0 offsets already.
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  auto face = [&](std::initializer_list<int> corners) {
    for (int v : corners) data.m_vertices.push_back(v);
    data.m_loops.push_back(data.m_vertices.size());
    data.m_faces.push_back(data.m_loops.size() - 1);
  };
  for (int j = 0; j < segments; ++j) face({0, ring(1, j), ring(1, j + 1)});
  for (int i = 1; i < rings - 1; ++i)
    for (int j = 0; j < segments; ++j)
      face({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1), ring(i, j + 1)});
  for (int j = 0; j < segments; ++j) face({ring(rings - 1, j), south, ring(rings - 1, j + 1)});
  return data;
}

// One quad face through the four points, in their order.
inline VxFaceSetData testQuad(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d) {
  VxFaceSetData data;
  data.m_points = {a, b, c, d};
  // A new record holds the leading 0 offsets already.
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  for (int v : {0, 1, 2, 3}) data.m_vertices.push_back(v);
  data.m_loops.push_back(4);
  data.m_faces.push_back(1);
  return data;
}
