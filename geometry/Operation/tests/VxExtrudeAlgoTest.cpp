/*
 * Sweeps a base polyline through a list of frames and checks the resulting quad mesh, which has
 * one row per frame and one column per base point. The linear algorithm is given its frames by
 * hand, while the ortho one derives them from a path, scaling the base as the path moves away from
 * the axis. In both, the base is set first because the normal and centre are taken from it, then
 * come the frames, then the mesh. The expected points are small enough to work out by hand, so a
 * change in winding, column order or frame composition shows up as a wrong coordinate.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/MeshEdit/VxExtrudeOrthoAlgo.h"
#include "geometry/Operation/tests/TestHelpers.h"

using OperationTests::expectNear;

namespace {

VxPolylineData extrudePolyline(std::initializer_list<Vector3f> points, bool closed) {
  VxPolylineData line;
  line.m_points = points;
  line.m_closed = closed;
  return line;
}

// The unit square around the origin's axis: (1, 0), (0, 1), (-1, 0), (0, -1), counter-clockwise.
VxPolylineData extrudeDiamond() {
  // The winding matters: counter-clockwise order gives the normal (0, 0, 1) that the tests below
  // start from, and the points average to the origin, which is the default centre.
  return extrudePolyline({Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, -1, 0)}, true);
}

}  // namespace

TEST(VxExtrudeAlgoTest, RelativeFramesComposeWithTheLastOne) {
  QsArray<MatAff4f> frames;
  const MatAff4f step = MatAff4f::translate(Vector3f(1, 0, 0));
  VxExtrudeLinearAlgo::matrixRelPushBack(frames, step);
  // The new step is applied after the last frame, not before it. The other order would scale the
  // origin first and leave it at (1, 0, 0) instead of (2, 0, 0).
  VxExtrudeLinearAlgo::matrixRelPushBack(frames, MatAff4f::scale(Vector3f(2, 2, 2)));
  ASSERT_EQ(frames.size(), 2);
  expectNear(frames[0] * Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  // Scaling after the first frame: (0, 0, 0) -> (1, 0, 0) -> (2, 0, 0).
  expectNear(frames[1] * Vector3f(0, 0, 0), Vector3f(2, 0, 0));
}

TEST(VxExtrudeAlgoTest, LinearRowsTakeTheBaseReversedByDefault) {
  VxExtrudeLinearAlgo algo;
  const VxPolylineData base = extrudeDiamond();
  algo.setBase(VxPolylineDataPtr(base), nullptr);
  EXPECT_TRUE(algo.isNormalValid());
  expectNear(algo.getNormal(), Vector3f(0, 0, 1));
  expectNear(algo.getCenter(), Vector3f(0, 0, 0));
  EXPECT_TRUE(algo.QMRowsReversed());
  algo.matrixPushBack(MatAff4f::identity());
  algo.matrixPushBack(MatAff4f::translate(Vector3f(0, 0, 2)));
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.buildQMData(mesh));
  ASSERT_EQ(mesh.m_nbRows, 2);
  ASSERT_EQ(mesh.m_nbColumns, 4);
  // With reversed rows, column 0 holds the last base point and column 3 the first. The arguments
  // are column, then row, so (3, 1) is (1, 0, 0) lifted by the second frame to z = 2.
  expectNear(*mesh.getPoint(0, 0), Vector3f(0, -1, 0));
  expectNear(*mesh.getPoint(3, 1), Vector3f(1, 0, 2));
  EXPECT_TRUE(mesh.m_closure.areRowsClosed());

  // No frame: an empty 0 x 0 mesh, closure kept.
  VxQuadMeshData empty = mesh;
  // The target starts as a copy of the filled mesh, so the zero sizes show that old contents are
  // dropped. Having no frames counts as success here, unlike a path that is too short.
  ASSERT_TRUE(VxExtrudeLinearAlgo::buildQMData(empty, VxPolylineDataPtr(base), QsArray<MatAff4f>(), false));
  EXPECT_EQ(empty.m_nbRows, 0);
  EXPECT_EQ(empty.m_nbColumns, 0);
  EXPECT_TRUE(empty.m_points.empty());
  EXPECT_TRUE(empty.m_closure.areRowsClosed());
}

TEST(VxExtrudeAlgoTest, AStraightBaseTakesItsNormalFromThePath) {
  VxExtrudeLinearAlgo algo;
  const VxPolylineData base = extrudePolyline({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)}, false);
  algo.setBase(VxPolylineDataPtr(base), nullptr);
  // Collinear points span no plane, so the base alone cannot supply a normal.
  EXPECT_FALSE(algo.isNormalValid());
  // All path points lie along (1, 0, 2) from the start. Taking away the part along the base, which
  // is x, leaves (0, 0, 2), or (0, 0, 1) at unit length.
  const VxPolylineData path = extrudePolyline({Vector3f(0, 0, 0), Vector3f(1, 0, 2), Vector3f(0.5f, 0, 1)}, false);
  algo.updateNormalIfNull(VxPolylineDataPtr(path));
  expectNear(algo.getNormal(), Vector3f(0, 0, 1));  // the climb, made perpendicular to the base
}

TEST(VxExtrudeAlgoTest, OrthoFramesScaleWithTheDistanceToTheAxis) {
  VxExtrudeOrthoAlgo algo;
  const VxPolylineData base = extrudeDiamond();
  algo.setBase(VxPolylineDataPtr(base), nullptr);
  // The path points lie 1, 2 and 1 from the z axis, so relative to the touch the scales are 1, 2
  // and 1, at heights 0, 1 and 2.
  const VxPolylineData path = extrudePolyline({Vector3f(1, 0, 0), Vector3f(2, 0, 1), Vector3f(1, 0, 2)}, false);
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.QMDataFromPath(mesh, VxPolylineDataPtr(path)));
  EXPECT_EQ(algo.getTouchIndex(), 0);
  expectNear(algo.getTouchPoint(), Vector3f(1, 0, 0));
  ASSERT_EQ(algo.getFrames().size(), 3);
  // The frame at the touch is the identity; the middle one doubles the base about the touch.
  expectNear(algo.getFrames()[0] * Vector3f(0, 1, 0), Vector3f(0, 1, 0));
  // Scaling (-1, 0, 0) by 2 about the touch (1, 0, 0) gives (-3, 0, 0), and moving the touch to
  // (2, 0, 1) then gives (-2, 0, 1).
  expectNear(algo.getFrames()[1] * Vector3f(-1, 0, 0), Vector3f(-2, 0, 1));
  expectNear(algo.getFrames()[1] * Vector3f(0, 1, 0), Vector3f(0, 2, 1));
  expectNear(algo.getFrames()[2] * Vector3f(0, -1, 0), Vector3f(0, -1, 2));
  ASSERT_EQ(mesh.m_nbRows, 3);
  ASSERT_EQ(mesh.m_nbColumns, 4);
  EXPECT_TRUE(algo.QMRowsReversed());
  // Rows close because the base is closed; columns stay open because the path is.
  EXPECT_TRUE(mesh.m_closure.areRowsClosed());
  EXPECT_FALSE(mesh.m_closure.areColumnsClosed());
}

TEST(VxExtrudeAlgoTest, APathBehindTheNormalReversesIt) {
  VxExtrudeOrthoAlgo algo;
  const VxPolylineData base = extrudeDiamond();
  algo.setBase(VxPolylineDataPtr(base), nullptr);
  const VxPolylineData path = extrudePolyline({Vector3f(1, 0, 0), Vector3f(1, 0, -1)}, false);
  algo.matricesFromPath(VxPolylineDataPtr(path));
  expectNear(algo.getNormal(), Vector3f(0, 0, -1));
  EXPECT_TRUE(algo.isFlipped());
  // Turning the normal round also turns off the row reversal, so the two must be read together
  // after the path has been processed.
  EXPECT_FALSE(algo.QMRowsReversed());
  // Not allowed to reverse: the normal stays.
  VxExtrudeOrthoAlgo fixed;
  fixed.setBase(VxPolylineDataPtr(base), nullptr);
  fixed.allowReverseBase(false);
  fixed.matricesFromPath(VxPolylineDataPtr(path));
  expectNear(fixed.getNormal(), Vector3f(0, 0, 1));
  EXPECT_TRUE(fixed.QMRowsReversed());
}

TEST(VxExtrudeAlgoTest, ATouchOnTheAxisKeepsScaleOne) {
  VxExtrudeOrthoAlgo algo;
  const VxPolylineData base = extrudeDiamond();
  const Vector3f centre(1, 0, 0);  // the touch point lies on the axis
  algo.setBase(VxPolylineDataPtr(base), &centre);
  const VxPolylineData path = extrudePolyline({Vector3f(1, 0, 0), Vector3f(3, 0, 1)}, false);
  algo.matricesFromPath(VxPolylineDataPtr(path));
  ASSERT_EQ(algo.getFrames().size(), 2);
  // The touch is at distance 0 from the axis, so no ratio of distances exists. The base is only
  // moved by (2, 0, 1), which takes (-1, 0, 0) to (1, 0, 1).
  expectNear(algo.getFrames()[1] * Vector3f(-1, 0, 0), Vector3f(1, 0, 1));
}

TEST(VxExtrudeAlgoTest, AShortPathGivesNoFrameAndAnEmptyMesh) {
  VxExtrudeOrthoAlgo algo;
  const VxPolylineData base = extrudeDiamond();
  algo.setBase(VxPolylineDataPtr(base), nullptr);
  // The first argument is the distance along the normal and the second the scale, so (1, 0, 0)
  // goes to (2, 0, 0) and then to (2, 0, 1).
  algo.matrixPushBack(1.0f, 2.0f);  // scale about the centre, then up the normal
  ASSERT_EQ(algo.getFrames().size(), 1);
  expectNear(algo.getFrames()[0] * Vector3f(1, 0, 0), Vector3f(2, 0, 1));
  for (const VxPolylineData& path : {extrudePolyline({}, false), extrudePolyline({Vector3f(1, 0, 0)}, false)}) {
    VxQuadMeshData mesh;
    EXPECT_FALSE(algo.QMDataFromPath(mesh, VxPolylineDataPtr(path)));
    // The frame pushed before the loop must be gone too: a path of fewer than two points clears
    // earlier frames instead of leaving them for a later build.
    EXPECT_TRUE(algo.getFrames().empty());
    EXPECT_EQ(mesh.m_nbRows, 0);
    EXPECT_EQ(mesh.m_nbColumns, 0);
  }
}

TEST(VxExtrudeAlgoTest, EndsAndOrientation) {
  VxQuadMeshData mesh;
  // (top, bottom) become (down, up).
  VxExtrudeLinearAlgo::fillTopBottom(mesh, true, false);
  EXPECT_TRUE(mesh.m_closure.isDownFilled());
  EXPECT_FALSE(mesh.m_closure.isUpFilled());
  // Both flags are written on each call, so the down end filled just before is cleared again.
  VxExtrudeLinearAlgo::fillTopBottom(mesh, false, true);
  EXPECT_FALSE(mesh.m_closure.isDownFilled());
  EXPECT_TRUE(mesh.m_closure.isUpFilled());

  VxPolylineData base = extrudePolyline({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, false);
  Vector3f normal(0, 0, 1);
  VxExtrudeLinearAlgo::orientateBase(base, normal, Vector3f(0, 0, -1));
  expectNear(normal, Vector3f(0, 0, -1));
  expectNear(base.m_points[0], Vector3f(1, 0, 0));
  // The normal already agrees with the wanted direction, so the second call must not reverse the
  // points back.
  VxExtrudeLinearAlgo::orientateBase(base, normal, Vector3f(0, 0, -1));
  expectNear(base.m_points[0], Vector3f(1, 0, 0));
}
