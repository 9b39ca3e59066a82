/*
 * Tests the cleaning calls of VxFaceSetData: merging coincident points, dropping unused ones, and
 * removing bad corners, loops and faces. The cases build small sets by hand in one layout:
 * m_vertices lists point indices slot by slot, m_loops holds the slot offsets that bound the
 * loops, and m_faces holds the offsets into m_loops that bound the faces, both with a leading 0. A
 * clean call then changes the set in place and, when given a VxGeomModifData, fills old-to-new
 * maps in which -1 marks something removed. Merging points can make a loop degenerate, so the full
 * clean has to judge loops by their merged indices.
 */
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using GeometryTests::A;

namespace {

// Two quads sharing an edge, each with its own copy of the shared points, and two more points
// duplicated between them: points 4, 5, 6, 7 repeat 1, 2 and two corners placed on 0 and 3.
VxFaceSetData makeSplitQuads() {
  VxFaceSetData fs;
  // Point 4 lies on 1 and point 7 on 2; points 5 and 6, at x = 2, have no twin.
  fs.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  fs.m_vertices = A({0, 1, 2, 3, 4, 5, 6, 7});
  fs.m_loops = A({0, 4, 8});
  fs.m_faces = A({0, 1, 2});
  return fs;
}

// One face per loop given, in order.
VxFaceSetData makeLoops(std::initializer_list<std::initializer_list<int>> loops, int numPoints) {
  // The loops below append just their end offsets, so this relies on a new set already holding the
  // leading 0 in m_loops and m_faces.
  VxFaceSetData fs;
  fs.m_points.resize(numPoints);
  // Points (i, i * i, 0) are at least 1 apart in x, so no two merge unless a test moves them
  // together.
  for (int i = 0; i < numPoints; ++i) fs.m_points[i] = Vector3f(float(i), float(i * i), 0);
  for (auto loop : loops) {
    for (int v : loop) fs.m_vertices.push_back(v);
    fs.m_loops.push_back(fs.m_vertices.size());
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  return fs;
}

}  // namespace

TEST(VxFaceSetDataCleanTest, TwoQuadsWithDuplicatedPointsShareTheirEdge) {
  VxFaceSetData fs = makeSplitQuads();
  VxGeomModifData modif;
  fs.cleanPoints(&modif, nullptr);
  EXPECT_EQ(fs.m_points.size(), 6);
  EXPECT_EQ(fs.m_numAddedPoints, 6);
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 3, 1, 4, 5, 2}));
  // 4 goes to 1 and 7 to 2; the survivors 5 and 6 close the gap and become 4 and 5. The slots were
  // 0 to 7 in order, so they now read the same as the map.
  EXPECT_EQ(modif.m_pointsToNew, A({0, 1, 2, 3, 1, 4, 5, 2}));
  EXPECT_EQ(modif.m_pointsModifType, 1);
  EXPECT_EQ(modif.m_edgesModifType, 2);
  EXPECT_EQ(modif.m_facesModifType, 0);
  // Two quads have 8 sides, and the side 1-2 now counts once: 4 + 4 - 1 = 7.
  EXPECT_EQ(fs.getNumEdges(), 7);
}

TEST(VxFaceSetDataCleanTest, CoincidenceIsInclusiveAtTheTolerance) {
  struct Case {
    float dx;
    int points;
  } cases[] = {{0.000009f, 3}, {0.00002f, 4}, {0.0f, 3}};
  // The cases bracket the merge distance: 0.000009 merges and leaves 3 points, 0.00002 does not
  // and leaves 4. Point 0 is the origin, so adding dx to it loses nothing to rounding.
  for (const Case& c : cases) {
    VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 1, 2}}, 4);
    fs.m_points[3] = fs.m_points[0] + Vector3f(c.dx, 0, 0);
    fs.cleanPoints(nullptr, nullptr);
    EXPECT_EQ(fs.m_points.size(), c.points) << c.dx;
  }
}

// A chain of near-equal values is one run whatever the index order of its members.
TEST(VxFaceSetDataCleanTest, ShuffledChainOfPointsMergesToOnePoint) {
  const int n = 200;
  std::vector<int> k(n);
  std::iota(k.begin(), k.end(), 0);
  std::shuffle(k.begin(), k.end(), std::mt19937(7));
  VxFaceSetData fs;
  // Neighbours in the chain are 7e-6 apart and merge directly, but its ends are 199 * 7e-6, about
  // 0.0014, apart. One point can remain only if merging passes from neighbour to neighbour.
  for (int i = 0; i < n; ++i) fs.m_points.push_back(Vector3f(7e-6f * float(k[i]), 0.5f, 0));
  // Whole triples cover points 0 to 197. The extra triangle after the loop uses 198 and 199, which
  // would otherwise be dropped as unused and get -1 instead of 0 in the map.
  for (int i = 0; i + 2 < n; i += 3) {
    fs.m_vertices.push_back(i);
    fs.m_vertices.push_back(i + 1);
    fs.m_vertices.push_back(i + 2);
  }
  fs.m_vertices.push_back(n - 2);
  fs.m_vertices.push_back(n - 1);
  fs.m_vertices.push_back(0);
  // The 201 slots make 67 triangles, so both offset arrays need 68 entries: 0, 3, ... 201 for the
  // loops and 0 to 67 for the faces.
  fs.m_loops.assignArithmeticalSuite(fs.m_vertices.size() / 3 + 1, 0, 3);
  fs.m_faces.assignArithmeticalSuite(fs.m_loops.size(), 0, 1);
  VxGeomModifData modif;
  fs.cleanPoints(&modif, nullptr);
  ASSERT_EQ(fs.m_points.size(), 1);
  // Kept at the run's lowest index.
  EXPECT_EQ(fs.m_points[0].x(), 7e-6f * float(k[0]));
  EXPECT_EQ(modif.m_pointsToNew, QsArray<int>(n, 0));
}

TEST(VxFaceSetDataCleanTest, OnlyMergesTheFlaggedRuns) {
  // Points 3 and 4 coincide with 0 and 1.
  VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 4, 2}}, 5);
  fs.m_points[3] = fs.m_points[0];
  fs.m_points[4] = fs.m_points[1];
  // The flags count runs of coincident points, not points: flag 0 stands for 0 and 3, flag 1 for 1
  // and 4. With just flag 1 set, 4 becomes 1 while 3 keeps its own place.
  QsBoolArray only(2, false);
  only.set(1);
  fs.cleanPoints(nullptr, &only);
  EXPECT_EQ(fs.m_points.size(), 4);
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 3, 1, 2}));
}

TEST(VxFaceSetDataCleanTest, UnusedPointsGo) {
  VxFaceSetData fs = makeLoops({{0, 2, 3}}, 4);
  VxGeomModifData modif;
  fs.cleanPoints(&modif, nullptr);
  // Point 1 is in no slot, so it maps to -1 and the points after it move down by one.
  EXPECT_EQ(modif.m_pointsToNew, A({0, -1, 1, 2}));
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2}));

  // eraseUnusedPoints does not judge the loops, so a two-corner loop is enough to keep points 0
  // and 2 in use.
  VxFaceSetData other = makeLoops({{0, 2}}, 3);
  QsArray<int> map;
  other.eraseUnusedPoints(&map);
  EXPECT_EQ(map, A({0, -1, 1}));
  EXPECT_EQ(other.m_points.size(), 2);
  EXPECT_EQ(other.m_numAddedPoints, 2);
}

// A set without faces loses its points, and a record says so.
TEST(VxFaceSetDataCleanTest, SetWithoutFacesLosesItsPointsWithARecord) {
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0}, {1, 0, 0}};
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv = {{0, 0}};
  VxFaceSetData untouched = fs;
  // Without faces, cleanFaceSet leaves both points of this copy alone; cleanPoints below removes
  // them, and the UVs with them.
  untouched.cleanFaceSet(true, nullptr, nullptr);
  EXPECT_EQ(untouched.m_points.size(), 2);

  VxGeomModifData modif;
  fs.cleanPoints(&modif, nullptr);
  EXPECT_TRUE(fs.m_points.empty());
  EXPECT_FALSE(fs.m_texCoords.m_hasUV);
  EXPECT_EQ(modif.m_pointsToNew, A({-1, -1}));
  EXPECT_EQ(modif.m_pointsModifType, 1);
}

// An all-quad set is cleaned through its slots, not emptied.
TEST(VxFaceSetDataCleanTest, AllQuadSetIsCleanedThroughItsSlots) {
  VxFaceSetData fs = makeSplitQuads();
  // In the all-quad form both offset arrays hold just the leading 0, and the faces follow from the
  // slots, four to a face: 8 / 4 = 2. Code that counts faces from m_faces alone would take this
  // set for an empty one.
  fs.m_faces = A({0});
  fs.m_loops = A({0});
  fs.m_allQuads = true;
  fs.cleanPoints(nullptr, nullptr);
  EXPECT_TRUE(fs.m_allQuads);
  EXPECT_EQ(fs.getNumFaces(), 2);
  EXPECT_EQ(fs.m_points.size(), 6);
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 3, 1, 4, 5, 2}));
}

TEST(VxFaceSetDataCleanTest, SpecifiedPointsMoveToTheEndMerged) {
  // 4 repeats 1; 5 is unused and unlisted.
  VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 4, 2}}, 6);
  fs.m_points[4] = fs.m_points[1];
  VxGeomModifData modif;
  fs.cleanSpecifiedPoints(A({4, 1}), &modif);
  // Unlisted used points keep their order at the front: 0, 2, 3 become 0, 1, 2. The listed pair 4
  // and 1 merges into one point placed after them, at 3. Point 5 goes because no slot uses it,
  // although it was not listed.
  EXPECT_EQ(modif.m_pointsToNew, A({0, 3, 1, 2, 3, -1}));
  EXPECT_EQ(fs.m_points.size(), 4);
  EXPECT_EQ(fs.m_vertices, A({0, 3, 1, 2, 3, 1}));
  EXPECT_EQ(modif.m_edgesModifType, 2);
}

TEST(VxFaceSetDataCleanTest, LoopRulesDropSpikesRepeatsAndDegenerateLoops) {
  // In 4, 7, 4 the corner 7 is a spike: the loop goes out and straight back, so 7 and one of the
  // 4s go. Loops are closed, so the last corner is also compared with the first: 1, 2, 3, 1 loses
  // a 1. Slots holding -1 are removed. A loop left with fewer than three corners goes, and its
  // face with it.
  struct Case {
    std::initializer_list<int> in;
    QsArray<int> out;
  } cases[] = {
      {{4, 7, 4, 9, 2}, A({4, 9, 2})}, {{1, 2, 3, 3}, A({1, 2, 3})}, {{1, 2, 3, 1}, A({1, 2, 3})},
      {{5, 5, 6}, A({})},              {{1, 2, 1}, A({})},          {{1, -1, 2, 3}, A({1, 2, 3})},
      {{1, 2}, A({})},
  };
  for (const Case& c : cases) {
    // Ten points cover the highest index used in the cases, 9.
    VxFaceSetData fs = makeLoops({c.in}, 10);
    fs.cleanFaceSetTopo(nullptr);
    EXPECT_EQ(fs.m_vertices, c.out);
    EXPECT_EQ(fs.getNumFaces(), c.out.empty() ? 0 : 1);
  }
}

TEST(VxFaceSetDataCleanTest, DroppedFaceIsRecordedAndSlotDataMoves) {
  VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 3, 4}, {1, -1, 2, 3}}, 5);
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv.resize(10);
  // The UV indices equal their slot numbers and the normal indices are the slot number plus 10, so
  // the results show which slots survived and that the two arrays are not mixed up.
  fs.m_texCoords.m_indices = A({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  fs.m_normals.resize(10);
  fs.m_normalIndices = A({10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  VxGeomModifData modif;
  fs.cleanFaceSetTopo(&modif);
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 1, 2, 3}));
  // Face 1 collapses to 3, 4 and takes slots 3 to 5 with it; face 2 loses slot 7, which held -1.
  // That leaves slots 0, 1, 2, 6, 8, 9.
  EXPECT_EQ(fs.m_texCoords.m_indices, A({0, 1, 2, 6, 8, 9}));
  EXPECT_EQ(fs.m_normalIndices, A({10, 11, 12, 16, 18, 19}));
  EXPECT_EQ(fs.m_loops, A({0, 3, 6}));
  EXPECT_EQ(fs.m_faces, A({0, 1, 2}));
  EXPECT_EQ(modif.m_facesToNew, A({0, -1, 1}));
  EXPECT_EQ(modif.m_facesModifType, 1);
  EXPECT_EQ(modif.m_edgesModifType, 2);
  EXPECT_EQ(modif.m_indicesModifType, 2);
}

TEST(VxFaceSetDataCleanTest, FaceWithHoleKeepsItsLoops) {
  VxFaceSetData fs = makeLoops({{0, 1, 2, 3}}, 8);
  for (int v : {4, 5, 6}) fs.m_vertices.push_back(v);
  fs.m_loops = A({0, 4, 7});
  // The one face owns loops 0 and 1, slots 0 to 3 and 4 to 6. Neither loop needs a change, so the
  // face and edge records must stay at 0.
  fs.m_faces = A({0, 2});
  VxGeomModifData modif;
  fs.cleanFaceSetTopo(&modif);
  EXPECT_EQ(fs.m_loops, A({0, 4, 7}));
  EXPECT_EQ(fs.m_faces, A({0, 2}));
  EXPECT_EQ(modif.m_facesModifType, 0);
  EXPECT_EQ(modif.m_edgesModifType, 0);
}

TEST(VxFaceSetDataCleanTest, FullCleanCombinesTheRecords) {
  // Face 1 collapses once 3 merges into 0: (0, 1, 0) is a spike.
  VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 1, 0}, {1, 2, 4}}, 6);
  fs.m_points[3] = fs.m_points[0];
  VxGeomModifData modif;
  fs.cleanFaceSet(true, nullptr, &modif);
  EXPECT_EQ(fs.getNumFaces(), 2);
  EXPECT_EQ(fs.m_points.size(), 4);
  // The single map leads from the original points to the final ones: 3 merged into 0, 4 moved down
  // to 3, and 5, which no face uses, is gone.
  EXPECT_EQ(modif.m_pointsToNew, A({0, 1, 2, 0, 3, -1}));
  EXPECT_EQ(modif.m_facesToNew, A({0, -1, 1}));
  EXPECT_EQ(modif.m_facesModifType, 1);
}

TEST(VxFaceSetDataCleanTest, ExceptPointsNeverMergeEvenFarFromTheOrigin) {
  // Near 1.0e7 neighbouring floats are 1 apart, so a small shift would be rounded away and could
  // not hold point 3 apart from point 0. The whole-number coordinates themselves survive the
  // offset exactly.
  for (float offset : {0.0f, 1.0e7f}) {
    VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 1, 2}, {4, 1, 2}}, 5);
    for (Vector3f& p : fs.m_points) p += Vector3f(offset, offset, offset);
    fs.m_points[3] = fs.m_points[0];
    fs.m_points[4] = fs.m_points[1] + Vector3f(0, 0, 1);
    const Vector3f p3 = fs.m_points[3];
    const Vector3f p4 = fs.m_points[4];
    // Point 3 coincides with point 0; the two listed points must stay apart from everything.
    fs.cleanFaceSetExceptPoints(A({3, 4}), nullptr);
    // A fatal check, because points 3 and 4 are read next.
    ASSERT_EQ(fs.m_points.size(), 5) << offset;
    EXPECT_EQ(fs.m_points[3].x(), p3.x());
    EXPECT_EQ(fs.m_points[4].z(), p4.z());
    // Slots 3 and 6 are the first corners of faces 1 and 2, the ones that use the listed points.
    EXPECT_EQ(fs.m_vertices[3], 3);
    EXPECT_EQ(fs.m_vertices[6], 4);
  }
}

TEST(VxFaceSetDataCleanTest, AtSpecifiedPointsMergesOnlyThere) {
  VxFaceSetData fs = makeLoops({{0, 1, 2}, {3, 4, 2}}, 5);
  fs.m_points[3] = fs.m_points[0];
  fs.m_points[4] = fs.m_points[1];
  fs.cleanFaceSetAtSpecifiedPoints(A({3}), nullptr);
  EXPECT_EQ(fs.m_points.size(), 4);
  // Listed point 3 merges into 0. Point 4 lies on 1 but is not listed, so it stays separate and
  // just moves down to 3.
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 0, 3, 2}));
}
