/*
 * Checks the index-list helpers of VxSubSelAlgo, which collect neighbours, merge lists and remove
 * duplicates in order of first appearance. Duplicates are found with a marker buffer that the
 * caller passes or that the call makes itself when given a size or -1. The same expected lists are
 * compared for both forms, so the state of the buffer on entry must not affect the result.
 */
#include <gtest/gtest.h>

#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

// Every collecting form with a clean buffer, a buffer full of ones and a scratch buffer sized
// from the indices.
TEST(VxSubSelAlgoHPTest, CollectingForms) {
  auto m = SM::grid(3, 3);
  const VxFaceSetData& fs = m->fs;
  const QsArray<int>& p2fOffsets = m->pointFaces().m_offsets;
  const QsArray<int>& p2f = m->pointFaces().m_list;
  const QsArray<int>& e2fOffsets = m->edgeFaces().m_offsets;
  const QsArray<DirIndex>& e2f = m->edgeFaces().m_faces;
  const QsArray<DirIndex>& faceEdges = m->faceEdges().m_entries;
  // The copy keeps the vertex array and makes the face and loop arrays useless. The quad forms
  // take neither, since face f simply owns slots 4f to 4f + 3; face 4 is slots 16 to 19.
  VxFaceSetData quads(fs);
  quads.m_faces = {0};
  quads.m_loops = {0};
  quads.m_allQuads = true;
  const QsArray<int> edgeList = {m->edge(5, 6), m->edge(1, 5), m->edge(9, 10)};
  // Point 5 touches faces 0, 1, 3, 4 and point 6 touches 1, 2, 4, 5. Faces 1 and 4 are already
  // listed, so just 2 and 5 are appended.
  const V facesOfPoints = {0, 1, 3, 4, 2, 5};
  // Edge (5, 6) gives faces 1 and 4, edge (1, 5) adds 0 and edge (9, 10) adds 7. The order follows
  // the given edges, not the face numbers.
  const V facesOfEdges = {1, 4, 0, 7};
  // Face 4 comes first with 5, 6, 10, 9. Face 0 has corners 0, 1, 5, 4, and its 5 is skipped as a
  // repeat.
  const V pointsOfFaces = {5, 6, 10, 9, 0, 1, 4};
  const V edgesOfFaces = {m->edge(5, 6), m->edge(6, 10), m->edge(9, 10), m->edge(5, 9), m->edge(0, 1),
                          m->edge(1, 5), m->edge(4, 5), m->edge(0, 4)};
  for (int fill : {0, 1, -1}) {
    SCOPED_TRACE(fill);
    // One mark per element index is needed; 64 is ample for the 24 edges, 16 points and 9 faces of
    // this grid. The buffer is not reset between the calls below, so marks left by one call must
    // not disturb the next.
    std::vector<char> marks(64, char(fill));
    QsArray<int> out;
    if (fill >= 0) {
      ASSERT_TRUE(VxSubSelAlgo::getFacesAdjacentToPointsHP({5, 6}, p2fOffsets, p2f, out, marks.data()));
    } else {
      VxSubSelAlgo::getFacesAdjacentToPointsHP({5, 6}, p2fOffsets, p2f, out, -1);
    }
    EXPECT_EQ(list(out), facesOfPoints);
    if (fill >= 0)
      ASSERT_TRUE(VxSubSelAlgo::getFacesAdjacentToEdgesHP(edgeList, e2fOffsets, e2f, out, marks.data()));
    else
      VxSubSelAlgo::getFacesAdjacentToEdgesHP(edgeList, e2fOffsets, e2f, out, -1);
    EXPECT_EQ(list(out), facesOfEdges);
    for (bool quadForm : {false, true}) {
      if (fill >= 0 && quadForm) {
        ASSERT_TRUE(VxSubSelAlgo::getPointsInFacesHP({4, 0}, quads.m_vertices, out, marks.data()));
      } else if (fill >= 0) {
        ASSERT_TRUE(VxSubSelAlgo::getPointsInFacesHP({4, 0}, fs.m_faces, fs.m_loops, fs.m_vertices, out,
                                                     marks.data()));
      } else if (quadForm) {
        VxSubSelAlgo::getPointsInFacesHP({4, 0}, quads.m_vertices, out, -1);
      } else {
        VxSubSelAlgo::getPointsInFacesHP({4, 0}, fs.m_faces, fs.m_loops, fs.m_vertices, out, -1);
      }
      EXPECT_EQ(list(out), pointsOfFaces);
      if (fill >= 0 && quadForm)
        ASSERT_TRUE(VxSubSelAlgo::getEdgesInFacesHP({4, 0}, faceEdges, out, marks.data()));
      else if (fill >= 0)
        ASSERT_TRUE(VxSubSelAlgo::getEdgesInFacesHP({4, 0}, fs.m_faces, fs.m_loops, faceEdges, out, marks.data()));
      else if (quadForm)
        VxSubSelAlgo::getEdgesInFacesHP({4, 0}, faceEdges, out, -1);
      else
        VxSubSelAlgo::getEdgesInFacesHP({4, 0}, fs.m_faces, fs.m_loops, faceEdges, out, -1);
      EXPECT_EQ(list(out), edgesOfFaces);
    }
  }
  // A null buffer is refused before the output is touched, hence the 3 is still there.
  QsArray<int> out = {3};
  EXPECT_FALSE(VxSubSelAlgo::getFacesAdjacentToEdgesHP(edgeList, e2fOffsets, e2f, out, nullptr));
  EXPECT_FALSE(VxSubSelAlgo::getEdgesInFacesHP({0}, faceEdges, out, nullptr));
  EXPECT_EQ(list(out), V({3}));
  // An empty face list is not a failure: the old content of the output is cleared.
  VxSubSelAlgo::getEdgesInFacesHP(QsArray<int>(), faceEdges, out, -1);
  EXPECT_EQ(list(out), V());
}

// Merging removes repeats from the added part only. In the first case 2 is already present, 7 is
// taken once and 1 is new, while the double 4 of the target remains. An empty target takes the
// added list as it is, so 3, 3 keeps its repeat.
TEST(VxSubSelAlgoHPTest, MergeAndUnique) {
  struct Case {
    V target, added, merged;
  } cases[] = {{{4, 4, 2}, {2, 7, 7, 1}, {4, 4, 2, 7, 1}}, {{}, {3, 3}, {3, 3}}, {{1}, {}, {1}}};
  for (const Case& c : cases) {
    std::vector<char> ones(16, 1);
    QsArray<int> target(c.target.data(), c.target.data() + c.target.size());
    const QsArray<int> added(c.added.data(), c.added.data() + c.added.size());
    ASSERT_TRUE(VxSubSelAlgo::mergeIndicesHP(target, added, ones.data()));
    EXPECT_EQ(list(target), c.merged);
  }
  for (int fill : {0, 1, -1}) {
    QsArray<int> values = {5, 1, 5, 2, 1};
    std::vector<char> marks(8, char(fill));
    if (fill >= 0)
      ASSERT_TRUE(VxSubSelAlgo::makeUniqueIndicesHP(values, marks.data()));
    else
      VxSubSelAlgo::makeUniqueIndicesHP(values, -1);
    EXPECT_EQ(list(values), V({5, 1, 2}));
  }
  QsArray<int> values = {2, 2};
  EXPECT_FALSE(VxSubSelAlgo::makeUniqueIndicesHP(values, nullptr));
  EXPECT_EQ(list(values), V({2, 2}));
  // The size is given here instead of -1; three marks are just enough for values 0 to 2.
  VxSubSelAlgo::makeUniqueIndicesHP(values, 3);
  EXPECT_EQ(list(values), V({2}));
}
