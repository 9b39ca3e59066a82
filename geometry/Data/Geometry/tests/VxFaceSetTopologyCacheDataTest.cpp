/*
 * Checks the tables that link the points, edges and faces of a face set, and which of them a
 * request builds. The edges are sorted and free of duplicates, and the tables refer to them by
 * position. Per-point and per-edge lists use offset arrays with one closing entry. A mask records
 * the valid parts: 1 edges, 2 edges of faces, 4 faces of points, 8 edges of points and 16 faces of
 * edges. The separate builders must give the same tables as the combined pass.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <vector>

using GeometryTests::pairs;

namespace {

// The raw value is twice the index plus a direction bit, so 5 is index 2 with the bit set.
// Comparing raw values checks both at once.
std::vector<int> raw(const QsArray<DirIndex>& entries) {
  std::vector<int> out;
  for (const DirIndex& d : entries) out.push_back(d.getRaw());
  return out;
}

std::vector<int> ints(const QsArray<int>& a) { return std::vector<int>(a.vbegin(), a.vend()); }


VxFaceSetData makeFaceSet(int numPoints, std::vector<int> faces, std::vector<int> loops,
                          std::vector<int> vertices, bool allQuads = false) {
  VxFaceSetData fs;
  // The topology depends on the number of points and not on their positions, so they can all be
  // the same.
  fs.m_points.assign(numPoints, Vector3f());
  fs.m_faces.assign(faces.data(), faces.data() + faces.size());
  fs.m_loops.assign(loops.data(), loops.data() + loops.size());
  fs.m_vertices.assign(vertices.data(), vertices.data() + vertices.size());
  fs.m_allQuads = allQuads;
  return fs;
}

}  // namespace

// One quad, in the general and the all-quad layout: the same five parts.
TEST(VxFaceSetTopologyCacheDataTest, QuadInBothLayouts) {
  for (bool allQuads : {false, true}) {
    SCOPED_TRACE(allQuads);
    VxFaceSetData fs = allQuads ? makeFaceSet(4, {0}, {0}, {0, 1, 2, 3}, true)
                                : makeFaceSet(4, {0, 1}, {0, 4}, {0, 1, 2, 3});
    VxFaceSetTopologyCacheData cache;
    cache.buildCache(31, fs);
    EXPECT_EQ(cache.m_validMask, 31);
    EXPECT_EQ(pairs(cache.m_edges.getEdges()),
              (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {1, 2}, {2, 3}}));
    // The loop runs 0-1, 1-2, 2-3, 3-0. The last step uses edge 1, stored as (0, 3), backwards: 2
    // * 1 + 1 = 3.
    EXPECT_EQ(raw(cache.m_faceAsEdges.m_entries), (std::vector<int>{0, 4, 6, 3}));
    EXPECT_EQ(ints(cache.m_edge2Faces.m_offsets), (std::vector<int>{0, 1, 2, 3, 4}));
    // The same bit marks a face that runs the edge backwards: edge 1 lists face 0 as 1.
    EXPECT_EQ(raw(cache.m_edge2Faces.m_faces), (std::vector<int>{0, 1, 0, 0}));
    const QsArray<int>& p2e = cache.m_point2Edges.m_offsets;
    // Here the bit tells which end of the edge the point is. Point 1 has 1, the second end of edge
    // 0, and 4, the first end of edge 2.
    EXPECT_EQ(raw(cache.m_point2Edges.m_list), (std::vector<int>{0, 2, 1, 4, 5, 6, 3, 7}));
    EXPECT_EQ(p2e[0], 0);
    EXPECT_EQ(p2e[4], 8);
    EXPECT_EQ(ints(cache.m_point2Faces.m_offsets), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ints(cache.m_point2Faces.m_list), (std::vector<int>{0, 0, 0, 0}));

    // The separate builders agree with the combined pass.
    VxEdgesCacheData edges;
    VxFaceAsEdgesCacheData faceAsEdges;
    VxEdge2FacesCacheData edge2Faces;
    // The edges have to come first, since the two builders after it take them as input.
    ASSERT_TRUE(VxFaceSetTopologyCacheData::buildEdges(&fs, &edges));
    ASSERT_TRUE(VxFaceSetTopologyCacheData::buildFaceAsEdges(&fs, &faceAsEdges, &edges));
    ASSERT_TRUE(VxFaceSetTopologyCacheData::buildEdge2Faces(&fs, &edge2Faces, &edges));
    EXPECT_EQ(pairs(edges.getEdges()), pairs(cache.m_edges.getEdges()));
    EXPECT_EQ(raw(faceAsEdges.m_entries), raw(cache.m_faceAsEdges.m_entries));
    EXPECT_EQ(ints(edge2Faces.m_offsets), ints(cache.m_edge2Faces.m_offsets));
    EXPECT_EQ(raw(edge2Faces.m_faces), raw(cache.m_edge2Faces.m_faces));
  }
}

TEST(VxFaceSetTopologyCacheDataTest, TwoTriangles) {
  VxFaceSetData fs = makeFaceSet(4, {0, 1, 2}, {0, 3, 6}, {0, 1, 2, 0, 2, 3});
  VxFaceSetTopologyCacheData cache;
  cache.buildCache(31, fs);
  EXPECT_EQ(pairs(cache.m_edges.getEdges()),
            (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}));
  EXPECT_EQ(raw(cache.m_faceAsEdges.m_entries), (std::vector<int>{0, 6, 3, 2, 8, 5}));
  EXPECT_EQ(ints(cache.m_edge2Faces.m_offsets), (std::vector<int>{0, 1, 3, 4, 5, 6}));
  // Edge 1, (0, 2), is the shared one. Face 0 runs it backwards and gives 1, face 1 runs it
  // forwards and gives 2, so its offsets go from 1 to 3.
  EXPECT_EQ(raw(cache.m_edge2Faces.m_faces), (std::vector<int>{0, 1, 2, 3, 0, 2}));
  EXPECT_EQ(ints(cache.m_point2Faces.m_offsets), (std::vector<int>{0, 2, 3, 5, 6}));
  EXPECT_EQ(ints(cache.m_point2Faces.m_list), (std::vector<int>{0, 1, 0, 0, 1, 1}));
  const QsArray<int>& o = cache.m_point2Edges.m_offsets;
  std::vector<int> point2Raw;
  for (int k = o[2]; k < o[3]; ++k) point2Raw.push_back(cache.m_point2Edges.m_list[k].getRaw());
  // Point 2 is the second end of edges 1 and 3, giving 3 and 7, and the first end of edge 4,
  // giving 8.
  EXPECT_EQ(point2Raw, (std::vector<int>{3, 7, 8}));
}

TEST(VxFaceSetTopologyCacheDataTest, PointUsedTwiceInAFaceIsListedOnce) {
  VxFaceSetData fs = makeFaceSet(4, {0, 1}, {0, 5}, {0, 1, 2, 0, 3});
  VxFaceSetTopologyCacheData cache;
  cache.buildCache(4, fs);
  EXPECT_EQ(cache.m_validMask, 4);
  // Point 0 fills two of the five slots, yet its list has one entry: each offset grows by one.
  EXPECT_EQ(ints(cache.m_point2Faces.m_offsets), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(VxFaceSetTopologyCacheDataTest, FaceSetWithoutPoints) {
  VxFaceSetData fs;
  VxFaceSetTopologyCacheData cache;
  cache.buildCache(19, fs);
  EXPECT_EQ(cache.m_validMask, 19);
  EXPECT_TRUE(cache.m_edges.getEdges().empty());
  EXPECT_TRUE(cache.m_faceAsEdges.m_entries.empty());
  EXPECT_TRUE(cache.m_edge2Faces.m_faces.empty());

  VxEdgesCacheData edges;
  // The outputs start with leftover entries to show that a build on an empty face set clears them
  // and still succeeds.
  edges.getEdges().push_back(VxEdgeData(1, 2));
  EXPECT_TRUE(VxFaceSetTopologyCacheData::buildEdges(&fs, &edges));
  EXPECT_TRUE(edges.getEdges().empty());
  VxPoint2FacesCacheData point2Faces;
  point2Faces.m_list.push_back(3);
  EXPECT_TRUE(VxFaceSetTopologyCacheData::buildPoint2Faces(&fs, &point2Faces));
  EXPECT_TRUE(point2Faces.m_list.empty());
  EXPECT_FALSE(VxFaceSetTopologyCacheData::buildEdges(nullptr, &edges));
}

TEST(VxFaceSetTopologyCacheDataTest, FindEdge) {
  VxEdgesCacheData empty;
  EXPECT_EQ(empty.findEdge(VxEdgeData(0, 1)), -1);
  VxFaceSetTopologyCacheData cache;
  cache.buildCache(1, makeFaceSet(4, {0, 1}, {0, 4}, {0, 1, 2, 3}));
  EXPECT_EQ(cache.m_edges.findEdge(VxEdgeData(1, 2)), 2);
  EXPECT_EQ(cache.m_edges.findEdge(VxEdgeData(1, 3)), -1);
  EXPECT_EQ(cache.m_edges.findEdge(VxEdgeData(0, 1)), 0);
  EXPECT_EQ(cache.m_edges.findEdge(VxEdgeData(2, 3)), 3);
  // Raw value 3 is edge 1, (0, 3), run backwards, so its start is 3 and its end is 0.
  EXPECT_EQ(VxEdgesCacheData::getStart(DirIndex(1, 1), cache.m_edges.getEdges()), 3);
  EXPECT_EQ(VxEdgesCacheData::getEnd(DirIndex(1, 1), cache.m_edges.getEdges()), 0);
}

// Parts that need the edges are built only when the edges are valid as the request starts.
TEST(VxFaceSetTopologyCacheDataTest, BuildsOnlyWhatIsRequestedAndBuildable) {
  VxFaceSetData fs = makeFaceSet(4, {0, 1}, {0, 4}, {0, 1, 2, 3});
  VxFaceSetTopologyCacheData cache;
  cache.buildCache(2, fs);
  EXPECT_EQ(cache.m_validMask, 0);
  cache.buildCache(1, fs);
  // Asking for the edges also brings the edges of faces and the faces of edges: 1 + 2 + 16 = 19.
  // The earlier request for 2 alone built nothing because there were no edges yet.
  EXPECT_EQ(cache.m_validMask, 19);
  cache.buildCache(2, fs);
  EXPECT_EQ(cache.m_validMask, 19);
  cache.buildCache(8, fs);
  // The edges are valid now, so the edges of points can be added alone: 19 + 8 = 27. Part 4 was
  // not requested and stays empty.
  EXPECT_EQ(cache.m_validMask, 27);
  EXPECT_TRUE(cache.m_point2Faces.m_offsets.empty());

  VxFaceSetTopologyCacheData copy(cache);
  EXPECT_EQ(copy.m_validMask, 27);
  EXPECT_EQ(pairs(copy.m_edges.getEdges()), pairs(cache.m_edges.getEdges()));
  cache.clear();
  EXPECT_EQ(cache.m_validMask, 0);
  EXPECT_TRUE(cache.m_edges.getEdges().empty());
  // A cleared offset array keeps its one closing entry.
  EXPECT_EQ(ints(cache.m_edge2Faces.m_offsets), (std::vector<int>{0}));
}

TEST(VxPoint2EdgesCacheDataTest, ComputeFromEdges) {
  VxEdgesCacheData edges;
  edges.getEdges() = {VxEdgeData(0, 1), VxEdgeData(1, 2)};
  VxPoint2EdgesCacheData cache;
  cache.compute(4, edges);
  // Point 3 has no edge, so its start and end are both 4. Point 1 is on both edges and gets two
  // entries.
  EXPECT_EQ(ints(cache.m_offsets), (std::vector<int>{0, 1, 3, 4, 4}));
  EXPECT_EQ(raw(cache.m_list), (std::vector<int>{0, 1, 2, 3}));
  edges.getEdges().clear();
  cache.compute(3, edges);
  // The second call reuses the filled cache and must drop the old list, leaving 3 + 1 zero
  // offsets.
  EXPECT_EQ(ints(cache.m_offsets), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(cache.m_list.empty());
  cache.clear();
  unsigned used = 0;
  unsigned reserved = 0;
  cache.addMemoryUsed(used, reserved);
  EXPECT_EQ(used, 0u);
}

TEST(VxEdgesCacheDataTest, IndexesFromAnyOrderToSortedOrder) {
  QsArray<VxEdgeData> edges = {VxEdgeData(2, 3), VxEdgeData(0, 1), VxEdgeData(2, 3), VxEdgeData(0, 4)};
  QsArray<int> newIndex(4, 7);
  getEdgesIndexesFromV6ToV7(edges, newIndex);
  // Sorted, the edges are (0, 1), (0, 4), (2, 3), (2, 3). The equal ones keep their order, so old
  // 0 goes to 2 and old 2 to 3. The array has the right size beforehand, and its 7s must all be
  // overwritten.
  EXPECT_EQ(ints(newIndex), (std::vector<int>{2, 0, 3, 1}));
  QsArray<VxEdgeData> picked;
  VxEdgesCacheData::buildEdgeArrayFromInd(picked, edges, {3, 1});
  // The picked edges come in the order of the index list, not sorted.
  EXPECT_EQ(pairs(picked), (std::vector<std::pair<int, int>>{{0, 4}, {0, 1}}));
}
