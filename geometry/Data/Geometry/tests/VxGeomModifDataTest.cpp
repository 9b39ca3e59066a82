/*
 * Checks how a change record is cleared, copied, combined and applied to index lists and flags,
 * and how records of moved points convert and unite. A level's state decides what happens to its
 * maps: 0 leaves things unchanged, 1 uses the maps, 2 means the change is unknown. In a map the
 * position is the element on one side and the value its partner on the other, with -1 for none and
 * -2 for several. Most tests start from a cleared record, since a new one is undefined.
 */
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxGeomPointModif.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;
using GeometryTests::cleared;

namespace {

// Turns flags into the list of set positions, so that expectations can be written as plain index
// lists.
QsArray<int> setBits(const QsBoolArray& bits) {
  QsArray<int> out;
  bits.getIndexesSet(out);
  return out;
}

}  // namespace

// Code that fills in a single level has to call clearModif() first, because the other levels would
// otherwise stay undefined.
TEST(VxGeomModifDataTest, NewRecordIsUndefinedUntilCleared) {
  VxGeomModifData d;
  for (int state : {d.m_pointsModifType, d.m_edgesModifType, d.m_facesModifType, d.m_indicesModifType,
                    d.m_geomModifType})
    EXPECT_EQ(state, 2);
  EXPECT_FALSE(d.m_pointQualifier);
  d.m_pointQualifier = true;
  d.m_modifPoints = A({4});
  d.m_facesToNew = A({0});
  d.clearModif();
  for (int state : {d.m_pointsModifType, d.m_edgesModifType, d.m_facesModifType, d.m_indicesModifType,
                    d.m_geomModifType})
    EXPECT_EQ(state, 0);
  EXPECT_FALSE(d.m_pointQualifier);
  EXPECT_TRUE(d.m_facesToNew.empty());
  EXPECT_EQ(d.m_modifPoints, A({4}));  // moved points are not part of the clear
}

// The copy constructor starts with no moved points, while assignment keeps those the target
// already had. Whoever needs them in the copy must transfer them separately.
TEST(VxGeomModifDataTest, CopiesLeaveTheMovedPointsBehind) {
  VxGeomModifData d = cleared();
  d.m_modifPoints = A({1, 2});
  d.m_pointsModifType = 1;
  d.m_pointsToNew = A({1, 0});
  VxGeomModifData copy(d);
  EXPECT_TRUE(copy.m_modifPoints.empty());
  EXPECT_EQ(copy.m_pointsToNew, A({1, 0}));
  VxGeomModifData assigned;
  assigned.m_modifPoints = A({7});
  assigned = d;
  EXPECT_EQ(assigned.m_modifPoints, A({7}));
  EXPECT_EQ(assigned.m_pointsModifType, 1);
}

TEST(VxGeomModifDataTest, CombinationFollowsTheStates) {
  VxGeomModifData first = cleared();
  VxGeomModifData later = cleared();
  later.m_pointsModifType = 1;
  later.m_pointsToNew = A({2, -1, 0});
  // The first record is unchanged here, so it takes over the later map as it is. The to-old map
  // stays empty because combining does not derive a side that neither record needs.
  first.addModif(later);
  EXPECT_EQ(first.m_pointsModifType, 1);
  EXPECT_EQ(first.m_pointsToNew, A({2, -1, 0}));
  EXPECT_TRUE(first.m_pointsToOld.empty());

  VxGeomModifData undefinedLater = cleared();
  undefinedLater.m_pointsModifType = 2;
  // An undefined later change overrides a defined one, and the map that was valid until then is
  // dropped.
  first.addModif(undefinedLater);
  EXPECT_EQ(first.m_pointsModifType, 2);
  EXPECT_TRUE(first.m_pointsToNew.empty());
  // Levels the later record left unchanged stay as they were.
  EXPECT_EQ(first.m_facesModifType, 0);
}

// To-new maps chain from first to later, to-old maps from later back to first. In the opening case
// old 0 goes to 1 and then to 0, old 1 goes to 0 and is then removed, and old 2 is already gone,
// giving 0, -1, -1. In the last case the to-old map derived from 0, -1 has one entry, so the later
// record's element 1 finds no source and becomes -1.
TEST(VxGeomModifDataTest, CombinationOfMapsByWhichAreGiven) {
  struct Case {
    QsArray<int> aNew, aOld, bNew, bOld, rNew, rOld;
  };
  const Case cases[] = {
      // Only to-new maps: composed, to-old stays empty.
      {A({1, 0, -1}), A({}), A({-1, 0}), A({}), A({0, -1, -1}), A({})},
      // Both given on both sides.
      {A({1, 0}), A({1, 0}), A({1, 0}), A({1, 0}), A({0, 1}), A({0, 1})},
      // First gives to-new only, later both: the first's to-old is derived by inversion.
      {A({1, 1, 0}), A({}), A({0, 1}), A({0, 1}), A({1, 1, 0}), A({2, -2})},
      // First gives to-old only, later to-new only.
      {A({}), A({1, 0}), A({1, -1}), A({}), A({-1, 1}), A({-1, 1})},
      // Only to-old maps: composed, to-new stays empty.
      {A({}), A({2, 0}), A({}), A({1, -1}), A({}), A({0, -1})},
      // A derived map shorter than the elements the later record names: reads as removed.
      {A({0, -1}), A({}), A({}), A({0, 1}), A({0, -1}), A({0, -1})},
  };
  for (const Case& c : cases) {
    VxGeomModifData first = cleared();
    first.m_facesModifType = 1;
    first.m_facesToNew = c.aNew;
    first.m_facesToOld = c.aOld;
    VxGeomModifData later = cleared();
    later.m_facesModifType = 1;
    later.m_facesToNew = c.bNew;
    later.m_facesToOld = c.bOld;
    first.addModif(later);
    EXPECT_EQ(first.m_facesModifType, 1);
    EXPECT_EQ(first.m_facesToNew, c.rNew);
    EXPECT_EQ(first.m_facesToOld, c.rOld);
  }
}

TEST(VxGeomModifDataTest, QualifierSurvivesOnlyWhenBothCarryIt) {
  VxGeomModifData first = cleared();
  VxGeomModifData later = cleared();
  first.m_pointQualifier = true;
  later.m_pointQualifier = true;
  first.addModif(later);
  EXPECT_TRUE(first.m_pointQualifier);
  later.m_pointQualifier = false;
  first.addModif(later);
  EXPECT_FALSE(first.m_pointQualifier);
}

// The added map is applied to the values already stored: old 0 goes to 2 and then 1, old 2 to 0
// and then -1, old 3 to 1 and then 0. Old 1 was removed before and stays -1.
TEST(VxGeomModifDataTest, FurtherPointRenumbering) {
  VxGeomModifData d = cleared();
  d.m_pointsModifType = 1;
  d.m_pointsToNew = A({2, -1, 0, 1});
  d.addToNewPoints(A({-1, 0, 1}));
  EXPECT_EQ(d.m_pointsToNew, A({1, -1, -1, 0}));
}

TEST(VxGeomModifDataTest, ApplyToListsByState) {
  const QsArray<int> map = A({2, -1, 0});
  QsArray<int> list = A({0, 1, 2});
  // False tells the caller that the list could not be translated, and the list keeps its old
  // indices.
  EXPECT_FALSE(VxGeomModifData::applyTopoModif(list, map, e_topoModifUndefined));
  EXPECT_EQ(list, A({0, 1, 2}));
  EXPECT_TRUE(VxGeomModifData::applyTopoModif(list, map, e_topoModifNone));
  EXPECT_EQ(list, A({0, 1, 2}));
  EXPECT_TRUE(VxGeomModifData::applyTopoModif(list, map, e_topoModifDefined));
  // Each entry is replaced by its mapped value. The removed element 1 stays in the list as -1, so
  // the length does not change.
  EXPECT_EQ(list, A({2, -1, 0}));

  QsArray<int> out = A({9});
  EXPECT_FALSE(VxGeomModifData::applyTopoModif(out, A({1}), map, e_topoModifUndefined));
  EXPECT_EQ(out, A({9}));
  // The former content of the output is replaced, and duplicates in the input are kept: both 2s
  // become 0.
  EXPECT_TRUE(VxGeomModifData::applyTopoModif(out, A({2, 2}), map, e_topoModifDefined));
  EXPECT_EQ(out, A({0, 0}));
}

TEST(VxGeomModifDataTest, ApplyToBits) {
  QsBoolArray in(3, false);
  in.set(0);
  in.set(2);
  // The output starts larger than the input and with every flag set, which shows that old flags
  // are cleared while the size of 5 is kept.
  QsBoolArray out(5, true);
  EXPECT_TRUE(VxGeomModifData::applyTopoModif(out, in, A({1, -1, 0}), e_topoModifDefined));
  EXPECT_EQ(setBits(out), A({0, 1}));
  EXPECT_EQ(out.size(), 5);

  QsBoolArray bits = in;
  EXPECT_FALSE(VxGeomModifData::applyTopoModif(bits, A({1, -1, 0}), e_topoModifUndefined));
  EXPECT_EQ(setBits(bits), A({0, 2}));
  // In place, flag 0 is dropped and flag 2 moves to 4, which lies beyond the three flags the array
  // started with.
  EXPECT_TRUE(VxGeomModifData::applyTopoModif(bits, A({-1, -1, 4}), e_topoModifDefined));
  EXPECT_EQ(setBits(bits), A({4}));
}

// Moved points can be set as indices or as flags and read in either form. Going through flags
// loses the given order, so 3, 1 reads back as 1, 3, and a second setModif() replaces the first.
TEST(VxGeomPointModifTest, FormsConvertOnDemand) {
  VxGeomPointModif m;
  m.setModif(A({3, 1}));
  EXPECT_EQ(setBits(m.getModifFlags()), A({1, 3}));
  QsBoolArray bits(3, false);
  bits.set(2);
  m.setModif(bits);
  EXPECT_EQ(m.getModifIndices(), A({2}));
}

TEST(VxGeomPointModifTest, UnionFollowsTheStates) {
  VxGeomPointModif defined;
  defined.setModif(A({0}));
  VxGeomPointModif later;
  later.setModif(A({5}));

  VxGeomPointModif none;
  none.addModif(later);
  EXPECT_EQ(none.getModifIndices(), A({5}));

  VxGeomPointModif both = defined;
  both.addModif(later);
  EXPECT_EQ(both.getModifIndices(), A({0, 5}));

  VxGeomPointModif unchanged = defined;
  unchanged.addModif(VxGeomPointModif());
  EXPECT_EQ(unchanged.getModifIndices(), A({0}));

  VxGeomPointModif undefinedLater;
  undefinedLater.setUndefinedModif();
  both.addModif(undefinedLater);
  EXPECT_TRUE(both.isUndefined());
  // Undefined is final for a union: adding known points afterwards does not make the record usable
  // again.
  both.addModif(later);
  EXPECT_TRUE(both.isUndefined());
}
