/*
 * Checks the grouping of items, edges and faces that hang together, and the paths, rings, contours
 * and polylines built from them. Small meshes supply the points, edges and adjacency tables, and
 * the results are turned into plain nested vectors for comparison. A KTGroup is read in one of two
 * forms, flat indices with block starts or one array per group, depending on the function under
 * test. The tests also pin down what happens to an output that already holds something: some calls
 * append, others replace, and several refusals must leave it alone.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <algorithm>

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;
using Groups = std::vector<V>;

namespace {

// Block g runs from blocks[g] up to, but not including, blocks[g + 1], so n groups need n + 1
// entries. Blocks {0, 2, 3} mean two groups of 2 and 1 indices, and a lone 0 means no group.
Groups blockGroups(const KTGroup<int>& groups) {
  Groups out;
  const QsArray<int>& blocks = groups.getBlocks();
  for (int g = 0; g + 1 < blocks.size(); ++g)
    out.emplace_back(groups.getIndices().vbegin() + blocks[g], groups.getIndices().vbegin() + blocks[g + 1]);
  return out;
}

// Reads the per-group arrays rather than the blocks and keeps the order of groups and members, so
// a caller that does not care about order has to sort.
Groups nestedGroups(const KTGroup<int>& groups) {
  Groups out;
  for (const QsArray<int>& g : groups.getIndGroups()) out.push_back(list(g));
  return out;
}

// Keeps each pair in the direction given, which the contour tests depend on: {0, 1} and {1, 0} are
// two opposite steps. The parameter hides the list helper inside this function.
QsArray<VxEdgeData> directedPairs(std::vector<std::pair<int, int>> list) {
  QsArray<VxEdgeData> out;
  for (auto [a, b] : list) {
    VxEdgeData e;
    e.setInOrder(a, b);
    out.push_back(e);
  }
  return out;
}

}  // namespace

// Groups come in order of their lowest item, and members in the order a depth-first walk from that
// item reaches them. With pairs 3-4 and 4-1 the walk starts at 1 and gives 1, 4, 3. Self pairs and
// repeated pairs change nothing.
TEST(VxGroupConnectedAlgoGroupsTest, GroupItems) {
  struct Case {
    int count;
    std::vector<std::pair<int, int>> pairs;
    Groups expected;
  } cases[] = {
      {0, {}, {}},
      {3, {}, {{0}, {1}, {2}}},
      // Item 0's earliest pair leads to 2, item 2's to 0 and then 3.
      {4, {{0, 2}, {0, 1}, {2, 3}}, {{0, 2, 3, 1}}},
      {3, {{1, 1}, {0, 2}, {2, 0}}, {{0, 2}, {1}}},
      {5, {{3, 4}, {4, 1}}, {{0}, {1, 4, 3}, {2}}},
      // Pairs naming items that do not exist join nothing.
      {2, {{0, 5}, {-1, 1}}, {{0}, {1}}},
  };
  for (const Case& c : cases) {
    KTGroup<int> groups;
    groupItems(c.count, directedPairs(c.pairs), groups);
    EXPECT_EQ(blockGroups(groups), c.expected);
    // The leading 0 is there even for zero items.
    EXPECT_EQ(groups.getBlocks()[0], 0);
  }
  KTGroup<int> groups;
  VxGroupConnectedAlgo::groupFaces(QsArray<VxEdgeData>(), groups);
  EXPECT_EQ(groups.getNumGroups(), 0);
  // No item count is passed here; the highest number in the pairs sets it. The pair 4-2 makes five
  // items, so 0, 1 and 3 become groups of their own.
  VxGroupConnectedAlgo::groupFaces(directedPairs({{4, 2}}), groups);
  EXPECT_EQ(blockGroups(groups), Groups({{0}, {1}, {2, 4}, {3}}));
  VxGroupConnectedAlgo::findEdgePaths(QsArray<VxEdgeData>(), groups);
  EXPECT_EQ(list(groups.getBlocks()), V({0}));
  // The items here are edge indices, not points: edges 0, 1 and 2 are chained by points 1 and 2,
  // while edge 3 (5-4) touches none of them. The result replaces what the group held before.
  VxGroupConnectedAlgo::findEdgePaths(directedPairs({{1, 2}, {0, 1}, {2, 3}, {5, 4}}), groups);
  EXPECT_EQ(blockGroups(groups), Groups({{0, 1, 2}, {3}}));
}

TEST(VxGroupConnectedAlgoGroupsTest, ConnectedEdgesAcrossStopPoints) {
  auto m = SM::grid(3, 1);
  // The four edges form one path 0-1-2-3-7 along the bottom of the strip and up its right side.
  const int e01 = m->edge(0, 1), e12 = m->edge(1, 2), e23 = m->edge(2, 3), e37 = m->edge(3, 7);
  QsArray<int> listed = {e01, e12, e23, e37};
  std::sort(listed.vbegin(), listed.vend());
  // Sorts members and groups, so that the expectations do not depend on how the mesh numbers its
  // edges.
  auto run = [&](const QsBoolArray* stops) {
    KTGroup<int> groups;
    EXPECT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(groups, m->fs.m_points, m->edges(), listed,
                                                          &m->pointEdges(), stops));
    Groups out = nestedGroups(groups);
    for (V& g : out) std::sort(g.begin(), g.end());
    std::sort(out.begin(), out.end());
    return out;
  };
  auto sorted = [](Groups g) {
    for (V& v : g) std::sort(v.begin(), v.end());
    std::sort(g.begin(), g.end());
    return g;
  };
  EXPECT_EQ(run(nullptr), sorted({{e01, e12, e23, e37}}));
  // A stop point does not pass the connection on, so the path falls apart at point 2 though both
  // halves touch it.
  const QsBoolArray at2 = SM::bits({2});
  EXPECT_EQ(run(&at2), sorted({{e01, e12}, {e23, e37}}));
  // An edge whose two points are stop points is a group of its own.
  const QsBoolArray at23 = SM::bits({2, 3});
  EXPECT_EQ(run(&at23), sorted({{e01, e12}, {e23}, {e37}}));

  // Groups in order of their first listed edge, members in list order; a second call appends.
  KTGroup<int> groups;
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(groups, m->fs.m_points, m->edges(), SM::bits({e23, e01}),
                                                        &m->pointEdges(), nullptr));
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(groups, m->fs.m_points, m->edges(), QsBoolArray(),
                                                        &m->pointEdges(), nullptr));
  // Edge e12 touches both earlier groups yet gets its own, because a call connects only the edges
  // of its own list. The empty selection before it succeeded and added nothing.
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(groups, m->fs.m_points, m->edges(), QsArray<int>{e12},
                                                        &m->pointEdges(), nullptr));
  const int first = std::min(e01, e23), second = std::max(e01, e23);
  EXPECT_EQ(nestedGroups(groups), Groups({{first}, {second}, {e12}}));
  // Bad input appends nothing.
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(groups, m->fs.m_points, m->edges(),
                                                         QsArray<int>{e12, 1000}, &m->pointEdges(), nullptr));
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(groups, m->fs.m_points, m->edges(), QsArray<int>{e12},
                                                         nullptr, nullptr));
  EXPECT_EQ(groups.getNumGroups(), 3);
}

TEST(VxGroupConnectedAlgoGroupsTest, ConnectedFacesAcrossStopEdges) {
  auto m = SM::grid(3, 2);
  KTGroup<int> groups;
  // The stops are the borders of face 1 with faces 2 and 4. Face 3 is left out of the selection
  // because it would link 0 to 4 round the stops.
  const QsBoolArray stops = SM::bits({m->edge(2, 6), m->edge(5, 6)});
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedFaces(groups, QsArray<int>{0, 1, 2, 4, 5}, &m->edgeFaces(),
                                                        &m->faceEdges(), m->fs, &stops));
  EXPECT_EQ(nestedGroups(groups), Groups({{0, 1}, {2, 4, 5}}));
  // Faces 3 and 5 are separated by face 4, which is not selected, so they stay apart. Both are
  // appended to the earlier two groups, although face 5 is already in one of them.
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedFaces(groups, SM::bits({3, 5}), &m->edgeFaces(), &m->faceEdges(),
                                                        m->fs, nullptr));
  EXPECT_EQ(nestedGroups(groups), Groups({{0, 1}, {2, 4, 5}, {3}, {5}}));
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedFaces(groups, QsArray<int>{0, 6}, &m->edgeFaces(),
                                                         &m->faceEdges(), m->fs, nullptr));
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedFaces(groups, QsArray<int>{0}, nullptr, &m->faceEdges(), m->fs,
                                                         nullptr));
  // Any two selected faces of an edge with three join.
  auto fin = SM::fromLoops(5, {{{0, 1, 2}}, {{1, 0, 3}}, {{0, 1, 4}}});
  KTGroup<int> finGroups;
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedFaces(finGroups, SM::bits({0, 2}), &fin->edgeFaces(),
                                                        &fin->faceEdges(), fin->fs, nullptr));
  EXPECT_EQ(nestedGroups(finGroups), Groups({{0, 2}}));
  auto small = SM::grid(1, 1);
  // The face-edge table of a one-face mesh does not fit the six faces here and is refused. The
  // count of 4 below covers this and the two refusals above.
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedFaces(groups, QsArray<int>{0}, &m->edgeFaces(),
                                                         &small->faceEdges(), m->fs, nullptr));
  EXPECT_EQ(groups.getNumGroups(), 4);
}

// An edge of a hole passes a label only to the face whose first loop holds it.
TEST(VxGroupConnectedAlgoGroupsTest, HoleEdgesLinkOneWay) {
  // A square with a hole and the face that fills the hole. With the holed face first, its label
  // crosses the hole's edges into the filling face, whose first loop holds them. With the filling
  // face first, nothing passes back and two groups remain, so the result depends on face order.
  auto holedFirst = SM::fromLoops(8, {{{0, 1, 2, 3}, {4, 7, 6, 5}}, {{4, 5, 6, 7}}});
  auto holedLast = SM::fromLoops(8, {{{4, 5, 6, 7}}, {{0, 1, 2, 3}, {4, 7, 6, 5}}});
  KTGroup<int> groups;
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedFaces(groups, SM::bits({0, 1}), &holedFirst->edgeFaces(),
                                                        &holedFirst->faceEdges(), holedFirst->fs, nullptr));
  EXPECT_EQ(nestedGroups(groups), Groups({{0, 1}}));
  KTGroup<int> apart;
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedFaces(apart, SM::bits({0, 1}), &holedLast->edgeFaces(),
                                                        &holedLast->faceEdges(), holedLast->fs, nullptr));
  EXPECT_EQ(nestedGroups(apart), Groups({{0}, {1}}));
}

TEST(VxGroupConnectedAlgoGroupsTest, EdgeRingsAndFacePaths) {
  auto b = SM::band(4);
  // The rungs are the edges between neighbouring quads of the closed band. They are compared
  // unsorted with a sorted list below, so their edge numbers must already ascend.
  const QsArray<int> rungs = {b->edge(0, 4), b->edge(1, 5), b->edge(2, 6), b->edge(3, 7)};
  KTGroup<int> rings, facePaths;
  ASSERT_TRUE(VxGroupConnectedAlgo::findEdgePathsAsRing(rings, facePaths, rungs, b->edges(), b->edgeFaces()));
  ASSERT_EQ(rings.getNumGroups(), 1);
  const V ring = list(rings.getIndGroups()[0]);
  const V path = list(facePaths.getIndGroups()[0]);
  ASSERT_EQ(ring.size(), 5u);
  ASSERT_EQ(path.size(), 4u);
  // A closed ring repeats its first edge at the end, so 4 rungs give 5 entries but only 4 faces.
  EXPECT_EQ(ring.front(), ring.back());
  V seen(ring.begin(), ring.end() - 1);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, list(rungs));
  for (int j = 0; j < 4; ++j) {
    int face = -1;
    // Face j of the path lies between ring edges j and j + 1; the repeated first edge lets the
    // last step be checked the same way.
    ASSERT_TRUE(VxSubSelAlgo::getCommonFaceFrom2Edges(face, ring[j], ring[j + 1], b->edgeFaces()));
    EXPECT_EQ(path[j], face);
  }

  auto q = SM::grid(1, 1);
  // Two opposite edges of one quad make an open path: no edge is repeated, the given order is
  // kept, and the earlier ring is replaced.
  ASSERT_TRUE(VxGroupConnectedAlgo::findEdgePathsAsRing(rings, facePaths, {q->edge(2, 3), q->edge(0, 1)},
                                                        q->edges(), q->edgeFaces()));
  EXPECT_EQ(nestedGroups(rings), Groups({{q->edge(2, 3), q->edge(0, 1)}}));
  EXPECT_EQ(nestedGroups(facePaths), Groups({{0}}));

  auto s = SM::grid(2, 1);
  // Refused are no edge, a single edge, two edges without a common face, and a set where one face
  // (1-2-5-4) holds three of the listed edges.
  const std::vector<V> refused = {{}, {s->edge(0, 3)}, {s->edge(0, 3), s->edge(2, 5)},
                                  {s->edge(1, 4), s->edge(0, 1), s->edge(1, 2), s->edge(4, 5)}};
  for (const V& c : refused) {
    const QsArray<int> edges(c.data(), c.data() + c.size());
    EXPECT_FALSE(VxGroupConnectedAlgo::findEdgePathsAsRing(rings, facePaths, edges, s->edges(), s->edgeFaces()));
    // A refusal empties both outputs, which still held a group from the quad before.
    EXPECT_EQ(rings.getNumGroups(), 0);
    EXPECT_EQ(facePaths.getNumGroups(), 0);
  }

  auto strip = SM::grid(3, 1);
  // In an open strip of three faces only the middle one, with selected neighbours on two sides, is
  // reported. In the closed band every face has two such neighbours, so all four appear.
  ASSERT_TRUE(VxGroupConnectedAlgo::findFacePaths(facePaths, SM::bits({0, 1, 2}), strip->edges(), strip->faceEdges(),
                                                  strip->edgeFaces()));
  EXPECT_EQ(nestedGroups(facePaths), Groups({{1}}));
  ASSERT_TRUE(
      VxGroupConnectedAlgo::findFacePaths(facePaths, SM::bits({0, 1, 2, 3}), b->edges(), b->faceEdges(), b->edgeFaces()));
  ASSERT_EQ(facePaths.getNumGroups(), 1);
  V all = list(facePaths.getIndGroups()[0]);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, V({0, 1, 2, 3}));
}

TEST(VxGroupConnectedAlgoGroupsTest, ContoursFromDirectedEdges) {
  // Contours follow edges from first to second point until the walk meets itself. For 0-1, 1-2,
  // 2-1 it closes at 1, so the contour is 1, 2 and the lead-in 0 is dropped. A dead end fails only
  // while free edges remain, and a negative point fails too.
  struct Case {
    std::vector<std::pair<int, int>> edges;
    bool result;
    Groups contours;
  } cases[] = {
      {{}, true, {}},
      {{{0, 1}, {1, 2}, {2, 0}}, true, {{0, 1, 2}}},
      {{{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}}, true, {{0, 1, 2}, {0, 3, 4}}},
      {{{0, 1}, {1, 2}, {2, 1}}, true, {{1, 2}}},
      {{{0, 1}}, true, {}},
      {{{0, 1}, {2, 3}, {3, 4}, {4, 2}}, false, {}},
      // A contour closed before the dead end stays; a dead end that takes the last free edge
      // is no failure.
      {{{0, 1}, {1, 0}, {2, 3}, {4, 5}, {5, 4}}, false, {{0, 1}}},
      {{{0, 1}, {1, 0}, {2, 3}}, true, {{0, 1}}},
      {{{0, -1}}, false, {}},
  };
  for (const Case& c : cases) {
    KTGroup<int> contours;
    EXPECT_EQ(VxGroupConnectedAlgo::buildContoursFromEdges(directedPairs(c.edges), contours, -1), c.result);
    EXPECT_EQ(blockGroups(contours), c.contours);
  }
}

TEST(VxGroupConnectedAlgoGroupsTest, BoundaryOfAFaceSelection) {
  auto m = SM::grid(2, 2);
  QsArray<VxEdgeData> boundary;
  ASSERT_TRUE(VxGroupConnectedAlgo::findBoundaryEdges(boundary, SM::bits({0}), &m->edges(), &m->edgeFaces()));
  std::vector<std::pair<int, int>> oriented;
  // The direction is part of the check: boundary edges run the way the selected face does,
  // 0-1-4-3-0. Edges 1-4 and 4-3 also have a face outside the selection, so this is the border of
  // the selection, not of the mesh.
  for (const VxEdgeData& e : boundary) oriented.emplace_back(e.getFirst(), e.getSecond());
  std::sort(oriented.begin(), oriented.end());
  EXPECT_EQ(oriented, (std::vector<std::pair<int, int>>{{0, 1}, {1, 4}, {3, 0}, {4, 3}}));

  KTGroup<int> contours;
  ASSERT_TRUE(VxGroupConnectedAlgo::buildPolylinesByBoundary(contours, SM::bits({0, 1, 2, 3}), &m->edges(),
                                                             &m->edgeFaces(), -1));
  // Inner edges have selected faces on both sides and drop out, so the centre point 4 does not
  // appear.
  EXPECT_EQ(blockGroups(contours), Groups({{0, 1, 2, 5, 8, 7, 6, 3}}));

  auto tetra = SM::fromLoops(4, {{{0, 2, 1}}, {{0, 1, 3}}, {{1, 2, 3}}, {{2, 0, 3}}});
  // Bit 1 is set beforehand: a closed tetrahedron has no boundary edge, and the bit that survives
  // shows that the call adds bits without clearing.
  QsBoolArray bitsOut = SM::bits({1});
  ASSERT_TRUE(
      VxGroupConnectedAlgo::findBoundaryEdges(bitsOut, SM::bits({0, 1, 2, 3}), &tetra->edges(), &tetra->edgeFaces()));
  EXPECT_EQ(SM::setBits(bitsOut), V({1}));
  auto fin = SM::fromLoops(5, {{{0, 1, 2}}, {{1, 0, 3}}, {{0, 1, 4}}});
  ASSERT_TRUE(VxGroupConnectedAlgo::findBoundaryEdges(bitsOut, SM::bits({0}), &fin->edges(), &fin->edgeFaces()));
  // Edge 0-1 has three faces and is not reported although only one of them is selected; edge 1-2
  // with its single face is.
  EXPECT_FALSE(bitsOut.get(fin->edge(0, 1)));
  EXPECT_TRUE(bitsOut.get(fin->edge(1, 2)));
  EXPECT_FALSE(VxGroupConnectedAlgo::findBoundaryEdges(boundary, SM::bits({0}), nullptr, &m->edgeFaces()));
  // The second table belongs to another mesh, with 7 edges against 12.
  EXPECT_FALSE(VxGroupConnectedAlgo::findBoundaryEdges(boundary, SM::bits({0}), &m->edges(), &fin->edgeFaces()));
}

TEST(VxGroupConnectedAlgoGroupsTest, PolylinesFromIndices) {
  const QsArray<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  VxPolylineData polyline;
  // A point put in beforehand shows that the new points are appended: point 1 is the first one
  // taken from the indices. Closing sets the flag and repeats no point.
  polyline.m_points.push_back(Vector3f(9, 9, 9));
  ASSERT_TRUE(VxGroupConnectedAlgo::createPolylinesFromIndices(polyline, {2, 0}, true, points));
  EXPECT_TRUE(polyline.m_closed);
  ASSERT_EQ(polyline.m_points.size(), 3);
  EXPECT_EQ(polyline.m_points[1].x(), 2.0f);
  QsArray<VxPolylineData> polylines(1);
  ASSERT_TRUE(VxGroupConnectedAlgo::createPolylinesFromIndices(polylines, {{0, 1}, {2}}, false, points));
  ASSERT_EQ(polylines.size(), 3);
  EXPECT_EQ(polylines[2].m_points.size(), 1);
  // The list {0} alone would be valid, but index 3 is beyond the three points, and then neither
  // list is appended.
  EXPECT_FALSE(VxGroupConnectedAlgo::createPolylinesFromIndices(polylines, {{0}, {3}}, false, points));
  EXPECT_EQ(polylines.size(), 3);
}

TEST(VxGroupConnectedAlgoGroupsTest, PolylinesOfEdgePaths) {
  QsArray<Vector3f> points;
  // Each point has its own number as x, so a polyline can be read back as point indices.
  for (int k = 0; k < 7; ++k) points.push_back(Vector3f(float(k), 0, 0));
  // An open path 0-1-2 and a triangle 3-4-5.
  const QsArray<VxEdgeData> edges = directedPairs({{0, 1}, {1, 2}, {3, 4}, {4, 5}, {3, 5}});
  // The four polylines put in here are replaced, not extended, as the size of 2 shows.
  QsArray<VxPolylineData> polylines(4);
  ASSERT_TRUE(VxGroupConnectedAlgo::findEdgePaths(points, edges, polylines));
  ASSERT_EQ(polylines.size(), 2);
  auto xs = [](const VxPolylineData& p) {
    V out;
    for (const Vector3f& q : p.m_points) out.push_back(int(q.x()));
    return out;
  };
  EXPECT_FALSE(polylines[0].m_closed);
  EXPECT_EQ(xs(polylines[0]), V({0, 1, 2}));
  EXPECT_TRUE(polylines[1].m_closed);
  EXPECT_EQ(polylines[1].m_points.size(), 3);
  // Only edges 4-5 and 3-4 are named, so the triangle turns into the open path 3, 4, 5.
  ASSERT_TRUE(VxGroupConnectedAlgo::findEdgePaths(points, edges, QsArray<int>{3, 2}, polylines));
  ASSERT_EQ(polylines.size(), 1);
  EXPECT_EQ(xs(polylines[0]), V({3, 4, 5}));
  // A point with three edges, an edge the list does not have, a point beyond the points.
  EXPECT_FALSE(VxGroupConnectedAlgo::findEdgePaths(points, directedPairs({{0, 1}, {0, 2}, {0, 3}}), polylines));
  EXPECT_FALSE(VxGroupConnectedAlgo::findEdgePaths(points, edges, QsArray<int>{7}, polylines));
  EXPECT_FALSE(VxGroupConnectedAlgo::findEdgePaths(points, directedPairs({{0, 9}}), polylines));
  // The three refusals leave the single polyline of the last success in place.
  EXPECT_EQ(polylines.size(), 1);
}
