/*
 * Checks the basic corner lookups and marker-buffer helpers of VxSubSelAlgo on face sets written
 * out by hand, without the shared mesh builders. The two-quad strip comes in both storage layouts,
 * with explicit loops and as all quads, and the corner lookups must give the same slots for
 * either. The remaining tests cover a face with a hole, index collection with clean and dirty
 * marks, and merging with a buffer made by the call.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include <cstring>
#include <vector>

namespace {

// Copies into a standard vector so that whole lists can be compared in one expectation.
std::vector<int> ints(const QsArray<int>& a) { return std::vector<int>(a.vbegin(), a.vend()); }

// A strip of two quads 0-1-4-3 and 1-2-5-4 over points 0 ... 5.
VxFaceSetData strip(bool allQuads) {
  VxFaceSetData fs;
  fs.m_points.assign(6, Vector3f());
  fs.m_vertices = {0, 1, 4, 3, 1, 2, 5, 4};
  if (allQuads) {
    fs.m_allQuads = true;
  } else {
    // Both arrays hold start indices plus a closing end: face 1 owns loops 1 up to 2, and loop 1
    // owns slots 4 up to 8. The all-quads layout leaves them empty because the slots follow from
    // the face number.
    fs.m_faces = {0, 1, 2};
    fs.m_loops = {0, 4, 8};
  }
  return fs;
}

}  // namespace

TEST(VxSubSelAlgoTest, CornersOfAFace) {
  for (bool allQuads : {false, true}) {
    SCOPED_TRACE(allQuads);
    VxFaceSetData fs = strip(allQuads);
    int slot = 0, position = 0;
    EXPECT_TRUE(VxSubSelAlgo::findVertexFromPointIndInFace(slot, position, 5, 1, fs));
    // Face 1 holds 1, 2, 5, 4 in slots 4 to 7. Point 5 is in slot 6 of the whole array, which is
    // position 2 within the face.
    EXPECT_EQ(slot, 6);
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(VxSubSelAlgo::findVertexFromPointIndInFace(slot, position, 0, 1, fs));
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(position, -1);

    int prevPoint = 9, nextPoint = 9, prevSlot = 9, nextSlot = 9;
    ASSERT_TRUE(VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevSlot, nextSlot, slot, 1, 1, fs));
    // Point 1 is the first corner of the face, so its predecessor wraps to slot 7 with point 4.
    EXPECT_EQ(std::vector<int>({prevPoint, nextPoint, prevSlot, nextSlot, slot}), std::vector<int>({4, 2, 7, 5, 4}));
    ASSERT_TRUE(VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevSlot, nextSlot, slot, 4, 1, fs));
    // Point 4 is the last corner, so its successor wraps to slot 4 with point 1.
    EXPECT_EQ(std::vector<int>({prevPoint, nextPoint, prevSlot, nextSlot, slot}), std::vector<int>({5, 1, 6, 4, 7}));
    EXPECT_FALSE(VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevSlot, nextSlot, slot, 3, 1, fs));
    EXPECT_EQ(slot, -1);
    // Point 3 is not in face 1: the slot becomes -1, but the previous point is still the 5 of the
    // call before. Callers must test the result before reading the neighbours.
    EXPECT_EQ(prevPoint, 5);
  }
}

// A face with a hole is walked as one cyclic run of slots.
TEST(VxSubSelAlgoTest, NeighboursAcrossLoops) {
  VxFaceSetData fs;
  fs.m_points.assign(7, Vector3f());
  // One face with two loops: slots 0 to 3 are the outer corners and 4 to 6 the hole.
  fs.m_faces = {0, 2};
  fs.m_loops = {0, 4, 7};
  fs.m_vertices = {0, 1, 2, 3, 4, 5, 6};
  int prevPoint, nextPoint, prevSlot, nextSlot, slot;
  ASSERT_TRUE(VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevSlot, nextSlot, slot, 6, 0, fs));
  // After the last slot comes slot 0, not slot 4 where the hole's own loop begins. Neighbours
  // taken this way can therefore lie on different loops.
  EXPECT_EQ(nextPoint, 0);
  EXPECT_EQ(prevPoint, 5);
  ASSERT_TRUE(VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevSlot, nextSlot, slot, 0, 0, fs));
  EXPECT_EQ(prevPoint, 6);
}

// A marker buffer full of ones on entry gives the same results as a clean one.
TEST(VxSubSelAlgoTest, MarkerBufferForms) {
  for (char fill : {char(0), char(1)}) {
    SCOPED_TRACE(int(fill));
    // Four calls share this buffer without a reset, so each has to cope with what the one before
    // left in it.
    std::vector<char> marks(16, fill);
    VxFaceSetData fs = strip(false);
    QsArray<int> out;
    VxSubSelAlgo::getPointsInFacesHP({0, 1}, &fs.m_faces, &fs.m_loops, fs.m_vertices, out, marks.data());
    EXPECT_EQ(ints(out), (std::vector<int>{0, 1, 4, 3, 2, 5}));
    // Null face and loop arrays select the all-quads reading. Face 1 is listed first and gives 1,
    // 2, 5, 4; face 0 then adds just 0 and 3.
    VxSubSelAlgo::getPointsInFacesHP({1, 0}, nullptr, nullptr, fs.m_vertices, out, marks.data());
    EXPECT_EQ(ints(out), (std::vector<int>{1, 2, 5, 4, 0, 3}));

    VxFaceSetTopologyCacheData topology;
    topology.buildCache(4, fs);
    ASSERT_TRUE(VxSubSelAlgo::getFacesAdjacentToPointsHP({0, 1}, topology.m_point2Faces, out, marks.data()));
    EXPECT_EQ(ints(out), (std::vector<int>{0, 1}));

    QsArray<int> target = {4, 4, 2};
    ASSERT_TRUE(VxSubSelAlgo::mergeIndicesHP(target, {2, 7, 7, 1}, marks.data()));
    EXPECT_EQ(ints(target), (std::vector<int>{4, 4, 2, 7, 1}));
  }
  QsArray<int> out = {3};
  // Without a buffer the call fails and the output keeps its 3.
  EXPECT_FALSE(VxSubSelAlgo::getFacesAdjacentToPointsHP({0}, QsArray<int>{0, 1}, QsArray<int>{0}, out, nullptr));
  EXPECT_EQ(ints(out), (std::vector<int>{3}));
}

// An empty target takes the added values with their repeat. Once it has content, known values are
// skipped: of 5, 3, 0 only 5 and 0 are appended. An empty addition changes nothing, whatever size
// is given.
TEST(VxSubSelAlgoTest, MergeWithScratchBuffer) {
  QsArray<int> target;
  VxSubSelAlgo::mergeIndicesHP(target, {3, 3}, -1);
  EXPECT_EQ(ints(target), (std::vector<int>{3, 3}));
  VxSubSelAlgo::mergeIndicesHP(target, {5, 3, 0}, -1);
  EXPECT_EQ(ints(target), (std::vector<int>{3, 3, 5, 0}));
  VxSubSelAlgo::mergeIndicesHP(target, QsArray<int>(), 10);
  EXPECT_EQ(ints(target), (std::vector<int>{3, 3, 5, 0}));
}
