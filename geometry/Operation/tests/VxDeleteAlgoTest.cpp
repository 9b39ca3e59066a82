/*
 * Runs point, edge and face deletion on small grids and hand-made meshes, in two modes chosen by a
 * flag: plain deletion erases the faces around the selection, dissolving merges or reshapes them.
 * The calls edit the face set in place, so a test that compares outlines copies it first and hands
 * both versions to deleteShape, which names the remaining points by their old numbers. Expected
 * outlines can therefore be written in the numbering of the untouched mesh. The renumbering itself
 * is checked through the modification record. The caches passed must match the face set, so a mesh
 * that was changed is not used for a second deletion.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/MeshEdit/VxDeleteAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <algorithm>
#include <vector>

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;
using Faces = std::vector<V>;

namespace {

// Each face's outer loop as the numbers its points had in `before` (found by position),
// rotated to start at its smallest; faces sorted. -1 for a point that is not in `before`.
Faces deleteShape(const VxFaceSetData& after, const VxFaceSetData& before) {
  Faces out;
  for (int f = 0; f < after.getNumFaces(); ++f) {
    V loop;
    const int* s = after.getPtrVertices(f, 0);
    for (int k = 0; k < after.getNumVertices(f, 0); ++k) {
      // Stays -1 if no old point has exactly this position, so a moved or newly made point shows
      // up in the comparison instead of passing for an old one.
      int id = -1;
      for (int i = 0; i < before.m_points.size(); ++i)
        if (before.m_points[i].equals(after.m_points[s[k]])) id = i;
      loop.push_back(id);
    }
    // Rotating changes the starting corner but not the direction: 4 3 0 1 becomes 0 1 4 3, while a
    // face turned over would still compare as different.
    std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
    out.push_back(loop);
  }
  // Deletion may reorder the faces, so the order is taken out of the comparison.
  std::sort(out.begin(), out.end());
  return out;
}

// Compares the face, loop and vertex arrays entry by entry, so even a renumbering that leaves the
// shape alone counts as a change. Of the points, the number is compared and not the positions.
bool sameFaceSet(const VxFaceSetData& a, const VxFaceSetData& b) {
  return list(a.m_faces) == list(b.m_faces) && list(a.m_loops) == list(b.m_loops) &&
         list(a.m_vertices) == list(b.m_vertices) && a.m_points.size() == b.m_points.size();
}

}  // namespace

TEST(VxDeleteAlgoTest, DeletePointsIndRemovesOneOccurrencePerListedValue) {
  struct Case {
    V indices, toRemove, expected;
  };
  const Case cases[] = {
      {{1, 2, 3, 2}, {2, 2}, {1, 3}},  // listed twice: two occurrences go
      {{5, 1, 5}, {5}, {1, 5}},        // listed once: only the first occurrence goes
      {{1, 4}, {7}, {1, 4}},           // absent values are ignored
  };
  for (const Case& c : cases) {
    // Not const like toRemove, because the call edits this list in place.
    QsArray<int> indices(c.indices.data(), c.indices.data() + c.indices.size());
    const QsArray<int> toRemove(c.toRemove.data(), c.toRemove.data() + c.toRemove.size());
    VxDeleteAlgo::deletePointsInd(indices, toRemove);
    EXPECT_EQ(list(indices), c.expected);
  }
}

// The second point to remove differs from (2, 0, 0) by 0.0001 in z, so it matches nothing: of
// three points only (1, 0, 0) goes. The old point 2 moves up to index 1, and the line stays closed
// even with two points left.
TEST(VxDeleteAlgoTest, PolylinePointsGoOnlyOnExactMatchAndClosureStays) {
  VxPolylineData line;
  line.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  line.m_closed = true;
  VxDeleteAlgo::deletePoints(line, QsArray<Vector3f>{Vector3f(1, 0, 0), Vector3f(2, 0, 0.0001f)});
  ASSERT_EQ(line.m_points.size(), 2);
  EXPECT_TRUE(line.m_points[1].equals(Vector3f(2, 0, 0)));
  EXPECT_TRUE(line.m_closed);
}

// Plain face deletion works without caches, so null is passed for all three. Face 0 is (0 1 4 3):
// points 1 and 4 are still used by face 1 and stay, points 0 and 3 are used by no other face and
// go.
TEST(VxDeleteAlgoTest, PlainFaceDeletionRecordsErasedPoints) {
  auto m = SM::grid(2, 1);  // points 0 1 2 / 3 4 5
  VxGeomModifData modif;
  ASSERT_TRUE(VxDeleteAlgo::deleteFaces(m->fs, &modif, SM::bits({0}), false, nullptr, nullptr, nullptr));
  EXPECT_EQ(m->fs.getNumFaces(), 1);
  EXPECT_EQ(modif.m_pointsModifType, e_topoModifDefined);
  // Erased points map to -1 and the rest close up in their old order: 1, 2, 4, 5 become 0, 1, 2,
  // 3.
  EXPECT_EQ(list(modif.m_pointsToNew), (V{-1, 0, 1, -1, 2, 3}));
  EXPECT_EQ(list(modif.m_facesToNew), (V{-1, 0}));
}

// Faces (0 1 4 3) and (1 2 5 4) join across edge (1, 4). With point removal 0, points 1 and 4 stay
// as corners although they now lie in the middle of straight sides, so none of the six points is
// lost.
TEST(VxDeleteAlgoTest, DissolvingTheMiddleEdgeOfTwoQuadsGivesOneHexagon) {
  auto m = SM::grid(2, 1);
  const VxFaceSetData before = m->fs;
  VxGeomModifData modif;
  ASSERT_TRUE(VxDeleteAlgo::deleteEdges(m->fs, &modif, SM::bits({m->edge(1, 4)}), true, 0, &m->edges(),
                                        &m->edgeFaces(), &m->pointEdges(), &m->faceEdges(), nullptr, false));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{0, 1, 2, 5, 4, 3}}));
  EXPECT_EQ(m->fs.m_points.size(), 6);
}

// The same merge as in the hexagon test, but with point removal 1: point 1 lies on the line from 0
// to 2 and point 4 on the line from 3 to 5, so both go and a four-cornered face is left.
TEST(VxDeleteAlgoTest, DissolvingAnEdgeDropsEndPointsLeftOnStraightLines) {
  auto m = SM::grid(2, 1);
  const VxFaceSetData before = m->fs;
  VxGeomModifData modif;
  // The record starts out cleared, so the defined state expected below has to be set by the
  // deletion.
  modif.clearModif();
  ASSERT_TRUE(VxDeleteAlgo::deleteEdges(m->fs, &modif, SM::bits({m->edge(1, 4)}), true, 1, &m->edges(),
                                        &m->edgeFaces(), &m->pointEdges(), &m->faceEdges(), nullptr, false));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{0, 2, 5, 3}}));
  EXPECT_EQ(modif.m_pointsModifType, e_topoModifDefined);
  EXPECT_EQ(list(modif.m_pointsToNew), (V{0, -1, 1, 2, -1, 3}));
}

// The value 0 removes nothing; it does not count as a set of tests passed for lack of any. With 3,
// passing the test of bit 1 is not enough, because the test of bit 2 fails for these points.
TEST(VxDeleteAlgoTest, PointRemovalBitsAreTestsThatMustAllPass) {
  // The end points of the middle edge of two quads are left with two collinear border edges
  // (one face each): bit 1 removes them, bit 2 keeps them, and both together keep them.
  struct Case {
    int pointRemoval;
    Faces expected;
  };
  const Case cases[] = {
      {0, {{0, 1, 2, 5, 4, 3}}},
      {1, {{0, 2, 5, 3}}},
      {2, {{0, 1, 2, 5, 4, 3}}},
      {3, {{0, 1, 2, 5, 4, 3}}},
  };
  for (const Case& c : cases) {
    // A new mesh for each case, since the deletion changes both the faces and the points.
    auto m = SM::grid(2, 1);
    const VxFaceSetData before = m->fs;
    ASSERT_TRUE(VxDeleteAlgo::deleteEdges(m->fs, nullptr, SM::bits({m->edge(1, 4)}), true, c.pointRemoval,
                                          &m->edges(), &m->edgeFaces(), &m->pointEdges(), &m->faceEdges(), nullptr,
                                          false));
    EXPECT_EQ(deleteShape(m->fs, before), c.expected) << c.pointRemoval;
  }
}

// The coordinates are a formula of the position, u = x / 2 and v = y. After the merge each corner
// is checked against the same formula, so the test holds however points and coordinates are
// renumbered.
TEST(VxDeleteAlgoTest, AMergedFaceKeepsTheTextureCoordinatesOfItsCorners) {
  auto m = SM::grid(2, 1);
  VxFaceSetData& fs = m->fs;
  fs.m_texCoords.m_hasUV = true;
  for (int p = 0; p < fs.m_points.size(); ++p)
    fs.m_texCoords.m_uv.push_back(Vector2f(fs.m_points[p].x() / 2, fs.m_points[p].y()));
  // There is one coordinate index per face corner, in the order of m_vertices. Both arrays must
  // keep the same length and order through the merge, or a corner would pick up the coordinates of
  // another one.
  fs.m_texCoords.m_indices = fs.m_vertices;
  ASSERT_TRUE(VxDeleteAlgo::deleteEdges(fs, nullptr, SM::bits({m->edge(1, 4)}), true, 0, &m->edges(),
                                        &m->edgeFaces(), &m->pointEdges(), &m->faceEdges(), nullptr, false));
  ASSERT_EQ(fs.getNumFaces(), 1);
  ASSERT_TRUE(fs.m_texCoords.m_hasUV);
  ASSERT_EQ(fs.m_texCoords.m_indices.size(), fs.m_vertices.size());
  for (int s = 0; s < fs.m_vertices.size(); ++s) {
    const Vector3f& p = fs.m_points[fs.m_vertices[s]];
    const Vector2f& uv = fs.m_texCoords.m_uv[fs.m_texCoords.m_indices[s]];
    EXPECT_FLOAT_EQ(uv.x(), p.x() / 2) << s;
    EXPECT_FLOAT_EQ(uv.y(), p.y()) << s;
  }
}

// Dissolving edge (4, 5) leaves point 5 with the edges to 2 and 8, so it goes. Point 4 still has
// the edges to 1, 3 and 7, so it stays and is reported. Point 5 goes here under point removal 2,
// which kept similar points in the bits test; this call also passes a kept array and true as its
// last argument.
TEST(VxDeleteAlgoTest, TwoEdgePointsGoAndPointsWithMoreEdgesAreReportedKept) {
  auto m = SM::grid(2, 2);  // points 0..8, centre 4; faces 1 and 3 share edge (4, 5)
  const VxFaceSetData before = m->fs;
  QsBoolArray kept;
  ASSERT_TRUE(VxDeleteAlgo::deleteEdges(m->fs, nullptr, SM::bits({m->edge(4, 5)}), true, 2, &m->edges(),
                                        &m->edgeFaces(), &m->pointEdges(), &m->faceEdges(), &kept, true));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{0, 1, 4, 3}, {1, 2, 8, 7, 4}, {3, 4, 7, 6}}));
  // One bit for each of the 8 points left after the removal, not for the 9 old ones. Point 4 comes
  // before the removed point 5, so its number is the same in both.
  EXPECT_EQ(kept.size(), 8);
  EXPECT_EQ(SM::setBits(kept), (V{4}));
}

TEST(VxDeleteAlgoTest, DissolvingAnAnnulusKeepsItsFaces) {
  // The eight faces around the centre of a 3 x 3 grid are bounded by two loops: merging them
  // into one face is impossible and erasing them would leave a hole where none was asked for.
  auto m = SM::grid(3, 3);
  const VxFaceSetData before = m->fs;
  // The call still returns true: a group that cannot be merged is left alone and is not treated as
  // a refusal.
  ASSERT_TRUE(VxDeleteAlgo::deleteFaces(m->fs, nullptr, SM::bits({0, 1, 2, 3, 5, 6, 7, 8}), true, &m->edges(),
                                        &m->edgeFaces(), &m->faceEdges()));
  EXPECT_EQ(deleteShape(m->fs, before), deleteShape(before, before));
}

// Faces 0 and 1 share edge (1, 5), which disappears, while face 2 was not selected and keeps its
// outline. Points 1 and 5 stay in the merged outline although they lie on straight sides.
TEST(VxDeleteAlgoTest, DissolvingConnectedFacesMergesEachGroup) {
  auto m = SM::grid(3, 1);  // points 0..3 / 4..7
  const VxFaceSetData before = m->fs;
  VxGeomModifData modif;
  ASSERT_TRUE(VxDeleteAlgo::deleteFaces(m->fs, &modif, SM::bits({0, 1}), true, &m->edges(), &m->edgeFaces(),
                                        &m->faceEdges()));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{0, 1, 2, 6, 5, 4}, {2, 3, 7, 6}}));
}

// Both edges of point 2 lie between the same two faces, so the point is dropped from both outlines
// and the edge (1, 3) takes their place. Cutting corners, as for a point with more edges, would
// have left a triangle 1 2 3.
TEST(VxDeleteAlgoTest, DissolvingATwoEdgePointTakesItOutOfBothFacesWithoutATriangle) {
  // Point 2 sits in the middle of the edge between a pentagon and its neighbour.
  auto m = SM::fromLoops(7, {{{0, 1, 2, 3, 4}}, {{1, 5, 6, 3, 2}}},
                         {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0.5f, 0), Vector3f(1, 1, 0),
                          Vector3f(0, 1, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0)});
  const VxFaceSetData before = m->fs;
  VxGeomModifData modif;
  ASSERT_TRUE(VxDeleteAlgo::deletePoints(m->fs, &modif, SM::bits({2}), true, &m->edges(), &m->edgeFaces(),
                                         &m->pointEdges(), &m->pointFaces(), &m->faceEdges()));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{0, 1, 3, 4}, {1, 5, 6, 3}}));
  EXPECT_EQ(m->fs.m_points.size(), 6);
  EXPECT_EQ(modif.m_pointsModifType, e_topoModifDefined);
  EXPECT_EQ(list(modif.m_pointsToNew), (V{0, 1, -1, 2, 3, 4, 5}));
}

// Each quad around point 4 loses that corner and becomes a triangle, for example (0 1 4 3) turns
// into (0 1 3). The cut-off corners together form the new face (1 5 7 3), which makes five faces
// from four.
TEST(VxDeleteAlgoTest, DissolvingAnInnerPointCutsCornersIntoOneFace) {
  auto m = SM::grid(2, 2);  // centre 4 with four edges
  const VxFaceSetData before = m->fs;
  VxGeomModifData modif;
  ASSERT_TRUE(VxDeleteAlgo::deletePoints(m->fs, &modif, SM::bits({4}), true, &m->edges(), &m->edgeFaces(),
                                         &m->pointEdges(), &m->pointFaces(), &m->faceEdges()));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{0, 1, 3}, {1, 2, 5}, {1, 5, 7, 3}, {3, 7, 6}, {5, 8, 7}}));
  EXPECT_EQ(m->fs.m_points.size(), 8);
  EXPECT_EQ(modif.m_facesModifType, e_topoModifDefined);
  // One entry for each new face, the four triangles and the middle face.
  EXPECT_EQ(modif.m_facesToOld.size(), 5);
  EXPECT_EQ(modif.m_pointsToNew[4], -1);
}

// Cutting the apex off triangle (0 1 2) would leave just points 1 and 2, which is no face. The
// three triangles are therefore merged whole, and the base loop 1 2 3 is the only face left.
TEST(VxDeleteAlgoTest, DissolvingTheApexOfATriangleFanMergesTheTrianglesWhole) {
  auto m = SM::fromLoops(4, {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 1}}},
                         {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, -1, 0)});
  const VxFaceSetData before = m->fs;
  ASSERT_TRUE(VxDeleteAlgo::deletePoints(m->fs, nullptr, SM::bits({0}), true, &m->edges(), &m->edgeFaces(),
                                         &m->pointEdges(), &m->pointFaces(), &m->faceEdges()));
  EXPECT_EQ(deleteShape(m->fs, before), (Faces{{1, 2, 3}}));
}

// Point 0 is a corner of the grid and belongs to one face, so three of the four remain. Edge (4,
// 5) lies between faces 1 and 3, and both are erased with it.
TEST(VxDeleteAlgoTest, PlainPointAndEdgeDeletionEraseTheFacesAround) {
  auto m = SM::grid(2, 2);
  const VxFaceSetData before = m->fs;
  ASSERT_TRUE(VxDeleteAlgo::deletePoints(m->fs, nullptr, SM::bits({0}), false, &m->edges(), &m->edgeFaces(),
                                         &m->pointEdges(), &m->pointFaces(), &m->faceEdges()));
  EXPECT_EQ(m->fs.getNumFaces(), 3);
  auto g = SM::grid(2, 2);
  ASSERT_TRUE(VxDeleteAlgo::deleteEdges(g->fs, nullptr, SM::bits({g->edge(4, 5)}), false, 0, &g->edges(),
                                        &g->edgeFaces(), &g->pointEdges(), &g->faceEdges(), nullptr, false));
  // The copy taken from the first grid serves here too: both grids have the same points, and
  // deleteShape matches by position.
  EXPECT_EQ(deleteShape(g->fs, before), (Faces{{0, 1, 4, 3}, {3, 4, 7, 6}}));
}

// One mesh serves all the calls, because a refused call must leave it as it was; the single
// comparison at the end would show a change made by any of them.
TEST(VxDeleteAlgoTest, RefusalsLeaveTheFaceSetUnchanged) {
  auto m = SM::grid(3, 3);
  auto other = SM::grid(1, 1);  // caches of another mesh
  const VxFaceSetData before = m->fs;
  VxGeomModifData modif;
  // Dissolving with missing or foreign caches, or with nothing selected.
  EXPECT_FALSE(VxDeleteAlgo::deleteFaces(m->fs, &modif, SM::bits({0}), true, nullptr, nullptr, nullptr));
  EXPECT_FALSE(VxDeleteAlgo::deleteFaces(m->fs, &modif, SM::bits({0, 1}), true, &other->edges(),
                                         &other->edgeFaces(), &other->faceEdges()));
  // Here the caches are right and only the selection is empty, which is refused as well.
  EXPECT_FALSE(VxDeleteAlgo::deleteFaces(m->fs, &modif, QsBoolArray(), true, &m->edges(), &m->edgeFaces(),
                                         &m->faceEdges()));
  EXPECT_FALSE(VxDeleteAlgo::deleteEdges(m->fs, &modif, QsBoolArray(), true, 0, &m->edges(), &m->edgeFaces(),
                                         &m->pointEdges(), &m->faceEdges(), nullptr, false));
  EXPECT_FALSE(VxDeleteAlgo::deleteEdges(m->fs, &modif, SM::bits({1}), true, 1, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, false));
  // Removing end points needs the edges at each point, so the missing point-to-edge cache alone is
  // enough for a refusal.
  EXPECT_FALSE(VxDeleteAlgo::deleteEdges(m->fs, &modif, SM::bits({m->edge(5, 6)}), true, 1, &m->edges(),
                                         &m->edgeFaces(), nullptr, &m->faceEdges(), nullptr, false));
  EXPECT_FALSE(VxDeleteAlgo::deletePoints(m->fs, &modif, SM::bits({5}), true, &m->edges(), &m->edgeFaces(),
                                          &m->pointEdges(), nullptr, &m->faceEdges()));
  // The edge and face caches belong to this mesh, and just the two point caches come from the
  // other one. A partial mismatch must be noticed too.
  EXPECT_FALSE(VxDeleteAlgo::deletePoints(m->fs, &modif, SM::bits({5}), true, &m->edges(), &m->edgeFaces(),
                                          &other->pointEdges(), &other->pointFaces(), &m->faceEdges()));
  // Plain deletion of points also needs the point-to-face cache, unlike plain deletion of faces,
  // which runs without caches.
  EXPECT_FALSE(VxDeleteAlgo::deletePoints(m->fs, &modif, SM::bits({5}), false, &m->edges(), &m->edgeFaces(),
                                          &m->pointEdges(), nullptr, &m->faceEdges()));
  EXPECT_TRUE(sameFaceSet(m->fs, before));
}
