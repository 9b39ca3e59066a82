/*
 * Tests how faces of a VxFaceSetData are replaced by other faces. The steps are tested singly
 * first: transferPointsInThis moves the points of another set into the main one and renumbers that
 * set's slots, and computeNewUVsForReplaceFBF gives replacement faces UVs taken from the face they
 * replace. replaceFacesByFaces then swaps the faces themselves; its replacements here carry no
 * points, as their slots already index the main set. Kept faces come first in the result and new
 * ones after them, and the record's two maps link old and new numbers, with -1 for no counterpart
 * and -2 for several.
 */
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using GeometryTests::A;
using GeometryTests::makeFaces;

namespace {

// Three triangles in a row.
VxFaceSetData makeStrip() {
  // Faces 0 and 1 share edge 1-2 and together cover the unit square; face 2 joins face 1 along
  // edge 1-3.
  return makeFaces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, {{0, 1, 2}, {1, 3, 2}, {1, 4, 3}});
}

// Interpolated UVs can carry rounding errors, so they are compared within 1e-5 rather than
// exactly.
bool near(const Vector2f& a, float u, float v) { return std::fabs(a.x() - u) < 1e-5f && std::fabs(a.y() - v) < 1e-5f; }

}  // namespace

TEST(VxFaceSetDataReplaceTest, PlainTransferAppendsAndShiftsSlots) {
  VxFaceSetData main;
  main.m_points.resize(10);
  VxFaceSetData other = makeFaces({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {{0, 1, 2}});
  EXPECT_TRUE(main.transferPointsInThis(other, false, false));
  EXPECT_EQ(main.m_points.size(), 13);
  EXPECT_EQ(main.m_numAddedPoints, 13);
  // The main set had 10 points, so slots 0, 1, 2 become 10, 11, 12. The faces stay in other, which
  // now depends on main for its points.
  EXPECT_EQ(other.m_vertices, A({10, 11, 12}));
  EXPECT_TRUE(other.m_points.empty());
}

TEST(VxFaceSetDataReplaceTest, MergingTransfer) {
  VxFaceSetData main = makeStrip();
  // Points 0 and 2 of other coincide with each other; point 1 with main's point 3.
  VxFaceSetData other = makeFaces({{7, 7, 7}, {1, 1, 0}, {7, 7, 7.000005f}}, {{0, 1, 2}});
  QsArray<int> map;
  EXPECT_TRUE(main.transferPointsInThis(other, false, nullptr, 0, nullptr, 0, true, &map));
  // Point 1 is found in main as 3. Point 0 is appended after main's five points as 5, and point 2,
  // 0.000005 away from it, shares that number, so main grows by one.
  EXPECT_EQ(map, A({5, 3, 5}));
  EXPECT_EQ(other.m_vertices, A({5, 3, 5}));
  EXPECT_EQ(main.m_points.size(), 6);

  VxFaceSetData candidates = makeFaces({{1, 1, 0}, {0, 0, 0}}, {{0, 1, 0}});
  // Here only main's points 0 and 3 are offered as matches. Both points of the new set are found
  // among them, so nothing is appended.
  const int list[] = {0, 3};
  EXPECT_TRUE(main.transferPointsInThis(candidates, false, nullptr, 0, list, 2, false, &map));
  EXPECT_EQ(map, A({3, 0}));
  EXPECT_EQ(main.m_points.size(), 6);
}

// A point list without candidates and without merging is refused with nothing changed.
TEST(VxFaceSetDataReplaceTest, PointListAloneIsRefused) {
  VxFaceSetData main = makeStrip();
  main.m_texCoords.m_hasUV = true;
  main.m_texCoords.m_uv = {{0, 0}};
  main.m_texCoords.m_indices.assign(9, 0);
  VxFaceSetData other = makeFaces({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, {{0, 1, 2}});
  // Both sets carry one UV, so a transfer that started before the refusal would show up as a size
  // other than 1.
  other.m_texCoords = main.m_texCoords;
  other.m_texCoords.m_indices.assign(3, 0);
  const int list[] = {0, 1};
  EXPECT_FALSE(main.transferPointsInThis(other, true, list, 2, nullptr, 0, false, nullptr));
  EXPECT_EQ(other.m_vertices, A({0, 1, 2}));
  EXPECT_EQ(other.m_points.size(), 3);
  EXPECT_EQ(other.m_texCoords.m_uv.size(), 1);
  EXPECT_EQ(main.m_points.size(), 5);
  EXPECT_EQ(main.m_texCoords.m_uv.size(), 1);
}

TEST(VxFaceSetDataReplaceTest, NewUVsFromTheReplacedQuad) {
  // A unit quad with UVs, replaced by four quads around its centre.
  VxFaceSetData main = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
  main.m_texCoords.m_hasUV = true;
  main.m_texCoords.m_uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  main.m_texCoords.m_indices = A({0, 1, 2, 3});
  // 4..7 edge midpoints (bottom, right, top, left), 8 the centre.
  main.m_points.push_back(Vector3f(0.5f, 0, 0));
  main.m_points.push_back(Vector3f(1, 0.5f, 0));
  main.m_points.push_back(Vector3f(0.5f, 1, 0));
  main.m_points.push_back(Vector3f(0, 0.5f, 0));
  main.m_points.push_back(Vector3f(0.5f, 0.5f, 0));
  VxFaceSetData quads;
  // The point indices refer to main, as quads has no points of its own. The original corners 0, 1,
  // 2, 3 stand in slots 0, 5, 10 and 15.
  quads.m_vertices = A({0, 4, 8, 7, 4, 1, 5, 8, 8, 5, 2, 6, 7, 8, 6, 3});
  quads.m_loops = A({0, 4, 8, 12, 16});
  quads.m_faces = A({0, 1, 2, 3, 4});
  EXPECT_TRUE(main.computeNewUVsForReplaceFBF(A({0}), quads));
  const QsArray<int>& uv = quads.m_texCoords.m_indices;
  // A slot on an original corner reuses that corner's existing UV entry instead of getting a new
  // one.
  EXPECT_EQ(uv[0], 0);
  EXPECT_EQ(uv[5], 1);
  EXPECT_EQ(uv[10], 2);
  EXPECT_EQ(uv[15], 3);
  // Twelve non-corner slots, each with its own new entry.
  EXPECT_EQ(main.m_texCoords.m_uv.size(), 16);
  const QsArray<Vector2f>& list = main.m_texCoords.m_uv;
  EXPECT_TRUE(near(list[uv[1]], 0.5f, 0));
  EXPECT_TRUE(near(list[uv[6]], 1, 0.5f));
  EXPECT_TRUE(near(list[uv[11]], 0.5f, 1));
  EXPECT_TRUE(near(list[uv[3]], 0, 0.5f));
  // Slots 2 and 8 both hold the centre point 8. They have separate entries with the same value,
  // the middle of the quad.
  EXPECT_TRUE(near(list[uv[2]], 0.5f, 0.5f));
  EXPECT_TRUE(near(list[uv[8]], 0.5f, 0.5f));
  // A replacement that already has UVs is refused.
  EXPECT_FALSE(main.computeNewUVsForReplaceFBF(A({0}), quads));
  // This set has no UVs to take values from, so the call is refused as well.
  VxFaceSetData plain = makeStrip();
  VxFaceSetData again;
  EXPECT_FALSE(plain.computeNewUVsForReplaceFBF(A({0}), again));
}

TEST(VxFaceSetDataReplaceTest, ReplacingOneFaceByTwoRecordsTheSplit) {
  VxFaceSetData main = makeStrip();
  main.m_normals.resize(1);
  QsArray<VxFaceSetData> replacements(1);
  // The two triangles index main's points directly, which is why the point list is empty.
  replacements[0] = makeFaces(QsArray<Vector3f>(), {{1, 3, 0}, {0, 3, 2}});
  VxGeomModifData modif;
  EXPECT_TRUE(main.replaceFacesByFaces(A({1}), replacements, &modif));
  EXPECT_EQ(main.getNumFaces(), 4);
  EXPECT_TRUE(main.m_normals.empty());
  // Face 0 stays, face 2 moves down to 1 and the two triangles follow as 2 and 3. Face 1 has two
  // successors, so no single number fits and it gets -2; in the other direction both triangles
  // name 1 as their origin.
  EXPECT_EQ(modif.m_facesToNew, A({0, -2, 1}));
  EXPECT_EQ(modif.m_facesToOld, A({0, 2, 1, 1}));
  EXPECT_EQ(modif.m_facesModifType, 1);
}

TEST(VxFaceSetDataReplaceTest, GroupMergedIntoOneFace) {
  // Faces 0 and 1 become one quad; the merge leaves no unused point, and point 5 (a copy of 3
  // used by the new face) is cleaned away.
  VxFaceSetData main = makeStrip();
  main.m_points.push_back(Vector3f(1, 1, 0));
  QsArray<QsArray<int>> groups(1, A({0, 1}));
  QsArray<VxFaceSetData> replacements(1);
  // The quad uses point 5 where the strip has 3. Cleaning merges the two, so its slots end up as
  // 0, 1, 3, 2 behind the kept face 1, 4, 3.
  replacements[0] = makeFaces(QsArray<Vector3f>(), {{0, 1, 5, 2}});
  VxGeomModifData modif;
  EXPECT_TRUE(main.replaceFacesByFaces(groups, replacements, &modif));
  EXPECT_EQ(main.getNumFaces(), 2);
  EXPECT_EQ(modif.m_facesToNew, A({1, 1, 0}));
  // The kept face 2 is now first. The quad comes from both 0 and 1, so its origin is the -2 for
  // several, while each of those two maps plainly to 1.
  EXPECT_EQ(modif.m_facesToOld, A({2, -2}));
  EXPECT_EQ(main.m_points.size(), 5);
  EXPECT_EQ(main.m_vertices, A({1, 4, 3, 0, 1, 3, 2}));

  // The one-group form gives the same.
  VxFaceSetData single = makeStrip();
  single.m_points.push_back(Vector3f(1, 1, 0));
  VxGeomModifData singleModif;
  EXPECT_TRUE(single.replaceFacesByFaces(A({0, 1}), replacements[0], &singleModif));
  EXPECT_EQ(single.m_vertices, main.m_vertices);
  EXPECT_EQ(singleModif.m_facesToOld, modif.m_facesToOld);
}

TEST(VxFaceSetDataReplaceTest, GroupRecordsByGroupAndReplacementSize) {
  // One face replaced by two gives -2 in the old-to-new map and the shared origin in the other.
  // With two by two there is no clear pairing, so both sides get -1, just like faces that vanish
  // or appear from nothing. An empty group removes no face and only adds the replacement at the
  // end.
  struct Case {
    const char* name;
    QsArray<int> group;
    int replacementFaces;
    QsArray<int> toNew, toOld;
  } cases[] = {
      {"one face by two", A({1}), 2, A({0, -2, 1}), A({0, 2, 1, 1})},
      {"two faces by none", A({0, 1}), 0, A({-1, -1, 0}), A({2})},
      {"created from nothing", A({}), 1, A({0, 1, 2}), A({0, 1, 2, -1})},
      {"two faces by two", A({0, 2}), 2, A({-1, 0, -1}), A({1, -1, -1})},
  };
  for (const Case& c : cases) {
    VxFaceSetData main = makeStrip();
    // With a replacementFaces of 0 this entry stays an empty set, which means the group is removed
    // without a successor.
    QsArray<VxFaceSetData> replacements(1);
    if (c.replacementFaces == 1) replacements[0] = makeFaces(QsArray<Vector3f>(), {{0, 1, 3}});
    if (c.replacementFaces == 2) replacements[0] = makeFaces(QsArray<Vector3f>(), {{0, 1, 3}, {0, 3, 2}});
    VxGeomModifData modif;
    EXPECT_TRUE(main.replaceFacesByFaces(QsArray<QsArray<int>>(1, c.group), replacements, &modif)) << c.name;
    EXPECT_EQ(modif.m_facesToNew, c.toNew) << c.name;
    EXPECT_EQ(modif.m_facesToOld, c.toOld) << c.name;
    EXPECT_EQ(modif.m_facesModifType, 1) << c.name;
  }
}
