/*
 * Checks how edges given as point pairs are gathered into directed paths, into sets of connected
 * edges and into chains of points. Small edge lists go through the static calls, and the groups
 * that come back are flattened to nested vectors so that order and direction can be compared with
 * literals. One test instead re-orders a finished path to begin at a chosen edge.
 */
#include <gtest/gtest.h>

#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include <vector>

namespace {

QsArray<VxEdgeData> edgeList(std::vector<std::pair<int, int>> pairs) {
  QsArray<VxEdgeData> edges;
  for (auto [a, b] : pairs) edges.push_back(VxEdgeData(a, b));
  return edges;
}

// Paths as "index+" (forward) or "index-" (reversed) strings, one vector per group.
std::vector<std::vector<std::string>> describe(const KTGroup<DirIndex>& paths) {
  std::vector<std::vector<std::string>> out;
  const QsArray<int>& blocks = paths.getBlocks();
  // Blocks are offsets: group g covers blocks[g] up to but not including blocks[g + 1], so a lone
  // 0 means no groups.
  for (int g = 0; g + 1 < blocks.size(); ++g) {
    out.emplace_back();
    for (int k = blocks[g]; k < blocks[g + 1]; ++k) {
      const DirIndex& d = paths.getIndices()[k];
      out.back().push_back(std::to_string(d.getIndex()) + (d.getDir() ? "-" : "+"));
    }
  }
  return out;
}

std::vector<std::vector<int>> groupsOf(const KTGroup<int>& groups) {
  std::vector<std::vector<int>> out;
  for (const QsArray<int>& g : groups.getIndGroups()) out.emplace_back(g.vbegin(), g.vend());
  return out;
}

using Paths = std::vector<std::vector<std::string>>;

}  // namespace

TEST(VxGroupConnectedAlgoTest, EdgePaths) {
  struct Case {
    int numPoints;
    std::vector<std::pair<int, int>> edges;
    Paths expected;
  };
  // Directions can be checked by walking the points: in the triangle, 1- runs 2 to 1, 0- runs 1 to
  // 0 and 2+ runs 0 to 2, so the loop starts and ends at its highest point.
  const Case cases[] = {
      {3, {}, {}},
      {2, {{1, 0}}, {{"0+"}}},  // stored as (0, 1)
      {3, {{0, 1}, {1, 2}}, {{"0+", "1+"}}},
      {3, {{0, 1}, {1, 2}, {0, 2}}, {{"1-", "0-", "2+"}}},
      // A loop on 0, 1, 2 and a chain 3-4: the chain first.
      {5, {{0, 1}, {1, 2}, {0, 2}, {3, 4}}, {{"3+"}, {"1-", "0-", "2+"}}},
      // Two loops: the one with the higher top point first.
      {6, {{0, 1}, {1, 2}, {0, 2}, {3, 4}, {4, 5}, {3, 5}}, {{"4-", "3-", "5+"}, {"1-", "0-", "2+"}}},
  };
  for (const Case& c : cases) {
    KTGroup<DirIndex> paths;
    ASSERT_TRUE(VxGroupConnectedAlgo::findEdgePaths(c.numPoints, edgeList(c.edges), paths));
    EXPECT_EQ(describe(paths), c.expected);
    EXPECT_EQ(paths.getBlocks()[0], 0);
  }
  // The offsets {0, 5} act as a marker: point 0 has three edges, so the call returns false and
  // must leave both entries in place.
  KTGroup<DirIndex> untouched;
  untouched.getBlocksEdit() = {0, 5};
  QsArray<Vector3f> points(4);
  EXPECT_FALSE(VxGroupConnectedAlgo::findEdgePaths(points, edgeList({{0, 1}, {0, 2}, {0, 3}}), untouched));
  EXPECT_EQ(untouched.getBlocksEdit().size(), 2);
}

TEST(VxGroupConnectedAlgoTest, PermuteAndReverseFromFirst) {
  // A raw value is twice the index plus the direction bit, so 3 is edge 1 reversed and 4 is edge 2
  // forward.
  auto run = [](std::vector<int> raws, bool closed, int edge) {
    QsArray<DirIndex> path;
    for (int r : raws) path.push_back(DirIndex::fromRaw(r));
    bool found = VxGroupConnectedAlgo::permuteAndReverseFromFirst(path.begin(), path.end(), closed, edge);
    std::vector<int> out;
    for (const DirIndex& d : path) out.push_back(d.getRaw());
    return std::make_pair(found, out);
  };
  // The loop [1 reversed, 0 reversed, 2 forward].
  EXPECT_EQ(run({3, 1, 4}, true, 0), std::make_pair(true, std::vector<int>{0, 2, 5}));
  // Edge 2 already runs forward, so the loop is only rotated. For edge 0 above, the whole loop was
  // turned, flipping each direction: 1-, 0-, 2+ became 0+, 1+, 2-.
  EXPECT_EQ(run({3, 1, 4}, true, 2), std::make_pair(true, std::vector<int>{4, 3, 1}));
  // The open path [3 forward, 4 reversed].
  EXPECT_EQ(run({6, 9}, false, 4), std::make_pair(true, std::vector<int>{8, 7}));
  EXPECT_EQ(run({6, 9}, false, 3), std::make_pair(true, std::vector<int>{6, 9}));
  EXPECT_EQ(run({6, 9}, false, 5), std::make_pair(false, std::vector<int>{6, 9}));
  EXPECT_FALSE(VxGroupConnectedAlgo::permuteAndReverseFromFirst(nullptr, nullptr, true, 0));
}

// Edge sets: the exact union, whatever the edge order.
TEST(VxGroupConnectedAlgoTest, ConnectedEdgeSets) {
  KTGroup<int> groups;
  VxGroupConnectedAlgo::findEdgePaths(edgeList({}), 3, groups);
  EXPECT_EQ(groups.getNumGroups(), 0);
  EXPECT_EQ(groups.getBlocks().size(), 1);
  VxGroupConnectedAlgo::findEdgePaths(edgeList({{1, 2}, {0, 1}, {2, 3}}), 4, groups);
  EXPECT_EQ(groupsOf(groups), (std::vector<std::vector<int>>{{0, 1, 2}}));
  // Edges 1 and 3 join points 0, 1, 2, and edges 0 and 2 join points 3, 4, 5. The result replaces
  // the group left by the call before.
  VxGroupConnectedAlgo::findEdgePaths(edgeList({{4, 5}, {0, 1}, {3, 5}, {1, 2}}), 6, groups);
  EXPECT_EQ(groupsOf(groups), (std::vector<std::vector<int>>{{1, 3}, {0, 2}}));
}

TEST(VxGroupConnectedAlgoTest, BiggestPolylines) {
  struct Case {
    std::vector<std::pair<int, int>> edges;
    std::vector<std::vector<int>> chains;
  };
  // Chains list points, not edges, and a loop repeats its first point at the end: 0, 1, 2, 0.
  const Case cases[] = {
      {{}, {}},
      {{{0, 1}, {1, 2}}, {{0, 1, 2}}},
      {{{0, 1}, {1, 2}, {0, 2}}, {{0, 1, 2, 0}}},
      // A T: the first chain starts at the branch point 1 and runs out on one arm; the next
      // starts at an arm's end and crosses the branch point.
      {{{0, 1}, {1, 2}, {1, 3}}, {{1, 0}, {2, 1, 3}}},
  };
  for (const Case& c : cases) {
    KTGroup<int> chains;
    EXPECT_TRUE(VxGroupConnectedAlgo::buildBiggestPolylinesFromEdges(edgeList(c.edges), chains, -1));
    EXPECT_EQ(groupsOf(chains), c.chains);
  }
}
