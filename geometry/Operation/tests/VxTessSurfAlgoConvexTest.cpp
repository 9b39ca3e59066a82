/*
 * Checks the splitting of concave faces into convex ones. A mesh is built from vertex loops, the
 * split is run on it, and the resulting faces are compared as lists of point indices. Cuts join
 * existing corners, so the points stay the same while the face list grows. The split can also be
 * computed without touching the mesh: it then returns records of the pieces and a map from new
 * vertex slots to old ones. A face selection must cover all faces, or the call fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;

namespace {

// Copies loop 0 of each face, which is the whole face here because the meshes of these tests have
// one loop per face.
std::vector<V> convexFaces(const VxFaceSetData& fs) {
  std::vector<V> out;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    const int* s = fs.getPtrVertices(f, 0);
    out.push_back(V(s, s + fs.getNumVertices(f, 0)));
  }
  return out;
}

// Makes a mesh of one face that uses the points in the order given, so a face index in an expected
// result is also a position in the input list.
std::unique_ptr<SM::Mesh> convexOne(const std::vector<Vector3f>& points) {
  std::vector<int> loop;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) loop.push_back(i);
  return SM::fromLoops(static_cast<int>(points.size()), {{loop}}, points);
}

// Corner 3, at (1, 1), is the single reflex one. The others turn left.
const std::vector<Vector3f> c_lShape{Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 1, 0),
                                     Vector3f(1, 1, 0), Vector3f(1, 2, 0), Vector3f(0, 2, 0)};

}  // namespace

TEST(VxTessSurfAlgoConvexTest, ConcaveFacesSplitAtTheirReflexCornerAndConvexOnesStay) {
  struct Case {
    const char* name;
    std::vector<Vector3f> points;
    std::vector<V> faces;
  };
  const std::vector<Case> cases{
      {"triangle", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {{0, 1, 2}}},
      {"convex quad", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, {{0, 1, 2, 3}}},
      {"dart", {Vector3f(0, 0, 0), Vector3f(2, 1, 0), Vector3f(4, 0, 0), Vector3f(2, 3, 0)}, {{1, 2, 3}, {1, 3, 0}}},
      // The ray from the reflex corner (1, 1) runs into the polygon and meets the edge
      // (0 2) (0 0): the cut goes to the next corner along, (0, 0).
      {"L-shaped hexagon", c_lShape, {{0, 1, 2, 3}, {3, 4, 5, 0}}},
      {"collinear middle vertex is no reflex corner",
       {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)},
       {{0, 1, 2, 3, 4}}},
  };
  for (const Case& c : cases) {
    auto m = convexOne(c.points);
    // The call returns true for a face that is already convex as well, so success does not mean
    // that something was split.
    ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 5, nullptr)) << c.name;
    EXPECT_EQ(convexFaces(m->fs), c.faces) << c.name;
    EXPECT_EQ(m->fs.m_points.size(), static_cast<int>(c.points.size())) << c.name;
    for (int f = 0; f < m->fs.getNumFaces(); ++f)
      EXPECT_TRUE(isConvexFacet(m->fs.m_points.begin(), m->fs.getPtrVertices(f, 0), m->fs.getNumVertices(f, 0)))
          << c.name;
  }
}

TEST(VxTessSurfAlgoConvexTest, ANonPlanarFaceIsSplitInItsPlaneAndItsPointsStay) {
  std::vector<Vector3f> lifted = c_lShape;
  // Lifting corner 4 takes the L out of its plane. The flattening needed to find the cuts must not
  // reach the stored points, which are compared with a copy below.
  lifted[4][2] = 0.1f;
  auto m = convexOne(lifted);
  const QsArray<Vector3f> before = m->fs.m_points;
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 5, nullptr));
  // The exact cuts are left open for a bent face. The test asks for at least two pieces that
  // together use all six corners.
  EXPECT_GE(m->fs.getNumFaces(), 2);
  EXPECT_EQ(list(m->fs.m_points), list(before));
  // Pieces of the face's own corners, every corner used.
  QsBoolArray used(6, false);
  for (int p : m->fs.m_vertices) used.set(p);
  EXPECT_EQ(used.getNumberOfBitSet(), 6);
}

TEST(VxTessSurfAlgoConvexTest, ComputingRecordsChangesNothingAndMapsSlotsOfSelectedFacesOnly) {
  // Face 0 a convex quad, face 1 the L.
  std::vector<Vector3f> points = c_lShape;
  for (const Vector3f& p : {Vector3f(5, 0, 0), Vector3f(6, 0, 0), Vector3f(6, 1, 0), Vector3f(5, 1, 0)})
    points.push_back(p);
  // The quad uses points 6 to 9 but comes first, so it fills slots 0 to 3 and the L fills 4 to 9.
  // Points and slots thus differ, and mixing them up would show.
  auto m = SM::fromLoops(10, {{{6, 7, 8, 9}}, {{0, 1, 2, 3, 4, 5}}}, points);
  const VxFaceSetData before(m->fs);
  QsArray<VxTessPieces> records;
  QsArray<int> faces, map;
  ASSERT_TRUE(VxTessSurfAlgo::convexify(m->fs, 1, records, faces, map, true, nullptr));
  EXPECT_EQ(list(faces), (V{1}));
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(list(records[0].m_vertices), (V{0, 1, 2, 3, 3, 4, 5, 0}));
  // The quad's four slots map to themselves. The L follows with its piece corners moved up by 4: 0
  // 1 2 3 3 4 5 0 becomes 4 5 6 7 7 8 9 4.
  EXPECT_EQ(list(map), (V{0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 4}));
  EXPECT_EQ(list(m->fs.m_vertices), list(before.m_vertices));

  QsBoolArray onlyL(2, false);
  onlyL.set(1);
  ASSERT_TRUE(VxTessSurfAlgo::convexify(m->fs, 1, records, faces, map, true, &onlyL));
  // With the L alone selected, slots are counted from the first selected face, so the shift by 4
  // is gone.
  EXPECT_EQ(list(map), (V{0, 1, 2, 3, 3, 4, 5, 0}));

  // One bit for two faces: the call must refuse and leave the vertex list as it was.
  const QsBoolArray tooShort(1, true);
  EXPECT_FALSE(VxTessSurfAlgo::buildTesselation(m->fs, 5, &tooShort));
  EXPECT_EQ(list(m->fs.m_vertices), list(before.m_vertices));
}
