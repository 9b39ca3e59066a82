/*
 * Checks the renumbering record of one level: a to-new and a to-old map, plus block lists that
 * name every partner where a map can only say -2. The maps may be given together or one derived
 * from the other, and the blocks are built from both on request and kept until a map changes.
 * Composing, inverting and merging must keep the two directions consistent. The state decides
 * first: maps count only while the record is defined.
 */
#include "geometry/Data/Geometry/VxGeomTopoModif.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;

namespace {

// Opens the protected helpers of the record.
struct TopoModifProbe : VxGeomTopoModif {
  using VxGeomTopoModif::buildFromBlocks;
};

// Stores both maps exactly as given, without deriving one from the other, so a test can describe a
// link from one side only.
VxGeomTopoModif defined(std::initializer_list<int> toNew, std::initializer_list<int> toOld) {
  VxGeomTopoModif m;
  m.setModif(A(toNew), A(toOld));
  return m;
}

}  // namespace

// Without a change even the block offsets are empty; there is no leading 0 to read.
TEST(VxGeomTopoModifTest, NewRecordIsNoneWithEmptyBlocks) {
  VxGeomTopoModif m;
  EXPECT_TRUE(m.isNone());
  EXPECT_TRUE(m.getToNewBlocks().empty());
  EXPECT_TRUE(m.getToOldIndices().empty());
}

TEST(VxGeomTopoModifTest, DerivedMapsMarkMergedAndCreated) {
  struct Case {
    QsArray<int> given;
    int count;
    QsArray<int> derived;
  };
  // The count fixes the length of the derived map, and -1 takes it from the largest index used.
  // For 2, 0 with count 4, elements 1 and 3 have no source and become -1. Values of -2 and -1 name
  // no partner, so -2, -1, 0 yields just the link from 2.
  const Case cases[] = {
      {A({1, -1, 1}), -1, A({-1, -2})},
      {A({}), -1, A({})},
      {A({2, 0}), 4, A({1, -1, 0, -1})},
      {A({-2, -1, 0}), -1, A({2})},
  };
  for (const Case& c : cases) {
    VxGeomTopoModif fromNew;
    fromNew.setModifFromToNew(c.given, c.count);
    EXPECT_EQ(fromNew.getModifType(), e_topoModifDefined);
    EXPECT_EQ(fromNew.getToNew(), c.given);
    EXPECT_EQ(fromNew.getToOld(), c.derived);
    VxGeomTopoModif fromOld;
    fromOld.setModifFromToOld(c.given.size(), c.given.begin(), c.count);
    EXPECT_EQ(fromOld.getToOld(), c.given);
    EXPECT_EQ(fromOld.getToNew(), c.derived);
  }
}

TEST(VxGeomTopoModifTest, BlocksListOwnEntryThenElementsPointingBack) {
  // Block i runs from offset i up to offset i + 1. New 0 lists its own entry, old 0, and then old
  // 1, which points to it; old 0 points there too but is not listed twice.
  const VxGeomTopoModif m = defined({0, 0}, {0});
  EXPECT_EQ(m.getToNewBlocks(), A({0, 1, 2}));
  EXPECT_EQ(m.getToNewIndices(), A({0, 0}));
  EXPECT_EQ(m.getToOldBlocks(), A({0, 2}));
  EXPECT_EQ(m.getToOldIndices(), A({0, 1}));

  // A split: old 0 went to new 0 and 2, the to-new map says -2.
  const VxGeomTopoModif split = defined({-2, 1}, {0, 1, 0});
  EXPECT_EQ(split.getToNewBlocks(), A({0, 2, 3}));
  EXPECT_EQ(split.getToNewIndices(), A({0, 2, 1}));
}

TEST(VxGeomTopoModifTest, MapChangesMakeBlocksStale) {
  VxGeomTopoModif m = defined({0, 1}, {0, 1});
  // Reading the blocks here fills the cache; without it the changed maps below would have nothing
  // stale to replace.
  EXPECT_EQ(m.getToNewBlocks(), A({0, 1, 2}));
  m.setToNew(A({1, 0}));
  m.setToOld(A({1, 0}));
  EXPECT_EQ(m.getToNewIndices(), A({1, 0}));
}

TEST(VxGeomTopoModifTest, SingleMapFromBlocks) {
  QsArray<int> map;
  // The block sizes are 0, 1 and 2, so the entries become -1, the single partner 4, and -2 for
  // several.
  TopoModifProbe::buildFromBlocks(map, A({0, 0, 1, 3}), A({4, 5, 6}));
  EXPECT_EQ(map, A({-1, 4, -2}));
  TopoModifProbe::buildFromBlocks(map, A({}), A({}));
  EXPECT_TRUE(map.empty());
}

TEST(VxGeomTopoModifTest, CompositionFollowsTheStates) {
  const VxGeomTopoModif later = defined({1, -1, 0}, {2, 0});
  VxGeomTopoModif none;
  none.addModif(later);
  EXPECT_EQ(none.getModifType(), e_topoModifDefined);
  EXPECT_EQ(none.getToNew(), later.getToNew());
  EXPECT_EQ(none.getToOld(), later.getToOld());

  VxGeomTopoModif undefined;
  undefined.setUndefinedModif();
  // An undefined record stays undefined whatever is added, and its maps stay empty.
  undefined.addModif(later);
  EXPECT_TRUE(undefined.isUndefined());
  EXPECT_TRUE(undefined.getToNew().empty());

  VxGeomTopoModif first = defined({0, 1}, {0, 1});
  VxGeomTopoModif laterUndefined;
  laterUndefined.setUndefinedModif();
  first.addModif(laterUndefined);
  EXPECT_TRUE(first.isUndefined());

  VxGeomTopoModif unchanged = defined({0, 1}, {0, 1});
  unchanged.addModif(VxGeomTopoModif());
  EXPECT_EQ(unchanged.getToNew(), A({0, 1}));
}

TEST(VxGeomTopoModifTest, CompositionOfTwoRenumberings) {
  // First: 3 -> 2 elements (old 2 removed, old 0 and 1 swapped); later: 2 -> 3 (new 0 kept
  // as 1, new 1 removed, one element created).
  VxGeomTopoModif first = defined({1, 0, -1}, {1, 0});
  // Old 1 goes to 0 and then to 1, while old 0 goes to 1 and is removed. Backwards, final 1 comes
  // from 0 and so from old 1; the other two final elements have no source. Both maps therefore
  // happen to read the same.
  first.addModif(defined({1, -1}, {-1, 0, -1}));
  EXPECT_EQ(first.getToNew(), A({-1, 1, -1}));
  EXPECT_EQ(first.getToOld(), A({-1, 1, -1}));
}

TEST(VxGeomTopoModifTest, InverseTwiceRestoresEverything) {
  VxGeomTopoModif m = defined({0, 0, -1}, {-2});
  m.getToNewBlocks();  // one direction cached, the other stale
  VxGeomTopoModif original = m;
  m.inverseModif();
  EXPECT_EQ(m.getToNew(), A({-2}));
  EXPECT_EQ(m.getToOld(), A({0, 0, -1}));
  // The cached blocks must change sides together with the maps, otherwise they would describe the
  // wrong direction.
  EXPECT_EQ(m.getToOldBlocks(), original.getToNewBlocks());
  m.inverseModif();
  EXPECT_EQ(m.getToNew(), original.getToNew());
  EXPECT_EQ(m.getToOld(), original.getToOld());
  EXPECT_EQ(m.getToNewBlocks(), original.getToNewBlocks());
  EXPECT_EQ(m.getToNewIndices(), original.getToNewIndices());

  VxGeomTopoModif undefined;
  undefined.setUndefinedModif();
  undefined.inverseModif();
  EXPECT_TRUE(undefined.isUndefined());
}

TEST(VxGeomTopoModifTest, MergingPartialDescriptions) {
  VxGeomTopoModif result;
  result.build(QsArray<const VxGeomTopoModif*>());
  EXPECT_TRUE(result.isNone());

  const VxGeomTopoModif none;
  result.setUndefinedModif();
  // Null and unchanged entries contribute nothing, and the undefined state the result had before
  // is replaced.
  result.build(QsArray<const VxGeomTopoModif*>{&none, nullptr});
  EXPECT_TRUE(result.isNone());

  VxGeomTopoModif undefined;
  undefined.setUndefinedModif();
  // Old 0 and 1 both went into new 0, described by two records giving one link each.
  const VxGeomTopoModif a = defined({0, -1}, {0});
  const VxGeomTopoModif b = defined({-1, 0}, {1});
  // An undefined record is skipped as long as another one gives a description.
  result.build(QsArray<const VxGeomTopoModif*>{&undefined, &a});
  EXPECT_EQ(result.getModifType(), e_topoModifDefined);
  EXPECT_EQ(result.getToNew(), A({0, -1}));
  EXPECT_EQ(result.getToOld(), A({0}));

  // The links are united: old 0 and old 1 both lead to new 0, so its to-old entry becomes -2 and
  // the block names both. Listing a twice adds no second link.
  result.build(QsArray<const VxGeomTopoModif*>{&a, &b, &a});
  EXPECT_EQ(result.getToNew(), A({0, 0}));
  EXPECT_EQ(result.getToOld(), A({-2}));
  EXPECT_EQ(result.getToOldBlocks(), A({0, 2}));
  EXPECT_EQ(result.getToOldIndices(), A({0, 1}));
}

TEST(VxGeomTopoModifTest, ThreeWayBuildsAreUndefined) {
  const VxGeomTopoModif a = defined({0}, {0});
  VxGeomTopoModif result;
  result.build(a, a, a);
  EXPECT_TRUE(result.isUndefined());
  // Clearing in between matters, since a result left undefined by the previous build would pass
  // the next check unchanged. Even identical inputs or an empty first list give undefined.
  result.clearModif();
  QsArray<const VxGeomTopoModif*> list{&a};
  result.build(list, list, list);
  EXPECT_TRUE(result.isUndefined());
  result.clearModif();
  result.build(QsArray<const VxGeomTopoModif*>(), list, list);
  EXPECT_TRUE(result.isUndefined());
}
