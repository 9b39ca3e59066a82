/*
 * Exercises the entity and item classes: class information, item lookup by index, attaching
 * entities to items, and the modification records kept per item. An entity exposes a fixed row of
 * items, and another entity can be attached to one of them. The link is stored on both sides, in
 * the attached entity's VxItemAttach and in the owner's VxItemModif list, so the tests check both
 * after attaching, moving and destroying. The last two tests cover the new-to-old maps inside
 * VxItemModif, first composed with a later change, then filled from a correspondence.
 */
#include "geometry/Data/Geometry/VxCorrespondence.h"
#include "geometry/Data/Geometry/VxEntities.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using GeometryTests::values;

namespace {

QsArray<int> array(std::vector<int> v) { return QsArray<int>(v.data(), v.data() + v.size()); }

}  // namespace

TEST(VxEntityTest, ItemClassesAndDescriptions) {
  EXPECT_TRUE(VxItemPointNormals::getClassInfo()->isDerivedFrom(VxItemNormals::getClassInfo()));
  EXPECT_TRUE(VxItemPointNormals::getClassInfo()->isDerivedFrom(VxItem::getClassInfo()));
  EXPECT_TRUE(VxItemSmoothNormals::getClassInfo()->isDerivedFrom(VxItemNormals::getClassInfo()));
  EXPECT_FALSE(VxItemFacetNormals::getClassInfo()->isDerivedFrom(VxItemNormals::getClassInfo()));
  EXPECT_FALSE(VxItemPoints::getClassInfo()->isDerivedFrom(nullptr));

  const VxEntityInfo* faceSet = VxFaceSetEntity::getClassInfo();
  // Five items means valid indices 0 to 4, so index 5 below is the first one past the end and
  // gives null instead of an out-of-range read.
  EXPECT_EQ(faceSet->getNumItems(), 5);
  EXPECT_EQ(faceSet->getAttach(), nullptr);
  EXPECT_EQ(faceSet->getItemInfo(2), VxItemFaces::getClassInfo());
  EXPECT_EQ(faceSet->getItemInfo(5), nullptr);
  EXPECT_EQ(faceSet->findItemIndex(VxItemVertices::getClassInfo()), 4);
  EXPECT_TRUE(faceSet->isDerivedFrom(VxGeometryEntity::getClassInfo()));

  const VxEntityInfo* normals = VxNormalsEntity::getClassInfo();
  EXPECT_EQ(normals->getNumItems(), 3);
  EXPECT_EQ(VxTrianglesEntity::getClassInfo()->getNumItems(), 5);
  EXPECT_EQ(VxEntityBaseTypesOnLoops::getClassInfo()->getNumItems(), 4);
  EXPECT_EQ(VxEntityBaseTypesOnLoops::getClassInfo()->getAttach(), VxItemLoops::getClassInfo());
  // A class the entity does not depend on is reported as -1, not as 0, which is a valid item
  // index.
  EXPECT_EQ(normals->isDependentOn(VxItemNormals::getClassInfo()), -1);
}

TEST(VxEntityTest, GetItemByIndex) {
  VxTrianglesEntity triangles;
  // The items are members of the entity itself, so getItem hands out their addresses and the
  // pointers live only as long as the entity does.
  EXPECT_EQ(triangles.getItem(3), &triangles.m_trianglesNormals);
  EXPECT_EQ(triangles.getItem(5), nullptr);
  EXPECT_EQ(triangles.getItem(-1), nullptr);
  EXPECT_EQ(triangles.getItem(3)->getInfo(), VxItemTrianglesNormals::getClassInfo());

  VxFaceSetData mesh;
  VxFaceSetTopologyCacheData topology;
  VxFaceSetEntity entity(&mesh, &topology);
  // Item data points straight into the mesh and the topology cache, so both must outlive the
  // entity. Item 1, the edges, is the one here that comes from the cache.
  EXPECT_EQ(entity.getItem(0)->m_data, &mesh.m_points);
  EXPECT_EQ(entity.getItem(1)->m_data, &topology.m_edges.getEdges());
  EXPECT_EQ(entity.getItem(4)->m_data, &mesh.m_vertices);
  EXPECT_EQ(entity.getInfo(), VxFaceSetEntity::getClassInfo());
}

TEST(VxEntityTest, AttachChecksTheItemClass) {
  // Null data is enough here, because attaching depends on the item class and the index, not on
  // the mesh contents.
  VxFaceSetEntity mesh(nullptr, nullptr);
  VxFaceNormalsEntity normals;
  EXPECT_FALSE(mesh.attach(0, &normals));
  EXPECT_FALSE(mesh.attach(5, &normals));
  EXPECT_FALSE(mesh.attach(2, nullptr));
  // The three refused calls above left no trace: no modification record was created for the mesh.
  EXPECT_EQ(mesh.getItemModif(0), nullptr);
  EXPECT_TRUE(normals.needAttach());
  // Index 2 is the faces item, the class that face normals need; the same entity was refused at
  // index 0.
  EXPECT_TRUE(mesh.attach(2, &normals));
  EXPECT_FALSE(normals.needAttach());
  EXPECT_EQ(normals.getItemAttach().m_entity, &mesh);
  EXPECT_EQ(normals.getItemAttach().m_itemIndex, 2);
  VxItem* item = nullptr;
  VxEntity* owner = nullptr;
  normals.getItemAttach(&item, &owner);
  EXPECT_EQ(owner, &mesh);
  EXPECT_EQ(item, mesh.getItem(2));
  EXPECT_TRUE(mesh.itemHasAttach(2));
  EXPECT_FALSE(mesh.itemHasAttach(0));
  EXPECT_TRUE(mesh.hasAttach());

  VxGeometryEntity points;
  VxEntityBaseTypesOnPoints values;
  EXPECT_TRUE(points.attach(0, &values));
  // Records exist for every valid index once something attached.
  EXPECT_NE(mesh.getItemModif(0), nullptr);
  EXPECT_NE(mesh.getItemModif(4), nullptr);
  EXPECT_EQ(mesh.getItemModif(-1), nullptr);
  EXPECT_EQ(mesh.getItemModif(5), nullptr);
}

TEST(VxEntityTest, ReattachAndDestroyKeepBothSidesInStep) {
  VxGeometryEntity first;
  VxGeometryEntity second;
  VxEntityAlpha alpha;
  ASSERT_TRUE(first.attach(0, &alpha));
  // Attaching to a second owner moves the entity: it leaves the first owner's list as it joins the
  // second's, so it is never listed twice.
  ASSERT_TRUE(alpha.attachTo(VxItemAttach{&second, 0}));
  EXPECT_TRUE(first.getItemModif(0)->getAttachedEntities().empty());
  EXPECT_EQ(second.getItemModif(0)->getAttachedEntities().size(), 1);
  EXPECT_FALSE(alpha.attachTo(VxItemAttach{}));

  VxEntityBaseTypesOnPoints values;
  {
    // The owner lives on the heap in its own scope so that it is destroyed before the two entities
    // attached to it. Its destruction must reset their links to null and -1, or they would keep a
    // dangling owner pointer.
    auto owner = std::make_unique<VxGeometryEntity>();
    ASSERT_TRUE(owner->attach(0, &values));
    ASSERT_TRUE(owner->attach(0, &alpha));
  }
  EXPECT_EQ(values.getItemAttach().m_entity, nullptr);
  EXPECT_EQ(values.getItemAttach().m_itemIndex, -1);
  EXPECT_EQ(alpha.getItemAttach().m_entity, nullptr);
  EXPECT_TRUE(second.getItemModif(0)->getAttachedEntities().empty());

  // An attached entity destroyed first leaves its owner's list.
  {
    VxEntityAlpha shortLived;
    ASSERT_TRUE(second.attach(0, &shortLived));
  }
  EXPECT_FALSE(second.hasAttach());
}

TEST(VxEntityTest, ApplyModifComposesMaps) {
  // Composition reads the earlier map through the later one: result[i] = first[later[i]]. With
  // first {-1, 0} and later {1, -1}, entry 0 becomes first[1] = 0, and entry 1 stays -1 because it
  // has no old element. The flags are combined: 16 | 8 = 24.
  VxItemModif first;
  first.m_newToOld = array({-1, 0});
  first.m_changeFlags = 16;
  VxItemModif later;
  later.m_newToOld = array({1, -1});
  later.m_changeFlags = 8;
  first.applyModif(later);
  EXPECT_EQ(values(first.m_newToOld), (std::vector<int>{0, -1}));
  EXPECT_EQ(first.m_changeFlags, 24u);

  // A record without a map of its own takes over the later map as it stands.
  VxItemModif unchanged;
  unchanged.applyModif(later);
  EXPECT_EQ(values(unchanged.m_newToOld), (std::vector<int>{1, -1}));
  EXPECT_EQ(unchanged.m_changeFlags, 8u);

  // Entries past the first map and lists of former elements.
  VxItemModif merged;
  merged.m_newToOld = array({-2, 2});
  merged.m_elementLists = array({0, 1, -1});
  merged.m_changeFlags = 2;
  VxItemModif after;
  // Entry 0 reads merged[1] = 2, entry 1 reads merged[0] = -2, and 7 lies past the two-entry map,
  // so it becomes -1. The -2 is carried over unchanged, and so is the element list.
  after.m_newToOld = array({1, 0, 7});
  after.m_changeFlags = 1;
  merged.applyModif(after);
  EXPECT_EQ(values(merged.m_newToOld), (std::vector<int>{2, -2, -1}));
  EXPECT_EQ(values(merged.m_elementLists), (std::vector<int>{0, 1, -1}));

  VxItemModif copy(merged);
  EXPECT_EQ(copy.m_changeFlags, merged.m_changeFlags);
  copy.clear();
  EXPECT_FALSE(copy.hasModifs());
}

TEST(VxEntityTest, FillModifFromCorrespondence) {
  struct Case {
    std::vector<int> map;
    int oldCount;
    unsigned flags;
  };
  // Flag 1 appears only for the swapped map, 2 only where old element 0 is named twice, and 8 in
  // the two rows with an entry that names no old element. An empty map sets no flag at all.
  const Case cases[] = {
      {{0, 1, 2}, 3, 16},
      {{1, 0}, 2, 1 | 16},
      {{0, 0, -1}, -1, 2 | 8 | 16},
      {{}, -1, 0},
      {{5, -1}, 2, 8 | 16},  // an entry past the old count names no old element
  };
  for (const Case& c : cases) {
    VxExpandCorrespondence correspondence(array(c.map));
    VxItemModif modif;
    correspondence.fillModif(modif, c.oldCount, 0);
    EXPECT_EQ(modif.m_changeFlags, c.flags);
    // The map is stored exactly as given: even the out-of-range 5 is kept, not rewritten to -1.
    EXPECT_EQ(values(modif.m_newToOld), c.map);
  }
}
