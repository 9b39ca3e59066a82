#include "geometry/Data/Geometry/VxOneLoopFaces.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;

namespace {

// A 4 x 4 square with a 2 x 2 hole, and the 8 triangles of the ring between them.
struct Ring {
  QsArray<int> offsets = A({0, 4, 8});
  QsArray<Vector3f> loops{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
  QsArray<Vector3f> triangles;
  Ring() {
    const int t[][3] = {{0, 1, 7}, {0, 7, 4}, {1, 2, 6}, {1, 6, 7}, {2, 3, 5}, {2, 5, 6}, {3, 0, 4}, {3, 4, 5}};
    for (const auto& tri : t)
      for (int c : tri) triangles.push_back(loops[c]);
  }
};

}  // namespace

TEST(VxOneLoopFacesTest, HoleIsJoinedByOneBridge) {
  Ring ring;
  QsArray<int> faces, vertices;
  QsArray<Vector3f> points;
  ASSERT_TRUE(doOneLoopFaces(ring.offsets, ring.loops, ring.triangles, faces, vertices, points));
  EXPECT_EQ(points.size(), 8);
  ASSERT_EQ(faces, A({0, 10}));
  // Every outer and hole point once, the two bridge ends twice.
  QsArray<int> count(8, 0);
  for (int v : vertices) ++count[v];
  int twice = 0;
  for (int c : count) {
    EXPECT_GE(c, 1);
    twice += c == 2;
  }
  EXPECT_EQ(twice, 2);
  // The first vertex is the first point and the sequence stops before reaching it again.
  EXPECT_EQ(vertices[0], 0);
  EXPECT_NE(vertices.back(), 0);
}

TEST(VxOneLoopFacesTest, SingleLoops) {
  QsArray<int> faces, vertices;
  QsArray<Vector3f> points;
  const QsArray<Vector3f> closed{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
  ASSERT_TRUE(doOneLoopFaces(A({0, 4}), closed, QsArray<Vector3f>(), faces, vertices, points));
  EXPECT_EQ(faces, A({0, 3}));
  EXPECT_EQ(vertices.size(), 3);
  const QsArray<Vector3f> lone{{2, 2, 2}};
  ASSERT_TRUE(doOneLoopFaces(A({0, 1}), lone, QsArray<Vector3f>(), faces, vertices, points));
  EXPECT_EQ(faces, A({0}));
  EXPECT_TRUE(points.empty());
}

TEST(VxOneLoopFacesTest, LoopCountLimits) {
  QsArray<int> faces, vertices;
  QsArray<Vector3f> points;
  QsArray<Vector3f> loops;
  QsArray<int> offsets{0};
  for (int k = 0; k < 33; ++k) {
    for (int c = 0; c < 3; ++c) loops.push_back(Vector3f(float(k * 10 + c), float(c == 2), 0));
    offsets.push_back(loops.size());
  }
  const QsArray<int> thirtyTwo(offsets.begin(), offsets.begin() + 33);
  const QsArray<Vector3f> thirtyTwoLoops(loops.begin(), loops.begin() + 96);
  // Loops no triangle joins: each is a face of its own.
  EXPECT_TRUE(doOneLoopFaces(thirtyTwo, thirtyTwoLoops, QsArray<Vector3f>(), faces, vertices, points));
  EXPECT_EQ(faces.size(), 33);
  EXPECT_FALSE(doOneLoopFaces(offsets, loops, QsArray<Vector3f>(), faces, vertices, points));
  EXPECT_FALSE(doOneLoopFaces(A({0}), loops, QsArray<Vector3f>(), faces, vertices, points));
}

TEST(VxOneLoopFacesTest, RefusedInputs) {
  Ring ring;
  QsArray<int> faces, vertices;
  QsArray<Vector3f> points;
  // A point on both loops.
  QsArray<Vector3f> shared = ring.loops;
  shared[4] = shared[0];
  EXPECT_FALSE(doOneLoopFaces(ring.offsets, shared, ring.triangles, faces, vertices, points));
  // A triangle point on no loop.
  QsArray<Vector3f> stray = ring.triangles;
  stray[0] = Vector3f(9, 9, 9);
  EXPECT_FALSE(doOneLoopFaces(ring.offsets, ring.loops, stray, faces, vertices, points));
}

// Triangles that would make one point the bridge end of two loops: the second bridge is not
// made, and the walk closes instead of circling for ever.
TEST(VxOneLoopFacesTest, APointBridgesOnlyOnce) {
  // Outer square, two square holes; the only triangle edges reaching the second hole start at
  // outer point 0, which the first hole already bridges.
  const QsArray<int> offsets = A({0, 4, 8, 12});
  const QsArray<Vector3f> loops{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                                {1, 1, 0}, {1, 2, 0},  {2, 2, 0},   {2, 1, 0},
                                {6, 1, 0}, {6, 2, 0},  {7, 2, 0},   {7, 1, 0}};
  QsArray<Vector3f> triangles{loops[0], loops[4], loops[3], loops[0], loops[8], loops[9]};
  QsArray<int> faces, vertices;
  QsArray<Vector3f> points;
  ASSERT_TRUE(doOneLoopFaces(offsets, loops, triangles, faces, vertices, points));
  EXPECT_EQ(faces.back(), vertices.size());
  // The outer loop and the first hole are one face, the second hole its own.
  EXPECT_EQ(faces.size(), 3);
}
