/*
 * Checks the walks of VxSubSelAlgo that go from edge to edge: rings across opposite edges of
 * faces, loops straight through points, and fans around one point. Walks come as ordered lists
 * from a single edge or as selections, with an optional rank that counts the steps from the
 * starting edge. The meshes are chosen for where a walk ends: back at its start, at a border, at a
 * triangle, or at an edge with three faces. The last test feeds in invalid indices and caches that
 * do not fit the mesh.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

TEST(VxSubSelAlgoWalkTest, RingAroundAClosedBand) {
  auto m = SM::band(4);
  const int r[4] = {m->edge(0, 4), m->edge(1, 5), m->edge(2, 6), m->edge(3, 7)};
  QsArray<int> ring;
  ASSERT_TRUE(VxSubSelAlgo::getEdgeRing(ring, r[0], true, m->fs, m->faceEdges(), m->edgeFaces()));
  // The list form repeats the starting edge at the end when the ring closes, which is how a caller
  // can tell it from an open one.
  EXPECT_EQ(list(ring), V({r[0], r[1], r[2], r[3], r[0]}));
  QsBoolArray sel;
  QsArray<int> rank;
  ASSERT_TRUE(VxSubSelAlgo::getEdgeRing(sel, SM::bits({r[0]}), &rank, m->fs, m->faceEdges(), m->edgeFaces()));
  V expected(r, r + 4);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SM::setBits(sel), expected);
  // On a closed ring the ranks follow one direction all the way round. Edge r[3] gets 3, although
  // it is also a direct neighbour of the start.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rank[r[k]], k);
}

// The strip is open, so the selection form walks from r[1] to both ends. One step back reaches
// r[0] with rank 1; forward come r[2] with 1 and r[3] with 2.
TEST(VxSubSelAlgoWalkTest, RingOnAnOpenStripRanksBothWays) {
  auto m = SM::grid(3, 1);
  const int r[4] = {m->edge(0, 4), m->edge(1, 5), m->edge(2, 6), m->edge(3, 7)};
  QsBoolArray sel;
  QsArray<int> rank;
  ASSERT_TRUE(VxSubSelAlgo::getEdgeRing(sel, SM::bits({r[1]}), &rank, m->fs, m->faceEdges(), m->edgeFaces()));
  V expected(r, r + 4);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SM::setBits(sel), expected);
  EXPECT_EQ(V({rank[r[0]], rank[r[1]], rank[r[2]], rank[r[3]]}), V({1, 0, 1, 2}));
}

// From (0, 3) the quad leads to (1, 4). The next face is a triangle, which has no opposite edge,
// so the walk ends there and still counts as a success with the edge it reached.
TEST(VxSubSelAlgoWalkTest, RingStopsAtATriangle) {
  auto m = SM::fromLoops(5, {{{0, 1, 4, 3}}, {{1, 2, 4}}});
  QsArray<int> ring;
  ASSERT_TRUE(VxSubSelAlgo::getEdgeRing(ring, m->edge(0, 3), true, m->fs, m->faceEdges(), m->edgeFaces()));
  EXPECT_EQ(list(ring), V({m->edge(0, 3), m->edge(1, 4)}));
}

TEST(VxSubSelAlgoWalkTest, LoopsRunStraightAndAlongBorders) {
  auto m = SM::grid(3, 3);
  QsBoolArray sel;
  ASSERT_TRUE(VxSubSelAlgo::getEdgeLoop(sel, SM::bits({m->edge(5, 6)}), nullptr, m->fs, m->edges(), m->faceEdges(),
                                        m->edgeFaces()));
  // Points 5 and 6 have four edges each, and the loop passes straight through them. Points 4 and 7
  // are on the border with three edges, and coming from the inside the loop stops at them.
  V line = {m->edge(4, 5), m->edge(5, 6), m->edge(6, 7)};
  std::sort(line.begin(), line.end());
  EXPECT_EQ(SM::setBits(sel), line);

  // Along the border through a point of three edges, stopping at the corner of two.
  QsArray<int> loop;
  ASSERT_TRUE(VxSubSelAlgo::getEdgeLoop(loop, m->edge(1, 2), true, m->fs, m->edges(), m->faceEdges(),
                                        m->edgeFaces()));
  // This list form walks one way: from (1, 2) through point 1 to the corner 0. Edge (2, 3), on the
  // other side of the start, is not in the list.
  EXPECT_EQ(list(loop), V({m->edge(1, 2), m->edge(0, 1)}));
}

// Point 4 of a 2 x 2 grid whose upper quads are one hexagon has three edges: the edge from the
// quad side goes straight through, by the uneven rule, into the other edge of the hexagon.
TEST(VxSubSelAlgoWalkTest, UnevenRuleTurnsIntoTheLargerFace) {
  // Edge (3, 4) lies between quad 0 and the hexagon, and (4, 5) between quad 1 and the hexagon.
  // Edge (1, 4) separates the two quads.
  auto m = SM::fromLoops(9, {{{0, 1, 4, 3}}, {{1, 2, 5, 4}}, {{3, 4, 5, 8, 7, 6}}});
  int next = 7;
  ASSERT_TRUE(VxSubSelAlgo::getOppositeEdgeThroughPoint(next, m->edge(3, 4), 4, m->fs, m->edges(), m->faceEdges(),
                                                        m->edgeFaces(), true));
  EXPECT_EQ(next, m->edge(4, 5));
  // With the last argument false the uneven rule is off, and a point of three edges inside the
  // mesh has no opposite edge.
  EXPECT_FALSE(VxSubSelAlgo::getOppositeEdgeThroughPoint(next, m->edge(3, 4), 4, m->fs, m->edges(),
                                                         m->faceEdges(), m->edgeFaces(), false));
  // Both faces of the edge from below have four sides: nothing goes on.
  EXPECT_FALSE(VxSubSelAlgo::getOppositeEdgeThroughPoint(next, m->edge(1, 4), 4, m->fs, m->edges(),
                                                         m->faceEdges(), m->edgeFaces(), true));
  EXPECT_EQ(next, -1);
}

TEST(VxSubSelAlgoWalkTest, Fans) {
  auto m = SM::grid(2, 2);
  QsArray<int> fan;
  ASSERT_TRUE(VxSubSelAlgo::getEdgesAroundPoint(fan, m->edge(1, 4), 0, 4, m->fs, m->edges(), m->faceEdges(),
                                                m->edgeFaces()));
  // The given face sets the turning direction. Face 0 leads from (1, 4) to (3, 4), then faces 2
  // and 3 lead to (4, 7) and (4, 5). Unlike a closed ring, the full turn does not list its first
  // edge again.
  EXPECT_EQ(list(fan), V({m->edge(1, 4), m->edge(3, 4), m->edge(4, 7), m->edge(4, 5)}));
  ASSERT_TRUE(VxSubSelAlgo::getEdgesAroundPoint(fan, m->edge(0, 1), 0, 1, m->fs, m->edges(), m->faceEdges(),
                                                m->edgeFaces()));
  // Point 1 is on the border: the fan crosses faces 0 and 1 and ends at (1, 2), which has no
  // further face.
  EXPECT_EQ(list(fan), V({m->edge(0, 1), m->edge(1, 4), m->edge(1, 2)}));

  QsArray<DirIndex> sub;
  // Both flags start as true so that the false results below prove they were written.
  bool closed = true, reached = true;
  ASSERT_TRUE(VxSubSelAlgo::getSubEdgesAroundPoint(sub, closed, reached, m->edge(1, 4), 0, 4,
                                                   SM::bits({m->edge(4, 7)}), m->fs, m->edges(), m->faceEdges(),
                                                   m->edgeFaces()));
  // The walk stops as soon as it meets an edge of the given selection, here (4, 7) after two
  // steps. That edge is included, and the turn is reported as reached but not closed.
  EXPECT_FALSE(closed);
  EXPECT_TRUE(reached);
  ASSERT_EQ(sub.size(), 3);
  EXPECT_EQ(sub[2].getIndex(), m->edge(4, 7));
  // Edges found on the way are directed to start at the centre point. The check begins at 1, so
  // nothing is promised here about the direction of the first entry.
  for (int k = 1; k < 3; ++k) EXPECT_EQ(VxEdgesCacheData::getStart(sub[k], m->edges()), 4);
  // With -1 as the target there is nothing to stop at: the fan makes the full turn of four edges
  // and reports closed, not reached.
  ASSERT_TRUE(VxSubSelAlgo::getSubEdgesAroundPoint(sub, closed, reached, m->edge(1, 4), 0, 4, -1, m->fs, m->edges(),
                                                   m->faceEdges(), m->edgeFaces()));
  EXPECT_TRUE(closed);
  EXPECT_FALSE(reached);
  EXPECT_EQ(sub.size(), 4);

  auto fin = SM::fromLoops(5, {{{0, 1, 2}}, {{1, 0, 3}}, {{0, 1, 4}}});
  // The next edge around point 0 is (0, 1), which has three faces, so there is no unique way on.
  // The call fails and the fan holds just its first edge.
  EXPECT_FALSE(VxSubSelAlgo::getEdgesAroundPoint(fan, fin->edge(0, 2), 0, 0, fin->fs, fin->edges(),
                                                 fin->faceEdges(), fin->edgeFaces()));
  EXPECT_EQ(list(fan), V({fin->edge(0, 2)}));
}

// Edge -1, edges and faces the mesh does not have, and caches of another mesh end the walks.
TEST(VxSubSelAlgoWalkTest, BadInputEndsTheWalks) {
  auto m = SM::grid(3, 3);
  auto other = SM::band(5);
  QsArray<int> walk = {5};
  EXPECT_FALSE(VxSubSelAlgo::getEdgeRing(walk, -1, true, m->fs, m->faceEdges(), m->edgeFaces()));
  EXPECT_FALSE(VxSubSelAlgo::getEdgeRing(walk, 10000, true, m->fs, m->faceEdges(), m->edgeFaces()));
  EXPECT_FALSE(VxSubSelAlgo::getEdgeLoop(walk, -1, true, m->fs, m->edges(), m->faceEdges(), m->edgeFaces()));
  // Walks refused because of their starting edge leave the list as it was.
  EXPECT_EQ(list(walk), V({5}));
  QsBoolArray sel;
  EXPECT_FALSE(VxSubSelAlgo::getEdgeRing(sel, -1, nullptr, true, m->fs, m->faceEdges(), m->edgeFaces()));
  EXPECT_EQ(sel.size(), 0);
  QsArray<int> fan;
  // The grid has nine faces, so face 77 does not exist.
  EXPECT_FALSE(VxSubSelAlgo::getEdgesAroundPoint(fan, m->edge(5, 6), 77, 5, m->fs, m->edges(), m->faceEdges(),
                                                 m->edgeFaces()));
  // Point 0 is not on the edge: no other edge of the face starts there.
  EXPECT_FALSE(VxSubSelAlgo::getEdgesAroundPoint(fan, m->edge(5, 6), 4, 0, m->fs, m->edges(), m->faceEdges(),
                                                 m->edgeFaces()));
  // Pairs the faces of one mesh with the caches of the other, in both directions, and starts from
  // each cached edge. Indices read from the caches may then point past the face data or lead in
  // circles.
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    const SM::Mesh& meshOf = swap ? *other : *m;
    const SM::Mesh& cachesOf = swap ? *m : *other;
    for (int e = 0; e < cachesOf.edges().size(); ++e) {
      QsArray<int> ring, loop;
      // The return value is ignored because either answer is acceptable with mixed data. What
      // counts is that the walk ends and its length stays under the limit checked below.
      VxSubSelAlgo::getEdgeRing(ring, e, true, meshOf.fs, cachesOf.faceEdges(), cachesOf.edgeFaces());
      VxSubSelAlgo::getEdgeLoop(loop, e, false, meshOf.fs, cachesOf.edges(), cachesOf.faceEdges(),
                                cachesOf.edgeFaces());
      EXPECT_LE(ring.size(), 500001);
      EXPECT_LE(loop.size(), 500001);
    }
  }
}
