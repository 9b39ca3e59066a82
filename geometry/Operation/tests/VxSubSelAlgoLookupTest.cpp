/*
 * Checks the small lookups of VxSubSelAlgo: neighbouring and opposite edges in a face, faces
 * across an edge, elements shared by two others, and corners found by point, position or UV. Each
 * test compares answers with a mesh small enough to work out by hand, then asks for something that
 * is not there. What a failed lookup leaves in its output differs between the methods: some write
 * -1 and others keep the old value, and the tests pin both.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

// A quad with edges e0 ... e3 in loop order (points 0, 1, 3, 2).
TEST(VxSubSelAlgoLookupTest, EdgesOfAQuad) {
  auto m = SM::grid(1, 1);
  const int e[4] = {m->edge(0, 1), m->edge(1, 3), m->edge(3, 2), m->edge(2, 0)};
  int opposite = 5;
  // In a face with an even number of edges the opposite one lies half the loop further on: from e1
  // two steps lead to e3.
  ASSERT_TRUE(VxSubSelAlgo::getOppositeEdgeInFace(opposite, e[1], 0, m->fs, m->faceEdges()));
  EXPECT_EQ(opposite, e[3]);
  int prev = -7, next = -7;
  ASSERT_TRUE(VxSubSelAlgo::findPrevNextEdgeInFace(prev, next, e[0], 0, m->fs, m->faceEdges()));
  // Edge e0 is the first of the loop, so its predecessor wraps round to the last one, e3.
  EXPECT_EQ(prev, e[3]);
  EXPECT_EQ(next, e[1]);
  EXPECT_FALSE(VxSubSelAlgo::findPrevNextEdgeInFace(prev, next, 99, 0, m->fs, m->faceEdges()));
  // Edge 99 is not in the face. This lookup leaves its outputs alone when it fails.
  EXPECT_EQ(prev, e[3]);

  // The other edge at a point, directed to start there, whichever way the given edge runs.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // Finds the point shared by e[k] and the next edge: if the first end of e[k] is also an end of
    // the next edge it is that one, otherwise it is the second end. For k = 3 the next edge wraps
    // to e0.
    const int point = m->edges()[e[k]].getFirst() == m->edges()[e[(k + 1) % 4]].getFirst() ||
                              m->edges()[e[k]].getFirst() == m->edges()[e[(k + 1) % 4]].getSecond()
                          ? m->edges()[e[k]].getFirst()
                          : m->edges()[e[k]].getSecond();
    DirIndex adjacent;
    ASSERT_TRUE(VxSubSelAlgo::getAdjEdgeInFace(adjacent, point, e[k], 0, m->fs, m->edges(), m->faceEdges()));
    EXPECT_EQ(adjacent.getIndex(), e[(k + 1) % 4]);
    EXPECT_EQ(VxEdgesCacheData::getStart(adjacent, m->edges()), point);
    // The same question from the other side: starting at the following edge, the answer must be
    // e[k], again directed away from the point.
    ASSERT_TRUE(
        VxSubSelAlgo::getAdjEdgeInFace(adjacent, point, e[(k + 1) % 4], 0, m->fs, m->edges(), m->faceEdges()));
    EXPECT_EQ(adjacent.getIndex(), e[k]);
    EXPECT_EQ(VxEdgesCacheData::getStart(adjacent, m->edges()), point);
  }
}

// A triangle and a pentagon share edge (0, 2), and neither has an edge half way round. The output
// becomes -1 instead of keeping 5.
TEST(VxSubSelAlgoLookupTest, NoOppositeInOddFaces) {
  auto m = SM::fromLoops(6, {{{0, 1, 2}}, {{0, 2, 3, 4, 5}}});
  for (int face : {0, 1}) {
    int opposite = 5;
    EXPECT_FALSE(VxSubSelAlgo::getOppositeEdgeInFace(opposite, m->edge(0, 2), face, m->fs, m->faceEdges()));
    EXPECT_EQ(opposite, -1);
  }
  auto hex = SM::fromLoops(6, {{{0, 1, 2, 3, 4, 5}}});
  int opposite;
  ASSERT_TRUE(VxSubSelAlgo::getOppositeEdgeInFace(opposite, hex->edge(1, 2), 0, hex->fs, hex->faceEdges()));
  // The hexagon has edge (1, 2) at position 1; three steps further is position 4, the edge (4, 5).
  EXPECT_EQ(opposite, hex->edge(4, 5));
}

// Crossing an edge is defined only when it has exactly two faces. Border edges, edges with three
// faces and indices outside the cache give false and leave the output at 42.
TEST(VxSubSelAlgoLookupTest, FaceAcrossAnEdge) {
  auto m = SM::fromLoops(6, {{{0, 1, 2, 3}}, {{1, 0, 4}}, {{0, 1, 5}}});
  auto strip = SM::grid(2, 1);
  int other = 42;
  EXPECT_TRUE(VxSubSelAlgo::getAdjFaceThroughEdge(other, 0, strip->edge(1, 4), strip->edgeFaces()));
  EXPECT_EQ(other, 1);
  other = 42;
  EXPECT_FALSE(VxSubSelAlgo::getAdjFaceThroughEdge(other, 0, strip->edge(0, 1), strip->edgeFaces()));  // border
  EXPECT_FALSE(VxSubSelAlgo::getAdjFaceThroughEdge(other, 0, m->edge(0, 1), m->edgeFaces()));  // three faces
  EXPECT_FALSE(VxSubSelAlgo::getAdjFaceThroughEdge(other, 0, -1, m->edgeFaces()));
  EXPECT_FALSE(VxSubSelAlgo::getAdjFaceThroughEdge(other, 0, 1000, m->edgeFaces()));
  EXPECT_EQ(other, 42);
  int face = -5;
  // Edge (1, 2) belongs to face 0 alone and edge (0, 1) to faces 0, 1 and 2, so face 0 is the
  // common one. Edge (0, 4) lies in face 1, which shares nothing with (1, 2).
  EXPECT_TRUE(VxSubSelAlgo::getCommonFaceFrom2Edges(face, m->edge(1, 2), m->edge(0, 1), m->edgeFaces()));
  EXPECT_EQ(face, 0);
  EXPECT_FALSE(VxSubSelAlgo::getCommonFaceFrom2Edges(face, m->edge(1, 2), m->edge(0, 4), m->edgeFaces()));
  EXPECT_FALSE(VxSubSelAlgo::getCommonFaceFrom2Edges(face, -1, m->edge(0, 4), m->edgeFaces()));
  int edge = 9;
  EXPECT_TRUE(VxSubSelAlgo::getCommonEdgeFrom2Faces(edge, 0, 1, strip->fs, strip->faceEdges()));
  EXPECT_EQ(edge, strip->edge(1, 4));
}

TEST(VxSubSelAlgoLookupTest, EdgesByPoints) {
  auto m = SM::grid(2, 2);
  int edge = 3;
  // The order of the two points does not matter: the edge is asked for as 7, 4 and stored as 4, 7.
  ASSERT_TRUE(VxSubSelAlgo::findEdgeFromPointsInd(edge, 7, 4, m->edges()));
  EXPECT_EQ(m->edges()[edge].getFirst(), 4);
  EXPECT_EQ(m->edges()[edge].getSecond(), 7);
  EXPECT_FALSE(VxSubSelAlgo::findEdgeFromPointsInd(edge, 0, 8, m->edges()));
  EXPECT_EQ(edge, -1);
  EXPECT_FALSE(VxSubSelAlgo::findEdgeFromPointsInd(edge, 0, 1, QsArray<VxEdgeData>()));
  const QsArray<Vector3f>& p = m->fs.m_points;
  ASSERT_TRUE(VxSubSelAlgo::findEdgeFromPointsVal(edge, p[4], p[7], m->edges(), p));
  EXPECT_EQ(edge, m->edge(4, 7));
  // Lookup by position has no tolerance as wide as 1e-6: a point shifted by that much is not found
  // and the output is set to -1.
  EXPECT_FALSE(VxSubSelAlgo::findEdgeFromPointsVal(edge, p[4], p[7] + Vector3f(0, 1e-6f, 0), m->edges(), p));
  EXPECT_EQ(edge, -1);

  QsArray<int> found = {99};
  // Starts and ends are paired by index, so lists of different lengths are refused.
  EXPECT_FALSE(VxSubSelAlgo::findEdgesFromPointsVal(found, {p[0]}, QsArray<Vector3f>(), m->edges(), p));
  // The pair 0-8 is not an edge and is skipped without making the call fail. The edge that is
  // found goes behind the 99 already in the list, whereas the lookup by point indices below
  // replaces the content.
  EXPECT_TRUE(VxSubSelAlgo::findEdgesFromPointsVal(found, {p[0], p[0]}, {p[1], p[8]}, m->edges(), p));
  EXPECT_EQ(list(found), V({99, m->edge(0, 1)}));
  EXPECT_TRUE(VxSubSelAlgo::findEdgesFromPointsInd(found, {VxEdgeData(5, 4), VxEdgeData(0, 8)}, m->edges()));
  EXPECT_EQ(list(found), V({m->edge(4, 5)}));

  // The same points with a triangle left: the old edge (2, 3) is gone.
  auto old = SM::grid(1, 1);
  auto edited = SM::fromLoops(4, {{{0, 1, 3}}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  found.clear();
  // Old edges are matched through the positions of their ends, as edge numbers differ between the
  // meshes. One missing edge makes the result false, yet the two that still exist are returned.
  EXPECT_FALSE(VxSubSelAlgo::findNewEdgesfromOldEdges(found, edited->fs.m_points, edited->edges(),
                                                      {old->edge(0, 1), old->edge(1, 3), old->edge(2, 3)},
                                                      old->fs.m_points, old->edges()));
  EXPECT_EQ(list(found), V({edited->edge(0, 1), edited->edge(1, 3)}));

  QsArray<int> indices;
  VxSubSelAlgo::dirIndicesToIndices(indices, {DirIndex(4, 1), DirIndex(2, 0)});
  EXPECT_EQ(list(indices), V({4, 2}));
}

// Face 0 fills slots 0 to 3 with 0, 1, 4, 3 and face 1 fills slots 4 to 7 with 1, 2, 5, 4. Points
// 1 and 4 are common, at slots 1 and 2 of the first and 4 and 7 of the second; the slots count
// from the start of the vertex array, not of the face.
TEST(VxSubSelAlgoLookupTest, CommonPointsAndFaces) {
  auto m = SM::grid(2, 1);
  QsArray<int> points, inA, inB;
  ASSERT_TRUE(VxSubSelAlgo::getCommonPointsFrom2Faces(points, &inA, &inB, 0, 1, m->fs));
  EXPECT_EQ(list(points), V({1, 4}));
  EXPECT_EQ(list(inA), V({1, 2}));
  EXPECT_EQ(list(inB), V({4, 7}));
  EXPECT_FALSE(VxSubSelAlgo::getCommonPointsFrom2Faces(points, nullptr, nullptr, 0, 5, m->fs));

  QsArray<int> faces;
  ASSERT_TRUE(VxSubSelAlgo::getCommonFacesFromPoints(faces, {0, 1, 4, 3}, m->fs, m->pointFaces(), 0));
  EXPECT_EQ(list(faces), V({0}));
  ASSERT_TRUE(VxSubSelAlgo::getCommonFacesFromPoints(faces, {1, 4, 5}, m->fs, m->pointFaces(), 1));
  EXPECT_EQ(list(faces), V({1}));
  // Points 1 and 4 lie in both quads, yet two points with 0 match no four-corner face. Four points
  // with 0 and three points with 1 did match above.
  EXPECT_FALSE(VxSubSelAlgo::getCommonFacesFromPoints(faces, {1, 4}, m->fs, m->pointFaces(), 0));

  int face = -3;
  EXPECT_TRUE(VxSubSelAlgo::getCommonFaceFrom2Points(face, 4, 2, m->pointFaces()));
  EXPECT_EQ(face, 1);
  EXPECT_TRUE(VxSubSelAlgo::getCommonFacesFrom2Points(faces, 1, 4, m->pointFaces()));
  EXPECT_EQ(list(faces), V({0, 1}));
  EXPECT_FALSE(VxSubSelAlgo::getCommonFacesFrom2Points(faces, 0, 99, m->pointFaces()));
  int edge;
  EXPECT_TRUE(VxSubSelAlgo::getCommonEdgeFrom2Points(edge, 4, 1, m->edges(), m->pointEdges()));
  EXPECT_EQ(edge, m->edge(1, 4));
  EXPECT_FALSE(VxSubSelAlgo::getCommonEdgeFrom2Points(edge, 0, 5, m->edges(), m->pointEdges()));
  EXPECT_EQ(edge, -1);
  // Both faces hold points 1 and 4, so there is no single common face to return.
  EXPECT_FALSE(VxSubSelAlgo::getCommonFaceFrom2Points(face, 1, 4, m->fs));

  int i = -1, j = -1;
  // The first list sets the order: 5 has no partner, then 3 is met at index 1 and pairs with the
  // first 3 of the second list. Starting from the second list would have given 8, at 2 and 0. A
  // failed search below keeps the indices.
  EXPECT_TRUE(findFirstCommonItem(i, j, QsArray<int>{5, 3, 8}, QsArray<int>{8, 3, 3}));
  EXPECT_EQ(std::make_pair(i, j), std::make_pair(1, 1));
  EXPECT_FALSE(findFirstCommonItem(i, j, QsArray<int>{5}, QsArray<int>{6}));
  EXPECT_EQ(std::make_pair(i, j), std::make_pair(1, 1));
}

// The quad's corners are points 0, 1, 3, 2, while its UV indices run 0 to 3 in slot order.
// Position (1, 1, 0) is point 3, UV index 2 is the value (1, 1), and all three searches must end
// at slot 2.
TEST(VxSubSelAlgoLookupTest, CornersByPositionAndUV) {
  auto m = SM::grid(1, 1);
  m->fs.m_texCoords.m_hasUV = true;
  m->fs.m_texCoords.m_uv = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
  m->fs.m_texCoords.m_indices = {0, 1, 2, 3};
  int vertex, position, vertexUV, positionUV;
  ASSERT_TRUE(VxSubSelAlgo::findVertexFromPointInFace(vertex, position, Vector3f(1, 1, 0), 0, m->fs));
  EXPECT_EQ(vertex, 2);
  ASSERT_TRUE(VxSubSelAlgo::findVertexFromUVIndInFace(vertexUV, positionUV, 2, 0, m->fs));
  EXPECT_EQ(vertexUV, 2);
  ASSERT_TRUE(VxSubSelAlgo::findVertexFromUVInFace(vertexUV, positionUV, Vector2f(1, 1), 0, m->fs));
  EXPECT_EQ(vertexUV, 2);
  EXPECT_FALSE(VxSubSelAlgo::findVertexFromUVIndInFace(vertexUV, positionUV, 7, 0, m->fs));
  EXPECT_EQ(vertexUV, -1);
  int prevPoint, nextPoint, prevVertex, nextVertex;
  ASSERT_TRUE(VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevVertex, nextVertex, vertex,
                                                    Vector3f(0, 0, 0), 0, m->fs));
  // Point 0 sits in slot 0, so the previous corner wraps to slot 3, which holds point 2; the next
  // is slot 1 with point 1.
  EXPECT_EQ(V({prevPoint, nextPoint, prevVertex, nextVertex, vertex}), V({2, 1, 3, 1, 0}));
  // Faces the face set does not have.
  EXPECT_FALSE(VxSubSelAlgo::findVertexFromPointIndInFace(vertex, position, 0, 1, m->fs));
  EXPECT_FALSE(VxSubSelAlgo::findVertexFromPointIndInFace(vertex, position, 0, -1, m->fs));
  EXPECT_EQ(vertex, -1);
  int opposite;
  EXPECT_FALSE(VxSubSelAlgo::getOppositeEdgeInFace(opposite, 0, 3, m->fs, m->faceEdges()));
  // The UV indices are still in place, but with the flag off they must not be used.
  m->fs.m_texCoords.m_hasUV = false;
  EXPECT_FALSE(VxSubSelAlgo::findVertexFromUVIndInFace(vertexUV, positionUV, 2, 0, m->fs));
}
