#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/views/CameraNavigation.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/tests/ModifierMasks.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "kernel/KCameraDragContext.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <memory>

using ViewTests::kAlt;
using ViewTests::kControl;
using ViewTests::kLeft;
using ViewTests::kMiddle;
using ViewTests::kRight;
using ViewTests::kShift;

namespace {

// A perspective camera over a 400 × 300 view, no drag mode, and the view preferences in a
// registry of the test's own.
class CameraNavigationTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_registry = std::make_unique<Preferences>();
    camera.setViewportSize(Vector2s(400, 300));
    camera.adjustViewRatio(Vector2s(400, 300));
    camera.reset();
    setDragMode(0);
    KCameraDragContext::endCameraDrag();
  }
  void TearDown() override {
    setDragMode(0);
    KCameraDragContext::endCameraDrag();
    m_registry.reset();
  }

  static void setDragMode(int mode) { KCameraDragContext::setCameraDragMode(KCameraDragContext::KCameraDragMode(mode)); }
  bool drag(int modifiers, int dx, int dy) {
    return CameraNavigation::drag(camera, modifiers, Vector2s(int16_t(dx), int16_t(dy)), 400, 300);
  }
  void addBool(const char* key, bool value) {
    auto* p = new Param(key, Param::e_bool, "", 0);
    p->boolSetConfig(value, 1);
    Preferences::add(p, "");
  }

  std::unique_ptr<Preferences> m_registry;
  CameraView camera;
};

}  // namespace

// The camera gestures and the events the camera alone takes.
TEST_F(CameraNavigationTest, Gestures) {
  struct Case {
    int modifiers;
    bool mouse, key, cameraOnly;
  };
  const Case cases[] = {{kAlt | kLeft, true, true, true},
                        {kAlt | kShift | kLeft, false, false, false},
                        {kAlt | kControl | kLeft, true, true, true},
                        {kMiddle, true, false, false},
                        {kMiddle | kControl, false, false, false},
                        {kMiddle | kLeft, false, false, false},
                        {kLeft, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CameraNavigation::isMouseGesture(c.modifiers), c.mouse) << c.modifiers;
    EXPECT_EQ(CameraNavigation::isKeyGesture(c.modifiers), c.key) << c.modifiers;
    EXPECT_EQ(CameraNavigation::isCameraOnly(c.modifiers), c.cameraOnly) << c.modifiers;
  }
  // A drag mode chosen elsewhere makes every event the camera's.
  setDragMode(2);
  EXPECT_TRUE(CameraNavigation::isMouseGesture(kLeft));
  EXPECT_TRUE(CameraNavigation::isKeyGesture(0));
  EXPECT_TRUE(CameraNavigation::isCameraOnly(kShift | kLeft));
}

// The drag bracket opens on the first gesture and closes on the first event without one.
TEST_F(CameraNavigationTest, DragBracket) {
  CameraNavigation::updateCameraDrag(true);
  CameraNavigation::updateCameraDrag(true);
  EXPECT_TRUE(KCameraDragContext::isInCameraDrag());
  CameraNavigation::updateCameraDrag(false);
  EXPECT_FALSE(KCameraDragContext::isInCameraDrag());
}

// The middle button alone pans: the target moves sideways, the distance stays; Alt with the
// right button pans too.
TEST_F(CameraNavigationTest, MiddleAlonePans) {
  const Vector3f target = camera.getTarget();
  const float radius = camera.getRadius();
  int captures = 0;
  EXPECT_TRUE(CameraNavigation::drag(camera, kMiddle, Vector2s(30, 0), 400, 300,
                                     [&] { ++captures; }));
  EXPECT_EQ(captures, 1);
  EXPECT_NE(camera.getTarget(), target);
  EXPECT_NEAR(camera.getRadius(), radius, 1e-3f);
  const Vector3f after = camera.getTarget();
  EXPECT_TRUE(drag(kAlt | kRight, 0, 10));
  EXPECT_NE(camera.getTarget(), after);
  // No motion moves nothing.
  EXPECT_FALSE(drag(kMiddle, 0, 0));
}

// "invert-mouse" turns the pan around.
TEST_F(CameraNavigationTest, InvertMouseReversesThePan) {
  const Vector3f start = camera.getTarget();
  drag(kMiddle, 30, 0);
  const Vector3f plain = camera.getTarget() - start;
  camera.reset();
  addBool("invert-mouse", true);
  drag(kMiddle, 30, 0);
  const Vector3f inverted = camera.getTarget() - start;
  EXPECT_GT(plain.norm(), 0.0f);
  EXPECT_NEAR((plain + inverted).norm(), 0.0f, 1e-4f);
}

// Alt and the middle button zoom 0.06 per event, whatever the distance; horizontal motion
// alone never zooms.
TEST_F(CameraNavigationTest, ZoomStepDoesNotDependOnTheDistance) {
  const float start = camera.getRadius();
  EXPECT_FALSE(drag(kAlt | kMiddle, 40, 0));
  EXPECT_FLOAT_EQ(camera.getRadius(), start);
  EXPECT_TRUE(drag(kAlt | kMiddle, 0, -1));
  const float oneStep = camera.getRadius();
  EXPECT_LT(oneStep, start);
  camera.reset();
  EXPECT_TRUE(drag(kAlt | kMiddle, 3, -50));
  EXPECT_FLOAT_EQ(camera.getRadius(), oneStep);
  // Down zooms out.
  camera.reset();
  drag(kAlt | kMiddle, 0, 5);
  EXPECT_GT(camera.getRadius(), start);
}

// Alt with the left button turns the camera; Control added turns it the other way round the
// centre rule; Shift added leaves it to the tools.
TEST_F(CameraNavigationTest, AltLeftRotatesAndShiftLeavesItAlone) {
  const float longitude = camera.getLongitude();
  EXPECT_TRUE(drag(kAlt | kLeft, 20, 0));
  const float once = camera.getLongitude() - longitude;
  EXPECT_NE(once, 0.0f);
  camera.reset();
  EXPECT_TRUE(drag(kAlt | kControl | kLeft, 20, 0));
  EXPECT_FLOAT_EQ(camera.getLongitude() - longitude, once);
  camera.reset();
  EXPECT_FALSE(drag(kAlt | kShift | kLeft, 20, 0));
  EXPECT_FLOAT_EQ(camera.getLongitude(), longitude);
}

// In rotate drag mode with the left button alone both rotation steps run on one event.
TEST_F(CameraNavigationTest, RotateModeWithLeftRunsBothRotations) {
  const float longitude = camera.getLongitude();
  drag(kAlt | kLeft, 10, 0);
  const float once = camera.getLongitude() - longitude;
  camera.reset();
  setDragMode(1);
  EXPECT_TRUE(drag(kLeft, 10, 0));
  EXPECT_NEAR(camera.getLongitude() - longitude, 2 * once, 1e-4f);
}

// A view without size is not turned by an infinite angle.
TEST_F(CameraNavigationTest, NoSizeNoTurn) {
  const float longitude = camera.getLongitude();
  CameraNavigation::drag(camera, kAlt | kLeft, Vector2s(20, 20), 0, 0);
  EXPECT_FLOAT_EQ(camera.getLongitude(), longitude);
}

// A wheel notch zooms in.
TEST_F(CameraNavigationTest, WheelZooms) {
  const float start = camera.getRadius();
  CameraNavigation::wheel(camera, 1, Vector2s(200, 150));
  EXPECT_LT(camera.getRadius(), start);
}

namespace {

// A floor drawn once in a 300 × 200 view, so that its trihedron has its pick rectangle
// (15, 135) to (65, 185), and a current ruler.
class TrihedronTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_registry = std::make_unique<Preferences>();
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    for (const char* name : {"floor-grid-color", "floor-axis-color", "floor-plane-color"}) {
      auto* p = new Param(name, Param::e_v3f, "", 0);
      p->setV3fValue(Vector3f(0.5f, 0.5f, 0.5f), nullptr);
      Preferences::add(p, "hidden-group");
    }
    // The floor looks its preferences up when it is made.
    m_floor = std::make_unique<Floor>();
    ASSERT_TRUE(floor().build(20, 20, 20, 1));
    camera.setViewportSize(Vector2s(300, 200));
    camera.adjustViewRatio(Vector2s(300, 200));
    floor().drawStill(&driver, &camera);
    ruler = new RulerFeed;
    Framework::setCurrentRulerFeed(ruler);
    RulerFeed::setGlobalFrameOrient(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
  }
  void TearDown() override {
    m_floor.reset();
    Framework::setCurrentRulerFeed(nullptr);
    RulerFeed::setGlobalFrameOrient(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    KMessageServer::setMessageManager(nullptr);
    m_registry.reset();
  }

  std::unique_ptr<Preferences> m_registry;
  RecordingMessageManager* messages = nullptr;
  RecordingGraphicDriver driver;
  CameraView camera;
  Floor& floor() { return *m_floor; }
  std::unique_ptr<Floor> m_floor;
  RulerFeed* ruler = nullptr;
};

}  // namespace

// A click on a plane fixes its type for the shared frame and the current ruler; a click on the
// selected plane frees it again.
TEST_F(TrihedronTest, ClickFixesAndFreesThePlane) {
  const Vector2s at(40, 160);
  floor().setPlaneUnderMouse(RulerFeed::XZ);
  EXPECT_TRUE(CameraNavigation::clickTrihedron(floor(), at));
  EXPECT_EQ(floor().getSelectedPlane(), RulerFeed::XZ);
  EXPECT_EQ(RulerFeed::getGlobalModeOrient(), RulerFeed::e_modeFixedPlaneType);
  EXPECT_EQ(RulerFeed::m_globalPlaneType, RulerFeed::XZ);
  EXPECT_EQ(ruler->getModeOrient(), RulerFeed::e_modeFixedPlaneType);
  EXPECT_EQ(ruler->getPlaneType(), RulerFeed::XZ);
  // Another plane while one is fixed: it takes its place.
  floor().setPlaneUnderMouse(RulerFeed::XY);
  EXPECT_TRUE(CameraNavigation::clickTrihedron(floor(), at));
  EXPECT_EQ(floor().getSelectedPlane(), RulerFeed::XY);
  EXPECT_EQ(ruler->getPlaneType(), RulerFeed::XY);
  // The selected plane again: freed.
  EXPECT_TRUE(CameraNavigation::clickTrihedron(floor(), at));
  EXPECT_EQ(floor().getSelectedPlane(), -1);
  EXPECT_EQ(RulerFeed::getGlobalModeOrient(), RulerFeed::e_modeFrame);
  EXPECT_EQ(ruler->getModeOrient(), RulerFeed::e_modeFrame);
}

// Outside the rectangle, or with no plane under the mouse, the press is not the trihedron's;
// in another orientation mode it is, and nothing changes.
TEST_F(TrihedronTest, ClicksThatChangeNothing) {
  floor().setPlaneUnderMouse(RulerFeed::XY);
  EXPECT_FALSE(CameraNavigation::clickTrihedron(floor(), Vector2s(100, 100)));
  floor().setPlaneUnderMouse(-1);
  EXPECT_FALSE(CameraNavigation::clickTrihedron(floor(), Vector2s(40, 160)));
  floor().setPlaneUnderMouse(RulerFeed::XY);
  RulerFeed::m_globalModeOrient = RulerFeed::e_modeCameraPlane;
  EXPECT_TRUE(CameraNavigation::clickTrihedron(floor(), Vector2s(40, 160)));
  EXPECT_EQ(floor().getSelectedPlane(), -1);
  EXPECT_EQ(RulerFeed::getGlobalModeOrient(), RulerFeed::e_modeCameraPlane);
  // A ruler that keeps its orientation does not follow.
  RulerFeed::m_globalModeOrient = RulerFeed::e_modeFrame;
  ruler->setAllowChangeFrameOrient(false);
  EXPECT_TRUE(CameraNavigation::clickTrihedron(floor(), Vector2s(40, 160)));
  EXPECT_EQ(RulerFeed::getGlobalModeOrient(), RulerFeed::e_modeFixedPlaneType);
  EXPECT_EQ(ruler->getModeOrient(), RulerFeed::e_modeFrame);
}

// Moving out of the rectangle clears the plane under the mouse.
TEST_F(TrihedronTest, HoverOutsideClearsThePlane) {
  floor().setPlaneUnderMouse(RulerFeed::XY);
  EXPECT_FALSE(CameraNavigation::hoverTrihedron(floor(), Vector2s(200, 20)));
  EXPECT_EQ(floor().getPlaneUnderMouse(), -1);
}
