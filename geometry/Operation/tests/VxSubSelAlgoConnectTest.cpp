/*
 * Checks the parts of VxSubSelAlgo that join selected faces or edges across a mesh, and those that
 * build rings around selected edges. The connect calls take a selection as bits plus the topology
 * caches, and return the joined selection as bits with an optional rank array giving each
 * element's place along its strip. The ring tests run in two steps: rings are computed first, then
 * grouped by the selected edges they turn around. Grid points are numbered row by row, so a grid
 * five faces wide has points 0 to 5 in its first row and 6 to 11 in the second.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <algorithm>

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

TEST(VxSubSelAlgoConnectTest, FacesAlongAStrip) {
  auto m = SM::grid(5, 1);
  QsBoolArray out;
  QsArray<int> rank;
  ASSERT_TRUE(VxSubSelAlgo::connectFaces(out, SM::bits({0, 4}), &rank, m->fs, m->edges(), m->faceEdges(),
                                         m->edgeFaces()));
  EXPECT_EQ(SM::setBits(out), V({0, 1, 2, 3, 4}));
  ASSERT_EQ(rank.size(), 5);
  // The faces between inner edges are numbered along the strip.
  const V inner = {rank[1], rank[2], rank[3]};
  // Either direction is accepted, as the end from which the strip is numbered is not fixed.
  EXPECT_TRUE(inner == V({0, 1, 2}) || inner == V({2, 1, 0}));
  // The selected end face is part of the result but gets no rank.
  EXPECT_EQ(rank[0], -1);

  // A selected face whose rings meet nothing adds nothing.
  QsBoolArray alone;
  // The call still returns true, so true does not mean that anything was added. The rank array may
  // be null.
  ASSERT_TRUE(
      VxSubSelAlgo::connectFaces(alone, SM::bits({2}), nullptr, m->fs, m->edges(), m->faceEdges(), m->edgeFaces()));
  EXPECT_EQ(alone.size(), 0);
}

// Face 3 meets face 0 two faces away and face 8 five faces away: only the shorter strip is
// added. Faces 8 and 9 touch, so that their own strips towards face 3 are dropped for the
// shorter ones between them.
TEST(VxSubSelAlgoConnectTest, FacesAlongTheShorterStripOnly) {
  auto m = SM::grid(10, 1);
  QsBoolArray out;
  ASSERT_TRUE(VxSubSelAlgo::connectFaces(out, SM::bits({0, 3, 8, 9}), nullptr, m->fs, m->edges(), m->faceEdges(),
                                         m->edgeFaces()));
  // Faces 1 and 2 fill the gap between 0 and 3; faces 4 to 7, between 3 and 8, stay out.
  EXPECT_EQ(SM::setBits(out), V({0, 1, 2, 3, 8, 9}));
}

TEST(VxSubSelAlgoConnectTest, EdgesAlongRingsAndLoops) {
  auto m = SM::grid(5, 1);
  int r[6];
  // r[k] is the rung from point k to point 6 + k above it; the six rungs together form one ring
  // across the strip.
  for (int k = 0; k < 6; ++k) r[k] = m->edge(k, 6 + k);
  QsBoolArray out;
  QsArray<int> rank;
  // The last argument chooses the way of connecting: 0 follows rings across faces, 1 follows loops
  // along edges, and 2, used further down, searches paths through points.
  ASSERT_TRUE(VxSubSelAlgo::connectEdges(out, SM::bits({r[1], r[4]}), &rank, m->fs, &m->faceEdges(), &m->edgeFaces(),
                                         &m->edges(), nullptr, 0));
  V rungs = {r[1], r[2], r[3], r[4]};
  // Edge numbers need not grow with k, whereas setBits lists them in ascending order, so the
  // expected list is sorted.
  std::sort(rungs.begin(), rungs.end());
  EXPECT_EQ(SM::setBits(out), rungs);
  const V ranks = {rank[r[1]], rank[r[2]], rank[r[3]], rank[r[4]]};
  EXPECT_TRUE(ranks == V({0, 1, 2, 3}) || ranks == V({3, 2, 1, 0}));
  EXPECT_EQ(rank[r[0]], -1);

  // Ranks of rings are counted over the edge list: without it nothing is done.
  QsBoolArray untouched = SM::bits({2});
  QsArray<int> noRank = {5};
  EXPECT_FALSE(VxSubSelAlgo::connectEdges(untouched, SM::bits({r[1], r[4]}), &noRank, m->fs, &m->faceEdges(),
                                          &m->edgeFaces(), nullptr, nullptr, 0));
  EXPECT_EQ(SM::setBits(untouched), V({2}));
  EXPECT_EQ(list(noRank), V({5}));
  // Loops need the edge list even when no ranks are asked for.
  EXPECT_FALSE(VxSubSelAlgo::connectEdges(untouched, SM::bits({r[1]}), nullptr, m->fs, &m->faceEdges(),
                                          &m->edgeFaces(), nullptr, nullptr, 1));
  // Rings need the edges of each face, so a null there is refused.
  EXPECT_FALSE(VxSubSelAlgo::connectEdges(untouched, SM::bits({r[1]}), nullptr, m->fs, nullptr, &m->edgeFaces(),
                                          &m->edges(), nullptr, 0));
  // Paths need the edges at each point. The null face caches are not the reason for the refusal,
  // since FrontPaths succeeds without them.
  EXPECT_FALSE(
      VxSubSelAlgo::connectEdges(untouched, SM::bits({r[1]}), nullptr, m->fs, nullptr, nullptr, &m->edges(), nullptr, 2));
  EXPECT_EQ(SM::setBits(untouched), V({2}));

  QsBoolArray line;
  QsArray<int> lineRank;
  ASSERT_TRUE(VxSubSelAlgo::connectEdges(line, SM::bits({m->edge(0, 1), m->edge(3, 4)}), &lineRank, m->fs,
                                         &m->faceEdges(), &m->edgeFaces(), &m->edges(), nullptr, 1));
  // The two selected edges, 0-1 and 3-4, lie on the same border; the loop fills in 1-2 and 2-3
  // between them.
  const V along = {m->edge(0, 1), m->edge(1, 2), m->edge(2, 3), m->edge(3, 4)};
  V border = along;
  std::sort(border.begin(), border.end());
  EXPECT_EQ(SM::setBits(line), border);
  // Each edge's place along its path, from the path's lower-numbered end.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lineRank[along[k]], k);
  // Edge 4-5 continues the same border but lies beyond the last selected edge, so it is neither
  // added nor ranked.
  EXPECT_EQ(lineRank[m->edge(4, 5)], -1);
  // Nothing to reach: false.
  QsBoolArray none;
  // Unlike connectFaces, which returns true for a lone face, a lone rung makes this call return
  // false.
  EXPECT_FALSE(VxSubSelAlgo::connectEdges(none, SM::bits({r[2]}), nullptr, m->fs, &m->faceEdges(), &m->edgeFaces(),
                                          &m->edges(), nullptr, 0));
}

TEST(VxSubSelAlgoConnectTest, FrontPaths) {
  auto m = SM::grid(3, 1);
  const int e01 = m->edge(0, 1), e12 = m->edge(1, 2), e23 = m->edge(2, 3);
  // Starts with an edge that belongs to neither result, to show that a successful connection
  // replaces the old bits instead of adding to them.
  QsBoolArray out = SM::bits({m->edge(4, 5)});
  ASSERT_TRUE(VxSubSelAlgo::connectEdges(out, SM::bits({e01, e12}), nullptr, m->fs, nullptr, nullptr, &m->edges(),
                                         &m->pointEdges(), 2));
  // These two edges already share point 1, so the path between them adds nothing.
  V pair = {e01, e12};
  std::sort(pair.begin(), pair.end());
  EXPECT_EQ(SM::setBits(out), pair);
  ASSERT_TRUE(VxSubSelAlgo::connectEdges(out, SM::bits({e01, e23}), nullptr, m->fs, nullptr, nullptr, &m->edges(),
                                         &m->pointEdges(), 2));
  // Edges 0-1 and 2-3 do not touch; the shortest way from point 1 to point 2 is edge 1-2, which
  // completes the chain.
  V chain = {e01, e12, e23};
  std::sort(chain.begin(), chain.end());
  EXPECT_EQ(SM::setBits(out), chain);
  // One selected edge: nothing meets, nothing changes.
  QsBoolArray kept = SM::bits({1});
  ASSERT_TRUE(VxSubSelAlgo::connectEdges(kept, SM::bits({e12}), nullptr, m->fs, nullptr, nullptr, &m->edges(),
                                         &m->pointEdges(), 7));
  EXPECT_EQ(SM::setBits(kept), V({1}));

  QsArray<int> path = {9};
  // The array links each entry to the one before it, with -1 as the end. From 5 the walk goes to 3
  // and stops there, and the entries are appended after the 9 already in the path.
  findPath(path, {-1, -1, -1, -1, -1, 3}, 5);
  EXPECT_EQ(list(path), V({9, 5, 3}));
  path.clear();
  // Entry 0 links to 1 and 1 back to 0, so following the links without a limit would never finish.
  findPath(path, {1, 0}, 0);  // a cycle ends
  EXPECT_LE(path.size(), 3);
}

TEST(VxSubSelAlgoConnectTest, RingsTurningAroundAnInteriorEdge) {
  auto m = SM::grid(3, 3);
  const int e = m->edge(5, 6);
  QsArray<QsArray<VxSubSelAlgo::RTAEItem>> rings;
  ASSERT_TRUE(VxSubSelAlgo::computeRingsTurningAroundEdges(rings, SM::bits({e}), m->fs, m->edges(), m->pointFaces(),
                                                           m->edgeFaces(), m->faceEdges(), false));
  // Edge 5-6 is interior and has a face on either side, which gives two open rings.
  ASSERT_EQ(rings.size(), 2);
  for (const auto& ring : rings) {
    ASSERT_EQ(ring.size(), 2);
    EXPECT_TRUE(ring[0].isEdge && ring[1].isEdge);
    // One unselected edge at each end point, each directed away from it.
    std::vector<int> starts = {VxEdgesCacheData::getStart(ring[0].first, m->edges()),
                               VxEdgesCacheData::getStart(ring[1].first, m->edges())};
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, V({5, 6}));
  }
  // Both rings turn around the same selected edge, so they fall into a single group. Groups hold
  // indices into rings, and groupEdges holds the selected edges of the matching group.
  QsArray<QsArray<int>> groups, groupEdges;
  ASSERT_TRUE(VxSubSelAlgo::groupRingsTurningAroundEdges(groups, groupEdges, rings, SM::bits({e}), m->edges()));
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(list(groups[0]), V({0, 1}));
  EXPECT_EQ(list(groupEdges[0]), V({e}));

  // Wrapping the ends: one closed ring, every other edge at both end points.
  ASSERT_TRUE(VxSubSelAlgo::computeRingsTurningAroundEdges(rings, SM::bits({e}), m->fs, m->edges(), m->pointFaces(),
                                                           m->edgeFaces(), m->faceEdges(), true));
  ASSERT_EQ(rings.size(), 1);
  // Points 5 and 6 each have four edges, one of them the selected edge itself. That leaves 3 + 3 =
  // 6 ring items, and the first is repeated at the end to close the ring, which makes 7.
  ASSERT_EQ(rings[0].size(), 7);
  EXPECT_TRUE(rings[0][0] == rings[0][6]);
}

TEST(VxSubSelAlgoConnectTest, CornerEntryAndFailure) {
  auto m = SM::grid(3, 3);
  // The two edges meet at point 6 and are both sides of the same face. Inside that bend no
  // unselected edge leaves point 6, so the ring there needs a corner item in place of an edge;
  // outside the bend, edges 6-2 and 6-7 are available.
  const QsBoolArray corner = SM::bits({m->edge(5, 6), m->edge(6, 10)});
  QsArray<QsArray<VxSubSelAlgo::RTAEItem>> rings;
  ASSERT_TRUE(VxSubSelAlgo::computeRingsTurningAroundEdges(rings, corner, m->fs, m->edges(), m->pointFaces(),
                                                           m->edgeFaces(), m->faceEdges(), false));
  int corners = 0;
  for (const auto& ring : rings)
    for (const VxSubSelAlgo::RTAEItem& item : ring) {
      if (item.isEdge) continue;
      ++corners;
      // A corner item stores the two edges that meet there, both directed away from the shared
      // point.
      EXPECT_EQ(VxEdgesCacheData::getStart(item.first, m->edges()), 6);
      EXPECT_EQ(VxEdgesCacheData::getStart(item.second, m->edges()), 6);
    }
  EXPECT_EQ(corners, 1);

  // Three triangles share edge 0-1. The selected edge 0-2 belongs to just one of them, but turning
  // around its end point 0 runs into the shared edge, where there is no single next face, and the
  // call returns false.
  auto fin = SM::fromLoops(5, {{{0, 1, 2}}, {{1, 0, 3}}, {{0, 1, 4}}});
  EXPECT_FALSE(VxSubSelAlgo::computeRingsTurningAroundEdges(rings, SM::bits({fin->edge(0, 2)}), fin->fs, fin->edges(),
                                                            fin->pointFaces(), fin->edgeFaces(), fin->faceEdges(),
                                                            false));
}
