#include <gtest/gtest.h>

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

}  // namespace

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
