/*
 * Checks that exploding a mesh cuts it along selected edges by giving the faces on one side their
 * own copies of the shared points. No face is added or removed, so the tests look at the number of
 * points and at which points each face uses. A cut can be given as edges directly, or as faces or
 * points from which the edges are derived. A second form does the same to the texture coordinates
 * and leaves the geometry whole. Both forms rely on topology caches that must belong to the mesh
 * being cut.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxExplodeAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <set>
#include <vector>

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

namespace {

// The three selections are passed in the order faces, edges, points, and here only the edges are
// given. The caches come from the same mesh, as the call requires.
bool explodeEdges(SM::Mesh& m, VxGeomModifData* modif, const QsBoolArray& cut) {
  return VxExplodeAlgo::explodeFaceSet(m.fs, modif, nullptr, &cut, nullptr, &m.edges(), &m.edgeFaces(),
                                       &m.faceEdges(), &m.pointEdges(), &m.pointFaces());
}

// The points a face's outer loop uses.
std::set<int> explodeFacePoints(const VxFaceSetData& fs, int f) {
  // A set drops the order of the corners, so a test can say which points a face uses without
  // fixing where its loop starts.
  const int* s = fs.getPtrVertices(f, 0);
  return std::set<int>(s, s + fs.getNumVertices(f, 0));
}

}  // namespace

// The loop separates the centre face from the ring around it. The ring keeps the old points 5, 6,
// 9 and 10, and the centre face moves to four copies appended after the 16 old points, hence 20.
TEST(VxExplodeAlgoTest, AClosedLoopOfEdgesSplitsEachOfItsPointsInTwo) {
  auto m = SM::grid(3, 3);  // the centre face 4 is bounded by points 5, 6, 10, 9
  VxGeomModifData modif;
  ASSERT_TRUE(explodeEdges(*m, &modif,
                           SM::bits({m->edge(5, 6), m->edge(6, 10), m->edge(10, 9), m->edge(9, 5)})));
  EXPECT_EQ(m->fs.m_points.size(), 20);
  EXPECT_EQ(explodeFacePoints(m->fs, 4), (std::set<int>{16, 17, 18, 19}));
  for (int f : {0, 1, 2, 3, 5, 6, 7, 8})
    for (int p : explodeFacePoints(m->fs, f)) EXPECT_LT(p, 16);
  EXPECT_EQ(modif.m_pointsModifType, e_topoModifDefined);
  // Point 5 now lives on both as 5 and as 16, so no single new number describes it and the record
  // holds -2. Point 0 was not split and keeps its number.
  EXPECT_EQ(modif.m_pointsToNew[5], -2);
  EXPECT_EQ(modif.m_pointsToNew[0], 0);
  const V toOld = list(modif.m_pointsToOld);
  ASSERT_EQ(toOld.size(), 20u);
  // The copies are appended in rising order of the old numbers, not in the order of the loop: 16
  // comes from 5, 17 from 6, 18 from 9 and 19 from 10.
  EXPECT_EQ(V(toOld.begin() + 16, toOld.end()), (V{5, 6, 9, 10}));
  EXPECT_TRUE(m->fs.m_points[16].equals(m->fs.m_points[5]));
}

// A cut with a loose end inside the mesh parts nothing. This holds even for 1-5-6, whose two edges
// separate face 1 from its neighbours at point 5: the point is still not duplicated.
TEST(VxExplodeAlgoTest, CutsThatSplitNothing) {
  struct Case {
    const char* what;
    V cut;  // pairs of points
  };
  const Case cases[] = {
      {"an inner edge reaching no border", {5, 6}},
      {"a cut from the border ending inside", {1, 5, 5, 6}},
      {"a one-edge cut from the border", {1, 5}},
  };
  for (const Case& c : cases) {
    auto m = SM::grid(3, 3);
    const QsArray<int> before = m->fs.m_vertices;
    QsBoolArray cut;
    // Takes the list two points at a time, so 1, 5, 5, 6 gives the edges (1, 5) and (5, 6).
    for (size_t k = 0; k < c.cut.size(); k += 2) cut.setAutoResize(m->edge(c.cut[k], c.cut[k + 1]));
    // Nothing to split still counts as success; the unchanged points and corners are what show it.
    ASSERT_TRUE(explodeEdges(*m, nullptr, cut)) << c.what;
    EXPECT_EQ(m->fs.m_points.size(), 16) << c.what;
    EXPECT_EQ(list(m->fs.m_vertices), list(before)) << c.what;
  }
}

TEST(VxExplodeAlgoTest, TwoBorderEdgesSharingAPinchPointDuplicateItOnce) {
  // Two triangles touching only at point 0.
  auto m = SM::fromLoops(5, {{{0, 1, 2}}, {{0, 3, 4}}},
                         {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(-1, 0, 0),
                          Vector3f(-1, -1, 0)});
  // Each of these border edges has one face, and both meet at point 0. The point needs just one
  // copy, number 5, which goes to the second triangle while the first keeps the original.
  ASSERT_TRUE(explodeEdges(*m, nullptr, SM::bits({m->edge(0, 1), m->edge(0, 3)})));
  EXPECT_EQ(m->fs.m_points.size(), 6);
  EXPECT_EQ(explodeFacePoints(m->fs, 0), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(explodeFacePoints(m->fs, 1), (std::set<int>{5, 3, 4}));
}

// Selecting face 0 or selecting points 1 and 4 leads to the same cut along edge (1, 4), the only
// edge between the two faces. Face 1 receives the copies 6 and 7 in both forms, giving 8 points
// instead of 6.
TEST(VxExplodeAlgoTest, FaceAndPointSelectionsCutAlongTheDerivedEdges) {
  for (int form = 0; form < 2; ++form) {
    auto m = SM::grid(2, 1);  // faces (0 1 4 3) and (1 2 5 4)
    const QsBoolArray faces = SM::bits({0});
    const QsBoolArray points = SM::bits({1, 4});
    ASSERT_TRUE(VxExplodeAlgo::explodeFaceSet(m->fs, nullptr, form == 0 ? &faces : nullptr, nullptr,
                                              form == 1 ? &points : nullptr, &m->edges(), &m->edgeFaces(),
                                              &m->faceEdges(), &m->pointEdges(), &m->pointFaces()));
    EXPECT_EQ(m->fs.m_points.size(), 8) << form;
    EXPECT_EQ(explodeFacePoints(m->fs, 0), (std::set<int>{0, 1, 3, 4})) << form;
    EXPECT_EQ(explodeFacePoints(m->fs, 1), (std::set<int>{2, 5, 6, 7})) << form;
  }
  auto m = SM::grid(2, 1);
  // With no selection at all the call succeeds, changes nothing and does not ask for caches.
  EXPECT_TRUE(VxExplodeAlgo::explodeFaceSet(m->fs, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr));
  EXPECT_EQ(m->fs.m_points.size(), 6);
}

TEST(VxExplodeAlgoTest, TheSeamFormSplitsTextureCoordinatesOnly) {
  auto m = SM::grid(2, 1);
  VxFaceSetData& fs = m->fs;
  fs.m_texCoords.m_hasUV = true;
  // The second coordinate is 0 throughout, so entries 1 and 4 both hold (1, 0) and are told apart
  // by index alone.
  for (int p = 0; p < fs.m_points.size(); ++p) fs.m_texCoords.m_uv.push_back(Vector2f(fs.m_points[p].x(), 0));
  fs.m_texCoords.m_indices = fs.m_vertices;
  // The caches of the texture-coordinate mesh (here numbered as the points).
  VxEdgesCacheData edges;
  VxFaceAsEdgesCacheData faceEdges;
  VxEdge2FacesCacheData edgeFaces;
  VxPoint2EdgesCacheData pointEdges;
  VxPoint2FacesCacheData pointFaces;
  // The edges are built from the texture-coordinate indices and must come first, because the
  // point-to-edge cache below is derived from them.
  ASSERT_TRUE(VxFaceSetTopologyCacheData::build_UV_E_F2E_E2F(fs, edges, faceEdges, edgeFaces));
  VxFaceSetTopologyCacheData::_buildPoint2Edges(fs.m_texCoords.m_uv.size(), edges, pointEdges);
  VxFaceSetTopologyCacheData::_buildPoint2Faces(fs.m_texCoords.m_uv.size(), fs.m_faces, fs.m_loops,
                                                fs.m_texCoords.m_indices, pointFaces);
  int seam = -1;
  // The edge number is looked up in the list built above, since the selection refers to that list
  // and not to the edges of the geometry.
  VxSubSelAlgo::findEdgeFromPointsInd(seam, 1, 4, edges.m_edges);
  VxGeomModifData modif;  // a new record: every state 2, left so
  const QsBoolArray cut = SM::bits({seam});
  ASSERT_TRUE(VxExplodeAlgo::explodeFaceSetUV(fs, &modif, nullptr, &cut, nullptr, &edges.m_edges, &edgeFaces,
                                              &faceEdges, &pointEdges, &pointFaces));
  EXPECT_EQ(fs.m_points.size(), 6);
  EXPECT_EQ(list(fs.m_vertices), list(m->fs.m_vertices));
  // The seam duplicates coordinates 1 and 4, so 6 become 8, while the points of the mesh are still
  // 6.
  EXPECT_EQ(fs.m_texCoords.m_uv.size(), 8);
  EXPECT_EQ(fs.m_texCoords.getMappingType(), VxCoordsUVWData::EXPLICIT_MAPPING);
  EXPECT_EQ(modif.m_pointsModifType, e_topoModifUndefined);
  const int* uv1 = fs.getPtrUVindices(1, 0);
  // Face 1 used 1, 2, 5 and 4; the two seam entries are replaced by the copies 6 and 7.
  EXPECT_EQ((std::set<int>(uv1, uv1 + 4)), (std::set<int>{2, 5, 6, 7}));

  auto plain = SM::grid(2, 1);  // no texture coordinates
  EXPECT_FALSE(VxExplodeAlgo::explodeFaceSetUV(plain->fs, nullptr, nullptr, &cut, nullptr, &plain->edges(),
                                               &plain->edgeFaces(), &plain->faceEdges(), &plain->pointEdges(),
                                               &plain->pointFaces()));
}

TEST(VxExplodeAlgoTest, MissingOrForeignCachesAreRefused) {
  auto m = SM::grid(3, 3);
  auto other = SM::grid(1, 1);
  // The same closed loop that splits four points when the caches are complete, so the 16 points at
  // the end show that both refused calls left the mesh alone.
  const QsBoolArray cut = SM::bits({m->edge(5, 6), m->edge(6, 10), m->edge(10, 9), m->edge(9, 5)});
  EXPECT_FALSE(VxExplodeAlgo::explodeFaceSet(m->fs, nullptr, nullptr, &cut, nullptr, &m->edges(), &m->edgeFaces(),
                                             &m->faceEdges(), nullptr, &m->pointFaces()));
  EXPECT_FALSE(VxExplodeAlgo::explodeFaceSet(m->fs, nullptr, nullptr, &cut, nullptr, &m->edges(), &m->edgeFaces(),
                                             &m->faceEdges(), &other->pointEdges(), &other->pointFaces()));
  EXPECT_EQ(m->fs.m_points.size(), 16);
}
