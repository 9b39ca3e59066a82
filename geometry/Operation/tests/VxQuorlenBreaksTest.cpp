/*
 * Checks how breaks on a small quad grid cut the smooth run of its edges. The helper put() sets
 * edge and point flags and then runs PutCassures(); info() reads back the triple (number, first,
 * last), where 0 at an end means the tangent is cut there. GetCassures() sets the end values back
 * to 1 but leaves the number alone. Pairs name the lower point first, and first info belongs to
 * that point.
 */
#include "geometry/Operation/SmoothPatch/VxQuorlenBreaks.h"

#include "geometry/Operation/tests/SmoothPatchTestMeshes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Info = std::array<int, 3>;

// A 2 x 2 grid of quads, points 0 ... 8 row by row (3 a row), centre point 4.
class QuorlenBreaksTest : public ::testing::Test {
protected:
  void SetUp() override { bind(spmesh::flatGrid(2, 2)); }

  // The breaks object gets the addresses of the mesh and its tables, so the mesh is copied into
  // the fixture and the topology built before binding.
  void bind(const VxFaceSetData& m) {
    mesh = m;
    topo.clear();
    topo.buildCache(1 | 2 | 4 | 8 | 16, mesh);
    breaks.setFaceSetDataTopo(&mesh, &topo.m_edge2Faces, &topo.m_faceAsEdges, &topo.m_edges);
  }
  int edge(int a, int b) const { return spmesh::edgeOf(topo, a, b); }
  Info info(int a, int b) const {
    const int e = edge(a, b);
    return {breaks.getNumInfo(e), breaks.getFirstInfo(e), breaks.getLastInfo(e)};
  }
  void put(std::initializer_list<std::pair<int, int>> brokenEdges, std::initializer_list<int> brokenPoints) {
    QsBoolArray edgeFlags, pointFlags;
    for (auto [a, b] : brokenEdges) edgeFlags.setAutoResize(edge(a, b));
    for (int p : brokenPoints) pointFlags.setAutoResize(p);
    breaks.setFlags(edgeFlags, pointFlags);
    breaks.PutCassures();
  }

  VxFaceSetData mesh;
  VxFaceSetTopologyCacheData topo;
  VxQuorlenBreaks breaks;
};

TEST_F(QuorlenBreaksTest, NoFlagsLeaveEveryEdgeUntouched) {
  ASSERT_EQ(breaks.getNumEdges(), 12);
  put({}, {});
  for (int e = 0; e < 12; ++e) {
    EXPECT_EQ(breaks.getNumInfo(e), 2);
    EXPECT_EQ(breaks.getFirstInfo(e), 1);
    EXPECT_EQ(breaks.getLastInfo(e), 1);
  }
}

TEST_F(QuorlenBreaksTest, BreakEdgeBetweenTwoQuadsCutsItsNeighboursAtItsEnds) {
  put({{3, 4}}, {});
  EXPECT_EQ(info(3, 4), (Info{1, 1, 1}));
  // In the quads below and above: the edges meeting (3, 4) lose their tangent at 3 or 4.
  EXPECT_EQ(info(0, 3), (Info{2, 1, 0}));
  EXPECT_EQ(info(1, 4), (Info{2, 1, 0}));
  EXPECT_EQ(info(3, 6), (Info{2, 0, 1}));
  EXPECT_EQ(info(4, 7), (Info{2, 0, 1}));
  // Edges of other faces through 4 keep theirs.
  EXPECT_EQ(info(4, 5), (Info{2, 1, 1}));
  EXPECT_EQ(info(0, 1), (Info{2, 1, 1}));

  breaks.GetCassures();
  for (int e = 0; e < breaks.getNumEdges(); ++e) {
    EXPECT_EQ(breaks.getFirstInfo(e), 1) << e;
    EXPECT_EQ(breaks.getLastInfo(e), 1) << e;
  }
  EXPECT_EQ(breaks.getNumInfo(edge(3, 4)), 1);
}

TEST_F(QuorlenBreaksTest, BreakPointCutsEveryEdgeEndingThere) {
  put({}, {1});
  EXPECT_EQ(info(1, 2), (Info{1, 0, 1}));  // a break point at the first point
  EXPECT_EQ(info(0, 1), (Info{1, 1, 0}));
  EXPECT_EQ(info(1, 4), (Info{1, 0, 1}));
  EXPECT_EQ(info(4, 5), (Info{2, 1, 1}));
  breaks.GetCassures();
  EXPECT_EQ(info(1, 2), (Info{1, 1, 1}));
  EXPECT_EQ(info(0, 1), (Info{1, 1, 1}));
}

TEST_F(QuorlenBreaksTest, BreakBorderEdgeLosesBothEnds) {
  put({{0, 1}}, {});
  // With one face only, the break edge loses its own ends and (0, 3), which meets it at 0, stays
  // whole: the reverse of the inner edge (3, 4).
  EXPECT_EQ(info(0, 1), (Info{1, 0, 0}));
  EXPECT_EQ(info(0, 3), (Info{2, 1, 1}));
  breaks.GetCassures();
  EXPECT_EQ(info(0, 1), (Info{1, 1, 1}));
}

TEST_F(QuorlenBreaksTest, EdgeWithBothEndsBreakPointsActsAsABreakEdge) {
  put({}, {3, 4});
  const Info asBreakEdge[] = {info(3, 4), info(0, 3), info(1, 4), info(3, 6), info(4, 7)};
  put({{3, 4}}, {});
  const Info broken[] = {info(3, 4), info(0, 3), info(1, 4), info(3, 6), info(4, 7)};
  // The point rule alone would give {1, 0, 0}; with both ends broken the edge keeps its tangents
  // as a break edge does.
  EXPECT_EQ(asBreakEdge[0], (Info{1, 1, 1}));
  // The neighbours also end at break points, so they lose those ends either way.
  for (int i = 1; i < 5; ++i) {
    // The numbers are not compared because they differ: (0, 3) has 1 when it ends at a break
    // point, 2 beside a break edge.
    EXPECT_EQ(asBreakEdge[i][1], broken[i][1]) << i;
    EXPECT_EQ(asBreakEdge[i][2], broken[i][2]) << i;
  }
}

TEST_F(QuorlenBreaksTest, IsLisseSeesTheNeighboursAtEachEnd) {
  put({}, {});
  // The result is a bit mask: 1 for a smooth first end, 2 for a smooth last end.
  EXPECT_EQ(breaks.Is_lisse(edge(4, 5)), 3);
  EXPECT_EQ(breaks.Is_lisse(edge(0, 3)), 3);  // border edge, one face
  put({{3, 4}}, {});
  // (4, 5) continues the break edge: at 4 both its neighbours lost their tangent there.
  EXPECT_EQ(breaks.Is_lisse(edge(4, 5)), 2);
  // Its own value at 4 is 0, yet that end counts as smooth, because its neighbours (3, 4) and (4,
  // 5) still have 1 there.
  EXPECT_EQ(breaks.Is_lisse(edge(1, 4)), 3);
  EXPECT_EQ(breaks.Is_lisse(-1), 0);
  EXPECT_EQ(breaks.Is_lisse(100), 0);
}

TEST_F(QuorlenBreaksTest, PutCassuresTakesOnlyThreeBytesPerEdge) {
  QsArray<unsigned char> info(3 * 12, 0);
  EXPECT_TRUE(breaks.PutCassures(info));
  EXPECT_EQ(breaks.getNumInfo(5), 0);
  // Filled with ones, so that a partial copy would show at edge 5, which must still read 0.
  QsArray<unsigned char> shortInfo(3 * 12 - 1, 1);
  EXPECT_FALSE(breaks.PutCassures(shortInfo));
  EXPECT_EQ(breaks.getInfo().size(), 36);
  EXPECT_EQ(breaks.getNumInfo(5), 0);
  EXPECT_EQ(breaks.getNumInfo(12), 0);  // no such edge
}

TEST_F(QuorlenBreaksTest, BindingResetsTheInformationButKeepsTheFlags) {
  put({{3, 4}}, {});
  breaks.setFaceSetDataTopo(&mesh, &topo.m_edge2Faces, &topo.m_faceAsEdges, &topo.m_edges);
  EXPECT_EQ(info(3, 4), (Info{2, 1, 1}));
  breaks.PutCassures();
  EXPECT_EQ(info(3, 4), (Info{1, 1, 1}));
}

}  // namespace
