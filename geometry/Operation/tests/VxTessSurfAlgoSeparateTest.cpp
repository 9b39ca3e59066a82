/*
 * Checks that VxTessSurfAlgo::separateSelectedFaces cuts a selection loose by giving it copies of
 * its points. Small meshes with known numbering are cut in place and read back through point
 * counts, loops and the old-to-new map. The edge and edge-to-face tables come from the same mesh
 * and describe it before the cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/QsBoolArray.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

TEST(VxTessSurfAlgoSeparateTest, TheSelectedFaceOfACubeGetsItsOwnCorners) {
  auto m = SM::unitCube();
  QsBoolArray sel(6, false);
  sel.set(1);
  QsArray<int> map;
  ASSERT_TRUE(VxTessSurfAlgo::separateSelectedFaces(m->fs, nullptr, &m->edges(), &m->edgeFaces(), sel, &map));
  EXPECT_EQ(m->fs.m_points.size(), 12);
  EXPECT_EQ(m->fs.getNumFaces(), 6);
  // The map is indexed by old point and names the copy, or -1 where none was made. Copies of a
  // cube's points start at 8.
  for (int p : {4, 5, 6, 7}) EXPECT_GE(map[p], 8) << p;
  for (int p : {0, 1, 2, 3}) EXPECT_EQ(map[p], -1) << p;
  const int* top = m->fs.getPtrVertices(1, 0);
  EXPECT_EQ((V(top, top + 4)), (V{map[4], map[5], map[7], map[6]}));
  const int* front = m->fs.getPtrVertices(2, 0);
  EXPECT_EQ((V(front, front + 4)), (V{0, 1, 5, 4}));
}

TEST(VxTessSurfAlgoSeparateTest, SelectingEverythingOrBadInputChangesNothing) {
  auto m = SM::unitCube();
  const VxFaceSetData before(m->fs);
  const QsBoolArray all(6, true);
  // With no unselected neighbour there is nothing to part from, so the call succeeds without
  // copying.
  ASSERT_TRUE(VxTessSurfAlgo::separateSelectedFaces(m->fs, nullptr, &m->edges(), &m->edgeFaces(), all, nullptr));
  EXPECT_EQ(list(m->fs.m_vertices), list(before.m_vertices));
  EXPECT_EQ(m->fs.m_points.size(), 8);

  const QsBoolArray shortSelection(5, true);
  EXPECT_FALSE(
      VxTessSurfAlgo::separateSelectedFaces(m->fs, nullptr, &m->edges(), &m->edgeFaces(), shortSelection, nullptr));
  EXPECT_FALSE(VxTessSurfAlgo::separateSelectedFaces(m->fs, nullptr, &m->edges(), &m->edgeFaces(), QsArray<int>{99},
                                                     all, nullptr));
  EXPECT_FALSE(VxTessSurfAlgo::separateSelectedFaces(m->fs, nullptr, nullptr, &m->edgeFaces(), all, nullptr));
  EXPECT_EQ(list(m->fs.m_vertices), list(before.m_vertices));
  EXPECT_EQ(m->fs.m_points.size(), 8);
}

TEST(VxTessSurfAlgoSeparateTest, AFaceOnTheOpenBorderCopiesItsBorderPointsToo) {
  auto m = SM::grid(2, 1);  // faces (0 1 4 3) and (1 2 5 4)
  QsBoolArray sel(2, false);
  sel.set(1);
  QsArray<int> map;
  ASSERT_TRUE(VxTessSurfAlgo::separateSelectedFaces(m->fs, nullptr, &m->edges(), &m->edgeFaces(), sel, &map));
  // Points 2 and 5 lie on face 1 alone, yet are copied like the shared 1 and 4: 6 + 4 = 10.
  EXPECT_EQ(m->fs.m_points.size(), 10);
  const int* s = m->fs.getPtrVertices(1, 0);
  for (int k = 0; k < 4; ++k) EXPECT_GE(s[k], 6);
  for (int p : {0, 3}) EXPECT_EQ(map[p], -1);
}
