/*
 * Checks records that describe how a change renumbered the points, edges, faces and corners of a
 * geometry. A record holds a state per kind, with old-to-new and new-to-old maps in which -1 means
 * deleted or new. add() chains a later record onto an earlier one, so the result leads straight
 * from the first numbering to the last. The static applyTopoModif() functions then carry index
 * lists or flags through such a map, and report failure when the state is unknown.
 */
#include "kernel/KGeomModifData.h"

#include <gtest/gtest.h>

namespace {

// Only the point maps are filled; clear() comes first because a constructed record has every state
// unknown. An empty array stands for a map that is not given.
KGeomModifData pointsRecord(KOneModifType state, QsArray<int> oldToNew, QsArray<int> newToOld) {
  KGeomModifData record;
  record.clear();
  record.setState(KGeomModifData::e_points, state);
  record.oldToNew(KGeomModifData::e_points) = std::move(oldToNew);
  record.newToOld(KGeomModifData::e_points) = std::move(newToOld);
  return record;
}

}  // namespace

TEST(KGeomModifDataTest, ConstructionIsUnknownClearIsUnchanged) {
  KGeomModifData record;
  for (auto kind : {KGeomModifData::e_points, KGeomModifData::e_edges, KGeomModifData::e_faces,
                    KGeomModifData::e_corners})
    EXPECT_EQ(record.getState(kind), e_modifUnknown);
  EXPECT_EQ(record.getFifthState(), e_modifUnknown);
  record.clear();
  EXPECT_EQ(record.getState(KGeomModifData::e_faces), e_modifUnchanged);
  EXPECT_EQ(record.getFifthState(), e_modifUnchanged);
  EXPECT_FALSE(record.getFlag());
}

TEST(KGeomModifDataTest, ComposeOldToNewMaps) {
  KGeomModifData first = pointsRecord(e_modifRenumbered, {1, -1, 0}, QsArray<int>());
  KGeomModifData later = pointsRecord(e_modifRenumbered, {-1, 0}, QsArray<int>());
  first.add(later);
  EXPECT_EQ(first.getState(KGeomModifData::e_points), e_modifRenumbered);
  // A0 goes to B1 and on to C0; A1 was already deleted; A2 goes to B0, which the later record
  // deletes.
  EXPECT_EQ(first.oldToNew(KGeomModifData::e_points), (QsArray<int>{0, -1, -1}));
  // Neither record gave a new-to-old map, so none is made up for the result.
  EXPECT_TRUE(first.newToOld(KGeomModifData::e_points).empty());
  EXPECT_EQ(later.oldToNew(KGeomModifData::e_points), (QsArray<int>{-1, 0}));
}

TEST(KGeomModifDataTest, ComposeWithBothMapsGiven) {
  // A -> B: A0 -> B1, A1 deleted, A2 -> B0; B -> C: B0 deleted, B1 -> C0, new C1.
  KGeomModifData first = pointsRecord(e_modifRenumbered, {1, -1, 0}, {2, 0});
  KGeomModifData later = pointsRecord(e_modifRenumbered, {-1, 0}, {1, -1});
  first.add(later);
  EXPECT_EQ(first.oldToNew(KGeomModifData::e_points), (QsArray<int>{0, -1, -1}));
  // C0 comes from B1, which came from A0; C1 is new in the later step and has no origin in A.
  EXPECT_EQ(first.newToOld(KGeomModifData::e_points), (QsArray<int>{0, -1}));
}

TEST(KGeomModifDataTest, MissingMapsAreMadeByInversion) {
  // This record gives only new-to-old, the later one only old-to-new.
  KGeomModifData first = pointsRecord(e_modifRenumbered, QsArray<int>(), {2, 0});
  KGeomModifData later = pointsRecord(e_modifRenumbered, {-1, 0}, QsArray<int>());
  first.add(later);
  EXPECT_EQ(first.oldToNew(KGeomModifData::e_points), (QsArray<int>{0, -1, -1}));
  // The later map inverts to {1}, so C0 leads to B1 and from there to A0.
  EXPECT_EQ(first.newToOld(KGeomModifData::e_points), (QsArray<int>{0}));
}

TEST(KGeomModifDataTest, InvertedMapShorterThanTheNumberingItMaps) {
  // The later record gives only new-to-old, and it never mentions B2 (deleted): its inverse
  // ends at B1, so A0 -> B2 must read as deleted rather than past the inverse's end.
  KGeomModifData first = pointsRecord(e_modifRenumbered, {2, 1, 0}, QsArray<int>());
  KGeomModifData later = pointsRecord(e_modifRenumbered, QsArray<int>(), {1, 0});
  first.add(later);
  // The later map inverts to {1, 0}. A1 goes through B1 to 0 and A2 through B0 to 1, while B2 has
  // no entry and gives -1.
  EXPECT_EQ(first.oldToNew(KGeomModifData::e_points), (QsArray<int>{-1, 0, 1}));
}

TEST(KGeomModifDataTest, StatesCombine) {
  KGeomModifData renumbered = pointsRecord(e_modifRenumbered, {1, 0}, {1, 0});
  renumbered.setFlag(true);

  KGeomModifData unchanged;
  unchanged.clear();
  KGeomModifData kept = renumbered;
  // Unchanged is neutral on either side: the renumbered record's state and maps survive whether it
  // comes first or second.
  kept.add(unchanged);
  EXPECT_EQ(kept.getState(KGeomModifData::e_points), e_modifRenumbered);
  EXPECT_EQ(kept.oldToNew(KGeomModifData::e_points), (QsArray<int>{1, 0}));
  EXPECT_FALSE(kept.getFlag());  // AND of both flags

  KGeomModifData fromUnchanged;
  fromUnchanged.clear();
  fromUnchanged.add(renumbered);
  EXPECT_EQ(fromUnchanged.getState(KGeomModifData::e_points), e_modifRenumbered);
  EXPECT_EQ(fromUnchanged.newToOld(KGeomModifData::e_points), (QsArray<int>{1, 0}));

  KGeomModifData unknown;  // constructed: every state unknown
  KGeomModifData lost = renumbered;
  lost.setFifthState(e_modifRenumbered);
  lost.add(unknown);
  // For the four kinds an unknown step makes the whole chain unknown, and the maps are dropped
  // with it.
  EXPECT_EQ(lost.getState(KGeomModifData::e_points), e_modifUnknown);
  EXPECT_TRUE(lost.oldToNew(KGeomModifData::e_points).empty());
  // The fifth state combines differently: renumbered followed by unknown stays renumbered.
  EXPECT_EQ(lost.getFifthState(), e_modifRenumbered);
}

TEST(KGeomModifDataTest, AddToNewPoints) {
  KGeomModifData record = pointsRecord(e_modifRenumbered, {1, -1, 0}, QsArray<int>());
  record.addToNewPoints(QsArray<int>{5, 7});
  // Each entry is looked up in the given list: 1 becomes 7, 0 becomes 5, and -1 stays deleted.
  EXPECT_EQ(record.oldToNew(KGeomModifData::e_points), (QsArray<int>{7, -1, 5}));
}

TEST(KGeomModifDataTest, ApplyToLists) {
  const QsArray<int> map{2, 0, 1};
  QsArray<int> list{0, 2};
  EXPECT_TRUE(KGeomModifData::applyTopoModif(list, map, e_modifUnchanged));
  EXPECT_EQ(list, (QsArray<int>{0, 2}));
  EXPECT_TRUE(KGeomModifData::applyTopoModif(list, map, e_modifRenumbered));
  EXPECT_EQ(list, (QsArray<int>{2, 1}));
  // Unknown returns false and leaves the list as it was, so a caller has to check the result
  // before using the indices.
  EXPECT_FALSE(KGeomModifData::applyTopoModif(list, map, e_modifUnknown));
  EXPECT_EQ(list, (QsArray<int>{2, 1}));

  QsArray<int> out{9};
  EXPECT_TRUE(KGeomModifData::applyTopoModif(out, QsArray<int>{1, 1}, map, e_modifRenumbered));
  // The output is replaced, not appended to: the 9 is gone and both entries are map[1] = 0.
  EXPECT_EQ(out, (QsArray<int>{0, 0}));
  EXPECT_FALSE(KGeomModifData::applyTopoModif(out, QsArray<int>{2}, map, e_modifUnknown));
  EXPECT_EQ(out, (QsArray<int>{0, 0}));
}

TEST(KGeomModifDataTest, ApplyToFlags) {
  QsBoolArray flags(3, false);
  flags.set(0);
  flags.set(2);
  // Bit 0 moves to 3 and bit 2 to 1. The target 3 lies past the original three bits, so the array
  // has to grow.
  EXPECT_TRUE(KGeomModifData::applyTopoModif(flags, QsArray<int>{3, -1, 1}, e_modifRenumbered));
  QsArray<int> set;
  flags.getIndexesSet(set);
  EXPECT_EQ(set, (QsArray<int>{1, 3}));
  QsBoolArray before = flags;
  EXPECT_FALSE(KGeomModifData::applyTopoModif(flags, QsArray<int>{0, 0, 0, 0}, e_modifUnknown));
  EXPECT_TRUE(flags == before);
}
