/*
 * Drives the static render server with a manager that logs each pass as a letter, so the order and
 * number of passes can be compared as a string. Requests set pending flags that the outermost
 * unlock flushes, auto-highlight before render; a request made outside a lock is flushed at once.
 * Other tests cover the choice of render type, the rectangles kept for partial redraws across
 * buffer swaps, listener firing and the integer rectangle itself. The server's state outlives a
 * test, so the fixture installs a fresh manager before each of its tests and resets the flags and
 * modes afterwards.
 */
#include "kernel/KRenderServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"

namespace {

// Records its passes in a log; a test may hook code into the passes.
class LogManager : public KRenderManager {
public:
  void render() override {
    // Logged before the hook runs, so a pass started from inside the hook would appear after the
    // one that caused it.
    log += "R";
    if (onRender) onRender();
  }
  void autoHighlight() override {
    log += "A";
    if (onAutoHighlight) onAutoHighlight();
  }
  // The subclass's side of the cycle: record the type drawn and clear the modifications.
  void finishRender(KRenderType drawn) {
    m_lastRenderType = drawn;
    m_cameraModified = m_transformModified = false;
    // Comes last so that the type required next is worked out from the frame just recorded and the
    // cleared modifications.
    updateRequiredRenderType();
  }
  bool cameraModified() const { return m_cameraModified; }

  std::string log;
  std::function<void()> onRender;
  std::function<void()> onAutoHighlight;
};

class RenderServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    manager = new LogManager;
    KRenderServer::setCurrentManager(manager);
  }
  void TearDown() override {
    KRenderServer::setCurrentManager(nullptr);
    // These settings are static and would carry over into the next test, where a leftover render
    // request, for instance, would be flushed by an unrelated unlock.
    KRenderServer::setRenderRequired(false);
    KRenderServer::setAutoHighlightRequired(false);
    KRenderServer::setPartRedrawModeSupport(true);
    KRenderServer::disablePartRedrawMode();
  }
  LogManager* manager = nullptr;  // owned by the server's reference
};

// Grows an empty rectangle over two corners. Both corners are included, so rect(0, 0, 9, 9) is 10
// wide.
KRect2D rect(int x0, int y0, int x1, int y1) {
  KRect2D r;
  r.add(x0, y0);
  r.add(x1, y1);
  return r;
}

}  // namespace

TEST_F(RenderServerTest, RequireRenderOutsideLockRendersAtOnce) {
  KRenderServer::requireRender();
  EXPECT_EQ(manager->log, "R");
  EXPECT_FALSE(KRenderServer::isRenderRequired());
}

TEST_F(RenderServerTest, NestedLocksRunAutoHighlightThenRenderAtOuterUnlock) {
  KRenderServer::lock();
  KRenderServer::lock();
  // The flags keep neither a count nor an order: two render requests around one auto-highlight
  // request still give a single A followed by a single R.
  KRenderServer::requireRender();
  KRenderServer::requireAutoHighlight();
  KRenderServer::requireRender();
  KRenderServer::unlock();
  EXPECT_EQ(manager->log, "");
  EXPECT_TRUE(KRenderServer::isRenderRequired());
  KRenderServer::unlock();
  EXPECT_EQ(manager->log, "AR");
  EXPECT_FALSE(KRenderServer::isRenderRequired());
  EXPECT_FALSE(KRenderServer::isAutoHighlightRequired());
}

TEST_F(RenderServerTest, LockWhileDrawingIsIgnored) {
  manager->onRender = [] {
    KRenderServer::lock();
    KRenderServer::requireRender();  // neither nests nor recurses
    KRenderServer::unlock();
  };
  KRenderServer::render();
  EXPECT_EQ(manager->log, "R");
  // The pass was started by render() itself and not by an outer unlock, so nobody looks at the
  // flag when the drawing ends and the request stays pending.
  EXPECT_TRUE(KRenderServer::isRenderRequired());
  // A pending flag is flushed by lock and unlock.
  manager->onRender = nullptr;
  KRenderServer::lock();
  KRenderServer::unlock();
  EXPECT_EQ(manager->log, "RR");
}

TEST_F(RenderServerTest, RenderRequestedDuringOuterUnlockRenderRunsAfterIt) {
  int calls = 0;
  manager->onRender = [&calls] {
    // Only the first pass asks again. The unlock serves that request with a second pass, which
    // leaves the flag clear.
    if (++calls == 1) KRenderServer::requireRender();
  };
  KRenderServer::requireRender();
  EXPECT_EQ(manager->log, "RR");
  EXPECT_FALSE(KRenderServer::isRenderRequired());
}

TEST_F(RenderServerTest, RenderAskingAgainEveryTimeDoesNotLoop) {
  manager->onRender = [] { KRenderServer::requireRender(); };
  KRenderServer::requireRender();
  // One pass for the request and one for the request made during it. The second pass's own request
  // is not served, which limits a hook that asks every time to two passes per unlock.
  EXPECT_EQ(manager->log, "RR");
  // The last request waits for the next outermost unlock.
  EXPECT_TRUE(KRenderServer::isRenderRequired());
}

// The render flag is looked at after the auto-highlight pass, which is why a request made in that
// pass is served at once while one in the other direction has to wait.
TEST_F(RenderServerTest, RequestsDuringPassesOfOuterUnlock) {
  // A render asked for during the auto-highlight pass runs in the same unlock.
  manager->onAutoHighlight = [] { KRenderServer::requireRender(); };
  KRenderServer::requireAutoHighlight();
  EXPECT_EQ(manager->log, "AR");
  // An auto-highlight asked for during the render waits for the next outermost unlock.
  manager->log.clear();
  manager->onAutoHighlight = nullptr;
  manager->onRender = [] { KRenderServer::requireAutoHighlight(); };
  KRenderServer::requireRender();
  EXPECT_EQ(manager->log, "R");
  EXPECT_TRUE(KRenderServer::isAutoHighlightRequired());
}

TEST_F(RenderServerTest, WithoutManagerFlagsAreStillCleared) {
  // This drops the only reference to the fixture's manager, so the manager member must not be used
  // in the rest of the test.
  KRenderServer::setCurrentManager(nullptr);
  KRenderServer::requireRender();
  KRenderServer::requireAutoHighlight();
  EXPECT_FALSE(KRenderServer::isRenderRequired());
  EXPECT_FALSE(KRenderServer::isAutoHighlightRequired());
  EXPECT_EQ(KRenderServer::getRenderLowResMode(), 0);
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_fullRender);
  // These two calls return nothing to check; they only have to cope with there being no manager to
  // forward to.
  KRenderServer::setRenderLowResMode(-1);
  KRenderServer::onTransformModif();
}

TEST_F(RenderServerTest, ManagerReferences) {
  LogManager* other = new LogManager;
  other->ref();  // held by the test too
  KRenderServer::setCurrentManager(other);
  EXPECT_EQ(KRenderServer::getCurrentManager(), other);
  // Had this dropped the server's reference without taking a new one, the unref below would
  // destroy a manager the server still points to.
  KRenderServer::setCurrentManager(other);  // no change of count
  other->unref();
  // The server's reference keeps it alive until it is replaced.
  KRenderServer::requireRender();
  EXPECT_EQ(other->log, "R");
  KRenderServer::setCurrentManager(nullptr);
  EXPECT_EQ(KRenderServer::getCurrentManager(), nullptr);
}

TEST_F(RenderServerTest, RequiredRenderTypeFollowsModificationsAndMode) {
  EXPECT_EQ(KRenderServer::getRenderLowResMode(), 3);
  KRenderServer::onTransformModif();
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_lowResRender);
  // Recording the coarse frame also clears the transform modification, so the required type falls
  // back to full.
  manager->finishRender(e_lowResRender);
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_fullRender);
  EXPECT_EQ(KRenderServer::getLastRenderType(), e_lowResRender);

  // In this mode a transform modification does not count, so the type stays full after the call
  // below.
  KRenderServer::pushRenderLowResMode(KRenderManager::e_lowResOnCamera);
  KRenderServer::onTransformModif();
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_fullRender);
  // In mode -1 a finished full frame is followed by a coarse one, even though finishRender has
  // left no modification pending.
  KRenderServer::pushRenderLowResMode(-1);
  manager->finishRender(e_fullRender);
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_lowResRender);
  KRenderServer::popRenderLowResMode();
  KRenderServer::popRenderLowResMode();
  KRenderServer::popRenderLowResMode();  // empty: nothing
  EXPECT_EQ(KRenderServer::getRenderLowResMode(), 3);

  KRenderServer::setCurrentRenderType(e_lowResRender);
  EXPECT_EQ(KRenderServer::getCurrentRenderType(), e_lowResRender);
}

TEST_F(RenderServerTest, ManagerHearsCurrentCamera) {
  KCamera camera;
  KCameraServer::setCurrentCamera(&camera);
  // Clears whatever setting the camera has marked, so the modification seen below can only come
  // from setPosition.
  manager->finishRender(e_fullRender);
  KRenderServer::enablePartRedrawMode();
  EXPECT_TRUE(KRenderServer::isModifiedPartValid());
  camera.setPosition(Vector3f(0, 0, 1));
  EXPECT_TRUE(manager->cameraModified());
  // A moved camera can change the whole image, so the rectangle of modified pixels no longer
  // describes what has to be redrawn.
  EXPECT_FALSE(KRenderServer::isModifiedPartValid());
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_lowResRender);
  // The camera is a local that ends with this scope, while the camera server lives on.
  KCameraServer::setCurrentCamera(nullptr);
}

TEST_F(RenderServerTest, PartRedrawModeAndSupport) {
  KRenderServer::setPartRedrawModeSupport(false);
  KRenderServer::enablePartRedrawMode();
  EXPECT_FALSE(KRenderServer::isPartRedrawModeEnabled());
  KRenderServer::setPartRedrawModeSupport(true);
  KRenderServer::enablePartRedrawMode();
  EXPECT_TRUE(KRenderServer::isPartRedrawModeEnabled());
  EXPECT_TRUE(KRenderServer::isModifiedPartValid());
  EXPECT_FALSE(KRenderServer::isFeedbackPartValid());
  // Not empty on purpose: the empty part found once support is back then proves a reset.
  KRenderServer::extendModifiedPart(rect(1, 1, 5, 5));

  // Support off: the mode stays requested but reports disabled.
  KRenderServer::setPartRedrawModeSupport(false);
  EXPECT_FALSE(KRenderServer::isPartRedrawModeEnabled());
  EXPECT_FALSE(KRenderServer::isModifiedPartValid());
  // Support back: a fresh start.
  KRenderServer::setPartRedrawModeSupport(true);
  EXPECT_TRUE(KRenderServer::isPartRedrawModeEnabled());
  EXPECT_TRUE(KRenderServer::isModifiedPartValid());
  EXPECT_TRUE(KRenderServer::getModifiedPart().isEmpty());

  KRenderServer::pushPartRedrawMode(false);
  EXPECT_FALSE(KRenderServer::isPartRedrawModeEnabled());
  KRenderServer::popPartRedrawMode();
  EXPECT_TRUE(KRenderServer::isPartRedrawModeEnabled());
  KRenderServer::popPartRedrawMode();  // empty: nothing
  EXPECT_TRUE(KRenderServer::isPartRedrawModeEnabled());
}

TEST_F(RenderServerTest, SwapBuffersShiftsGenerations) {
  KRenderServer::enablePartRedrawMode();
  KRenderServer::extendFeedbackPart(rect(0, 0, 9, 9));  // invalid until the first swap
  EXPECT_TRUE(KRenderServer::getFeedbackPart().isEmpty());
  KRenderServer::extendModifiedPart(rect(2, 3, 4, 5));
  // A swap moves the current rectangle to last and the last one to previous, validity included,
  // then starts an empty, valid current one. The part with m_minX 2 is therefore last after this
  // swap and previous after the next. The feedback part starts out invalid and passes that state
  // along the same way.
  KRenderServer::onSwapBuffers();
  EXPECT_TRUE(KRenderServer::isModifiedPartValid());
  EXPECT_TRUE(KRenderServer::getModifiedPart().isEmpty());
  EXPECT_TRUE(KRenderServer::isLastModifiedPartValid());
  EXPECT_EQ(KRenderServer::getLastModifiedPart().m_minX, 2);
  EXPECT_EQ(KRenderServer::getLastModifiedPart().m_maxY, 5);
  EXPECT_FALSE(KRenderServer::isLastFeedbackPartValid());
  EXPECT_TRUE(KRenderServer::isFeedbackPartValid());

  KRenderServer::extendFeedbackPart(rect(0, 0, 9, 9));
  KRenderServer::invalidModifiedPart();
  // Growth of an invalid part is ignored, so this rectangle is lost and the invalid state moves to
  // last at the swap.
  KRenderServer::extendModifiedPart(rect(7, 7, 8, 8));
  EXPECT_TRUE(KRenderServer::getModifiedPart().isEmpty());
  KRenderServer::onSwapBuffers();
  EXPECT_TRUE(KRenderServer::isPreviousModifiedPartValid());
  EXPECT_EQ(KRenderServer::getPreviousModifiedPart().m_minX, 2);
  EXPECT_FALSE(KRenderServer::isLastModifiedPartValid());
  EXPECT_TRUE(KRenderServer::isLastFeedbackPartValid());
  EXPECT_EQ(KRenderServer::getLastFeedbackPart().getWidth(), 10);
  EXPECT_FALSE(KRenderServer::isPreviousFeedbackPartValid());
}

TEST_F(RenderServerTest, SetPartToRedraw) {
  const KRect2D part = rect(1, 2, 3, 4);
  EXPECT_FALSE(KRenderServer::setPartToRedraw(part));  // mode off
  KRenderServer::enablePartRedrawMode();
  EXPECT_TRUE(KRenderServer::setPartToRedraw(part));
  EXPECT_TRUE(KRenderServer::canRedrawPart());
  EXPECT_EQ(KRenderServer::getPartToRedraw().m_maxX, 3);
  KRenderServer::onSwapBuffers();
  // An accepted part holds for one frame only; the swap withdraws it.
  EXPECT_FALSE(KRenderServer::canRedrawPart());

  // After a coarse frame the next render must be full.
  KRenderServer::setRenderLowResMode(-1);
  manager->finishRender(e_lowResRender);
  EXPECT_FALSE(KRenderServer::setPartToRedraw(part));
  EXPECT_EQ(KRenderServer::getRequiredRenderType(), e_fullRender);
  EXPECT_FALSE(KRenderServer::canRedrawPart());
}

namespace {

// Each callback reacts differently, so one class covers plain firing, consuming an event and
// leaving the list from within a callback.
class LogListener : public KRenderListener {
public:
  LogListener(std::string& log, char tag) : m_log(log), m_tag(tag) {}
  void onBeforeRender(KRenderEvent&) override { m_log += m_tag; }
  void onAfterRender(KRenderEvent& event) override {
    m_log += m_tag;
    event.setConsumed(true);
  }
  void onBeforeAutoHighlight(KRenderEvent&) override {
    m_log += m_tag;
    KRenderServer::removeListener(this);
  }

private:
  std::string& m_log;
  char m_tag;
};

}  // namespace

TEST(RenderListenersTest, FiringOrderConsumptionAndRemoval) {
  std::string log;
  LogListener a(log, 'a'), b(log, 'b');
  KRenderServer::addListener(nullptr);
  KRenderServer::addListener(&a);
  KRenderServer::addListener(&b);
  KRenderEvent event(7);
  EXPECT_EQ(event.getEventSource(), nullptr);
  KRenderServer::fireBeforeRender(event);
  EXPECT_EQ(log, "ab");
  log.clear();
  KRenderServer::fireAfterRender(event);  // a consumes it
  EXPECT_EQ(log, "a");
  log.clear();
  // A fresh event is needed because the first one is still marked as consumed.
  KRenderEvent other(8);
  KRenderServer::fireBeforeAutoHighlight(other);  // each removes itself
  // The removal of a during the walk must not make the walk skip b, which moves up into its place.
  EXPECT_EQ(log, "ab");
  log.clear();
  KRenderServer::fireBeforeRender(other);
  EXPECT_EQ(log, "");
  KRenderServer::removeListener(&a);  // not listed: nothing
}

TEST(Rect2DTest, EmptinessAndGrowth) {
  KRect2D r;
  EXPECT_TRUE(r.isEmpty());
  EXPECT_EQ(r.getWidth(), 0);
  r.add(KRect2D());
  EXPECT_TRUE(r.isEmpty());
  r.set(3, 4);
  EXPECT_FALSE(r.isEmpty());
  EXPECT_EQ(r.getWidth(), 1);
  EXPECT_EQ(r.getHeight(), 1);
  r.add(Vector2s(-1, 10));
  EXPECT_EQ(r.m_minX, -1);
  EXPECT_EQ(r.m_maxY, 10);
  // Bounds are inclusive: x from -1 to 3 gives 3 - (-1) + 1 = 5, and y from 4 to 10 gives the 7
  // checked below.
  EXPECT_EQ(r.getWidth(), 5);
  r.add(KRect2D());
  EXPECT_EQ(r.getWidth(), 5);
  KRect2D s;
  s.add(r);
  EXPECT_EQ(s.getHeight(), 7);
  s.add(Vector2ui(20u, 0u));
  EXPECT_EQ(s.m_maxX, 20);
  s.clear();
  EXPECT_EQ(s.getWidth(), 0);
  // Clearing leaves the x bounds at -1 and 20, so the plain formula still yields 20 - (-1) + 1 =
  // 22. Only the test for emptiness makes getWidth answer 0.
  EXPECT_EQ(s.getWidthNoEmptyTest(), 22);
}
