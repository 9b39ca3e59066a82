/*
 * Checks that a face set geometry builds its topology on demand, keeps it until the caches are
 * cleared, and passes data and caches on to its copies. Edits through getFSData() do not reset the
 * caches, so clearCaches() has to follow an edit before derived tables are read again.
 */
#include "kernel/KFSGeom.h"

#include "kernel/tests/FaceSetFixtures.h"

#include <gtest/gtest.h>

TEST(KFSGeomTest, CreaseAngleIsACosine) {
  KFSGeom geom;
  EXPECT_EQ(geom.getCreaseAngle(), 0.63607824f);
  // Negative values are valid, since they stand for angles above 90 degrees; -0.25 is about 104.5
  // degrees.
  geom.setCreaseAngle(-0.25f);
  EXPECT_EQ(geom.getCreaseAngle(), -0.25f);

  KFSGeom copy(geom);
  EXPECT_EQ(copy.getCreaseAngle(), -0.25f);
  KFSGeom assigned;
  assigned = geom;
  EXPECT_EQ(assigned.getCreaseAngle(), -0.25f);
}

TEST(KFSGeomTest, TopologyIsBuiltOnceUntilCleared) {
  KFSGeom geom;
  geom.getFSData() = makeFaceSet(4, {{0, 1, 2}});
  // The getter itself triggers the build, which fills the edge-to-faces table in the same pass.
  EXPECT_EQ(geom.getEdges().size(), 3);
  EXPECT_TRUE(geom.getCaches().getTopology().edgeToFacesBuilt());

  // Edited without clearing: the tables still describe the single triangle, so the edge-to-
  // faces request did not build again.
  geom.getFSData() = makeFaceSet(4, {{0, 1, 2}, {0, 2, 3}});
  EXPECT_EQ(ints(geom.getEdgeToFacesGroups()), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(geom.getEdgeIndices().size(), 3);

  geom.clearCaches();
  EXPECT_FALSE(geom.getCaches().getTopology().edgesBuilt());
  EXPECT_EQ(geom.getEdges().size(), 5);
  // The second edge, (0,2), owns entries 1 and 2 because both triangles use it; the other four
  // edges have one face each, six entries in all.
  EXPECT_EQ(ints(geom.getEdgeToFacesGroups()), (std::vector<int>{0, 1, 3, 4, 5, 6}));
  EXPECT_EQ(geom.getEdgeToFacesIndices().size(), 6);
  EXPECT_EQ(ints(geom.getPointToFacesGroups()), (std::vector<int>{0, 2, 3, 5, 6}));
  EXPECT_EQ(ints(geom.getPointToFacesIndices()), (std::vector<int>{0, 1, 0, 0, 1, 1}));
  // An edge is listed at both of its ends, so five edges give ten entries.
  EXPECT_EQ(ints(geom.getPointToEdgesGroups()), (std::vector<int>{0, 3, 5, 8, 10}));
  EXPECT_EQ(geom.getPointToEdgesIndices().size(), 10);
}

TEST(KFSGeomTest, CopiesCarryDataAndCaches) {
  auto* geom = new KFSGeom;
  geom->ref();
  geom->getFSData() = makeFaceSet(3, {{0, 1, 2}});
  // Fills a cache before cloning, so the clone has something to carry over.
  geom->getEdges();

  KFSGeom* clone = KFSGeom::cast(geom->copyClone());
  ASSERT_NE(clone, nullptr);
  // Each geometry is held by a reference and released by the matching unref() at the end, not by
  // delete.
  clone->ref();
  EXPECT_EQ(ints(clone->getIndices()), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(clone->getCaches().getTopology().edgesBuilt());
  EXPECT_EQ(clone->getFaces().size(), 2);
  EXPECT_EQ(clone->getLoops().size(), 2);
  EXPECT_EQ(clone->getPoints().size(), 3);

  // The copy is separate from the geometry's own data and belongs to the caller.
  KGeomData* data = geom->getDataCopy();
  KFSData* fsData = KFSData::cast(data);
  ASSERT_NE(fsData, nullptr);
  EXPECT_EQ(fsData->getNumIndices(), 3);
  EXPECT_NE(fsData, &geom->getFSData());
  delete data;

  EXPECT_EQ(&geom->getData(), static_cast<const KGeomData*>(&geom->getFSData()));
  EXPECT_TRUE(KGeom::hasCompatibleType(geom));
  // KGeom is registered by name but cannot be instantiated, so its type gives null where KFSGeom
  // gives an object.
  EXPECT_EQ(KType::getFromName(KString("KGeom"))->createInstance(), nullptr);
  KClass* built = KType::getFromName(KString("KFSGeom"))->createInstance();
  ASSERT_NE(KFSGeom::cast(built), nullptr);
  EXPECT_EQ(KFSGeom::cast(built)->getFaces().size(), 0);
  delete built;
  clone->unref();
  geom->unref();
}
