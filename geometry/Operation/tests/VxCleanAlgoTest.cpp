#include <gtest/gtest.h>

#include <array>
#include <map>

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Operation/Boolean/VxCleanAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"

using BooleanTests::closedAndOriented;
using BooleanTests::gridMesh;
using BooleanTests::meshOf;
using BooleanTests::volume6;

namespace {

int cleanedFaces(VxFaceSetData mesh, VxFaceSetData& out) {
  return VxCleanAlgo::cleanUpCoplanarFaces(VxFaceSetDesc(mesh), out);
}

// The cube [0, n]^3 with every side an n x n grid of unit squares, each split into two
// triangles facing out: 12 n^2 triangles on shared corners.
VxFaceSetData griddedCube(int n) {
  VxFaceSetData mesh;
  mesh.m_faces.assign(1, 0);
  mesh.m_loops.assign(1, 0);
  std::map<std::array<int, 3>, int> index;
  const auto corner = [&](std::array<int, 3> c) {
    const auto it = index.emplace(c, static_cast<int>(mesh.m_points.size()));
    if (it.second) mesh.m_points.push_back(Vector3f(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])));
    return it.first->second;
  };
  const auto triangle = [&](int a, int b, int c) {
    for (int v : {a, b, c}) mesh.m_vertices.push_back(v);
    mesh.m_loops.push_back(mesh.m_vertices.size());
    mesh.m_faces.push_back(mesh.m_loops.size() - 1);
  };
  // Side (axis, at 0 or n): u and v run along the other two axes, u × v along the axis.
  for (int axis = 0; axis < 3; ++axis)
    for (int high = 0; high < 2; ++high)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const int u = (axis + 1) % 3, v = (axis + 2) % 3;
          const auto at = [&](int a, int b) {
            std::array<int, 3> c{};
            c[static_cast<size_t>(axis)] = high * n;
            c[static_cast<size_t>(u)] = a;
            c[static_cast<size_t>(v)] = b;
            return corner(c);
          };
          const int p = at(i, j), q = at(i + 1, j), r = at(i + 1, j + 1), s = at(i, j + 1);
          if (high) {
            triangle(p, q, r);
            triangle(p, r, s);
          } else {
            triangle(p, r, q);
            triangle(p, s, r);
          }
        }
  return mesh;
}

}  // namespace

TEST(VxCleanAlgoTest, CubeOfGriddedSidesBecomesSixSquares) {
  // 1,200 pairs of coplanar triangles, merged edge by edge into six faces.
  const int n = 10;
  const VxFaceSetData cube = griddedCube(n);
  ASSERT_TRUE(closedAndOriented(cube));
  ASSERT_NEAR(volume6(cube), 6.0 * n * n * n, 1e-3);
  VxFaceSetData out;
  ASSERT_EQ(cleanedFaces(cube, out), 1000);
  ASSERT_EQ(out.getNumFaces(), 6);
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(out.getNumLoops(f), 1) << f;
    EXPECT_EQ(out.getNumVertices(f, 0), 4) << f;
  }
  EXPECT_EQ(out.m_points.size(), 8);
  EXPECT_TRUE(closedAndOriented(out));
  EXPECT_NEAR(volume6(out), 6.0 * n * n * n, 1e-3);
}

TEST(VxCleanAlgoTest, FlatGridBecomesOneFace) {
  for (int n : {1, 2, 5, 30}) {
    VxFaceSetData out;
    ASSERT_EQ(cleanedFaces(gridMesh(n), out), 1000) << n;
    ASSERT_EQ(out.getNumFaces(), 1) << n;
    // The points along the straight sides go too: the square's four corners are left.
    EXPECT_EQ(out.getNumVertices(0, 0), 4) << n;
    EXPECT_EQ(out.m_points.size(), 4) << n;
    BoundingBox box;
    for (const Vector3f& p : out.m_points) box.add(p);
    EXPECT_EQ(box.max, Vector3f(static_cast<float>(n), static_cast<float>(n), 0));
  }
}

TEST(VxCleanAlgoTest, CubeOfTrianglesBecomesSixQuads) {
  // Every face of the unit cube split along a diagonal into two triangles, facing out.
  const VxFaceSetData cube = meshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1},
                                     {0, 1, 1}},
                                    {{{0, 3, 2}}, {{0, 2, 1}}, {{4, 5, 6}}, {{4, 6, 7}}, {{0, 1, 5}}, {{0, 5, 4}},
                                     {{1, 2, 6}}, {{1, 6, 5}}, {{2, 3, 7}}, {{2, 7, 6}}, {{3, 0, 4}}, {{3, 4, 7}}});
  VxFaceSetData out;
  ASSERT_EQ(cleanedFaces(cube, out), 1000);
  ASSERT_EQ(out.getNumFaces(), 6);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(out.getNumVertices(f, 0), 4);
  EXPECT_EQ(out.m_points.size(), 8);
  EXPECT_TRUE(closedAndOriented(out));
  EXPECT_NEAR(volume6(out), 6.0, 1e-5);
}

TEST(VxCleanAlgoTest, FacesWithoutCoplanarNeighboursStay) {
  const VxFaceSetData tetrahedron =
      meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{{0, 2, 1}}, {{0, 1, 3}}, {{1, 2, 3}}, {{2, 0, 3}}});
  VxFaceSetData out;
  ASSERT_EQ(cleanedFaces(tetrahedron, out), 1000);
  EXPECT_EQ(out.getNumFaces(), 4);
  EXPECT_EQ(out.m_points.size(), 4);
  EXPECT_TRUE(closedAndOriented(out));
}

TEST(VxCleanAlgoTest, WhatIsNotAMeshIsRefused) {
  VxFaceSetData out = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
  // A slot naming a point that is not there.
  EXPECT_EQ(cleanedFaces(meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 9}}}), out), 1001);
  // A description without arrays.
  EXPECT_EQ(VxCleanAlgo::cleanUpCoplanarFaces(VxFaceSetDesc(), out), 1001);
  EXPECT_EQ(out.getNumFaces(), 1);  // untouched
  EXPECT_EQ(out.m_points.size(), 3);
}
