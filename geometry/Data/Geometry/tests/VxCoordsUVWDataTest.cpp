/*
 * Checks the texture coordinate record: an array of entries plus indices into it. The cleaning
 * methods merge entries equal within a tolerance, drop those no index uses, renumber the indices,
 * and report an old-to-new map through VxGeomModifData. Further tests cover the optional third
 * coordinate, the shared ownership of a projector list, and memory counts. The fixture supplies
 * three entries, two of them nearly equal.
 */
#include "geometry/Data/Geometry/VxCoordsUVWData.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxProjectorUVList.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;

namespace {

// A list that counts the references records hold on it.
class CountedList : public VxProjectorUVList {
public:
  explicit CountedList(int* deleted) : m_deleted(deleted) {}
  // Adds one to the caller's counter on destruction, which is how a test sees that the last
  // reference is gone.
  ~CountedList() override { ++*m_deleted; }
  int getNumProjectors() const override { return 0; }
  VxProjectorUVData* getProjector(int) const override { return nullptr; }
  const QsArray<int>* getFaceProjectors() const override { return nullptr; }
  void reserved() const override {}
  bool isSingleProjector() const override { return false; }

private:
  int* m_deleted;
};

class VxCoordsUVWDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Entries 0 and 1 are 0.000005 apart, close enough to compare equal; entry 2 is far from both.
    m_coords.m_uv = {{0, 0}, {0.000005f, 0}, {1, 1}};
    m_coords.m_indices = A({0, 1, 2, 1});
    m_coords.m_hasUV = true;
  }
  VxCoordsUVWData m_coords;
};

}  // namespace

TEST_F(VxCoordsUVWDataTest, CleaningMergesEqualEntries) {
  VxGeomModifData modif;
  m_coords.cleanPoints(&modif, nullptr);
  EXPECT_EQ(m_coords.m_uv.size(), 2);
  EXPECT_EQ(m_coords.m_uv[0].x(), 0.0f);
  EXPECT_EQ(m_coords.m_uv[1].x(), 1.0f);
  // Entries 0 and 1 become 0 and entry 2 moves down to 1, so {0, 1, 2, 1} turns into {0, 0, 1, 0}.
  EXPECT_EQ(m_coords.m_indices, A({0, 0, 1, 0}));
  EXPECT_EQ(modif.m_pointsToNew, A({0, 0, 1}));
  EXPECT_EQ(modif.m_pointsModifType, 1);
  EXPECT_EQ(modif.m_edgesModifType, 2);
  EXPECT_EQ(modif.m_facesModifType, 0);
}

TEST_F(VxCoordsUVWDataTest, MaskLimitsMergingToFlaggedRuns) {
  QsBoolArray mask(3, false);
  // With only entry 2 flagged, the equal pair 0 and 1 has no flagged member and stays apart.
  // Flagging entry 1 below is enough to merge the pair, although entry 0 is still unflagged.
  mask.set(2);
  VxGeomModifData modif;
  m_coords.cleanPoints(&modif, &mask);
  EXPECT_EQ(m_coords.m_uv.size(), 3);
  EXPECT_EQ(m_coords.m_indices, A({0, 1, 2, 1}));
  EXPECT_EQ(modif.m_pointsToNew, A({0, 1, 2}));
  EXPECT_EQ(modif.m_edgesModifType, 0);
  mask.set(1);
  m_coords.cleanPoints(&modif, &mask);
  EXPECT_EQ(m_coords.m_indices, A({0, 0, 1, 0}));
}

TEST_F(VxCoordsUVWDataTest, UnusedEntriesDisappear) {
  m_coords.m_uv.push_back(Vector2f(5, 5));
  // An index of -1 refers to no entry and must come through renumbering as -1.
  m_coords.m_indices.push_back(-1);
  QsArray<int> map;
  VxCoordsUVWData copy = m_coords;
  // Erasing does not merge: the near-equal entries 0 and 1 both stay, and only entry 3, which no
  // index uses, maps to -1.
  copy.eraseUnusedPoints(&map);
  EXPECT_EQ(map, A({0, 1, 2, -1}));
  EXPECT_EQ(copy.m_uv.size(), 3);
  EXPECT_EQ(copy.m_indices, A({0, 1, 2, 1, -1}));

  VxGeomModifData modif;
  m_coords.cleanPoints(&modif, nullptr);
  EXPECT_EQ(modif.m_pointsToNew, A({0, 0, 1, -1}));
  EXPECT_EQ(m_coords.m_indices, A({0, 0, 1, 0, -1}));
}

TEST_F(VxCoordsUVWDataTest, SpecifiedEntriesMoveToTheEndSorted) {
  // Entry 3 equals entry 1 and is unused; entry 4 is unused and unlisted.
  m_coords.m_uv.push_back(Vector2f(0.000003f, 0.000002f));
  m_coords.m_uv.push_back(Vector2f(7, 7));
  VxGeomModifData modif;
  // Entry 0 is not listed, so it stays separate though it is near entry 1. Listed entries 1 and 3
  // merge into new entry 1, entry 2 keeps its place, and entry 4 is dropped as unused.
  m_coords.cleanSpecifiedPoints(A({2, 1, 3}), &modif);
  EXPECT_EQ(modif.m_pointsToNew, A({0, 1, 2, 1, -1}));
  ASSERT_EQ(m_coords.m_uv.size(), 3);
  EXPECT_EQ(m_coords.m_uv[1].x(), 0.000005f);
  EXPECT_EQ(m_coords.m_uv[2].x(), 1.0f);
  EXPECT_EQ(m_coords.m_indices, A({0, 1, 2, 1}));
  EXPECT_EQ(modif.m_edgesModifType, 2);

  VxGeomModifData cleared;
  // An empty list merges nothing and leaves the three entries in place.
  m_coords.cleanSpecifiedPoints(QsArray<int>(), &cleared);
  EXPECT_EQ(cleared.m_pointsModifType, 0);
  EXPECT_EQ(m_coords.m_uv.size(), 3);
}

TEST_F(VxCoordsUVWDataTest, ThirdCoordinateStaysInStep) {
  m_coords.m_w = {10, 20, 30};
  m_coords.m_hasW = true;
  m_coords.cleanPoints(nullptr, nullptr);
  // The merged pair keeps the value of entry 0, so 20 goes away together with entry 1.
  EXPECT_EQ(m_coords.m_w, QsArray<float>({10, 30}));
}

TEST(VxCoordsUVWDataLifetimeTest, ProjectorListReferences) {
  int deleted = 0;
  auto* list = new CountedList(&deleted);
  {
    VxCoordsUVWData a;
    a.setMappingType(VxCoordsUVWData::PROJECTED_MAPPING);
    a.setProjectorList(list);
    VxCoordsUVWData b(a);
    EXPECT_EQ(b.getProjectorList(), list);
    // Neither this nor the self-copy on the next line may release the list, as both records still
    // use it.
    b = a;  // sharing the same list: the count does not change
    b.copy(b);
    a.clear();
    EXPECT_EQ(a.getMappingType(), VxCoordsUVWData::PROJECTED_MAPPING);
    EXPECT_EQ(a.getProjectorList(), list);
    VxCoordsUVWData c;
    // The swap moves the reference to c and leaves a without a list. When the block ends, b and c
    // let go of it and it is deleted once.
    c.swap(a);
    EXPECT_EQ(a.getProjectorList(), nullptr);
    EXPECT_EQ(c.getProjectorList(), list);
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(VxCoordsUVWDataLifetimeTest, EqualityWithinTolerance) {
  EXPECT_TRUE(Vector2f(1, 2) == Vector2f(1.000008f, 1.999995f));
  EXPECT_FALSE(Vector2f(1, 2) == Vector2f(1.00003f, 2));
}

TEST(VxCoordsUVWDataLifetimeTest, MemoryCounts) {
  VxCoordsUVWData c;
  c.m_uv = {{0, 0}, {1, 1}};
  c.m_indices = A({0, 1, 1});
  unsigned used = 0, reserved = 0;
  c.addMemoryUsed(used, reserved);
  // Two entries of two floats take 16 bytes and three ints take 12.
  EXPECT_EQ(used, 16u + 12u + 2u);
  EXPECT_GE(reserved, used);
}

// A chain of near-equal entries is one run whatever the index order of its members: it cleans
// to one entry kept at the lowest index, and so does its listed form.
TEST(VxCoordsUVWDataChainTest, ShuffledChainCleansToOneEntry) {
  const int n = 200;
  QsArray<int> k;
  k.assignArithmeticalSuite(n, 0, 1);
  // Shuffles by a fixed formula, so the order is the same on each run. The partner index stays
  // within 0 to i: for i = 199 it is 1575894 % 200 = 94.
  for (int i = n - 1; i > 0; --i) std::swap(k[i], k[(i * 7919 + 13) % (i + 1)]);
  VxCoordsUVWData coords;
  coords.m_hasUV = true;
  for (int i = 0; i < n; ++i) {
    // Neighbours in the chain are 0.000007 apart and compare equal, but its ends are about 0.0014
    // apart. Merging to one entry therefore has to follow the links of the chain, not compare each
    // entry with the first.
    coords.m_uv.push_back(Vector2f(7e-6f * float(k[i]), 0.5f));
    coords.m_indices.push_back(i);
  }
  // Copied before cleaning, so that both methods start from the same entries.
  VxCoordsUVWData listed = coords;
  VxGeomModifData modif;
  coords.cleanPoints(&modif, nullptr);
  ASSERT_EQ(coords.m_uv.size(), 1);
  EXPECT_EQ(coords.m_uv[0].x(), 7e-6f * float(k[0]));
  EXPECT_EQ(coords.m_indices, QsArray<int>(n, 0));

  QsArray<int> all;
  all.assignArithmeticalSuite(n, 0, 1);
  listed.cleanSpecifiedPoints(all, &modif);
  EXPECT_EQ(listed.m_uv.size(), 1);
  EXPECT_EQ(listed.m_indices, QsArray<int>(n, 0));
}
