/*
 * Checks the unit normals computed for indexed polygons and for triangles. A polygon's normal is
 * summed over its edges and falls back to three distinct corners when that sum vanishes; with the
 * check on, corners that span no plane give +Z and a false result. The triangle overload zeroes
 * tiny edge components first, so nearly axis-aligned faces get exact normals.
 */
#include "kernel/KDataServer.h"
#include "kernel/tests/VectorChecks.h"

#include <gtest/gtest.h>

#include <vector>

using KernelTests::expectNear;

namespace {

struct PolygonCase {
  const char* name;
  std::vector<Vector3f> corners;
  Vector3f normal;
  bool sound;
};

}  // namespace

TEST(KDataServerTest, PolygonNormals) {
  const PolygonCase cases[] = {
      {"counter-clockwise square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}, true},
      {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, -1}, true},
      {"first three collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 1}}, {0, -1, 0}, true},
      {"tilted triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0, -0.70710678f, 0.70710678f}, true},
      // Newell's sum vanishes on a bow-tie: the normal comes from its first three distinct corners.
      {"bow-tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, -1}, true},
      {"coincident corners", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, {0, 0, 1}, false},
      {"collinear corners", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 0, 1}, false},
      {"two corners", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}, false},
  };
  for (const PolygonCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(c.corners.size()); ++i) indices.push_back(i);
    // Filled with a value that is no unit normal, so a failing case has to write the fallback to
    // pass.
    Vector3f n(9, 9, 9);
    const bool sound = KDataServer::buildNormal(n, c.corners.data(), indices.data(),
                                                indices.data() + indices.size(), true);
    EXPECT_EQ(sound, c.sound);
    expectNear(n, c.normal);
  }
}

TEST(KDataServerTest, NewellNormalOfACounterClockwiseSquareIsExact) {
  const Vector3f points[] = {{5, 5, 3}, {0, 0, 3}, {2, 0, 3}, {5, 5, 5}, {2, 2, 3}, {0, 2, 3}};
  const int indices[] = {1, 2, 4, 5};  // indices pick corners out of a shared point array
  Vector3f n;
  EXPECT_TRUE(KDataServer::buildNormal(n, points, indices, indices + 4, true));
  EXPECT_EQ(n.x(), 0.0f);
  EXPECT_EQ(n.y(), 0.0f);
  EXPECT_EQ(n.z(), 1.0f);
}

TEST(KDataServerTest, WithoutCheckANullNormalStaysNull) {
  const Vector3f points[] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  const int indices[] = {0, 1, 2};
  Vector3f n(9, 9, 9);
  // With the check off, the null sum is returned as it is and the result is still true; a caller
  // must test for a zero vector itself.
  EXPECT_TRUE(KDataServer::buildNormal(n, points, indices, indices + 3, false));
  EXPECT_EQ(n.x(), 0.0f);
  EXPECT_EQ(n.y(), 0.0f);
  EXPECT_EQ(n.z(), 0.0f);
  // A null point array is accepted in both modes: true with the check off, false and +Z with it
  // on.
  EXPECT_TRUE(KDataServer::buildNormal(n, nullptr, indices, indices + 3, false));
  EXPECT_FALSE(KDataServer::buildNormal(n, nullptr, indices, indices + 3, true));
  EXPECT_EQ(n.z(), 1.0f);
}

TEST(KDataServerTest, TriangleNormalDropsTinyEdgeComponents) {
  Vector3f n;
  // The z offset of b is below 0.0001: the normal is exactly +Z.
  KDataServer::buildNormal(n, Vector3f(0, 0, 0), Vector3f(1, 0, 0.00005f), Vector3f(0, 1, 0));
  // Left in, the offset would give a cross product of (-0.00005, 0, 1), and these exact
  // comparisons would fail.
  EXPECT_EQ(n.x(), 0.0f);
  EXPECT_EQ(n.y(), 0.0f);
  EXPECT_EQ(n.z(), 1.0f);
  // Every edge component is tiny: the unrounded normal is used.
  KDataServer::buildNormal(n, Vector3f(0, 0, 0), Vector3f(0.0001f, 0, 0), Vector3f(0, 0.0001f, 0));
  // Dropping both edges would leave a zero cross product; unrounded it is about 1e-8 along +Z,
  // which still normalizes.
  expectNear(n, Vector3f(0, 0, 1));
  KDataServer::buildNormal(n, Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 3));
  expectNear(n, Vector3f(1, 0, 0));
}
