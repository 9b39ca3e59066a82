#include <gtest/gtest.h>

#include "geometry/Operation/Subdivision/VxDooSabinAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "geometry/Operation/tests/SubdivisionTestMeshes.h"

namespace {

using submesh::near;

struct DooSabin {
  VxFaceSetData control;
  VxFaceSetDesc view;
  VxDooSabinAlgo algo;
  VxFaceSetData result;

  explicit DooSabin(const VxFaceSetData& mesh, int range) : control(mesh) {
    view.init(control);
    algo.setControl(view);
    algo.setRange(range);
  }
  bool build() { return algo.buildSmoothing(result); }
  std::vector<int> face(int f) const {
    const int* s = result.getPtrVertices(f, 0);
    return std::vector<int>(s, s + result.getNumVertices(f, 0));
  }
};

TEST(DooSabinTest, OpenQuadNumbersCornerBorderAndSingleFacePoints) {
  // Unit square 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1).
  VxFaceSetData quad;
  quad.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  ccmesh::addFace(quad, {0, 1, 2, 3});
  DooSabin ds(quad, 1);
  ASSERT_TRUE(ds.build());
  const VxFaceSetData& r = ds.result;
  ASSERT_EQ(r.getNumPoints(), 4 + 8 + 4);
  // Corner points: 9/16 own, 3/16 neighbours, 1/16 across.
  EXPECT_TRUE(near(r.m_points[0], Vector3f(0.25f, 0.25f, 0)));
  EXPECT_TRUE(near(r.m_points[2], Vector3f(0.75f, 0.75f, 0)));
  // Border points: edge 0-1 first (near 0, near 1), then 1-2, 2-3, 3-0.
  EXPECT_TRUE(near(r.m_points[4], Vector3f(0.25f, 0, 0)));
  EXPECT_TRUE(near(r.m_points[5], Vector3f(0.75f, 0, 0)));
  EXPECT_TRUE(near(r.m_points[6], Vector3f(1, 0.25f, 0)));
  EXPECT_TRUE(near(r.m_points[11], Vector3f(0, 0.25f, 0)));
  // Single-face points: the old corners.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(r.m_points[12 + p], quad.m_points[p]);
  // 1 face face, 4 edge quads, 4 point faces.
  ASSERT_EQ(r.getNumFaces(), 9);
  EXPECT_EQ(ds.face(0), (std::vector<int>{0, 1, 2, 3}));
  // Sorted edges: (0,1), (0,3), (1,2), (2,3). Edge (0, 1): (a_Y, a_X, b_X, b_Y).
  EXPECT_EQ(ds.face(1), (std::vector<int>{1, 0, 4, 5}));
  EXPECT_EQ(ds.face(2), (std::vector<int>{0, 3, 10, 11}));
  for (int f = 5; f < 9; ++f) EXPECT_EQ(ds.face(f).size(), 4u);
  // Point 0's face: border point near it on its first fan edge, its corner, the other border
  // point near it, its old position.
  const std::vector<int> p0 = ds.face(5);
  EXPECT_EQ(p0[1], 0);
  EXPECT_EQ(p0[3], 12);
  EXPECT_TRUE((p0[0] == 4 && p0[2] == 11) || (p0[0] == 11 && p0[2] == 4));
  EXPECT_TRUE(submesh::consistentlyOriented(r, false));
  EXPECT_TRUE(r.isValid());
}

TEST(DooSabinTest, ClosedCube) {
  DooSabin ds(ccmesh::cube(), 1);
  ASSERT_TRUE(ds.build());
  EXPECT_EQ(ds.result.getNumPoints(), 24);
  ASSERT_EQ(ds.result.getNumFaces(), 6 + 12 + 8);
  for (int f = 0; f < 18; ++f) EXPECT_EQ(ds.result.getNumVertices(f, 0), 4) << f;
  for (int f = 18; f < 26; ++f) EXPECT_EQ(ds.result.getNumVertices(f, 0), 3) << f;
  EXPECT_TRUE(submesh::consistentlyOriented(ds.result, true));
  // Two steps: still closed and consistent.
  DooSabin two(ccmesh::cube(), 2);
  ASSERT_TRUE(two.build());
  // 18 quads and 8 triangles: 96 corners; faces: 26 face faces, 48 edge quads, 24 point faces.
  EXPECT_EQ(two.result.getNumPoints(), 96);
  EXPECT_EQ(two.result.getNumFaces(), 26 + 48 + 24);
  EXPECT_TRUE(submesh::consistentlyOriented(two.result, true));
}

TEST(DooSabinTest, RangeZeroOrOneMakesOneStep) {
  DooSabin one(ccmesh::cube(), 1), zero(ccmesh::cube(), 0);
  ASSERT_TRUE(one.build());
  ASSERT_TRUE(zero.build());
  EXPECT_EQ(zero.result.m_points, one.result.m_points);
  EXPECT_EQ(zero.result.m_vertices, one.result.m_vertices);
}

TEST(DooSabinTest, AnInteriorValenceTwoPointGetsNoPointFace) {
  // A pillow: two quads on the same four points, turned opposite ways; every point has two faces
  // and two edges.
  VxFaceSetData pillow;
  pillow.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  ccmesh::addFace(pillow, {0, 1, 2, 3});
  ccmesh::addFace(pillow, {3, 2, 1, 0});
  DooSabin ds(pillow, 1);
  ASSERT_TRUE(ds.build());
  EXPECT_EQ(ds.result.getNumPoints(), 8);
  EXPECT_EQ(ds.result.getNumFaces(), 2 + 4);
  EXPECT_TRUE(submesh::consistentlyOriented(ds.result, true));
}

TEST(DooSabinTest, AFaceWithAHoleKeepsItsHoleAndLaterFacesFollowTheTrueCounts) {
  // A square frame: one face of an outer loop and a hole loop running the other way.
  VxFaceSetData frame;
  frame.m_points = {Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(3, 3, 0), Vector3f(0, 3, 0),
                    Vector3f(1, 1, 0), Vector3f(2, 1, 0), Vector3f(2, 2, 0), Vector3f(1, 2, 0)};
  frame.m_faces = {0, 2};
  frame.m_loops = {0, 4, 8};
  frame.m_vertices = {0, 1, 2, 3, 7, 6, 5, 4};
  DooSabin ds(frame, 1);
  ASSERT_TRUE(ds.build());
  const VxFaceSetData& r = ds.result;
  EXPECT_TRUE(r.isValid());
  // 8 corner points, 2 per border edge, one single-face point per old point.
  EXPECT_EQ(r.getNumPoints(), 8 + 16 + 8);
  ASSERT_EQ(r.getNumFaces(), 1 + 8 + 8);
  EXPECT_EQ(r.getNumLoops(0), 2);
  EXPECT_EQ(r.getNumVertices(0, 1), 4);
  for (int f = 1; f < r.getNumFaces(); ++f) {
    EXPECT_EQ(r.getNumLoops(f), 1) << f;
    EXPECT_EQ(r.getNumVertices(f, 0), 4) << f;
  }
  EXPECT_TRUE(submesh::consistentlyOriented(r, false));
  // Corner points of the hole shrink towards the hole's centre... of its own loop.
  EXPECT_TRUE(near(r.m_points[4], Vector3f(1.25f, 1.75f, 0)));
  // Two steps run on the result.
  DooSabin two(frame, 2);
  EXPECT_TRUE(two.build());
  EXPECT_TRUE(two.result.isValid());
}

TEST(DooSabinTest, RefusesBadInputAndLeavesTheResult) {
  VxFaceSetData threeFaces = ccmesh::grid(1, 1);
  threeFaces.m_points.push_back(Vector3f(0, 0, 5));
  threeFaces.m_points.push_back(Vector3f(0, 0, -5));
  ccmesh::addFace(threeFaces, {0, 1, 4});
  ccmesh::addFace(threeFaces, {1, 0, 5});
  VxFaceSetData missing = ccmesh::cube();
  missing.m_vertices[5] = 40;
  VxFaceSetData badOffsets = ccmesh::cube();
  badOffsets.m_loops[3] = 99;
  for (const VxFaceSetData* bad : {&threeFaces, &missing, &badOffsets}) {
    DooSabin ds(*bad, 2);
    ds.result = ccmesh::cube();
    EXPECT_FALSE(ds.build());
    EXPECT_EQ(ds.result.m_points, ccmesh::cube().m_points);
    EXPECT_EQ(ds.result.m_vertices, ccmesh::cube().m_vertices);
  }
  VxDooSabinAlgo unset;
  VxFaceSetData result = ccmesh::cube();
  EXPECT_FALSE(unset.buildSmoothing(result));
  EXPECT_EQ(result.getNumFaces(), 6);
}

}  // namespace
