// The render-object manager's markers: selection boxes and centre in object mode, symmetry
// planes of shapes with their symmetry on.

#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderObjectMarks.h"
#include "applayer/plugrite/VxSymmetryServer.h"
#include "applayer/plugrite/VxToolParams.h"
#include "applayer/plugrite/tests/RecordingCreator.h"

#include <cmath>

namespace {

// Two unit-square grids (2 x 2 and 1 x 1), the second moved to (10, 0, 0), in object mode.
class ManagerMarksTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The live count is a global shared between tests, so it starts from zero here; the zero
    // expected in TearDown then speaks for this test alone.
    g_alive = 0;
    // The selection mode is process-wide state, so the old value is kept here and put back in
    // TearDown. The boxes and the centre need object mode.
    savedMode = KSelectionModeServer::getSelectionMode();
    KSelectionModeServer::setSelectionMode(KSelectionModeServer::e_objects);
    manager = graph->getRenderer();
    manager->setRenderObjectCreator(&creator);
    VxFaceSetData big = gridFaceSet(2), small = gridFaceSet(1);
    first = VxNodeBuilder::createFaceSet(big, true);
    second = VxNodeBuilder::createFaceSet(small, true);
    // addObject fills in the path, and the tests later use it to select, compare and remove the
    // shape.
    ASSERT_TRUE(graph->addObject(first, MatAff4f::identity(), &firstPath, true));
    ASSERT_TRUE(graph->addObject(second, MatAff4f::translate(Vector3f(10, 0, 0)), &secondPath, true));
  }
  void TearDown() override {
    // Dropping the creator deletes its render objects at once, so the live count has to be read
    // after this line. The creator is a member of the fixture, so the manager must let go of it
    // before the fixture is destroyed.
    manager->setRenderObjectCreator(nullptr);
    EXPECT_EQ(g_alive, 0);
    KSelectionModeServer::setSelectionMode(savedMode);
    SceneTest::TearDown();
  }
  void select(const VxPath& path) {
    // Three null flag arrays (points, edges, faces) select the object as a whole. A failing ASSERT
    // here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(graph->getVxSelection()->addObject(path, nullptr, nullptr, nullptr));
  }
  // Gives null when the object is of another kind. The index is not checked here, so a test
  // asserts the array's size first.
  VxRenderObjectBBox* box(int i) { return dynamic_cast<VxRenderObjectBBox*>(manager->getBBoxObjects()[i]); }
  VxRenderObjectCenter* center() {
    // Zero or several centre objects give null just as a wrong kind does, so one null check in a
    // test covers both the count and the kind.
    return manager->getCenterObjects().size() == 1 ? dynamic_cast<VxRenderObjectCenter*>(manager->getCenterObjects()[0])
                                                   : nullptr;
  }

  RecordingCreator creator;
  VxRenderObjectManager* manager = nullptr;
  VxShape* first = nullptr;
  VxShape* second = nullptr;
  VxPath firstPath, secondPath;
  int savedMode = 0;
};

}  // namespace

TEST_F(ManagerMarksTest, SelectedObjectsShowCornerTicksAndTheSelectionCentre) {
  manager->render();
  EXPECT_EQ(manager->getBBoxObjects().size(), 0);
  EXPECT_EQ(manager->getCenterObjects().size(), 0);

  select(secondPath);
  manager->render();
  ASSERT_EQ(manager->getBBoxObjects().size(), 1);
  ASSERT_NE(box(0), nullptr);
  // The shape's own box, placed by the path's transform, as ticks.
  EXPECT_EQ(box(0)->getMin(), Vector3f(0, 0, 0));
  EXPECT_EQ(box(0)->getMax(), Vector3f(1, 1, 0));
  EXPECT_FALSE(box(0)->isWholeBox());
  EXPECT_TRUE(box(0)->getTransform().equals(MatAff4f::translate(Vector3f(10, 0, 0)), 0.0f));
  ASSERT_NE(center(), nullptr);
  // The centre is in world coordinates: the middle of the shape's own box is (0.5, 0.5, 0), and
  // the move by 10 along x brings it to (10.5, 0.5, 0).
  EXPECT_EQ(center()->getCenter(), Vector3f(10.5f, 0.5f, 0));

  // Both selected: two boxes, the centre of their world boxes together; nothing made again.
  select(firstPath);
  manager->render();
  EXPECT_EQ(manager->getBBoxObjects().size(), 2);
  ASSERT_NE(center(), nullptr);
  // The world boxes run from (0, 0, 0) to (2, 2, 0) and from (10, 0, 0) to (11, 1, 0). Their union
  // ends at (11, 2, 0), so its middle is (5.5, 1, 0). Averaging the two centres would give (5.75,
  // 0.75, 0) instead.
  EXPECT_EQ(center()->getCenter(), Vector3f(5.5f, 1.0f, 0));
  manager->render();
  // Three renders ran with a selection, yet there is one box per selected shape and a single
  // centre object, which was moved rather than replaced.
  EXPECT_EQ(creator.calls["bbox"], 2);
  EXPECT_EQ(creator.calls["center"], 1);
}

TEST_F(ManagerMarksTest, OtherSelectionModesAndAnEmptySelectionDropTheMarkers) {
  select(firstPath);
  manager->render();
  ASSERT_EQ(manager->getBBoxObjects().size(), 1);
  const int withMarks = g_alive;
  // In point mode the sub-selection shows, not the box.
  KSelectionModeServer::setSelectionMode(1);
  manager->render();
  EXPECT_EQ(manager->getBBoxObjects().size(), 0);
  EXPECT_EQ(manager->getCenterObjects().size(), 0);
  // The two objects gone are the box and the centre; the objects that draw the shapes themselves
  // stay alive.
  EXPECT_EQ(g_alive, withMarks - 2);
  // The selection itself survived the mode change, so going back to object mode is enough to bring
  // the box back.
  KSelectionModeServer::setSelectionMode(KSelectionModeServer::e_objects);
  manager->render();
  EXPECT_EQ(manager->getBBoxObjects().size(), 1);
  graph->getVxSelection()->clear();
  manager->render();
  EXPECT_EQ(manager->getBBoxObjects().size(), 0);
  EXPECT_EQ(g_alive, withMarks - 2);
}

TEST_F(ManagerMarksTest, ShapesWithTheirSymmetryOnShowTheirPlane) {
  manager->render();
  EXPECT_EQ(manager->getSymmetryObjects().size(), 0);
  // A symmetry made but off shows nothing.
  VxSymmetryCacheData* data = VxSymmetryServer::getSymmetryCacheData(second, 1);
  ASSERT_NE(data, nullptr);
  manager->render();
  EXPECT_EQ(manager->getSymmetryObjects().size(), 0);

  data->setSymmetryEnabled(true);
  manager->render();
  ASSERT_EQ(manager->getSymmetryObjects().size(), 1);
  auto* plane = dynamic_cast<VxRenderObjectSymmetry*>(manager->getSymmetryObjects()[0]);
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(plane->getNodePath(), nullptr);
  // The path to the shape; the object keeps the identity (the drawer applies the path's).
  EXPECT_EQ(plane->getNodePath()->getPath(), secondPath);
  EXPECT_EQ(plane->getNodePath()->getNode(), second);
  EXPECT_TRUE(plane->transformIsIdentity());
  manager->render();
  // Two renders ran with the symmetry on, and the second kept the plane object of the first.
  EXPECT_EQ(creator.calls["symmetry"], 1);

  // Off again, then on and the object removed from the scene: the plane goes with it.
  data->setSymmetryEnabled(false);
  manager->render();
  EXPECT_EQ(manager->getSymmetryObjects().size(), 0);
  data->setSymmetryEnabled(true);
  manager->render();
  EXPECT_EQ(manager->getSymmetryObjects().size(), 1);
  // The symmetry data still says enabled at this point, so the plane can disappear only because
  // its shape is no longer in the scene.
  ASSERT_TRUE(graph->removeObject(secondPath));
  manager->render();
  EXPECT_EQ(manager->getSymmetryObjects().size(), 0);
}

TEST(SymmetryServer, PlanesRefuseAZeroOrNonFiniteAxisAndTheContextFlagsAreKept) {
  VxSymmetryCacheData data;
  // The axis is given with length 5 and stored with length 1, as the next line shows.
  EXPECT_TRUE(data.setSymmetryPlane(Vector3f(1, 2, 3), Vector3f(0, 0, 5)));
  EXPECT_EQ(data.getSymmetryPlaneAxis(), Vector3f(0, 0, 1));
  EXPECT_FALSE(data.setSymmetryPlane(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
  EXPECT_FALSE(data.setSymmetryPlane(Vector3f(0, 0, 0), Vector3f(NAN, 0, 1)));
  EXPECT_FALSE(data.setSymmetryPlane(Vector3f(INFINITY, 0, 0), Vector3f(1, 0, 0)));
  // The refused calls wrote nothing: even the valid centre (0, 0, 0) that came with the bad axes
  // did not replace (1, 2, 3).
  EXPECT_EQ(data.getSymmetryPlaneCenter(), Vector3f(1, 2, 3));
  EXPECT_EQ(data.getSymmetryPlaneAxis(), Vector3f(0, 0, 1));
  EXPECT_EQ(VxSymmetryServer::getSymmetryCacheData(static_cast<VxShape*>(nullptr), 1), nullptr);
  EXPECT_FALSE(VxSymmetryServer::isSymmetryEnabled(nullptr));

  // Both start as true, so the false values expected below must have been written by the call.
  bool points = true, faces = true;
  VxSymmetryServer::getUseSymmetryContext(points, faces);
  EXPECT_FALSE(points);
  EXPECT_FALSE(faces);
  VxSymmetryServer::setUseSymmetryContext(true, false);
  VxSymmetryServer::getUseSymmetryContext(points, faces);
  EXPECT_TRUE(points);
  EXPECT_FALSE(faces);
  // The context flags are static and outlive the test, so they go back to the values found at its
  // start.
  VxSymmetryServer::setUseSymmetryContext(false, false);
}

TEST(ToolParams, KindsCastAlongTheirParentsOnly) {
  VxSweepScaleParam sweep;
  VxDistanceParam distance;
  VxTangentParam tangent;
  VxParam* params[] = {&sweep, &distance, &tangent};
  // A cast succeeds for the object's own kind and for the kinds it derives from. The sweep scale
  // therefore also passes as a distance and as a float, while a plain distance is not a sweep
  // scale.
  EXPECT_EQ(VxSweepScaleParam::cast(params[0]), &sweep);
  EXPECT_EQ(VxDistanceParam::cast(params[0]), &sweep);
  EXPECT_EQ(VxFloatParam::cast(params[0]), &sweep);
  EXPECT_EQ(VxSweepScaleParam::cast(params[1]), nullptr);
  EXPECT_EQ(VxVectorParam::cast(params[2]), &tangent);
  EXPECT_EQ(VxDistanceParam::cast(params[2]), nullptr);
}

TEST(ToolParams, DistanceSupportAndAngleEnd) {
  VxDistanceParam d;
  d.setPoints(Vector3f(1, 1, 1), Vector3f(1, 1, 3));
  EXPECT_EQ(d.getValue(), 2.0f);
  // Only the direction of the support counts, and the measured length is kept: (0, -5, 0) becomes
  // (0, -1, 0), times 2 is (0, -2, 0), and added to the first point (1, 1, 1) it gives (1, -1, 1).
  d.modifSupport(Vector3f(0, -5, 0));
  EXPECT_EQ(d.getSecondPoint(), Vector3f(1, -1, 1));
  // A zero or non-finite support leaves the measurement as it is.
  d.modifSupport(Vector3f(0, 0, 0));
  d.modifSupport(Vector3f(NAN, 1, 0));
  EXPECT_EQ(d.getSecondPoint(), Vector3f(1, -1, 1));

  VxAngleParam a;
  a.init(Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 0, 1), false);
  // The start lies at (1, 0, 0) from the centre. A turn of 90 degrees about z makes that (0, 1,
  // 0), so the end is (1, 1, 0); the tolerance allows for rounding in the rotation.
  a.setAngle(90);
  EXPECT_NEAR(a.getEnd().x(), 1.0f, 1e-6);
  EXPECT_NEAR(a.getEnd().y(), 1.0f, 1e-6);
  // Without an axis the end stays on the start.
  a.init(Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 0, 0), false);
  EXPECT_EQ(a.getEnd(), Vector3f(2, 0, 0));

  EXPECT_FALSE(VxBezierControl::hasLeftTan(VxBezierControl::e_corner));
  EXPECT_TRUE(VxBezierControl::hasLeftTan(VxBezierControl::e_leftOnly));
  EXPECT_FALSE(VxBezierControl::hasRightTan(VxBezierControl::e_leftOnly));
  EXPECT_FALSE(VxBezierControl::hasRightTan(VxBezierControl::e_closure));
}

TEST_F(ManagerMarksTest, SymmetryAndSelectionModeChangesAskForNewObjects) {
  // Each change below is tested from a clean state: a render clears the request first, so an
  // earlier change cannot make a later check pass.
  manager->render();
  EXPECT_FALSE(graph->needUpdateRenderObjects());
  VxSymmetryCacheData* data = VxSymmetryServer::getSymmetryCacheData(first, 1);
  data->setSymmetryEnabled(true);
  EXPECT_TRUE(graph->needUpdateRenderObjects());
  manager->render();
  EXPECT_FALSE(graph->needUpdateRenderObjects());
  // Setting what is already set changes nothing.
  data->setSymmetryEnabled(true);
  EXPECT_FALSE(graph->needUpdateRenderObjects());
  ASSERT_TRUE(data->setSymmetryPlane(Vector3f(0, 1, 0), Vector3f(0, 1, 0)));
  EXPECT_TRUE(graph->needUpdateRenderObjects());
  manager->render();
  VxSymmetryServer::setUseSymmetryContext(true, true);
  EXPECT_TRUE(graph->needUpdateRenderObjects());
  manager->render();
  VxSymmetryServer::setUseSymmetryContext(false, false);
  // This render uses up the request left by resetting the context flags. Without it, the check
  // after the mode change would pass even if the mode change asked for nothing.
  manager->render();
  KSelectionModeServer::setSelectionMode(2);
  EXPECT_TRUE(graph->needUpdateRenderObjects());
  manager->render();
  EXPECT_FALSE(graph->needUpdateRenderObjects());
}
