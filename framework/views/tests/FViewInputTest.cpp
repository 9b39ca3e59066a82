#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewModifierServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/tests/ModifierMasks.h"
#include "kernel/KCameraDragContext.h"

#include <gtest/gtest.h>

#include <memory>

using ViewTests::kAlt;
using ViewTests::kLeft;
using ViewTests::kMiddle;
using ViewTests::kShift;

namespace {

constexpr int kMoved = 1, kDragged = 2, kPressed = 6, kReleased = 7;

// Counts what reaches the window's listeners.
class CountingListener : public FMouseListener, public FMouseMotionListener, public FMouseWheelListener {
public:
  void onMousePressed(FMouseEvent&) override { ++presses; }
  void onMouseReleased(FMouseEvent&) override { ++releases; }
  void onMouseDragged(FMouseEvent&) override { ++drags; }
  void onMouseMoved(FMouseEvent&) override { ++moves; }
  void onMouseWheelMoved(FMouseWheelEvent&) override { ++wheels; }
  int presses = 0, releases = 0, drags = 0, moves = 0, wheels = 0;
};

// A 400 × 300 view with a perspective camera and no renderer, its listeners counted; the
// preferences of the views in a registry of their own.
class FViewInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_registry = std::make_unique<Preferences>();
    view = new FView(nullptr);
    view->ref();
    view->setSize(400, 300);
    view->setCameraView(&camera);
    camera.reset();
    view->addMouseListener(&listener);
    view->addMouseMotionListener(&listener);
    view->addMouseWheelListener(&listener);
    FView::setMouseMotionEventEnabled(true);
    KCameraDragContext::setCameraDragMode(KCameraDragContext::KCameraDragMode(0));
    KCameraDragContext::endCameraDrag();
    move(kMoved, 0, Vector2s(200, 150));
  }
  void TearDown() override {
    view->removeMouseListener(&listener);
    view->removeMouseMotionListener(&listener);
    view->removeMouseWheelListener(&listener);
    view->unref();
    KCameraDragContext::setCameraDragMode(KCameraDragContext::KCameraDragMode(0));
    KCameraDragContext::endCameraDrag();
    FViewModifierServer::updateModifiers(0);
    m_registry.reset();
  }

  // A mouse event of the kind to the view's motion (motion true) or button handler.
  void send(bool motion, int kind, int modifiers, const Vector2s& at) {
    auto* e = new FMouseEvent(view);
    MultiRefObject::AutoRefUnref hold(e, RefGuardBase::e_delete);
    e->setMouseEvent(kind);
    e->setModifiers(modifiers);
    e->setMousePosition(at);
    if (motion)
      view->processMouseMotionEvent(*e);
    else
      view->processMouseEvent(*e);
  }
  void move(int kind, int modifiers, const Vector2s& at) { send(true, kind, modifiers, at); }
  void button(int kind, int modifiers, const Vector2s& at) { send(false, kind, modifiers, at); }

  std::unique_ptr<Preferences> m_registry;
  FView* view = nullptr;
  CameraView camera;
  CountingListener listener;
};

}  // namespace

// The middle button alone pans: the target moves and the radius stays; the tools and the
// listeners see nothing.
TEST_F(FViewInputTest, MiddleAlonePans) {
  const Vector3f target = camera.getTarget();
  const float radius = camera.getRadius();
  move(kDragged, kMiddle, Vector2s(230, 150));
  EXPECT_NE(camera.getTarget(), target);
  EXPECT_FLOAT_EQ(camera.getRadius(), radius);
  EXPECT_EQ(listener.drags, 0);
  EXPECT_TRUE(KCameraDragContext::isInCameraDrag());
}

// Alt with the left button turns the camera; with Shift added the event goes on to the
// listeners and the camera stays.
TEST_F(FViewInputTest, AltLeftRotatesAndShiftGivesTheEventBack) {
  const float longitude = camera.getLongitude();
  move(kDragged, kAlt | kLeft, Vector2s(220, 150));
  EXPECT_NE(camera.getLongitude(), longitude);
  EXPECT_EQ(listener.drags, 0);
  const float turned = camera.getLongitude();
  move(kDragged, kAlt | kShift | kLeft, Vector2s(240, 150));
  EXPECT_FLOAT_EQ(camera.getLongitude(), turned);
  EXPECT_EQ(listener.drags, 1);
}

// A press while motion is switched off switches it on and reaches nobody; the next one does.
TEST_F(FViewInputTest, PressWithMotionOffOnlySwitchesItOn) {
  FView::setMouseMotionEventEnabled(false);
  button(kPressed, kLeft, Vector2s(10, 10));
  EXPECT_TRUE(FView::isMouseMotionEventEnabled());
  EXPECT_EQ(listener.presses, 0);
  button(kPressed, kLeft, Vector2s(10, 10));
  EXPECT_EQ(listener.presses, 1);
}

// A camera press goes to nobody; a release outside the (empty) view-mode box reaches the
// listeners.
TEST_F(FViewInputTest, CameraPressesStayWithTheCamera) {
  button(kPressed, kAlt | kLeft, Vector2s(10, 10));
  EXPECT_EQ(listener.presses, 0);
  button(kReleased, 0, Vector2s(10, 10));
  EXPECT_EQ(listener.releases, 1);
  EXPECT_FALSE(KCameraDragContext::isInCameraDrag());
}

// A wheel notch zooms the camera and reaches the listeners; without a camera it still reaches
// them.
TEST_F(FViewInputTest, WheelReachesTheListenersWithOrWithoutCamera) {
  const float start = camera.getRadius();
  auto* wheel = new FMouseWheelEvent(view, 0, 1);
  MultiRefObject::AutoRefUnref hold(wheel, RefGuardBase::e_delete);
  wheel->setMouseEvent(3);
  view->processMouseWheelEvent(*wheel);
  EXPECT_NE(camera.getRadius(), start);
  EXPECT_EQ(listener.wheels, 1);
  auto* bare = new FView(nullptr);
  bare->ref();
  bare->addMouseWheelListener(&listener);
  bare->processMouseWheelEvent(*wheel);
  EXPECT_EQ(listener.wheels, 2);
  bare->removeMouseWheelListener(&listener);
  bare->unref();
}

// A view-mode command sets the view point and empties the box; an unknown one only empties it.
TEST_F(FViewInputTest, ViewModeCommands) {
  BoundingBox2D box;
  box.set(Vector2f(0, 0));
  box.add(Vector2f(50, 20));
  view->setViewModeBBox(box);
  EXPECT_TRUE(view->applyViewModeCommand("TOP-VIEW-ORTHO"));
  EXPECT_EQ(camera.getViewpoint(), KCamera::ViewPoint(4));
  EXPECT_TRUE(!view->getViewModeBBox().isInitialized());
  view->setViewModeBBox(box);
  EXPECT_FALSE(view->applyViewModeCommand("side-view"));
  EXPECT_TRUE(!view->getViewModeBBox().isInitialized());
}
