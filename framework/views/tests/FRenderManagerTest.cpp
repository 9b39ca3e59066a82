/*
 * Checks that a reduced render is followed by one full render from a timer, and how manager copies
 * and render activity callbacks behave. The fixture makes one view current in the view server and
 * installs a fresh manager in KRenderServer, so render() ends in the view's paintImmediately().
 * That method reports a scripted render type back through KRenderServer, and the tests read the
 * manager's timer and last type. The timer is fired by hand with Notify(), so no test waits.
 */
#include "framework/services/FViewServer.h"
#include "framework/views/FRenderManager.h"
#include "framework/views/FRenderTimer.h"
#include "framework/views/FView.h"
#include "framework/views/FViewManager.h"
#include "kernel/KRenderServer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A view whose painting reports the render types it is told to, one per paint.
class TypedView : public FView {
public:
  TypedView() : FView(nullptr) {
    ref();
    setVisible(true);
  }
  // Takes the next type off the front of the queue; an empty queue means a full render. With types
  // = {e_lowResRender}, the first paint is reduced and the second is full.
  void paintImmediately() override {
    const KRenderType type = types.empty() ? e_fullRender : types.front();
    if (!types.empty()) types.erase(types.begin());
    painted.push_back(type);
    KRenderServer::setCurrentRenderType(type);
  }
  std::vector<KRenderType> types;
  std::vector<KRenderType> painted;
};

class FRenderManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FViewServer::build();
    FViewServer::addView(view);
    FViewServer::setCurrentView(view);
    manager = new FRenderManager;
    KRenderServer::setCurrentManager(manager);
    // Making a visible view current can paint it, so the record is emptied last.
    view->painted.clear();
  }
  void TearDown() override {
    KRenderServer::setCurrentManager(nullptr);
    FViewServer::setCurrentView(nullptr);
    FViewServer::destroy();
    view->unref();
  }
  wxTimer& timer() { return manager->getRenderTimer(); }

  TypedView* view = new TypedView;
  FRenderManager* manager = nullptr;
};

}  // namespace

TEST_F(FRenderManagerTest, AFullRenderLeavesTheTimerStopped) {
  KRenderServer::render();
  EXPECT_EQ(view->painted, std::vector<KRenderType>{e_fullRender});
  EXPECT_FALSE(timer().IsRunning());
  EXPECT_EQ(manager->getLastRenderType(), e_fullRender);
}

TEST_F(FRenderManagerTest, AReducedRenderIsFollowedByOneFullRenderTwoHundredMsLater) {
  view->types = {e_lowResRender};
  KRenderServer::render();
  EXPECT_EQ(manager->getLastRenderType(), e_lowResRender);
  ASSERT_TRUE(timer().IsRunning());
  EXPECT_TRUE(timer().IsOneShot());
  EXPECT_EQ(timer().GetInterval(), 200);
  timer().Notify();
  EXPECT_EQ(view->painted, (std::vector<KRenderType>{e_lowResRender, e_fullRender}));
  EXPECT_EQ(manager->getRequiredRenderType(), e_fullRender);
  EXPECT_FALSE(timer().IsRunning());
  // Nothing further: the last render was full.
  timer().Notify();
  EXPECT_EQ(view->painted.size(), 2u);
}

TEST_F(FRenderManagerTest, ARenderBeforeTheTimerFiresStopsIt) {
  // The first render is reduced and starts the timer; the second is full and must leave nothing
  // pending.
  view->types = {e_lowResRender, e_fullRender};
  KRenderServer::render();
  KRenderServer::render();
  EXPECT_FALSE(timer().IsRunning());
}

TEST_F(FRenderManagerTest, CastAndCopyKeepTheirTypeAndFlag) {
  KRenderManager plain;
  EXPECT_EQ(FRenderManager::cast(&plain), nullptr);
  EXPECT_EQ(FRenderManager::cast(manager), manager);
  manager->setImmediateRedrawMode(false);
  KClass* copy = manager->copyClone();
  FRenderManager* twin = FRenderManager::cast(copy);
  ASSERT_NE(twin, nullptr);
  EXPECT_FALSE(twin->isImmediateRedrawMode());
  EXPECT_NE(&twin->getRenderTimer(), &manager->getRenderTimer());
  // The test took no reference on the copy before this, so the pair releases it.
  twin->ref();
  twin->unref();
}

TEST(RenderActivityTest, AddingAStateCallsTheCallbackOnceWithTheCombinedState) {
  RenderActivity activity;
  std::vector<uint32_t> seen;
  activity.setRenderActivityCallback(
      [](uint32_t state, void* data) { static_cast<std::vector<uint32_t>*>(data)->push_back(state); },
      &seen);
  activity.setRenderActivityState(1);
  activity.addRenderActivityState(4);
  EXPECT_TRUE(activity.checkActivityState(4));
  activity.removeRenderActivityState(1);
  EXPECT_FALSE(activity.checkActivityState(1));
  // One call per change, each with the resulting mask: 1, then 1 | 4 = 5, then 5 without 1 = 4.
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 5, 4}));
}
