/*
 * Extrudes border edges of small grid meshes in place and checks the topology that results: copied
 * points, one side quad per usable edge, and selected faces moved onto the copies. The edge table
 * and the edge-to-face table must describe the mesh as it was before the call. The algorithm keeps
 * its point copies afterwards, and the symmetry update depends on them. Further cases cover
 * unselected faces, texture coordinates, unusable edges and refused input.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxFastExtrudeAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <set>
#include <utility>
#include <vector>

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

namespace {

// Every directed edge of every outer loop is used once: the faces are consistently oriented.
bool consistentlyOriented(const VxFaceSetData& fs) {
  // Two faces that share an edge must run it in opposite directions, one as (a, b) and the other
  // as (b, a). A directed pair that turns up twice therefore means that a face is flipped against
  // its neighbour.
  std::set<std::pair<int, int>> seen;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    const int* s = fs.getPtrVertices(f, 0);
    const int n = fs.getNumVertices(f, 0);
    for (int k = 0; k < n; ++k)
      if (!seen.insert({s[k], s[(k + 1) % n]}).second) return false;
  }
  return true;
}

// The order of the pairs is kept, and the expected numbers of copies and side faces depend on it.
QsArray<int> fastExtrudeEdges(const SM::Mesh& m, std::initializer_list<std::pair<int, int>> pairs) {
  QsArray<int> out;
  for (const auto& p : pairs) out.push_back(m.edge(p.first, p.second));
  return out;
}

}  // namespace

TEST(VxFastExtrudeAlgoTest, ExtrudingAFaceAddsConsistentSideQuadsOnCopies) {
  auto m = SM::grid(2, 1);  // faces (0 1 4 3) and (1 2 5 4)
  VxFastExtrudeAlgo algo;
  VxGeomModifData modif;
  ASSERT_TRUE(algo.createFacesFromEdges(m->fs, &modif, &m->edges(), &m->edgeFaces(),
                                        fastExtrudeEdges(*m, {{0, 1}, {1, 4}, {4, 3}, {3, 0}}), SM::bits({0})));
  // Four copies join the 6 points, and four side quads join the 2 faces.
  EXPECT_EQ(m->fs.m_points.size(), 10);
  EXPECT_EQ(m->fs.getNumFaces(), 6);
  // Each side copies its v (the edge's end as the face runs it) before its a.
  EXPECT_EQ(list(algo.m_pointCopies), (V{7, 6, -1, 9, 8, -1}));
  // Edge (0, 1) copies 1 to 6 and 0 to 7, (1, 4) adds 8 for point 4, and (4, 3) adds 9 for point
  // 3. The selected face (0 1 4 3) thus becomes (7 6 8 9), while the originals stay with the
  // neighbouring face.
  const int* top = m->fs.getPtrVertices(0, 0);
  EXPECT_EQ((V(top, top + 4)), (V{7, 6, 8, 9}));
  EXPECT_TRUE(consistentlyOriented(m->fs));
  EXPECT_EQ(modif.m_facesModifType, e_topoModifDefined);
  // Old faces keep their indices, and the four appended sides have no old face, hence -1.
  EXPECT_EQ(list(modif.m_facesToOld), (V{0, 1, -1, -1, -1, -1}));
  EXPECT_EQ(modif.m_pointsModifType, e_topoModifUndefined);
}

TEST(VxFastExtrudeAlgoTest, AnUnselectedBorderFaceOrientsTheSideAndGivesItsTextureCoordinates) {
  auto m = SM::grid(1, 1);  // face (0 1 3 2)
  VxFaceSetData& fs = m->fs;
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
  // Sharing the vertex indices makes texture coordinate k belong to point k, so the new
  // coordinates get the same numbers, 4 and 5, as the new points.
  fs.m_texCoords.m_indices = fs.m_vertices;
  VxFastExtrudeAlgo algo;
  ASSERT_TRUE(algo.createFacesFromEdges(fs, nullptr, &m->edges(), &m->edgeFaces(), fastExtrudeEdges(*m, {{0, 1}}),
                                        QsBoolArray()));
  ASSERT_EQ(fs.getNumFaces(), 2);
  const int* side = fs.getPtrVertices(1, 0);
  EXPECT_EQ((V(side, side + 4)), (V{1, 0, 4, 5}));  // runs (0, 1) opposite to the face
  const int* uv = fs.getPtrUVindices(1, 0);
  EXPECT_EQ((V(uv, uv + 4)), (V{1, 0, 4, 5}));
  // Halfway to the face's texture centre (0.5, 0.5).
  EXPECT_FLOAT_EQ(fs.m_texCoords.m_uv[4].x(), 0.25f);
  EXPECT_FLOAT_EQ(fs.m_texCoords.m_uv[4].y(), 0.25f);
  // Point 5 copies point 1, whose coordinate (1, 0) moves halfway to (0.5, 0.5), giving 0.75 in x.
  EXPECT_FLOAT_EQ(fs.m_texCoords.m_uv[5].x(), 0.75f);
  const int* face = fs.getPtrVertices(0, 0);
  EXPECT_EQ((V(face, face + 4)), (V{0, 1, 3, 2}));  // unselected: not moved
}

TEST(VxFastExtrudeAlgoTest, SharedPointsAreCopiedOnceAndBadEdgesSkipped) {
  auto m = SM::grid(1, 1);
  // An extra edge with no face, as a stale list may hold.
  QsArray<VxEdgeData> edges = m->edges();
  edges.push_back(VxEdgeData(0, 3));
  VxEdge2FacesCacheData edgeFaces = m->edgeFaces();
  // The faces of an edge lie between its offset and the next one. Repeating the last offset gives
  // the extra edge an empty range.
  edgeFaces.m_offsets.push_back(edgeFaces.m_offsets.back());
  QsArray<int> border = fastExtrudeEdges(*m, {{0, 1}, {1, 3}});
  border.push_back(edges.size() - 1);
  border.push_back(99);
  border.push_back(-1);
  VxFastExtrudeAlgo algo;
  // The call still succeeds: the edge without a face and the indices 99 and -1 are passed over,
  // and only the two real edges produce sides.
  ASSERT_TRUE(algo.createFacesFromEdges(m->fs, nullptr, &edges, &edgeFaces, border, SM::bits({0})));
  EXPECT_EQ(m->fs.m_points.size(), 7);  // 0, 1 and 3 copied, 1 only once
  EXPECT_EQ(m->fs.getNumFaces(), 3);
  EXPECT_TRUE(consistentlyOriented(m->fs));
}

TEST(VxFastExtrudeAlgoTest, NoBorderEdgeChangesNothing) {
  auto m = SM::grid(1, 1);
  m->fs.m_normals = {Vector3f(0, 0, 1)};
  VxFastExtrudeAlgo algo;
  ASSERT_TRUE(algo.createFacesFromEdges(m->fs, nullptr, &m->edges(), &m->edgeFaces(), QsArray<int>(),
                                        SM::bits({0})));
  EXPECT_EQ(m->fs.m_points.size(), 4);
  EXPECT_EQ(m->fs.getNumFaces(), 1);
  // With nothing to extrude, even the normals stay as they were.
  EXPECT_EQ(m->fs.m_normals.size(), 1);
  EXPECT_FALSE(algo.createFacesFromEdges(m->fs, nullptr, nullptr, &m->edgeFaces(), QsArray<int>{0}, SM::bits({0})));
  auto other = SM::grid(2, 2);
  // These tables come from a 2 x 2 grid with 12 edges, while this mesh has 4, so the call is
  // refused before any point is added.
  EXPECT_FALSE(algo.createFacesFromEdges(m->fs, nullptr, &other->edges(), &other->edgeFaces(), QsArray<int>{0},
                                         SM::bits({0})));
  EXPECT_EQ(m->fs.m_points.size(), 4);
}

TEST(VxFastExtrudeAlgoTest, SymmetricPairsFollowTheirCopies) {
  auto m = SM::grid(2, 1);  // points 0 1 2 / 3 4 5; mirror pairs 0-2 and 3-5
  VxFastExtrudeAlgo algo;
  ASSERT_TRUE(algo.createFacesFromEdges(m->fs, nullptr, &m->edges(), &m->edgeFaces(),
                                        fastExtrudeEdges(*m, {{0, 1}, {1, 4}, {4, 3}, {3, 0}}), SM::bits({0})));
  QsArray<int> result;
  // This relies on the copies recorded by the extrusion above, so it must follow that call on the
  // same object. The last argument is the new point count, 10, which is also the length of the
  // result.
  ASSERT_TRUE(algo.computeUpdatedSymPointsInd(result, QsArray<int>{2, 1, 0, 5, 4, 3}, m->fs.m_points.size()));
  // 0 and 3 were copied (to 7 and 9), their partners 2 and 5 were not: the copies get none;
  // 1 and 4 are their own partners and were copied to 6 and 8.
  EXPECT_EQ(list(result), (V{2, 1, 0, 5, 4, 3, 6, -1, 8, -1}));
}
