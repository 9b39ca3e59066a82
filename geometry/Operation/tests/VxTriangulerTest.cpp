/*
 * Checks how VxTrianguler cuts faces that are described by two offset arrays. Face f owns the
 * loops from faces[f] up to faces[f + 1], and loop l owns the slots from loops[l] up to loops[l +
 * 1]. The triangles come out as slot numbers, with one face number per triangle in a parallel
 * array. A separate step then turns slots into point indices. The tests compare whole output
 * arrays, so the order of triangles and of their corners counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/Operation/MeshEdit/VxTrianguler.h"
#include "geometry/Operation/tests/TestHelpers.h"

using OperationTests::list;
using V = std::vector<int>;

namespace {

// A triangulator over the given arrays.
VxTrianguler triangulerOver(QsArray<Vector3f>& points, QsArray<int>& vertices, QsArray<int>& triangles,
                            QsArray<int>& faces) {
  // The triangulator holds pointers to the caller's arrays, so these must outlive the returned
  // object.
  VxTrianguler t;
  t.m_points = &points;
  t.m_vertices = &vertices;
  t.m_triangles = &triangles;
  t.m_triangleFaces = &faces;
  return t;
}

}  // namespace

TEST(VxTriangulerTest, CutsEachFaceByItsSlotCount) {
  struct Case {
    const char* name;
    std::vector<Vector3f> points;
    V faces, loops;
    V triangles;
    V triangleFaces;
  };
  const std::vector<Vector3f> square{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  // A kite whose A-C diagonal is the shorter one.
  const std::vector<Vector3f> kite{Vector3f(0, 0, 0), Vector3f(1, -3, 0), Vector3f(2, 0, 0), Vector3f(1, 3, 0)};
  // An outer square of side 3, counter-clockwise, then a unit square inside it, clockwise. As two
  // loops they make a face with a hole.
  const std::vector<Vector3f> eight{Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(3, 3, 0), Vector3f(0, 3, 0),
                                    Vector3f(1, 1, 0), Vector3f(1, 2, 0), Vector3f(2, 2, 0), Vector3f(2, 1, 0)};
  const std::vector<Case> cases{
      {"triangle", square, {0, 1}, {0, 3}, {0, 1, 2}, {0}},
      {"equal diagonals split along B-D", square, {0, 1}, {0, 4}, {0, 1, 3, 1, 2, 3}, {0, 0}},
      {"shorter A-C", kite, {0, 1}, {0, 4}, {0, 1, 2, 0, 2, 3}, {0, 0}},
      {"pentagon fans from its first slot", eight, {0, 1}, {0, 5}, {0, 1, 2, 0, 2, 3, 0, 3, 4}, {0, 0, 0}},
      {"holes are slots of one polygon",
       eight,
       {0, 2},
       {0, 4, 8},
       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7},
       {0, 0, 0, 0, 0, 0}},
      {"two slots add nothing", eight, {0, 1, 2}, {0, 2, 5}, {2, 3, 4}, {1}},
  };
  for (const Case& c : cases) {
    QsArray<Vector3f> points(c.points.data(), c.points.data() + c.points.size());
    QsArray<int> vertices;
    for (int i = 0; i < static_cast<int>(c.points.size()); ++i) vertices.push_back(i);
    QsArray<int> triangles, faces;
    VxTrianguler t = triangulerOver(points, vertices, triangles, faces);
    // The offset array has one entry more than there are faces: {0, 1, 2} means two faces. In the
    // last case face 0 has two slots and gives no triangle, yet the next one still carries face
    // number 1.
    t.triangulateFaces(static_cast<int>(c.faces.size()) - 1, c.faces.data(), c.loops.data());
    EXPECT_EQ(list(triangles), c.triangles) << c.name;
    EXPECT_EQ(list(faces), c.triangleFaces) << c.name;
  }
}

TEST(VxTriangulerTest, ResultsAccumulateAndTurnIntoPointIndices) {
  QsArray<Vector3f> points{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
  // Slots and points differ on purpose: slot 3 holds point 1, so a mix-up of the two shows in the
  // results.
  QsArray<int> vertices{2, 0, 1, 1, 2, 0};
  QsArray<int> triangles, faces, pointCorners;
  VxTrianguler t = triangulerOver(points, vertices, triangles, faces);
  const int faceOffsets[] = {0, 1, 2};
  const int loopOffsets[] = {0, 3, 6};
  t.triangulateFaces(2, faceOffsets, loopOffsets);
  // The second call appends, and its face numbers start again from 0.
  t.triangulateFaces(1, faceOffsets, loopOffsets);
  EXPECT_EQ(list(triangles), (V{0, 1, 2, 3, 4, 5, 0, 1, 2}));
  EXPECT_EQ(list(faces), (V{0, 1, 0}));
  // Each slot is looked up in the vertices: 3, 4, 5 become 1, 2, 0.
  t.transfoVerticesIndIntoPointInd(pointCorners);
  EXPECT_EQ(list(pointCorners), (V{2, 0, 1, 1, 2, 0, 2, 0, 1}));
}

TEST(VxTriangulerTest, AQuadOverMissingPointsAddsNothing) {
  QsArray<Vector3f> points{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
  // Index 7 lies beyond the three points.
  QsArray<int> vertices{0, 1, 2, 7};
  QsArray<int> triangles, faces;
  VxTrianguler t = triangulerOver(points, vertices, triangles, faces);
  const int faceOffsets[] = {0, 1};
  const int loopOffsets[] = {0, 4};
  t.triangulateFaces(1, faceOffsets, loopOffsets);
  EXPECT_TRUE(triangles.empty());
  EXPECT_TRUE(faces.empty());
}
