/*
 * Checks the nested index tables of a face set and the type, clone and copy operations of the
 * object that holds them. The faces table holds starts into the loops table, and the loops table
 * holds starts into the corner indices; each has one closing entry more than it has items. Counts
 * and accessors are derived from these starts.
 */
#include "kernel/KFSData.h"

#include "kernel/tests/FaceSetFixtures.h"

#include <gtest/gtest.h>

TEST(KFSDataTest, CountsComeFromTableSizes) {
  KFSData fresh;
  // Counts are table size minus one, so missing tables give 0 - 1 = -1, while a lone starting 0
  // gives a real count of zero.
  EXPECT_EQ(fresh.getNumFaces(), -1);
  EXPECT_EQ(fresh.getNumLoops(), -1);
  EXPECT_EQ(fresh.getNumIndices(), 0);
  KFSData empty;
  empty.getFaces().push_back(0);
  empty.getLoops().push_back(0);
  EXPECT_EQ(empty.getNumFaces(), 0);
  EXPECT_EQ(empty.getNumLoops(), 0);
}

TEST(KFSDataTest, FaceAndLoopAccessors) {
  const std::vector<Vector3f> points(8, Vector3f(0, 0, 0));
  KFSData data = makeFaceSet(points, {{{0, 1, 2}}, {{0, 1, 2, 3}, {4, 5, 6}, {5, 6, 7}}});
  // The tables are faces {0, 1, 4} and loops {0, 3, 7, 10, 13}. Loop 1 of face 1 is therefore loop
  // 1 + 1 = 2, which starts at corner 7 and has 10 - 7 = 3 corners.
  EXPECT_EQ(data.getNumFaces(), 2);
  EXPECT_EQ(data.getNumLoops(), 4);
  EXPECT_FALSE(data.hasHoles(0));
  EXPECT_TRUE(data.hasHoles(1));
  EXPECT_EQ(data.getNumLoops(1), 3);
  EXPECT_EQ(data.getIndIndices(1, 1), 7);
  EXPECT_EQ(data.getNumIndices(1, 1), 3);
  EXPECT_EQ(data.getPtrIndices(1, 2)[0], 5);
  EXPECT_EQ(data.getPtrLoop(1), &data.getLoops()[1]);
  // Texture indices run parallel to the corners, so they need one entry for each of the 13 corners
  // before the same start, 10, can address them.
  data.getTexCoords().getIndices().assign(data.getNumIndices(), 0);
  EXPECT_EQ(data.getPtrUVindices(1, 2), &data.getTexCoords().getIndices()[10]);
}

TEST(KFSDataTest, RegisteredTypesCastAndClone) {
  KFSData data = makeFaceSet(3, {{0, 1, 2}});
  KClass* object = &data;
  EXPECT_EQ(KFSData::cast(object), &data);
  EXPECT_EQ(KGeomData::cast(object), static_cast<KGeomData*>(&data));
  EXPECT_TRUE(KGeomData::hasCompatibleType(object));
  EXPECT_EQ(KType::getFromName(KString("KFSData")), &KFSData::getClassTypeID());

  KGeomData points;
  // Casting goes by the object's actual type: a plain KGeomData is no face set and gives null.
  EXPECT_EQ(KFSData::cast(static_cast<KClass*>(&points)), nullptr);

  // Both clone calls hand a new object to the caller, who deletes it.
  KClass* clone = data.copyClone();
  KFSData* copy = KFSData::cast(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getIndices(), data.getIndices());
  EXPECT_EQ(copy->getNumPoints(), 3);
  delete clone;
  KClass* empty = data.emptyClone();
  EXPECT_EQ(KFSData::cast(empty)->getNumFaces(), -1);
  delete empty;
}

TEST(KFSDataTest, CopySwapAndClear) {
  KFSData a = makeFaceSet(3, {{0, 1, 2}});
  KFSData b = makeFaceSet(4, {{0, 1, 2, 3}});
  KFSData c(a);
  EXPECT_EQ(c.getIndices(), a.getIndices());
  c.swap(b);
  EXPECT_EQ(c.getNumIndices(), 4);
  EXPECT_EQ(b.getNumIndices(), 3);
  // The take-over is an exchange: c gets the triangle and a is left with c's former quad, not
  // emptied. With false, a keeps its tables.
  c.copy(a, true);  // takes a's tables
  EXPECT_EQ(c.getNumIndices(), 3);
  EXPECT_EQ(a.getNumIndices(), 4);
  c.copy(a, false);
  EXPECT_EQ(c.getNumIndices(), 4);
  EXPECT_EQ(a.getNumIndices(), 4);
  c.clear();
  EXPECT_EQ(c.getNumFaces(), -1);
  EXPECT_EQ(c.getNumPoints(), 0);
}
