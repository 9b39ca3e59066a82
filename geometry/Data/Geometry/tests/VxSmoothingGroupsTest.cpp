#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxSmoothNormalsCacheData.h"

#include <string>

TEST(VxSmoothingGroupsTest, SeparatedPairsGetDisjointMasks) {
  struct Case {
    const char* name;
    int faces;
    QsArray<int> pairs;
    QsArray<uint32_t> masks;
  };
  const Case cases[] = {
      {"no pair", 3, QsArray<int>(), {1, 1, 1}},
      {"one pair", 2, {0, 1}, {2, 1}},
      {"a third face stays smooth with both", 3, {0, 1}, {2, 1, 3}},
      {"pair given larger first", 8, {7, 3}, QsArray<uint32_t>()},
      {"pair sharing no bit is skipped", 2, {0, 1, 1, 0}, {2, 1}},
      {"faces outside are skipped", 2, {0, 5, -1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QsArray<uint32_t> groups;
    VxSmoothNormalsCacheData::createSmoothingGroups(groups, c.faces, c.pairs);
    if (std::string(c.name) == "pair given larger first") {
      // Face 3 is A, face 7 is B: 7 keeps group 0 and 3 moves; the others keep both bits.
      EXPECT_EQ(groups[7], 1u);
      EXPECT_EQ(groups[3], 2u);
      EXPECT_EQ(groups[0], 3u);
      continue;
    }
    EXPECT_EQ(groups, c.masks);
  }
}

TEST(VxSmoothingGroupsTest, DistributionStopsWhenAllBitsAreUsed) {
  // A fan of 40 faces each separated from face 0 and from its neighbour uses up the bits; it must
  // stop without running past them.
  QsArray<int> pairs;
  for (int f = 1; f < 40; ++f) {
    pairs.push_back(0);
    pairs.push_back(f);
    pairs.push_back(f);
    pairs.push_back(f + 1);
  }
  QsArray<uint32_t> groups;
  VxSmoothNormalsCacheData::createSmoothingGroups(groups, 41, pairs);
  ASSERT_EQ(groups.size(), 41);
  // The first pairs were honoured.
  EXPECT_EQ(groups[0] & groups[1], 0u);
  EXPECT_EQ(groups[1] & groups[2], 0u);
}

TEST(VxSmoothingGroupsTest, CreaseAngleSeparatesAndNormalsFollowTheMasks) {
  // Two unit squares folded by 90 degrees along the edge 1-4.
  VxFaceSetData fs;
  fs.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 1),
                 Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(2, 1, 1)};
  fs.m_faces = {0, 1, 2};
  fs.m_loops = {0, 4, 8};
  fs.m_vertices = {0, 1, 4, 3, 1, 2, 5, 4};
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 4 | 16, fs);
  VxFaceNormalsCacheData faceNormals;
  faceNormals.buildCache(&fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices);
  ASSERT_TRUE(faceNormals.isValid());

  QsArray<int> pairs;
  VxSmoothNormalsCacheData::computeSeparateFacesFromCreaseAngle(pairs, faceNormals, topo.m_edge2Faces, 0.9f);
  EXPECT_EQ(pairs, (QsArray<int>{0, 1}));
  QsArray<int> none;
  VxSmoothNormalsCacheData::computeSeparateFacesFromCreaseAngle(none, faceNormals, topo.m_edge2Faces, 0.5f);
  EXPECT_TRUE(none.empty());

  QsArray<uint32_t> groups;
  VxSmoothNormalsCacheData::createSmoothingGroups(groups, 2, pairs);
  VxSmoothNormalsCacheData cache;
  cache.buildCacheFromSmoothingGroup(groups.begin(), faceNormals, fs.m_faces, fs.m_loops, fs.m_vertices,
                                     topo.m_point2Faces);
  ASSERT_EQ(cache.m_normals.size(), 8);
  // Separated: the slot of point 1 in each face has its own face's normal.
  EXPECT_TRUE(cache.m_normals[1].equalsEps(faceNormals.m_normals[0], 1e-6f));
  EXPECT_TRUE(cache.m_normals[4].equalsEps(faceNormals.m_normals[1], 1e-6f));

  // Smooth: the normalised sum of both.
  const QsArray<uint32_t> smooth = {1, 1};
  cache.buildCacheFromSmoothingGroup(smooth.begin(), faceNormals, fs.m_faces, fs.m_loops, fs.m_vertices,
                                     topo.m_point2Faces);
  Vector3f sum = faceNormals.m_normals[0] + faceNormals.m_normals[1];
  sum.normalize();
  EXPECT_TRUE(cache.m_normals[1].equalsEps(sum, 1e-6f));
  EXPECT_TRUE(cache.m_normals[4].equalsEps(sum, 1e-6f));
  EXPECT_TRUE(cache.m_normals[0].equalsEps(faceNormals.m_normals[0], 1e-6f));
  // A face without any group bit gets zero normals.
  const QsArray<uint32_t> noBit = {0, 1};
  cache.buildCacheFromSmoothingGroup(noBit.begin(), faceNormals, fs.m_faces, fs.m_loops, fs.m_vertices,
                                     topo.m_point2Faces);
  EXPECT_TRUE(cache.m_normals[0].equals(Vector3f()));
}
