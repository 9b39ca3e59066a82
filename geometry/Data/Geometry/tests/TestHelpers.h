#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

// Builders and checks several tests of this folder share.
namespace GeometryTests {

constexpr double kPi = std::numbers::pi;

// Points the polyline tests build from.
inline const Vector3f kA(0, 0, 0), kB(1, 0, 0), kC(1, 1, 0), kD(0, 1, 0), kE(0, 0, 1);

inline QsArray<int> A(std::initializer_list<int> v) { return QsArray<int>(v); }

// The (first, second) point pairs of edges, for comparing with a list.
using Pairs = std::vector<std::pair<int, int>>;
inline Pairs pairs(const QsArray<VxEdgeData>& edges) {
  Pairs out;
  for (const VxEdgeData& e : edges) out.emplace_back(e.getFirst(), e.getSecond());
  return out;
}

// The items of an array, for comparing with a list.
template <class T>
std::vector<T> values(const QsArray<T>& a) {
  return std::vector<T>(a.vbegin(), a.vend());
}

// Single-loop faces over the given points.
inline VxFaceSetData makeFaces(QsArray<Vector3f> points, std::initializer_list<std::initializer_list<int>> faces) {
  VxFaceSetData fs;
  fs.m_points = points;
  for (auto face : faces) {
    for (int v : face) fs.m_vertices.push_back(v);
    fs.m_loops.push_back(fs.m_vertices.size());
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  return fs;
}

// The unit cube, six outward quads.
inline VxFaceSetData makeCube() {
  VxFaceSetData cube;
  cube.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  cube.m_vertices = A({0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7});
  cube.m_faces.assignArithmeticalSuite(7, 0, 1);
  cube.m_loops.assignArithmeticalSuite(7, 0, 4);
  return cube;
}

// A flat open grid of rows x columns points one unit apart in z = 0, without closure flags.
inline VxQuadMeshData planeGrid(int rows, int columns) {
  VxQuadMeshData g;
  g.makeGrid(Vector3f(0, 0, 0), Vector3f(float(columns - 1), float(rows - 1), 0), columns, rows);
  g.m_closure.clear();
  return g;
}

inline VxGeomModifData cleared() {
  VxGeomModifData d;
  d.clearModif();
  return d;
}

inline void expectNear(const Vector3f& a, const Vector3f& b, float tolerance) {
  EXPECT_NEAR(a.x(), b.x(), tolerance);
  EXPECT_NEAR(a.y(), b.y(), tolerance);
  EXPECT_NEAR(a.z(), b.z(), tolerance);
}

inline void expectUV(const Vector2f& uv, float u, float v) {
  EXPECT_NEAR(uv.x(), u, 1e-6f);
  EXPECT_NEAR(uv.y(), v, 1e-6f);
}

}  // namespace GeometryTests
