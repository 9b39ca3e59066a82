/*
 * Checks the selection conversions of VxSubSelAlgo on small hand-built meshes. A test builds a
 * mesh, writes the input selection as bits, runs a conversion with the mesh's adjacency caches and
 * reads the result back as a list of set indices. Two kinds of output rule are told apart: plain
 * conversions add to the bits already in the output, while the "inside" forms replace them. The
 * later tests cover selections by face shape or edge count, the checks on UV data, and caches that
 * are null or belong to another mesh.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <algorithm>

namespace SM = SelectionMeshes;
using V = std::vector<int>;

// Point 4 is the middle of the 3 x 3 points, so its neighbours are 1, 3, 5 and 7. The plain form
// takes an edge when one end is selected; the inside form needs both ends, and with a single
// selected point no edge has them.
TEST(VxSubSelAlgoConvertTest, InteriorPointGivesItsEdgesAndNoneInside) {
  auto m = SM::grid(2, 2);
  const QsBoolArray point = SM::bits({4});
  QsBoolArray edges;
  ASSERT_TRUE(VxSubSelAlgo::convertPointsSelToEdgesSel(edges, point, &m->pointEdges()));
  V expected = {m->edge(1, 4), m->edge(3, 4), m->edge(4, 5), m->edge(4, 7)};
  // setBits is compared as an ascending list, while edge numbers depend on how the cache numbered
  // them, so the expected edges must be sorted first.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SM::setBits(edges), expected);
  EXPECT_TRUE(VxSubSelAlgo::convertPointsSelToEdgesInsideSel(edges, point, &m->edges()));
  EXPECT_EQ(SM::setBits(edges), V());
  EXPECT_EQ(edges.size(), expected.back() + 1);  // cleared, size kept
}

// An edge is inside when at least two selected faces share it. The output starts with seven bits
// set, which shows that old bits are dropped and that the array is cut down to end at the last
// inside edge.
TEST(VxSubSelAlgoConvertTest, SharedEdgeOfTwoQuadsIsInside) {
  auto m = SM::grid(2, 1);
  QsBoolArray edges = SM::bits({0, 1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToEdgesInsideSel(edges, SM::bits({0, 1}), &m->edgeFaces()));
  const int shared = m->edge(1, 4);
  EXPECT_EQ(SM::setBits(edges), V({shared}));
  EXPECT_EQ(edges.size(), shared + 1);
  // One selected face on the border has no inside edge, though it is the only face of its
  // border edges.
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToEdgesInsideSel(edges, SM::bits({0}), &m->edgeFaces()));
  EXPECT_EQ(edges.size(), 0);
}

// Bits already in the output must survive. Point 7 belongs to no face of this six-point mesh, so
// it can only come from the initial value: after face 1 (points 1, 2, 5, 4) is converted, the
// result is those four points plus 7.
TEST(VxSubSelAlgoConvertTest, PlainConversionsOnlyAdd) {
  auto m = SM::grid(2, 1);
  QsBoolArray points = SM::bits({7});
  // An empty selection is valid input: the call succeeds and changes neither the bits nor the
  // size.
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToPointsSel(points, QsBoolArray(), m->fs));
  EXPECT_EQ(SM::setBits(points), V({7}));
  EXPECT_EQ(points.size(), 8);
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToPointsSel(points, SM::bits({1}), m->fs));
  EXPECT_EQ(SM::setBits(points), V({1, 2, 4, 5, 7}));

  QsBoolArray faces;
  ASSERT_TRUE(VxSubSelAlgo::convertPointsSelToFacesSel(faces, SM::bits({0}), &m->pointFaces()));
  EXPECT_EQ(SM::setBits(faces), V({0}));
  // This overload goes from points to edges to faces. Point 5 has the edges to 2 and to 4, both of
  // face 1, so face 1 joins the earlier face 0.
  ASSERT_TRUE(VxSubSelAlgo::convertPointsSelToFacesSel(faces, SM::bits({5}), &m->pointEdges(), &m->edgeFaces()));
  EXPECT_EQ(SM::setBits(faces), V({0, 1}));  // the faces of point 5's edges, added to face 0
  QsBoolArray ends;
  ASSERT_TRUE(VxSubSelAlgo::convertEdgesSelToPointsSel(ends, SM::bits({m->edge(4, 5)}), &m->edges()));
  EXPECT_EQ(SM::setBits(ends), V({4, 5}));
}

// One face with an outer loop 0-1-2-3 and a hole 4-7-6-5. Conversion to points walks both loops
// and gives eight points; conversion to edges gives the four outer edges alone.
TEST(VxSubSelAlgoConvertTest, HoleCornersCountButNotHoleEdges) {
  auto m = SM::fromLoops(8, {{{0, 1, 2, 3}, {4, 7, 6, 5}}});
  QsBoolArray points, edges;
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToPointsSel(points, SM::bits({0}), m->fs));
  EXPECT_EQ(SM::setBits(points), V({0, 1, 2, 3, 4, 5, 6, 7}));
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToEdgesSel(edges, SM::bits({0}), m->fs, &m->faceEdges()));
  V outer = {m->edge(0, 1), m->edge(1, 2), m->edge(2, 3), m->edge(0, 3)};
  std::sort(outer.begin(), outer.end());
  EXPECT_EQ(SM::setBits(edges), outer);
  QsBoolArray holed;
  VxSubSelAlgo::selectHoledFaces(holed, m->fs);
  EXPECT_EQ(SM::setBits(holed), V({0}));
}

// Three triangles share edge (0, 1). Selecting faces 0 and 2 makes it inside even though face 1 is
// not selected, so two selected faces are enough.
TEST(VxSubSelAlgoConvertTest, EdgeOfThreeFaces) {
  auto m = SM::fromLoops(5, {{{0, 1, 2}}, {{1, 0, 3}}, {{0, 1, 4}}});
  const int e = m->edge(0, 1);
  QsBoolArray inside, manifold;
  ASSERT_TRUE(VxSubSelAlgo::convertFacesSelToEdgesInsideSel(inside, SM::bits({0, 2}), &m->edgeFaces(), nullptr));
  EXPECT_EQ(SM::setBits(inside), V({e}));
  // Despite its name, the array receives the edges that are not manifold. The six edges with a
  // single face are left out; the one with three faces is reported.
  VxSubSelAlgo::selectNotManifoldEdges(manifold, m->edgeFaces());
  EXPECT_EQ(SM::setBits(manifold), V({e}));
}

// A face takes the smallest rank among its selected edges, with -1 meaning no rank. Face 0 has
// edges ranked 3 and 1 and gets 1; face 1 is reached only through e25, which has no rank, and
// stays at -1 though it is selected.
TEST(VxSubSelAlgoConvertTest, RankTransferTakesTheSmallest) {
  auto m = SM::grid(2, 1);
  const int e01 = m->edge(0, 1), e03 = m->edge(0, 3), e25 = m->edge(2, 5);
  QsArray<int> edgeRank(m->edges().size(), -1);
  edgeRank[e01] = 3;
  edgeRank[e03] = 1;
  QsArray<int> faceRank;
  QsBoolArray faces;
  ASSERT_TRUE(VxSubSelAlgo::convertEdgesSelToFacesSel(faces, SM::bits({e01, e03, e25}), &m->edgeFaces(), &faceRank,
                                                      &edgeRank));
  EXPECT_EQ(SM::setBits(faces), V({0, 1}));
  EXPECT_EQ(OperationTests::list(faceRank), V({1, -1}));
  // Without the edge ranks nothing is ranked.
  QsArray<int> untouched = {7};
  ASSERT_TRUE(VxSubSelAlgo::convertEdgesSelToFacesSel(faces, SM::bits({e01}), &m->edgeFaces(), &untouched, nullptr));
  EXPECT_EQ(OperationTests::list(untouched), V({7}));
}

// The faces are a triangle, a pentagon, a quad and a quad with a triangular hole. Face 3 has seven
// corners in total yet appears neither under "more than 4" nor under "not 4", so those selections
// must not count the corners of both loops together.
TEST(VxSubSelAlgoConvertTest, ShapeSelections) {
  auto m = SM::fromLoops(7, {{{0, 1, 2}}, {{0, 1, 2, 3, 4}}, {{0, 1, 2, 3}}, {{0, 1, 2, 3}, {4, 5, 6}}});
  struct Case {
    bool (*select)(QsBoolArray&, const VxFaceSetData&);
    V expected;
  } cases[] = {{VxSubSelAlgo::select3PointsFaces, {0}},
               {VxSubSelAlgo::selectMoreThan4PointsFaces, {1}},
               {VxSubSelAlgo::selectNot4PointsFaces, {0, 1}},
               {VxSubSelAlgo::selectHoledFaces, {3}}};
  // In the all-quads layout the face and loop arrays stay empty, so the selectors must answer
  // without reading them. Two plain quads match none of the four shapes, and the output stays at
  // size 0.
  VxFaceSetData quads;
  quads.m_points.assign(6, Vector3f());
  quads.m_vertices = {0, 1, 4, 3, 1, 2, 5, 4};
  quads.m_allQuads = true;
  for (const Case& c : cases) {
    QsBoolArray sel;
    EXPECT_TRUE(c.select(sel, m->fs));
    EXPECT_EQ(SM::setBits(sel), c.expected);
    QsBoolArray none;
    EXPECT_TRUE(c.select(none, quads));
    EXPECT_EQ(none.size(), 0);
  }
}

TEST(VxSubSelAlgoConvertTest, NotPlanarFaces) {
  // Point 5 is lifted by 0.01. That bends quad 1-4-5-2 out of its plane, while triangle 1-4-5 uses
  // the same point and stays planar, as three points always do.
  std::vector<Vector3f> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0.01f}};
  auto m = SM::fromLoops(6, {{{0, 1, 2, 3}}, {{1, 4, 5, 2}}, {{1, 4, 5}}}, points);
  QsBoolArray sel;
  EXPECT_TRUE(VxSubSelAlgo::selectNotPlanarFaces(sel, m->fs));
  EXPECT_EQ(SM::setBits(sel), V({1}));
}

TEST(VxSubSelAlgoConvertTest, NotFourEdgesPoints) {
  auto m = SM::grid(2, 2);
  m->fs.m_points.push_back(Vector3f());  // a point no edge uses
  QsBoolArray sel;
  EXPECT_TRUE(VxSubSelAlgo::selectNot4EdgesPoints(sel, m->fs, m->pointEdges()));
  // Ten points are tested and just the middle one, 4, is missing from the result. Point 9 has no
  // edges, and zero counts as "not four".
  EXPECT_EQ(SM::setBits(sel), V({0, 1, 2, 3, 5, 6, 7, 8, 9}));
}

// UV conversions need the UV flag and as many UV indices as face corners. The quad has four
// corners, so three indices are refused, and both outputs keep their bits after the failed calls.
TEST(VxSubSelAlgoConvertTest, UVConversionsNeedOneIndexPerVertex) {
  auto m = SM::grid(1, 1);
  QsBoolArray uvs = SM::bits({9}), faces = SM::bits({4});
  EXPECT_FALSE(VxSubSelAlgo::convertFacesSelToUVsSel(uvs, SM::bits({0}), m->fs));
  EXPECT_FALSE(VxSubSelAlgo::convertUVsSelToFacesInsideSel(faces, SM::bits({0, 1, 2, 3}), m->fs));
  m->fs.m_texCoords.m_hasUV = true;
  m->fs.m_texCoords.m_uv.assign(4, Vector2f());
  m->fs.m_texCoords.m_indices = {3, 2, 1};
  EXPECT_FALSE(VxSubSelAlgo::convertFacesSelToUVsSel(uvs, SM::bits({0}), m->fs));
  EXPECT_EQ(SM::setBits(uvs), V({9}));
  EXPECT_EQ(SM::setBits(faces), V({4}));
  m->fs.m_texCoords.m_indices = {3, 2, 1, 0};
  EXPECT_TRUE(VxSubSelAlgo::convertFacesSelToUVsSel(uvs, SM::bits({0}), m->fs));
  // Going to UVs adds, so bit 9 stays. Going from UVs to inside faces replaces, so bit 4
  // disappears below, and with UV 3 unselected face 0 is dropped as well.
  EXPECT_EQ(SM::setBits(uvs), V({0, 1, 2, 3, 9}));
  EXPECT_TRUE(VxSubSelAlgo::convertUVsSelToFacesInsideSel(faces, SM::bits({0, 1, 2, 3}), m->fs));
  EXPECT_EQ(SM::setBits(faces), V({0}));
  EXPECT_TRUE(VxSubSelAlgo::convertUVsSelToFacesInsideSel(faces, SM::bits({0, 1, 2}), m->fs));
  EXPECT_EQ(SM::setBits(faces), V());
}

// Missing caches and caches of another mesh give false and leave the output as it was.
TEST(VxSubSelAlgoConvertTest, MissingOrForeignCaches) {
  auto m = SM::grid(2, 2);
  auto small = SM::grid(1, 1);
  QsBoolArray out = SM::bits({2});
  EXPECT_FALSE(VxSubSelAlgo::convertFacesSelToEdgesSel(out, SM::bits({3}), m->fs, nullptr));
  // The one-quad grid has edge entries for four corners, while this mesh has sixteen, so its cache
  // cannot describe face 3.
  EXPECT_FALSE(VxSubSelAlgo::convertFacesSelToEdgesSel(out, SM::bits({3}), m->fs, &small->faceEdges()));
  EXPECT_FALSE(VxSubSelAlgo::convertPointsSelToEdgesSel(out, SM::bits({0}), nullptr));
  EXPECT_FALSE(VxSubSelAlgo::convertPointsSelToFacesSel(out, SM::bits({0}), nullptr));
  EXPECT_FALSE(VxSubSelAlgo::convertPointsSelToFacesSel(out, SM::bits({0}), &m->pointEdges(), nullptr));
  EXPECT_FALSE(VxSubSelAlgo::convertEdgesSelToPointsSel(out, SM::bits({0}), nullptr));
  EXPECT_FALSE(VxSubSelAlgo::convertEdgesSelToFacesSel(out, SM::bits({0}), nullptr, nullptr, nullptr));
  EXPECT_FALSE(VxSubSelAlgo::convertFacesSelToEdgesInsideSel(out, SM::bits({0}), nullptr));
  EXPECT_FALSE(VxSubSelAlgo::convertEdgesSelToPointsInsideSel(out, SM::bits({0}), &m->edges(), m->pointEdges()));
  EXPECT_EQ(SM::setBits(out), V({2}));
  // The size is checked too, because a call that had enlarged the array with cleared bits would
  // pass the comparison of set bits.
  EXPECT_EQ(out.size(), 3);
  // Selected elements beyond a smaller mesh's caches are skipped.
  EXPECT_TRUE(VxSubSelAlgo::convertPointsSelToEdgesSel(out, SM::bits({8}), &small->pointEdges()));
  EXPECT_TRUE(VxSubSelAlgo::convertFacesSelToPointsSel(out, SM::bits({3}), small->fs));
  // Point 8 and face 3 do not exist in a mesh of four points and one face. The two calls succeed
  // and add nothing.
  EXPECT_EQ(SM::setBits(out), V({2}));
}
