/*
 * Checks how a workspace view builds, splits, removes, paints and switches its views, using
 * counting views that need no window. Building reads the mode from a preference and asks the
 * derived class for views through addView and createViews, whose requests are recorded here. Later
 * calls are judged by the view list, the current view, reference counts and paint counts. A
 * preference that building should see must exist before build is called, and the rendering lock is
 * static state shared by all workspace views.
 */
#include "framework/foundation/FEvent.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceView.h"
#include "framework/views/tests/WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A workspace view whose views are counting views without window.
class CountingWorkspaceView : public FWorkspaceView {
public:
  // This reference belongs to the fixture, which gives it back in TearDown.
  CountingWorkspaceView() { ref(); }
  FView* addView(bool) override {
    // A null stands for a derived class that provides no view, which makes build fail.
    if (!makes) return nullptr;
    auto* view = new CountingView(nullptr);
    view->setVisible(true);
    return view;
  }
  std::vector<std::pair<int, int>> created;
  std::vector<FView*> removed;
  bool makes = true;

protected:
  void createViews(int count, int second) override {
    // The request is recorded first, then only the missing views are added. Going from one view to
    // three appends two and keeps the first.
    created.emplace_back(count, second);
    while (getNumberOfViews() < count) appendView(addView(false));
  }
  // Only the pointer is kept, so a test that looks at a removed view must hold its own reference.
  void removeViewCB(FView* view) override { removed.push_back(view); }
};

class FWorkspaceViewTest : public ::testing::Test {
protected:
  void TearDown() override { workspace->unref(); }
  CountingView* view(int i) { return static_cast<CountingView*>(workspace->getView(i)); }

  CountingWorkspaceView* workspace = new CountingWorkspaceView;
};

}  // namespace

TEST_F(FWorkspaceViewTest, BuildWithoutAViewFromTheDerivedClassFails) {
  workspace->makes = false;
  EXPECT_FALSE(workspace->build());
  EXPECT_EQ(workspace->getCurrentView(), nullptr);
}

TEST_F(FWorkspaceViewTest, BuildTakesTheModeFromThePreferenceInAnyCase) {
  ScopedPreference mode("split-mode", "SPLIT-FOUR");
  EXPECT_TRUE(workspace->build());
  EXPECT_EQ(workspace->getMode(), FWorkspaceView::SPLIT_FOUR);
  // One request for four views, where -1 means that none of them is to be a UV view.
  EXPECT_EQ(workspace->created, (std::vector<std::pair<int, int>>{{4, -1}}));
  EXPECT_EQ(workspace->getNumberOfViews(), 4);
  EXPECT_EQ(workspace->getCurrentView(), view(0));
  EXPECT_TRUE(view(0)->isCurrent());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(view(i)->isCurrent());
  EXPECT_EQ(workspace->getSplitMode(), FViewLayout::SPLIT_FOUR);
}

TEST_F(FWorkspaceViewTest, TheWindowsOwnModeWordsMeanNothingHere) {
  ScopedPreference mode("split-mode", "split-three-left");
  EXPECT_TRUE(workspace->build());
  // The word is one the split window knows, but here it falls back to a single view and building
  // still succeeds.
  EXPECT_EQ(workspace->getMode(), FWorkspaceView::SPLIT_SINGLE);
}

TEST_F(FWorkspaceViewTest, TheVerticalModeMakesTheSecondViewAUVView) {
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_VERTICAL);
  // Only the latest request is read, as building has already had its views made. Two views are
  // asked for, with the one at index 1 as UV view.
  EXPECT_EQ(workspace->created.back(), std::make_pair(2, 1));
  EXPECT_TRUE(view(1)->isUV());
  EXPECT_FALSE(view(0)->isUV());
  EXPECT_EQ(workspace->getSplitMode(), FViewLayout::SPLIT_VERTICAL);
}

TEST_F(FWorkspaceViewTest, RemovingViewZeroAlwaysRefuses) {
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_BOTTOM);
  FView* second = view(1);
  EXPECT_EQ(workspace->removeView(0), -1);
  // In this mode there are three views, so index 3 is one past the end.
  EXPECT_EQ(workspace->removeView(3), -1);
  EXPECT_EQ(workspace->getNumberOfViews(), 3);
  EXPECT_NE(workspace->getCurrentView(), nullptr);
  // The extra reference keeps the view alive after its removal. The count of 1 below then shows
  // that the workspace gave up its own.
  second->ref();
  // The answer is -1 here too, although the view is removed: the count falls from three to two.
  // The result therefore does not tell a removal from a refusal.
  EXPECT_EQ(workspace->removeView(1), -1);
  EXPECT_EQ(workspace->getNumberOfViews(), 2);
  EXPECT_EQ(workspace->removed, std::vector<FView*>{second});
  EXPECT_EQ(workspace->getCurrentView(), nullptr);
  EXPECT_EQ(second->getRefCount(), 1);
  second->unref();
}

TEST_F(FWorkspaceViewTest, DisplayPaintsTheCurrentViewOrAllUsedOnes) {
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_BOTTOM);
  // Building and splitting may already have painted, so the counts start again from zero.
  for (int i = 0; i < 3; ++i) view(i)->paints = 0;
  workspace->display(true);
  EXPECT_EQ(view(0)->paints, 0);  // no "update-method"
  ScopedPreference method("update-method", "current");
  workspace->display(true);
  EXPECT_EQ(view(0)->paints, 1);
  EXPECT_EQ(view(1)->paints, 0);
  method.set("ALL");
  // With "all", a view other than the current one is painted only if something else holds it too.
  // View 1 gets such a reference and is painted; view 2 has none and is not.
  view(1)->ref();  // used elsewhere too
  workspace->display(true);
  EXPECT_EQ(view(0)->paints, 2);
  EXPECT_EQ(view(1)->paints, 1);
  EXPECT_EQ(view(2)->paints, 0);
  view(1)->unref();
}

TEST_F(FWorkspaceViewTest, GainingTheFocusSwitchesToThatView) {
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_BOTTOM);
  // The event carries the view it comes from, and that is how the workspace knows which one to
  // make current.
  auto* event = new FWindowEvent(view(2), 4);
  event->ref();
  workspace->onWindowGainedFocus(*event);
  event->unref();
  EXPECT_EQ(workspace->getCurrentView(), view(2));
  EXPECT_TRUE(view(2)->isCurrent());
}

TEST_F(FWorkspaceViewTest, AClosedViewLeavesTheListOnce) {
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_BOTTOM);
  FView* closing = view(2);
  closing->ref();
  closing->setFree(true);
  auto* event = new FWindowEvent(closing, 8);
  event->ref();
  workspace->onWindowClosed(*event);
  // The repeated event must change nothing: two views remain, and the reference is given back
  // once, leaving the test's own.
  workspace->onWindowClosed(*event);
  event->unref();
  EXPECT_EQ(workspace->getNumberOfViews(), 2);
  EXPECT_FALSE(closing->isFree());
  EXPECT_EQ(closing->getRefCount(), 1);
  closing->unref();
}

TEST(FWorkspaceViewLockTest, EachLockNeedsItsUnlock) {
  EXPECT_FALSE(FWorkspaceView::isRealtimeRenderingLocked());
  // An unlock without a lock must not push the count below zero, or the next lock would have no
  // effect.
  FWorkspaceView::unlockRealtimeRendering();
  EXPECT_FALSE(FWorkspaceView::isRealtimeRenderingLocked());
  FWorkspaceView::lockRealtimeRendering(true);
  FWorkspaceView::lockRealtimeRendering(false);
  // Two locks less one unlock leave one, so rendering is still locked.
  FWorkspaceView::unlockRealtimeRendering();
  EXPECT_TRUE(FWorkspaceView::isRealtimeRenderingLocked());
  FWorkspaceView::unlockRealtimeRendering();
  EXPECT_FALSE(FWorkspaceView::isRealtimeRenderingLocked());
  FWorkspaceView::lockRealtimeRendering(true);
  EXPECT_TRUE(FWorkspaceView::isSwapOnlyLocked());
  FWorkspaceView::unlockRealtimeRendering();
  EXPECT_FALSE(FWorkspaceView::isSwapOnlyLocked());
}

#include "framework/views/CameraView.h"
#include "kernel/KCameraServer.h"

TEST_F(FWorkspaceViewTest, TheCurrentViewsCameraIsTheKernelsAndOrthographicModeFollowsIt) {
  auto* ortho = new Param("orthographic-mode", Param::e_bool, "", 0);
  Preferences::add(ortho, "");
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_BOTTOM);
  CameraView perspective;
  CameraView flat;
  perspective.setViewPoint(KCamera::e_perspectiveView, false, false);
  perspective.setViewMode(KCamera::e_perspective);
  flat.setViewMode(KCamera::e_orthographic);
  view(0)->setCameraView(&perspective);
  view(1)->setCameraView(&flat);
  // Switching sets the kernel's camera and makes the preference follow that camera's mode: true
  // for the flat one, false again for the other.
  workspace->switchToView(view(1));
  EXPECT_EQ(KCameraServer::getCurrentCamera(), &flat);
  EXPECT_TRUE(ortho->getBoolValue());
  workspace->switchToView(view(0));
  EXPECT_EQ(KCameraServer::getCurrentCamera(), &perspective);
  EXPECT_FALSE(ortho->getBoolValue());
  // The preference changed twice, and neither change may write a mode back into the camera.
  EXPECT_EQ(perspective.getViewMode(), KCamera::e_perspective);
  workspace->switchToView(nullptr);
  EXPECT_EQ(KCameraServer::getCurrentCamera(), nullptr);
  // The cameras are local variables and end with this test, while the views live until TearDown,
  // so the views must let go of them first.
  view(0)->setCameraView(nullptr);
  view(1)->setCameraView(nullptr);
  Preferences::remove("orthographic-mode");
  delete ortho;
}
