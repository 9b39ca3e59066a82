/*
 * Checks the tree that groups the faces of a mesh level by level, by merging groups that share
 * edges. init() makes the first level, one group per face with links between neighbours; each
 * mergeNextLevel() adds a coarser level above, until no links are left to merge. The groups of a
 * level form a list, and merged groups point to their parent. Further tests cover the memory
 * counts and the links on their own.
 */
#include "kernel/KFaceTree.h"

#include "core/Vector3f.h"
#include "kernel/KFSData.h"
#include "kernel/KFSTopoCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kGroupBytes = static_cast<int>(sizeof(KFaceGroup));
constexpr int kLinkBytes = static_cast<int>(sizeof(KFaceGroupEdge));

// A face set of one loop per face, with its topology, ready for KFaceTree::init.
class Mesh {
public:
  // Both tables start with 0 and get an end entry for each face. After one triangle, loops are {0,
  // 3} and faces {0, 1}. The topology is built last because it reads the finished tables.
  Mesh(int numPoints, const std::vector<std::vector<int>>& faces) {
    m_data.getPoints().resize(numPoints);
    m_data.getFaces().push_back(0);
    m_data.getLoops().push_back(0);
    for (const std::vector<int>& face : faces) {
      for (int p : face) m_data.getIndices().push_back(p);
      m_data.getLoops().push_back(m_data.getIndices().size());
      m_data.getFaces().push_back(m_data.getLoops().size() - 1);
    }
    m_topo.build_E_F2E_E2F(m_data);
  }

  // As quads without a faces array when `asQuads` (every face must then have 4 corners).
  void initTree(KFaceTree& tree, bool asQuads = false) const {
    // Empty faces and loops arrays make init() split the corner indices into fours. The tests
    // often call this on a temporary Mesh that is gone afterwards, so merging has to work from
    // what init() stored in the tree.
    const QsArray<int> none;
    tree.init(m_data.getPoints(), asQuads ? none : m_data.getFaces(), asQuads ? none : m_data.getLoops(),
              m_data.getIndices(), m_topo.getEdges(), m_topo.getCornerEdges(), m_topo.getEdgeToFacesGroups(),
              m_topo.getEdgeToFacesIndices(), nullptr);
  }

private:
  KFSData m_data;
  KFSTopoCache m_topo;
};

// A strip of three quads, face i on points 2i, 2i+1, 2i+3, 2i+2.
Mesh quadStrip3() { return Mesh(8, {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}}); }

QsArray<int> facesOf(const KFaceGroup* group) {
  QsArray<int> faces;
  group->buildFacesInGroup(faces);
  return faces;
}

TEST(FaceTreeTest, SingleFaceMakesOneLevelThatCannotMerge) {
  KFaceTree tree;
  Mesh(3, {{0, 1, 2}}).initTree(tree);
  ASSERT_EQ(tree.getNumLevels(), 1);
  EXPECT_EQ(tree.getFirstLevelGroups()->getNumGroupsInLevel(), 1);
  EXPECT_EQ(facesOf(tree.getFirstLevelGroups()), (QsArray<int>{0}));
  // A lone group has no neighbour, so the call returns false and adds no level.
  EXPECT_FALSE(tree.mergeNextLevel());
  EXPECT_EQ(tree.getNumLevels(), 1);
}

TEST(FaceTreeTest, TwoAdjacentFacesMergeIntoOneGroup) {
  KFaceTree tree;
  Mesh(4, {{0, 1, 2}, {0, 2, 3}}).initTree(tree);
  ASSERT_EQ(tree.getNumLevels(), 1);
  const KFaceGroup* level0 = tree.getFirstLevelGroups();
  EXPECT_EQ(level0->getNumGroupsInLevel(), 2);
  // The level list starts with the highest face, which is also why the merged group lists its
  // faces as {1, 0}.
  EXPECT_EQ(level0->m_face, 1);
  EXPECT_EQ(level0->m_nextInLevel->m_face, 0);
  EXPECT_TRUE(level0->canMergeLevel());

  ASSERT_TRUE(tree.mergeNextLevel());
  ASSERT_EQ(tree.getNumLevels(), 2);
  const KFaceGroup* top = tree.getLastLevelGroups();
  EXPECT_EQ(top->getNumGroupsInLevel(), 1);
  // m_faceCount counts faces and m_mergedCount the groups joined from the level below; they agree
  // here only because those groups were single faces. m_face is -1 for a group that does not stand
  // for one face.
  EXPECT_EQ(top->m_faceCount, 2);
  EXPECT_EQ(top->m_mergedCount, 2);
  EXPECT_EQ(top->m_face, -1);
  EXPECT_EQ(facesOf(top), (QsArray<int>{1, 0}));
  // The lower level stays in place after the merge and is linked upwards.
  EXPECT_EQ(level0->m_parent, top);
  EXPECT_FALSE(top->canMergeLevel());
  EXPECT_FALSE(tree.mergeNextLevel());
}

TEST(FaceTreeTest, CornersWithoutFacesArrayAreReadAsQuads) {
  KFaceTree tree;
  Mesh(6, {{0, 1, 4, 3}, {1, 2, 5, 4}}).initTree(tree, true);
  ASSERT_EQ(tree.getNumLevels(), 1);
  // The eight corner indices give 8 / 4 = 2 faces.
  EXPECT_EQ(tree.getFirstLevelGroups()->getNumGroupsInLevel(), 2);
  ASSERT_TRUE(tree.mergeNextLevel());
  EXPECT_EQ(facesOf(tree.getLastLevelGroups()), (QsArray<int>{1, 0}));
}

TEST(FaceTreeTest, NoFacesMakeNoLevel) {
  KFaceTree tree;
  Mesh(0, {}).initTree(tree);
  EXPECT_EQ(tree.getNumLevels(), 0);
  EXPECT_EQ(tree.getLastLevelGroups(), nullptr);
  EXPECT_FALSE(tree.mergeNextLevel());
  // An empty faces array whose corners are not quads has no face either.
  Mesh(3, {{0, 1, 2}}).initTree(tree, true);
  EXPECT_EQ(tree.getNumLevels(), 0);
}

TEST(FaceTreeTest, UsedSpaceCountsGroupsAndLinks) {
  KFaceTree tree;
  EXPECT_EQ(tree.getUsedSpace(), 0);
  quadStrip3().initTree(tree);
  // Three groups, two links (faces 0-1 and 1-2).
  EXPECT_EQ(tree.getUsedSpace(), 3 * kGroupBytes + 2 * kLinkBytes);
  // Only a lower bound is certain, since the total also includes reserved space that is not in
  // use.
  EXPECT_GE(tree.getTotalSpace(), tree.getUsedSpace());
  // Merging makes groups but only moves links.
  ASSERT_TRUE(tree.mergeNextLevel());
  const int groups = tree.getLastLevelGroups()->getNumGroupsInLevel();
  // The level of three groups remains and the new ones are added to it. The link count stays at
  // two because links are carried over to the merged groups, not copied.
  EXPECT_EQ(tree.getUsedSpace(), (3 + groups) * kGroupBytes + 2 * kLinkBytes);
  tree.clear();
  EXPECT_EQ(tree.getNumLevels(), 0);
  EXPECT_EQ(tree.getUsedSpace(), 0);
}

// Every face appears exactly once among the groups of every level, and face counts add up.
void expectLevelsPartitionFaces(const KFaceTree& tree, int numFaces, int maximum) {
  for (int level = 0; level < tree.getNumLevels(); ++level) {
    // Counted afresh for each level: a face left out gives 0 and a face in two groups gives 2, so
    // a count of 1 everywhere proves a partition.
    std::vector<int> seen(numFaces, 0);
    for (const KFaceGroup* g = tree.getFaceGroups(level); g; g = g->m_nextInLevel) {
      const QsArray<int> faces = facesOf(g);
      EXPECT_EQ(faces.size(), g->m_faceCount);
      for (int f : faces) ++seen[f];
      // The first level is not the result of a merge, and a maximum of -1 means that there is no
      // limit to check.
      if (level > 0 && maximum != -1) {
        EXPECT_LE(g->m_mergedCount, maximum) << "level " << level;
      }
    }
    for (int f = 0; f < numFaces; ++f) EXPECT_EQ(seen[f], 1) << "level " << level << " face " << f;
  }
}

TEST(FaceTreeTest, MergeAllLevelsEndsWithOneGroupPerConnectedPart) {
  struct Case {
    int maximum;
  } cases[] = {{-1}, {2}, {3}};
  for (const Case& c : cases) {
    // A 6 x 6 grid and one separate triangle (face 36).
    std::vector<std::vector<int>> faces;
    // The grid has 7 points per row, 0 to 48 in all, so the triangle on 49 to 51 shares no point
    // with it. It can never merge, yet has to be carried into each level for the partition to
    // hold.
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) faces.push_back({i * 7 + j, i * 7 + j + 1, (i + 1) * 7 + j + 1, (i + 1) * 7 + j});
    faces.push_back({49, 50, 51});
    KFaceTree tree;
    // Set before the merging starts, as the limit applies to how many groups one merge may join.
    tree.setNumMaxGroups(c.maximum);
    EXPECT_EQ(tree.getNumMaxGroups(), c.maximum);
    Mesh(52, faces).initTree(tree);
    tree.mergeAllLevels();
    expectLevelsPartitionFaces(tree, 37, c.maximum);
    const KFaceGroup* last = tree.getLastLevelGroups();
    EXPECT_FALSE(last->canMergeLevel());
    EXPECT_EQ(last->getNumGroupsInLevel(), 2) << "maximum " << c.maximum;
    if (c.maximum != -1) {
      // With at most 3 groups per merge, the 36 grid faces leave at least 12 groups after one
      // step, so one merged level cannot be enough.
      EXPECT_GT(tree.getNumLevels(), 2);
    }
  }
}

TEST(FaceTreeTest, LonelyFacesStayAlone) {
  KFaceTree tree;
  Mesh(9, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}).initTree(tree);
  // No two triangles share an edge, so there is no link to merge along and mergeAllLevels() stops
  // at once with the first level.
  EXPECT_FALSE(tree.getFirstLevelGroups()->canMergeLevel());
  tree.mergeAllLevels();
  EXPECT_EQ(tree.getNumLevels(), 1);
}

TEST(FaceTreeTest, MaximumBelowTwoMergesNothing) {
  // A merge needs two groups, so these limits rule it out although the strip has neighbours.
  // mergeAllLevels() still has to end.
  for (int maximum : {0, 1}) {
    KFaceTree tree;
    tree.setNumMaxGroups(maximum);
    quadStrip3().initTree(tree);
    EXPECT_FALSE(tree.mergeNextLevel());
    tree.mergeAllLevels();
    EXPECT_EQ(tree.getNumLevels(), 1);
  }
}

TEST(FaceTreeTest, InitAgainReusesTheBlocks) {
  KFaceTree tree;
  quadStrip3().initTree(tree);
  tree.mergeAllLevels();
  const int total = tree.getTotalSpace();
  quadStrip3().initTree(tree);
  // The second init() discards the merged levels, and the equal total shows that the memory of the
  // first run is used again.
  EXPECT_EQ(tree.getNumLevels(), 1);
  EXPECT_EQ(tree.getTotalSpace(), total);
}

TEST(FaceGroupEdgeTest, ConnectPushesAtTheHeadAndDisconnectUnlinks) {
  KFaceGroup a, b, c;
  KFaceGroupEdge ab, ac;
  // One link object has two ends, one in each group's list. An end names the group on the other
  // side and points back to its link, so a merge can reach either neighbour from the list.
  ab.connect(&a, &b);
  ac.connect(&a, &c);
  // a's list holds the newest link first.
  ASSERT_NE(a.m_adjacency, nullptr);
  EXPECT_EQ(a.m_adjacency->m_group, &c);
  EXPECT_EQ(a.m_adjacency->m_next->m_group, &b);
  EXPECT_EQ(b.m_adjacency->m_group, &a);
  EXPECT_EQ(b.m_adjacency->m_edge, &ab);

  // Removes both ends at once. In a's list this end is the last one, behind the newer link to c,
  // so that link has to remain as head with nothing after it.
  ab.disconnect();
  EXPECT_EQ(b.m_adjacency, nullptr);
  ASSERT_NE(a.m_adjacency, nullptr);
  EXPECT_EQ(a.m_adjacency->m_group, &c);
  EXPECT_EQ(a.m_adjacency->m_next, nullptr);
  // The ends are reset to null as well, which lets a repeated disconnect() find nothing to unlink.
  EXPECT_EQ(ab.m_toFirst.m_group, nullptr);
  EXPECT_EQ(ab.m_toSecond.m_link, nullptr);
  ab.disconnect();  // already unlinked: nothing happens
  // Here the end is the head and sole entry of both lists, so both heads become null.
  ac.disconnect();
  EXPECT_EQ(a.m_adjacency, nullptr);
  EXPECT_EQ(c.m_adjacency, nullptr);
}

}  // namespace
