/*
 * Exercises the camera's poses, framing, clipping planes and moves, then its links to the selected
 * view, text commands, preferences and the kernel's current camera. The fixture supplies an 800 by
 * 600 camera with smooth moving turned off. Tests that need a view build the view server, hand a
 * referenced view the camera and select it or make it current. Before destroying the server they
 * clear that choice, detach the camera and drop the reference, because the camera belongs to the
 * test and not to the view.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FViewManager.h"
#include "framework/views/Feedback.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "kernel/KCameraServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// An angle brought into [0, 2 pi).
float wrap(float angle) {
  // fmod keeps the sign of its first argument, so -0.157 stays negative and becomes about 6.126
  // once 2 pi is added.
  float a = std::fmod(angle, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

class CameraViewTest : public ::testing::Test {
protected:
  // Smooth moving and its time limit are static, so a test that changes them would affect later
  // ones; they are set again here before each test.
  void SetUp() override {
    CameraView::disableSmoothMoving();
    CameraView::setSmoothMaxTime(0.2f);
    camera.setViewportSize(Vector2s(800, 600));
    camera.adjustViewRatio(Vector2s(800, 600));
  }
  void TearDown() override { CameraView::enableSmoothMoving(); }

  // The viewpoint is chosen first because reset() places the camera according to it; for this one
  // that means target (0, 5, 0) and distance 70.
  void perspective() {
    camera.setViewPoint(KCamera::e_perspectiveView, false, false);
    camera.reset();
  }

  CameraView camera;
};

}  // namespace

TEST_F(CameraViewTest, PolarToVectorPlacesTheEyeOnTheSphere) {
  Vector3f position, direction, up;
  // The inputs are latitude, longitude and radius, with angles in radians. Zero for both angles
  // puts the eye on the positive z axis, looking back along -z with y up.
  polarToVector(position, direction, up, 0.0f, 0.0f, 10.0f);
  EXPECT_TRUE(position.equalsEps(Vector3f(0, 0, 10), 1e-5f));
  EXPECT_TRUE(direction.equalsEps(Vector3f(0, 0, -1), 1e-6f));
  EXPECT_TRUE(up.equalsEps(Vector3f(0, 1, 0), 1e-6f));
  // Straight down from above: the pole is exact.
  polarToVector(position, direction, up, kPi / 2.0f, 0.0f, 10.0f);
  EXPECT_TRUE(direction.equalsEps(Vector3f(0, -1, 0), 1e-6f));
  // At this pole the view direction runs along y, so y can no longer serve as the up vector and -z
  // takes its place.
  EXPECT_TRUE(up.equalsEps(Vector3f(0, 0, -1), 1e-6f));
  // A radius below 1e-8 leaves the outputs alone.
  Vector3f untouched(7, 7, 7);
  polarToVector(untouched, direction, up, 0.3f, 0.3f, 1e-9f);
  EXPECT_EQ(untouched, Vector3f(7, 7, 7));
}

TEST_F(CameraViewTest, ResetOfAPerspectiveCamera) {
  perspective();
  EXPECT_EQ(camera.getViewMode(), KCamera::e_perspective);
  EXPECT_TRUE(camera.getTarget().equalsEps(Vector3f(0, 5, 0), 1e-5f));
  EXPECT_NEAR(camera.getRadius(), 70.0f, 1e-3f);
  EXPECT_NEAR(camera.getLatitudeRad(), 0.0f, 1e-5f);
  // The expected longitude is -pi / 20, or -9 degrees. Both sides are wrapped so that the same
  // heading expressed as about 6.126 passes too.
  EXPECT_NEAR(wrap(camera.getLongitudeRad()), wrap(-0.15707964f), 1e-4f);
}

TEST_F(CameraViewTest, ResetOfThePrincipalViewsIsOrthographic) {
  struct Case {
    KCamera::ViewPoint viewpoint;
    float latitude;
    float longitude;
  };
  // A longitude of -1 marks the views whose longitude is not checked: from straight above or
  // below, the eye's position does not depend on it.
  const Case cases[] = {{KCamera::e_front, 0, 0},
                        {KCamera::e_rear, 0, kPi},
                        {KCamera::e_right, 0, kPi / 2},
                        {KCamera::e_left, 0, 3 * kPi / 2},
                        {KCamera::e_top, kPi / 2, -1},
                        {KCamera::e_bottom, -kPi / 2, -1}};
  for (const Case& c : cases) {
    camera.setViewPoint(c.viewpoint, false, false);
    camera.reset();
    SCOPED_TRACE(int(c.viewpoint));
    EXPECT_EQ(camera.getViewMode(), KCamera::e_orthographic);
    EXPECT_EQ(camera.getViewpoint(), c.viewpoint);
    EXPECT_NEAR(camera.getLatitudeRad(), c.latitude, 1e-4f);
    if (c.longitude >= 0) {
      // The small offset comes before the wrap because a front view longitude just under 0 would
      // otherwise wrap to nearly 2 pi and miss the expected 0. The tolerance of 1e-3 is wide
      // enough to absorb it.
      EXPECT_NEAR(wrap(camera.getLongitudeRad() + 1e-4f), c.longitude, 1e-3f);
    }
    EXPECT_NEAR(camera.getRadius(), 70.0f, 1e-3f);
  }
}

TEST_F(CameraViewTest, ViewAllOfAUnitCube) {
  perspective();
  camera.viewAll(BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
  // The expected distance is 2 sqrt(2) / 0.8, about 3.536, measured from the centre of the cube,
  // which becomes the target.
  EXPECT_NEAR(camera.getRadius(), 2.82842712474f / 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(camera.getOrthoViewSize(), 1.0f);
  EXPECT_TRUE(camera.getTarget().equalsEps(Vector3f(0.5f, 0.5f, 0.5f), 1e-6f));
  // An empty box frames nothing.
  camera.viewAll(BoundingBox());
  EXPECT_NEAR(camera.getRadius(), 2.82842712474f / 0.8f, 1e-4f);
}

TEST_F(CameraViewTest, NearAndFarFollowTheBox) {
  perspective();
  camera.setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, 0, 100));
  // Depths 90 to 110 in front of the eye.
  camera.setNearFarPlanesFrom(BoundingBox(Vector3f(-1, -1, -10), Vector3f(1, 1, 10)));
  // Both planes get a margin of a tenth: near goes from 90 to 81 and far from 110 to 121.
  EXPECT_NEAR(camera.getNear(), 0.9f * 90.0f, 1e-3f);
  EXPECT_NEAR(camera.getFar(), 1.1f * 110.0f, 1e-3f);
  // A box around the eye: a negative near becomes far x 0.0001 (then x 0.9).
  camera.setNearFarPlanesFrom(BoundingBox(Vector3f(-1, -1, 90), Vector3f(1, 1, 110)));
  EXPECT_NEAR(camera.getFar(), 1.1f * 10.0f, 1e-3f);
  // Near is derived from the far depth before its margin is added: 10 x 0.0001 x 0.9 gives 0.0009,
  // whereas the widened 11 would give 0.00099 and fail the tolerance.
  EXPECT_NEAR(camera.getNear(), 0.9f * 10.0f * 0.0001f, 1e-6f);
}

TEST_F(CameraViewTest, NearPlaneChangeKeepsTheFieldOfView) {
  perspective();
  camera.setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, 0, 100));
  // In a perspective frustum top / near is the tangent of half the vertical angle, so moving near
  // without scaling top by the same factor would change the magnification.
  const float ratio = camera.getTop() / camera.getNear();
  camera.setNearFarPlanesFrom(BoundingBox(Vector3f(-1, -1, -10), Vector3f(1, 1, 10)));
  EXPECT_NEAR(camera.getTop() / camera.getNear(), ratio, 1e-5f);
}

TEST_F(CameraViewTest, ZoomTowardTheMouseRefusesDegenerateDistances) {
  perspective();
  const Vector3f position = camera.getPosition();
  const Vector2s mouse(400, 300);
  // The amount is a share of the distance to the target: 0.5 takes 70 to 35. An amount of 1 would
  // leave no distance at all and 5 would carry the eye past the target, so both leave the position
  // exactly as it was.
  camera.slideCamera(1.0f, &mouse);
  EXPECT_EQ(camera.getPosition(), position);
  camera.slideCamera(5.0f, &mouse);
  EXPECT_EQ(camera.getPosition(), position);
  camera.slideCamera(0.5f, &mouse);
  EXPECT_NEAR(camera.getRadius(), 35.0f, 1e-2f);

  // The same full step is tried on an orthographic camera, where the distance must stay unchanged
  // as well.
  camera.setViewPoint(KCamera::e_front, false, false);
  camera.reset();
  const float radius = camera.getRadius();
  camera.slideCamera(1.0f, &mouse);
  EXPECT_FLOAT_EQ(camera.getRadius(), radius);
}

TEST_F(CameraViewTest, StepRotationsLandOnQuarterTurns) {
  perspective();
  camera.setPolarCoordRad(0.0f, 0.0f, 70.0f);
  // In step mode the sign picks the direction and the turn ends on a whole quarter, however small
  // the angle: -0.1 from longitude 0 lands on -pi / 2, which wraps to 3 pi / 2.
  camera.hRotateCamera(-0.1f, true);
  EXPECT_NEAR(wrap(camera.getLongitudeRad()), 3 * kPi / 2, 1e-4f);
  camera.setPolarCoordRad(0.0f, 0.0f, 70.0f);
  camera.hRotateCamera(0.1f, true);
  EXPECT_NEAR(camera.getLongitudeRad(), kPi / 2, 1e-4f);
  // 2.5 quarter turns truncate to 2, the next one is 3.
  camera.setPolarCoordRad(0.0f, 2.5f * kPi / 2, 70.0f);
  camera.hRotateCamera(0.1f, true);
  EXPECT_NEAR(camera.getLongitudeRad(), 3 * kPi / 2, 1e-4f);
}

TEST_F(CameraViewTest, VerticalRotationStaysWithinThePoles) {
  perspective();
  // Three turns of 1 radian would reach 3, well past the pole at about 1.571, and two of -3
  // overshoot the other one. The limits are checked after every turn, with a small allowance for
  // rounding.
  for (float angle : {1.0f, 1.0f, 1.0f, -3.0f, -3.0f}) {
    camera.vRotateCamera(angle, false);
    EXPECT_LE(camera.getLatitudeRad(), kPi / 2 + 1e-5f);
    EXPECT_GE(camera.getLatitudeRad(), -kPi / 2 - 1e-5f);
  }
}

TEST_F(CameraViewTest, LockedRotationMovesOnlyWithStep) {
  perspective();
  camera.lockRotate(true);
  const Vector3f position = camera.getPosition();
  // These three calls are free turns, which the lock must stop; one comparison covers them all,
  // since none of them may move the eye. The stepped turn further down is exempt from the lock.
  camera.hRotateCamera(0.3f, false);
  camera.vRotateCamera(0.3f, false);
  camera.rotateCameraWithQuadrant(0.3f, 0.3f);
  EXPECT_EQ(camera.getPosition(), position);
  camera.hRotateCamera(0.3f, true);
  EXPECT_NE(camera.getPosition(), position);
}

TEST_F(CameraViewTest, NumbersThatAreNotFiniteMoveNothing) {
  perspective();
  const Vector3f position = camera.getPosition();
  const Vector3f target = camera.getTarget();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  camera.hRotateCamera(nan, false);
  camera.vRotateCamera(inf, false);
  camera.rotateCameraWithQuadrant(nan, 1.0f);
  camera.hStrafeCamera(inf);
  camera.vStrafeCamera(nan);
  camera.slideCamera(nan, nullptr);
  camera.setTarget(Vector3f(nan, 0, 0));
  camera.rotateCameraAroundPoint(nan, 0.1f, Vector3f(), true);
  // Comparing exactly once at the end is enough: NaN is unequal even to itself, so a coordinate
  // that picked one up in an earlier call would still fail here.
  EXPECT_EQ(camera.getPosition(), position);
  EXPECT_EQ(camera.getTarget(), target);
}

TEST_F(CameraViewTest, SmoothMovesCountWallClockSecondsAndEndAtTheTarget) {
  perspective();
  CameraView::enableSmoothMoving();
  CameraView::setSmoothMaxTime(0.05f);
  // The animation runs inside this call, limited to 0.05 seconds here, so the camera is already at
  // rest in its final pose when the call returns.
  camera.setViewPoint(KCamera::e_right, false, false);
  EXPECT_FALSE(camera.isSmoothMoving());
  EXPECT_NEAR(camera.getLongitudeRad(), kPi / 2, 1e-3f);
  EXPECT_NEAR(camera.getLatitudeRad(), 0.0f, 1e-3f);
  EXPECT_NEAR(camera.getRadius(), 70.0f, 1e-2f);
}

TEST_F(CameraViewTest, StrafeMovesTheTargetWithTheCamera) {
  perspective();
  const Vector3f offset = camera.getPosition() - camera.getTarget();
  camera.hStrafeCamera(7.0f);
  EXPECT_TRUE((camera.getPosition() - camera.getTarget()).equalsEps(offset, 1e-3f));
  // The target started at (0, 5, 0), so its distance from there is the strafe amount itself.
  EXPECT_NEAR((camera.getTarget() - Vector3f(0, 5, 0)).norm(), 7.0f, 1e-3f);
}

TEST_F(CameraViewTest, OnlyTheSelectedViewsCameraFollowsOrthographicMode) {
  auto* ortho = new Param("orthographic-mode", Param::e_bool, "", 0);
  ASSERT_TRUE(Preferences::add(ortho, "hidden-group"));
  FViewServer::build();
  {
    // The cameras live in an inner block, so they are gone before the view server is destroyed and
    // the parameter deleted.
    CameraView selectedCamera;
    CameraView other;
    CameraView uv;
    for (CameraView* c : {&selectedCamera, &other}) {
      c->setViewPoint(KCamera::e_perspectiveView, false, false);
      c->reset();
    }
    uv.setViewPoint(KCamera::e_uv, false, false);
    uv.reset();
    auto* view = new FView(nullptr);
    // This reference keeps the view alive until the matching unref(), even after it has been
    // deselected.
    view->ref();
    view->setCameraView(&selectedCamera);
    FViewServer::setSelectedView(view);
    // Setting the parameter reaches the camera through the selected view, so the camera that no
    // view holds stays in perspective. The reset heading of -pi / 20 is closest to 0, which is
    // where the selected camera snaps.
    ortho->setBoolValue(true, nullptr);
    EXPECT_EQ(selectedCamera.getViewMode(), KCamera::e_orthographic);
    EXPECT_EQ(other.getViewMode(), KCamera::e_perspective);
    // Snapped to the nearest principal direction.
    EXPECT_NEAR(selectedCamera.getLongitudeRad(), 0.0f, 1e-3f);
    ortho->setBoolValue(false, nullptr);
    EXPECT_EQ(selectedCamera.getViewMode(), KCamera::e_perspective);
    view->setCameraView(&uv);
    ortho->setBoolValue(true, nullptr);
    EXPECT_EQ(uv.getViewMode(), KCamera::e_orthographic);
    // The view is deselected and loses its camera before the block ends, since it would otherwise
    // keep a pointer to a local object.
    FViewServer::setSelectedView(nullptr);
    view->setCameraView(nullptr);
    view->unref();
  }
  FViewServer::destroy();
  // The parameter leaves the registry before it is deleted, so that no lookup can find a dead
  // object.
  Preferences::remove("orthographic-mode");
  delete ortho;
}

TEST_F(CameraViewTest, CameraManagerMovesTheSelectedViewsCamera) {
  CommandManager::build();
  // The commands are registered only if the lookup fails, because another test in the same process
  // may already have done it.
  if (!CommandManager::findFunction("camera-manager")) Framework::buildGlue();
  FViewServer::build();
  perspective();
  auto* view = new FView(nullptr);
  view->ref();
  view->setCameraView(&camera);
  FViewServer::setSelectedView(view);
  const float longitude = camera.getLongitudeRad();
  CommandManager::eval("camera-manager 'rotate-xy '0.1 '0", true);
  // The argument is in radians and is added to the current longitude; both sides are wrapped
  // because the starting value is slightly negative.
  EXPECT_NEAR(wrap(camera.getLongitudeRad()), wrap(longitude + 0.1f), 1e-4f);
  const Vector3f position = camera.getPosition();
  CommandManager::eval("camera-manager 'rotate-xy 'nan '0", true);
  CommandManager::eval("camera-manager 'pan-xy 'inf '0", true);
  EXPECT_EQ(camera.getPosition(), position);
  CommandManager::eval("camera-manager 'right-view", true);
  EXPECT_EQ(camera.getViewpoint(), KCamera::e_right);
  CommandManager::eval("camera-manager 'zoom-in", true);
  // One zoom-in takes a tenth off the distance, from 70 to 63.
  EXPECT_NEAR(camera.getRadius(), 70.0f * 0.9f, 1e-2f);
  // The ruler's two plane parameters.
  Param* cameraPlane = RulerFeed::getCameraPlaneParam();
  // The command toggles, so the test compares with the value it found, and the second call
  // restores it.
  const bool plane = cameraPlane->getBoolValue();
  CommandManager::eval("camera-manager 'camera-plane", true);
  EXPECT_NE(cameraPlane->getBoolValue(), plane);
  CommandManager::eval("camera-manager 'camera-plane", true);
  EXPECT_EQ(cameraPlane->getBoolValue(), plane);
  Param* workingPlane = RulerFeed::getWorkingPlaneParam();
  CommandManager::eval("camera-manager 'working-plane 'cp-working-plane-on", true);
  EXPECT_EQ(workingPlane->getStringValue(), "cp-working-plane-on");
  // An unknown name must leave the previous choice in force.
  CommandManager::eval("camera-manager 'working-plane 'no-such-plane", true);
  EXPECT_EQ(workingPlane->getStringValue(), "cp-working-plane-on");
  CommandManager::eval("camera-manager 'working-plane 'cp-working-plane-off", true);
  EXPECT_EQ(workingPlane->getStringValue(), "cp-working-plane-off");
  FViewServer::setSelectedView(nullptr);
  view->setCameraView(nullptr);
  view->unref();
  FViewServer::destroy();
  CommandManager::destroy();
}

TEST_F(CameraViewTest, SmoothCameraPreferencesReachEveryCamera) {
  Param smooth("smooth-camera", Param::e_bool, "", 0);
  smooth.setBoolValue(false, nullptr);
  // The callback is called directly with a local parameter, so no registry is involved. The same
  // function handles the switch and the time limit.
  changeCameraModeCB(&smooth, nullptr);
  EXPECT_FALSE(CameraView::isSmoothMovingEnabled());
  smooth.setBoolValue(true, nullptr);
  changeCameraModeCB(&smooth, nullptr);
  EXPECT_TRUE(CameraView::isSmoothMovingEnabled());
  Param time("Smooth-Camera-MaxTime", Param::e_float, "", 0);
  time.setFloatValue(0.5f, nullptr);
  changeCameraModeCB(&time, nullptr);
  EXPECT_FLOAT_EQ(CameraView::getSmoothMaxTime(), 0.5f);
}

TEST_F(CameraViewTest, CurrentCameraViewComesFromTheKernel) {
  KCameraServer::setCurrentCamera(&camera);
  EXPECT_EQ(Framework::getCurrentCameraView(), &camera);
  KCamera plain;
  KCameraServer::setCurrentCamera(&plain);
  // A current camera that is not a CameraView must give null and not a pointer of the wrong type.
  EXPECT_EQ(Framework::getCurrentCameraView(), nullptr);
  // The kernel's pointer is cleared before the local cameras go out of scope.
  KCameraServer::setCurrentCamera(nullptr);
}

TEST_F(CameraViewTest, TheWorkspaceServerGivesTheCurrentViewsCamera) {
  FViewServer::build();
  EXPECT_EQ(FWorkspaceServer::getCurrentCameraView(), nullptr);
  auto* view = new FView(nullptr);
  view->ref();
  view->setCameraView(&camera);
  FViewServer::setCurrentView(view);
  EXPECT_EQ(FWorkspaceServer::getCurrentCameraView(), &camera);
  FViewServer::setCurrentView(nullptr);
  view->setCameraView(nullptr);
  view->unref();
  FViewServer::destroy();
}

TEST_F(CameraViewTest, TheFrameworkHoldsOneReferenceOnTheCurrentRuler) {
  auto* ruler = new RulerFeed;
  // The test's own reference keeps the ruler alive after the framework lets go, so its count can
  // still be read.
  ruler->ref();
  Framework::setCurrentRulerFeed(ruler);
  EXPECT_EQ(Framework::getCurrentRulerFeed(), ruler);
  EXPECT_EQ(ruler->getRefCount(), 2);
  // Setting the same ruler again must leave the count at 2: a third reference would never be given
  // back.
  Framework::setCurrentRulerFeed(ruler);
  EXPECT_EQ(ruler->getRefCount(), 2);
  Framework::setCurrentRulerFeed(nullptr);
  EXPECT_EQ(ruler->getRefCount(), 1);
  EXPECT_EQ(Framework::getCurrentRulerFeed(), nullptr);
  ruler->unref();
}

// The view's driver is the kernel camera's: feedbacks, which ask the current camera, draw
// through the driver the view gave its camera.
TEST_F(CameraViewTest, TheDriverIsTheKernelCamerasDriver) {
  RecordingGraphicDriver driver;
  camera.setGraphicDriver(&driver);
  EXPECT_EQ(camera.getGLDriver(), &driver);
  // The current camera is global state, so the earlier one is remembered and put back at the end.
  KCamera* previous = KCameraServer::getCurrentCamera();
  KCameraServer::setCurrentCamera(&camera);
  EXPECT_EQ(Feedback::getCurrentGraphicDriver(), &driver);
  // The change shows at once because the feedback looks the driver up through the current camera;
  // it also detaches the local driver before it is destroyed.
  camera.setGraphicDriver(nullptr);
  EXPECT_EQ(Feedback::getCurrentGraphicDriver(), nullptr);
  KCameraServer::setCurrentCamera(previous);
}
