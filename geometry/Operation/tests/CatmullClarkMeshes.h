#pragma once

// Generated control meshes for the subdivision tests and benchmarks (general layout, one loop
// per face unless stated).

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace ccmesh {

inline void addFace(VxFaceSetData& m, std::initializer_list<int> corners) {
  m.m_faces.push_back(m.m_faces.back() + 1);
  for (int c : corners) m.m_vertices.push_back(c);
  m.m_loops.push_back(m.m_vertices.size());
}

inline void addFace(VxFaceSetData& m, const std::vector<int>& corners) {
  m.m_faces.push_back(m.m_faces.back() + 1);
  for (int c : corners) m.m_vertices.push_back(c);
  m.m_loops.push_back(m.m_vertices.size());
}

// The unit cube [0, 1]^3, faces turned outwards.
inline VxFaceSetData cube() {
  VxFaceSetData m;
  for (int i = 0; i < 8; ++i) m.m_points.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
  addFace(m, {0, 2, 3, 1});
  addFace(m, {4, 5, 7, 6});
  addFace(m, {0, 1, 5, 4});
  addFace(m, {2, 6, 7, 3});
  addFace(m, {0, 4, 6, 2});
  addFace(m, {1, 3, 7, 5});
  return m;
}

// An open grid of nx by ny quads in the plane z = 0 (with a gentle bump so that the smoothing
// shows), point (i, j) at index i + j (nx + 1).
inline VxFaceSetData grid(int nx, int ny) {
  VxFaceSetData m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      m.m_points.push_back(Vector3f(float(i), float(j), 0.1f * float((i * 7 + j * 3) % 5)));
  const int row = nx + 1;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) addFace(m, {i + j * row, i + 1 + j * row, i + 1 + (j + 1) * row, i + (j + 1) * row});
  return m;
}

// A torus of nu by nv quads (or two triangles per cell), with a texture grid of (nu + 1) by
// (nv + 1) values: the texture seams run along u = 0 and v = 0.
inline VxFaceSetData torus(int nu, int nv, bool triangles, bool withUVs) {
  VxFaceSetData m;
  const float R = 3.0f, r = 1.0f;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const float a = 6.2831853f * float(i) / float(nu), b = 6.2831853f * float(j) / float(nv);
      m.m_points.push_back(Vector3f((R + r * std::cos(b)) * std::cos(a), (R + r * std::cos(b)) * std::sin(a),
                                    r * std::sin(b)));
    }
  VxCoordsUVWData& uv = m.m_texCoords;
  if (withUVs) {
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) uv.m_uv.push_back(Vector2f(float(i) / float(nu), float(j) / float(nv)));
    uv.m_hasUV = true;
  }
  auto p = [&](int i, int j) { return (i % nu) + (j % nv) * nu; };
  auto t = [&](int i, int j) { return i + j * (nu + 1); };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      if (triangles) {
        addFace(m, {p(i, j), p(i + 1, j), p(i + 1, j + 1)});
        addFace(m, {p(i, j), p(i + 1, j + 1), p(i, j + 1)});
        if (withUVs)
          for (int k : {t(i, j), t(i + 1, j), t(i + 1, j + 1), t(i, j), t(i + 1, j + 1), t(i, j + 1)})
            uv.m_indices.push_back(k);
      } else {
        addFace(m, {p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)});
        if (withUVs)
          for (int k : {t(i, j), t(i + 1, j), t(i + 1, j + 1), t(i, j + 1)}) uv.m_indices.push_back(k);
      }
    }
  return m;
}

// A closed mesh of mixed faces: a pentagonal prism whose caps are pentagons, four side quads and
// one side split into two triangles; extraordinary points of valence 3 and 4.
inline VxFaceSetData mixedClosed() {
  VxFaceSetData m;
  for (int k = 0; k < 5; ++k) {
    const float a = 6.2831853f * float(k) / 5.0f;
    m.m_points.push_back(Vector3f(std::cos(a), std::sin(a), 0.0f));
  }
  for (int k = 0; k < 5; ++k) {
    const float a = 6.2831853f * float(k) / 5.0f;
    m.m_points.push_back(Vector3f(1.2f * std::cos(a), 1.2f * std::sin(a), 1.5f));
  }
  addFace(m, {4, 3, 2, 1, 0});
  addFace(m, {5, 6, 7, 8, 9});
  for (int k = 0; k < 4; ++k) addFace(m, {k, k + 1, k + 6, k + 5});
  addFace(m, {4, 0, 5});
  addFace(m, {4, 5, 9});
  return m;
}

// An open mesh of mixed faces: a fan of five triangles around point 0, a hexagon and a quad on
// its rim; borders, a one-face corner and an n-gon.
inline VxFaceSetData mixedOpen() {
  VxFaceSetData m;
  m.m_points.push_back(Vector3f(0.0f, 0.0f, 0.4f));
  for (int k = 0; k < 6; ++k) {
    const float a = 6.2831853f * float(k) / 6.0f;
    m.m_points.push_back(Vector3f(std::cos(a), std::sin(a), 0.0f));
  }
  for (int k = 1; k <= 5; ++k) addFace(m, {0, k, k + 1});
  // A hexagon beyond the rim edge 1-2 and a quad beyond the rim edge 3-4, both run the other way.
  const Vector3f out12(0.866f, 0.5f, 0.0f), out34(-0.866f, 0.5f, 0.0f);
  const Vector3f p1 = m.m_points[1], p2 = m.m_points[2], p3 = m.m_points[3], p4 = m.m_points[4];
  m.m_points.push_back(p1 + out12 * 0.7f + Vector3f(0.0f, 0.0f, 0.2f));                 // 7
  m.m_points.push_back(p1 * 0.6f + p2 * 0.4f + out12 * 1.4f);                           // 8
  m.m_points.push_back(p1 * 0.3f + p2 * 0.7f + out12 * 1.3f + Vector3f(0.0f, 0.0f, 0.1f)); // 9
  m.m_points.push_back(p2 + out12 * 0.6f);                                              // 10
  addFace(m, {2, 1, 7, 8, 9, 10});
  m.m_points.push_back(p3 + out34 * 0.8f + Vector3f(0.0f, 0.0f, 0.3f));                 // 11
  m.m_points.push_back(p4 + out34 * 0.9f);                                              // 12
  addFace(m, {4, 3, 11, 12});
  return m;
}

// Crease flags over the sorted edges of a mesh: the listed point pairs are sharp.
inline QsBoolArray creaseFlags(const QsArray<VxEdgeData>& sortedEdges, std::initializer_list<std::pair<int, int>> sharp) {
  QsBoolArray flags(sortedEdges.size(), false);
  for (const auto& s : sharp) {
    const VxEdgeData key(s.first, s.second);
    for (int e = 0; e < sortedEdges.size(); ++e)
      if (sortedEdges[e] == key) flags.set(e);
  }
  return flags;
}

}  // namespace ccmesh
