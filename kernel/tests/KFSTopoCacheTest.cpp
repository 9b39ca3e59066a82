/*
 * Checks the topology tables derived from a face set, and the ordered fans of edges and faces
 * around its points. Edges come first, sorted by their point pairs; the corner, face and point
 * tables refer to them by index plus a direction bit. The fan walk then crosses from face to face
 * over these tables, which is why the fan tests build the point-to-edges table first. Expected
 * values are either traced by hand or checked by searching the loops of the mesh.
 */
#include "kernel/KFSTopoCache.h"

#include "kernel/tests/FaceSetFixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<KEdge> edgesOf(const KFSTopoCache& topo) {
  return std::vector<KEdge>(topo.getEdges().vbegin(), topo.getEdges().vend());
}

// Turns the entries into plain integers that still hold both index and direction, so one vector
// comparison covers the two.
std::vector<int> raw(const QsArray<DirIndex>& array) {
  std::vector<int> out;
  for (const DirIndex& d : array) out.push_back(d.getRaw());
  return out;
}

// Gives expected values, written as DirIndex pairs, the same integer form without relying on how
// the bits are packed.
std::vector<int> raw(std::initializer_list<DirIndex> list) {
  std::vector<int> out;
  for (const DirIndex& d : list) out.push_back(d.getRaw());
  return out;
}

// Whether the edge (a, b) joins two consecutive corners of one of the face's loops.
bool faceHasEdge(const KFSData& data, int f, const KEdge& edge) {
  const QsArray<int>& loops = data.getLoops();
  const QsArray<int>& corners = data.getIndices();
  for (int l = data.getFaces()[f]; l < data.getFaces()[f + 1]; ++l)
    for (int c = loops[l]; c < loops[l + 1]; ++c) {
      // The last corner of a loop connects back to the loop's own first corner, not to the next
      // loop, so holes are closed separately.
      const int next = c + 1 < loops[l + 1] ? c + 1 : loops[l];
      // Relies on KEdge comparing equal whichever way round the points are given: a face may run 2
      // -> 0 along the edge stored as (0,2).
      if (KEdge(corners[c], corners[next]) == edge) return true;
    }
  return false;
}

// A tetrahedron, consistently oriented.
KFSData tetrahedron() { return makeFaceSet(4, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}}); }

// A grid of n x n quads over (n + 1)^2 points, row by row.
KFSData quadGrid(int n) {
  std::vector<std::vector<int>> faces;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // p is the quad's first point, and the next row starts n + 1 points later. For n = 2, the
      // quad at x = 1, y = 1 has p = 4 and the corners 4, 5, 8, 7.
      const int p = y * (n + 1) + x;
      faces.push_back({p, p + 1, p + n + 2, p + n + 1});
    }
  return makeFaceSet((n + 1) * (n + 1), faces);
}

}  // namespace

TEST(KFSTopoCacheTest, SingleTriangle) {
  const KFSData data = makeFaceSet(3, {{0, 1, 2}});
  KFSTopoCache topo;
  topo.buildEdges(data);
  // One call to buildEdges() fills all three tables.
  EXPECT_TRUE(topo.edgesBuilt() && topo.cornerEdgesBuilt() && topo.edgeToFacesBuilt());
  EXPECT_EQ(edgesOf(topo), (std::vector<KEdge>{KEdge(0, 1), KEdge(0, 2), KEdge(1, 2)}));
  // Entry c describes the edge from corner c to the next one. Corner 1 runs 1 -> 2, which is edge
  // 2 in sorted order; corner 2 runs 2 -> 0 against the stored (0,2), giving edge 1 with direction
  // 1.
  EXPECT_EQ(raw(topo.getCornerEdges()), raw({DirIndex(0, 0), DirIndex(2, 0), DirIndex(1, 1)}));
  EXPECT_EQ(ints(topo.getEdgeToFacesGroups()), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(raw(topo.getEdgeToFacesIndices()),
            raw({DirIndex(0, 0), DirIndex(0, 1), DirIndex(0, 0)}));
}

TEST(KFSTopoCacheTest, SharedEdgeListsLowerFaceFirst) {
  const KFSData data = makeFaceSet(4, {{0, 1, 2}, {0, 2, 3}});
  KFSTopoCache topo;
  // Works without an earlier buildEdges(), since the edges are built along with this table.
  topo.buildEdgeToFaces(data);
  // Edges (0,1) (0,2) (0,3) (1,2) (2,3); (0,2) is run 2->0 by face 0 and 0->2 by face 1.
  ASSERT_EQ(topo.getEdges().size(), 5);
  EXPECT_EQ(topo.getEdges()[1], KEdge(0, 2));
  EXPECT_EQ(ints(topo.getEdgeToFacesGroups()), (std::vector<int>{0, 1, 3, 4, 5, 6}));
  // Edge 1 owns entries 1 and 2. The direction bits differ because neighbours with the same
  // orientation run their common edge in opposite ways.
  EXPECT_EQ(topo.getEdgeToFacesIndices()[1], DirIndex(0, 1));
  EXPECT_EQ(topo.getEdgeToFacesIndices()[2], DirIndex(1, 0));
}

TEST(KFSTopoCacheTest, HoleLoopsAddTheirEdges) {
  // A square with a square hole: 8 edges, each on the one face.
  const std::vector<Vector3f> points(8, Vector3f(0, 0, 0));
  const KFSData data = makeFaceSet(points, {{{0, 1, 2, 3}, {4, 7, 6, 5}}});
  KFSTopoCache topo;
  topo.buildEdges(data);
  EXPECT_EQ(topo.getEdges().size(), 8);
  // The hole's corners 4 (4 -> 7) and 7 (5 -> 4, wrapping to the loop's first corner).
  EXPECT_EQ(topo.getEdges()[4], KEdge(4, 5));
  EXPECT_EQ(topo.getCornerEdges()[4], DirIndex(5, 0));
  EXPECT_EQ(topo.getCornerEdges()[7], DirIndex(4, 1));
}

TEST(KFSTopoCacheTest, PointToEdgesAndFaces) {
  const KFSData data = makeFaceSet(4, {{0, 1, 2}, {0, 2, 3}});
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  topo.buildPointToFaces(data);
  // Group p spans the entries from groups[p] up to groups[p + 1]: point 2 owns 5, 6 and 7. The
  // direction bit is 0 where the point is the edge's first point and 1 where it is the second.
  EXPECT_EQ(ints(topo.getPointToEdgesGroups()), (std::vector<int>{0, 3, 5, 8, 10}));
  // Point 2: edges (0,2) as second point, (1,2) as second, (2,3) as first.
  EXPECT_EQ(raw(topo.getPointToEdgesIndices()),
            raw({DirIndex(0, 0), DirIndex(1, 0), DirIndex(2, 0), DirIndex(0, 1), DirIndex(3, 0),
                 DirIndex(1, 1), DirIndex(3, 1), DirIndex(4, 0), DirIndex(2, 1),
                 DirIndex(4, 1)}));
  EXPECT_EQ(ints(topo.getPointToFacesGroups()), (std::vector<int>{0, 2, 3, 5, 6}));
  EXPECT_EQ(ints(topo.getPointToFacesIndices()), (std::vector<int>{0, 1, 0, 0, 1, 1}));
}

TEST(KFSTopoCacheTest, PointUsedTwiceByOneFaceListsItOnce) {
  const KFSData data = makeFaceSet(4, {{0, 1, 2, 1, 3}});
  KFSTopoCache topo;
  topo.buildPointToFaces(data);
  // Point 1 fills two of the five corners. Counting corners instead of faces would give {0, 1, 3,
  // 4, 5}.
  EXPECT_EQ(ints(topo.getPointToFacesGroups()), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(KFSTopoCacheTest, FaceSetWithoutFaces) {
  KFSData data = makeFaceSet(3, {});
  ASSERT_EQ(data.getNumFaces(), 0);
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  topo.buildPointToFaces(data);
  // Despite the three points, the group table is just {0}, so reading groups[p + 1] is invalid
  // here for any point.
  EXPECT_EQ(ints(topo.getPointToEdgesGroups()), (std::vector<int>{0}));
  EXPECT_TRUE(topo.getPointToEdgesIndices().empty());
  EXPECT_EQ(ints(topo.getPointToFacesGroups()), (std::vector<int>{0}));
  EXPECT_TRUE(topo.getPointToFacesIndices().empty());
  EXPECT_FALSE(topo.buildFacesAroundPoints(data, false));
}

TEST(KFSTopoCacheTest, BuildsOnceUntilCleared) {
  KFSData data = makeFaceSet(3, {{0, 1, 2}});
  KFSTopoCache topo;
  topo.buildEdges(data);
  data = makeFaceSet(4, {{0, 1, 2}, {0, 2, 3}});
  topo.buildEdges(data);
  EXPECT_EQ(topo.getEdges().size(), 3);  // kept from the first build
  // Copied before the clear, so the copy takes over both the flag and the old three edges.
  KFSTopoCache copy(topo);
  EXPECT_TRUE(copy.edgesBuilt());
  EXPECT_EQ(copy.getEdges().size(), 3);
  topo.clear();
  EXPECT_FALSE(topo.edgesBuilt());
  // Clearing leaves the starting 0 in place, so the table again reads as having no groups.
  EXPECT_EQ(ints(topo.getEdgeToFacesGroups()), (std::vector<int>{0}));
  topo.buildEdges(data);
  EXPECT_EQ(topo.getEdges().size(), 5);
}

TEST(KFacesAroundPointCacheTest, ClosedFanOfThreeFaces) {
  const KFSData data = tetrahedron();
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  // The second argument chooses the walk order: with false, face i follows edge i, and with true
  // it precedes the crossing to the next edge from the other side, as the tests below show.
  ASSERT_TRUE(topo.buildFacesAroundPoints(data, false));
  const KFacesAroundPointCache& fans = topo.getFacesAroundPoint();
  for (int p = 0; p < 4; ++p) {
    // Each corner of a tetrahedron is closed: three faces meet there, with three edges between
    // them, in a single cycle.
    EXPECT_EQ(fans.getNumCycles(p), 1);
    EXPECT_EQ(fans.getNumEdges(p), 3);
    EXPECT_EQ(fans.getNumFaces(p), 3);
    // Face i lies between edges i and i + 1, cyclically.
    for (int i = 0; i < 3; ++i) {
      const int f = fans.getFaceIndex(p, i);
      EXPECT_TRUE(faceHasEdge(data, f, topo.getEdges()[fans.getEdgeIndex(p, i)]));
      EXPECT_TRUE(faceHasEdge(data, f, topo.getEdges()[fans.getEdgeIndex(p, (i + 1) % 3)]));
    }
  }
  // Point 0 starts at its first edge (0,1) in face 0, which runs 0 -> 1.
  EXPECT_EQ(fans.getEdges(0)[0], DirIndex(0, 0));
  EXPECT_EQ(fans.getFaceIndex(0, 0), 0);
  // Positions run from 0 to 2 here; the first one beyond gives -1 instead of wrapping round to the
  // start.
  EXPECT_EQ(fans.getEdgeIndex(0, 3), -1);
  EXPECT_EQ(fans.getFaceIndex(0, 3), -1);
}

TEST(KFacesAroundPointCacheTest, WalkOrderPutsFacesAfterTheirFirstEdge) {
  const KFSData data = tetrahedron();
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  ASSERT_TRUE(topo.buildFacesAroundPoints(data, true));
  const KFacesAroundPointCache& fans = topo.getFacesAroundPoint();
  for (int p = 0; p < 4; ++p) {
    ASSERT_EQ(fans.getNumEdges(p), 3);
    ASSERT_EQ(fans.getNumFaces(p), 3);
    for (int i = 0; i < 3; ++i) {
      const int f = fans.getFaceIndex(p, i);
      // In this order face i lies between edges i - 1 and i. Adding 2 modulo 3 is the same as
      // subtracting 1 and keeps the index from going negative: face 0 uses edges 2 and 0.
      EXPECT_TRUE(faceHasEdge(data, f, topo.getEdges()[fans.getEdgeIndex(p, (i + 2) % 3)]));
      EXPECT_TRUE(faceHasEdge(data, f, topo.getEdges()[fans.getEdgeIndex(p, i)]));
    }
  }
}

TEST(KFacesAroundPointCacheTest, BorderPointHasOneEdgeMoreThanFaces) {
  const KFSData data = quadGrid(2);  // points 0..8, centre 4
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  ASSERT_TRUE(topo.buildFacesAroundPoints(data, false));
  const KFacesAroundPointCache& fans = topo.getFacesAroundPoint();
  struct Case {
    int point, edges, faces;
  };
  for (const Case& c : {Case{0, 2, 1}, Case{1, 3, 2}, Case{4, 4, 4}, Case{8, 2, 1}}) {
    EXPECT_EQ(fans.getNumEdges(c.point), c.edges) << c.point;
    EXPECT_EQ(fans.getNumFaces(c.point), c.faces) << c.point;
    for (int i = 0; i < c.faces; ++i) {
      const int f = fans.getFaceIndex(c.point, i);
      // The wrap takes effect only at the closed centre fan, where face 3 lies between edges 3 and
      // 0. A border fan has a spare last edge, so i + 1 stays in range.
      const int next = (i + 1) % c.edges;
      EXPECT_TRUE(faceHasEdge(data, f, topo.getEdges()[fans.getEdgeIndex(c.point, i)]));
      EXPECT_TRUE(faceHasEdge(data, f, topo.getEdges()[fans.getEdgeIndex(c.point, next)]));
    }
  }
  // The walk starts along the edge that leaves the point in the start face.
  for (int p : {0, 1, 4}) {
    const int f = fans.getFaceIndex(p, 0);
    const int other = topo.getEdges()[fans.getEdgeIndex(p, 0)].otherIndex(p);
    // Start of the face's corners. The search below ends because p is a corner of its own start
    // face, and each face here has one loop of four corners, hence the modulo 4.
    const int* corners = data.getIndices().begin() + data.getLoops()[f];
    int at = 0;
    while (corners[at] != p) ++at;
    EXPECT_EQ(corners[(at + 1) % 4], other) << p;
  }
  // A border fan runs from one border edge to the other.
  const int e0 = fans.getEdgeIndex(1, 0), e2 = fans.getEdgeIndex(1, 2);
  EXPECT_EQ(topo.getEdgeToFacesGroups()[e0 + 1] - topo.getEdgeToFacesGroups()[e0], 1);
  EXPECT_EQ(topo.getEdgeToFacesGroups()[e2 + 1] - topo.getEdgeToFacesGroups()[e2], 1);
}

TEST(KFacesAroundPointCacheTest, EdgeOnThreeFacesFails) {
  // The edge (0,1) has three faces, so there is no unique face to cross to. The build reports
  // failure and leaves the fans unbuilt.
  const KFSData data = makeFaceSet(5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  EXPECT_FALSE(topo.buildFacesAroundPoints(data, false));
  EXPECT_FALSE(topo.getFacesAroundPoint().isBuilt());
}

TEST(KFacesAroundPointCacheTest, PointWithoutEdgesFails) {
  const KFSData data = makeFaceSet(4, {{0, 1, 2}});  // point 3 unused
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  // A single unused point makes the whole build fail, even though the other three points have
  // valid fans.
  EXPECT_FALSE(topo.buildFacesAroundPoints(data, false));
}

TEST(KFacesAroundPointCacheTest, CopyKeepsBuiltFans) {
  const KFSData data = tetrahedron();
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  ASSERT_TRUE(topo.buildFacesAroundPoints(data, false));
  KFSTopoCache copy;
  copy = topo;
  EXPECT_TRUE(copy.getFacesAroundPoint().isBuilt());
  EXPECT_EQ(copy.getFacesAroundPoint().getNumFaces(2), 3);
  KFSTopoCache swapped;
  swapped.swap(copy);
  EXPECT_FALSE(copy.getFacesAroundPoint().isBuilt());
  // The fans move with the swap, including their contents, and the side that receives the empty
  // cache reports them as unbuilt.
  EXPECT_EQ(swapped.getFacesAroundPoint().getFaceIndex(0, 0), 0);
}

TEST(KFacesAroundPointCacheTest, WalkOrderStopsAtTheFirstBorderCrossing) {
  // Crossing first, the walk at a border point leaves through its start edge, a border edge:
  // the fan keeps its start edge and start face only. Inner points get their whole fan.
  const KFSData data = quadGrid(2);
  KFSTopoCache topo;
  topo.buildPointToEdges(data);
  // Stopping at a border is no failure: the call still returns true, so a caller cannot tell from
  // the result that a fan was cut short.
  ASSERT_TRUE(topo.buildFacesAroundPoints(data, true));
  const KFacesAroundPointCache& fans = topo.getFacesAroundPoint();
  // The same point has three edges and two faces in the other order.
  EXPECT_EQ(fans.getNumEdges(1), 1);
  EXPECT_EQ(fans.getNumFaces(1), 1);
  EXPECT_EQ(fans.getNumEdges(4), 4);
  EXPECT_EQ(fans.getNumFaces(4), 4);
}
