/*
 * Checks the record that gathers the changes of a whole geometry: a type code of bits, a record of
 * moved points and one renumbering record per level. Adding, converting, swapping, building and
 * inverting must keep the code in step with these parts. The expected codes show 0x10 for points,
 * 0x40 for faces, 0x80 for indices and 0x1 for point geometry. Several tests exchange content with
 * the plain change data, whose levels carry states 0, 1 and 2.
 */
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;
using GeometryTests::cleared;

TEST(VxGeomModifTest, NewUndefinedAndGeometryOnly) {
  VxGeomModif m;
  EXPECT_TRUE(m.isNone());
  EXPECT_TRUE(m.m_pointModif.isNone());
  EXPECT_TRUE(m.m_indicesModif.isNone());
  m.setUndefinedModif();
  EXPECT_EQ(m.getModifType(), 2301);
  EXPECT_TRUE(m.isUndefined());
  EXPECT_TRUE(m.m_facesModif.isUndefined());
  // This replaces the former content instead of adding to it, so the faces go from undefined back
  // to unchanged.
  m.setUndefinedGeomModif();
  EXPECT_EQ(m.getModifType(), 1);
  EXPECT_FALSE(m.isUndefined());
  EXPECT_TRUE(m.m_pointModif.isUndefined());
  EXPECT_TRUE(m.m_facesModif.isNone());
}

TEST(VxGeomModifTest, AddingTypeBits) {
  struct Case {
    int code, added, result;
  };
  // Most bits are simply joined, with two exceptions. 0x1000 stays only if both codes have it, and
  // 0x2 is dropped when the face bit arrives (0x12 and 0x40 give 0x50) but stays beside 0x8.
  const Case cases[] = {
      {0x1001, 0x1001, 0x1001},
      {0x1001, 0x1, 0x1},
      {0x1, 0x1001, 0x1},
      {0x12, 0x40, 0x50},
      {0x2, 0x8, 0xA},
  };
  for (const Case& c : cases) {
    VxGeomModif m;
    m.setModifType(c.code);
    m.addModifType(c.added);
    EXPECT_EQ(m.getModifType(), c.result) << c.code << " + " << c.added;
  }
}

TEST(VxGeomModifTest, AddingNothingKeepsEvenTheHostBit) {
  VxGeomModif m;
  m.setModifType(0x2);
  m.addModif(VxGeomModif());
  EXPECT_EQ(m.getModifType(), 0x2);
}

TEST(VxGeomModifTest, AddingALevelUndefinesThePoints) {
  VxGeomModif m;
  VxGeomPointModif moved;
  moved.setModif(A({1}));
  m.addPointsGeomModif(moved);
  EXPECT_EQ(m.getModifType(), 0x1);
  VxGeomTopoModif faces;
  faces.setModifFromToNew(A({1, 0}), -1);
  // A renumbering makes the known list of moved points unusable, so it turns undefined. The 0x1 in
  // the code comes from the points added before; faces alone give 0x40.
  m.addFacesTopoModif(faces);
  EXPECT_EQ(m.getModifType(), 0x41);
  EXPECT_TRUE(m.m_pointModif.isUndefined());
  EXPECT_EQ(m.m_facesModif.getToNew(), A({1, 0}));
}

TEST(VxGeomModifTest, ConversionFromChangeData) {
  VxGeomModifData d = cleared();
  d.m_facesModifType = 1;
  d.m_facesToOld = A({2, -1, 0});
  VxGeomModif m;
  // Only the to-old map is given, so to-new is derived: new 0 came from old 2 and new 2 from old
  // 0, which gives 2, -1, 0.
  m.setModif(d);
  EXPECT_EQ(m.getModifType(), 0x40);
  EXPECT_EQ(m.m_facesModif.getToNew(), A({2, -1, 0}));
  EXPECT_TRUE(m.m_pointModif.isNone());

  d.m_geomModifType = 1;
  d.m_modifPointFlags.setAutoResize(3);
  d.m_pointQualifier = true;
  // Converting keeps the moved points beside a face change, unlike adding the faces to a record.
  // The code is 0x1000, 0x40 and 0x1 together.
  m.setModif(d);
  EXPECT_EQ(m.getModifType(), 0x1041);
  EXPECT_EQ(m.m_pointModif.getModifIndices(), A({3}));
}

TEST(VxGeomModifTest, UndefinedVertexSlotsFlagTexturesOnlyWhenSwapped) {
  VxGeomModifData d = cleared();
  d.m_indicesModifType = 2;
  VxGeomModif m;
  m.setModif(d);
  EXPECT_EQ(m.getModifType(), 0x80);
  VxGeomModif swapped;
  // The swap comes last because it overwrites d, which setModif() above still had to read.
  swapped.swapModif(d);
  EXPECT_EQ(swapped.getModifType(), 0x88);
  EXPECT_TRUE(swapped.m_indicesModif.isUndefined());
}

TEST(VxGeomModifTest, SwapHandsTheFormerContentToTheData) {
  VxGeomModif m;
  VxGeomTopoModif faces;
  faces.setModif(A({0, -1}), A({0}));
  m.addFacesTopoModif(faces);  // points undefined, faces defined
  VxGeomModifData d = cleared();
  d.m_pointsModifType = 1;
  d.m_pointsToNew = A({1, 0});
  // Both directions convert: the data's to-new map gains a derived to-old map in the record, and
  // the record's former faces land in the data. The geometry state becomes 2 because adding the
  // faces had made the moved points undefined.
  m.swapModif(d);
  EXPECT_EQ(m.getModifType(), 0x10);
  EXPECT_EQ(m.m_pointsModif.getToOld(), A({1, 0}));
  EXPECT_TRUE(m.m_facesModif.isNone());
  EXPECT_EQ(d.m_geomModifType, 2);
  EXPECT_EQ(d.m_facesModifType, 1);
  EXPECT_EQ(d.m_facesToNew, A({0, -1}));
  EXPECT_EQ(d.m_facesToOld, A({0}));
  EXPECT_EQ(d.m_pointsModifType, 0);
  EXPECT_TRUE(d.m_pointsToNew.empty());

  // A cleared record leaves the data all unchanged with empty maps.
  VxGeomModif empty;
  VxGeomModifData full;  // all undefined
  empty.swapModif(full);
  EXPECT_EQ(empty.getModifType(), 0xF9);
  for (int state : {full.m_pointsModifType, full.m_edgesModifType, full.m_facesModifType, full.m_indicesModifType,
                    full.m_geomModifType})
    EXPECT_EQ(state, 0);
}

TEST(VxGeomModifTest, BuildsTouchOnlyTheLevels) {
  VxGeomModif a;
  VxGeomModif m;
  m.setUndefinedGeomModif();
  // A three-way build leaves every level undefined, hence 0xF0. The code loses its 0x1, yet the
  // moved-point record keeps the undefined state set before.
  m.build(a, a, a);
  EXPECT_EQ(m.getModifType(), 0xF0);
  EXPECT_TRUE(m.m_pointsModif.isUndefined());
  EXPECT_TRUE(m.m_pointModif.isUndefined());

  m.build(QsArray<const VxGeomModif*>());
  EXPECT_EQ(m.getModifType(), 0);
  VxGeomModif faces;
  VxGeomTopoModif level;
  level.setModifFromToNew(A({0}), -1);
  faces.addFacesTopoModif(level);
  m.build(QsArray<const VxGeomModif*>{&a, &faces});
  EXPECT_EQ(m.getModifType(), 0x40);
  // A null entry makes the whole result undefined, whereas a single level's build passes over it.
  m.build(QsArray<const VxGeomModif*>{&a, nullptr});
  EXPECT_TRUE(m.isUndefined());
}

TEST(VxGeomModifTest, SizeChecksOnlyForDefinedLevels) {
  VxGeomModif m;
  EXPECT_TRUE(m.hasValidFaceSize(4, 9));
  VxGeomTopoModif faces;
  faces.setModifFromToNew(A({0, 1, 2, 3, -1}), -1);
  m.addFacesTopoModif(faces);
  // A size of -1 skips that check. The map has five old entries and reaches new index 3, so 5 and
  // 4 are the sizes that fit.
  EXPECT_TRUE(m.hasValidFaceSize(-1, -1));
  EXPECT_FALSE(m.hasValidFaceSize(4, -1));
  EXPECT_TRUE(m.hasValidFaceSize(5, 4));
  EXPECT_FALSE(m.hasValidSize(-1, -1, -1, -1, 3, -1, -1, -1));
}

TEST(VxGeomModifTest, InverseSwapsTheLevels) {
  VxGeomModif m;
  VxGeomTopoModif faces;
  faces.setModifFromToNew(A({1, -1, 0}), -1);
  m.addFacesTopoModif(faces);
  m.inverseModif();
  EXPECT_EQ(m.m_facesModif.getToNew(), A({2, 0}));
  EXPECT_EQ(m.m_facesModif.getToOld(), A({1, -1, 0}));
  EXPECT_EQ(m.getModifType(), 0x40);
}
