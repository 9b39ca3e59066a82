/*
 * Checks the view manager behind the static FViewServer calls: which views it lists and
 * references, which are current or selected, and which are painted. The fixture gives the server a
 * fresh manager and keeps two views with a reference of their own, so reference counts can be read
 * even after the manager has gone. Painting is observed through one file-wide list of names, which
 * a test clears just before the call it measures. The last test runs without the fixture and
 * checks the answers given when no manager is set.
 */
#include "framework/foundation/Framework.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FView.h"
#include "framework/views/FViewManager.h"
#include "framework/views/FViewWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_painted;

class PaintedView : public FView {
public:
  // held: the view takes a reference of its own, so that the view manager's is not the only one.
  explicit PaintedView(const std::string& name, bool held = true) : FView(nullptr), m_name(name) {
    if (held) ref();
    setVisible(true);
  }
  void paintImmediately() override { s_painted.push_back(m_name); }

private:
  std::string m_name;
};

class FViewManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_painted.clear();
    manager = new FViewManager;
    // The server takes the manager over: the fixture never deletes it, and destroy() ends it.
    FViewServer::build(manager);
  }
  void TearDown() override {
    FViewServer::destroy();
    // These drop the references the views took on themselves, after the manager has released its
    // own.
    a->unref();
    b->unref();
  }

  FViewManager* manager = nullptr;
  PaintedView* a = new PaintedView("a");
  PaintedView* b = new PaintedView("b");
};

}  // namespace

TEST_F(FViewManagerTest, IndexesOutsideTheListGiveNull) {
  FViewServer::addView(a);
  EXPECT_EQ(FViewServer::getView(-1), nullptr);
  EXPECT_EQ(FViewServer::getView(1), nullptr);
  EXPECT_EQ(FViewServer::getView(0), a);
}

TEST_F(FViewManagerTest, AViewAddedTwiceIsListedAndHeldTwice) {
  FViewServer::addView(a);
  FViewServer::addView(a);
  FViewServer::addView(b);
  EXPECT_EQ(FViewServer::getNumberOfViews(), 3);
  // One reference is the view's own and two come from the list, one per entry. Removing the view
  // once takes out a single entry, which leaves {a, b} and a count of 2.
  EXPECT_EQ(a->getRefCount(), 3);
  FViewServer::removeView(a);
  EXPECT_EQ(FViewServer::getNumberOfViews(), 2);
  EXPECT_EQ(FViewServer::getView(0), a);
  EXPECT_EQ(FViewServer::getView(1), b);
  EXPECT_EQ(a->getRefCount(), 2);
  // Null is ignored on both calls, so the list keeps its length.
  FViewServer::addView(nullptr);
  FViewServer::removeView(nullptr);
  EXPECT_EQ(FViewServer::getNumberOfViews(), 2);
}

TEST_F(FViewManagerTest, TheManagerReleasesTheViewsStillListedWhenItGoes) {
  FViewServer::addView(a);
  FViewServer::addView(b);
  EXPECT_EQ(a->getRefCount(), 2);
  // TearDown calls destroy() again, so a second call without a manager must do no harm.
  FViewServer::destroy();
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(b->getRefCount(), 1);
}

TEST_F(FViewManagerTest, TheOldCurrentViewBecomesThePreviousSelectedOne) {
  FViewServer::addView(a);
  FViewServer::addView(b);
  FViewServer::setCurrentView(a);
  EXPECT_TRUE(a->isCurrent());
  FViewServer::setCurrentView(b);
  EXPECT_FALSE(a->isCurrent());
  EXPECT_TRUE(b->isCurrent());
  EXPECT_EQ(FViewServer::getPrevSelectedView(), a);
  // Leaving the list does not end being current: b stays the current view for the server and for
  // Framework. It has no driver or renderer, so the workspace server answers null for both.
  FViewServer::removeView(b);
  EXPECT_EQ(FViewServer::getCurrentView(), b);
  EXPECT_EQ(Framework::getCurrentView(), b);
  EXPECT_EQ(FWorkspaceServer::getCurrentGraphicDriver(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentRenderer(), nullptr);
}

TEST_F(FViewManagerTest, SelectingAViewDeselectsTheOldOne) {
  // Neither view was added to the list; selection works without that.
  FViewServer::setSelectedView(a);
  FViewServer::setSelectedView(b);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  EXPECT_EQ(FViewServer::getSelectedView(), b);
  EXPECT_EQ(FViewServer::getPrevSelectedView(), a);
}

TEST_F(FViewManagerTest, OnlyTheCurrentViewIsPaintedUnlessAllMustBe) {
  FViewServer::addView(a);
  FViewServer::addView(b);
  FViewServer::setCurrentView(b);
  // Becoming current may already have painted b, so the list is emptied before the call that is
  // measured.
  s_painted.clear();
  FViewServer::paintImmediatelyAllViews();
  EXPECT_EQ(s_painted, std::vector<std::string>{"b"});
  b->setVisible(false);
  s_painted.clear();
  FViewServer::paintImmediatelyAllViews();
  EXPECT_TRUE(s_painted.empty());
}

// In the program the view manager holds a view's only reference; its view window, which shows
// it, holds none (the view holds the window). Such a view is in use and a render paints it; a
// view that no window shows is not painted.
TEST_F(FViewManagerTest, AViewShownInItsWindowIsPaintedWithTheManagersReferenceAlone) {
  auto* shown = new PaintedView("shown", false);
  auto* window = new FViewWindow(nullptr);
  window->setView(shown);
  auto* alone = new PaintedView("alone", false);
  FViewServer::addView(shown);
  FViewServer::addView(alone);
  EXPECT_EQ(shown->getRefCount(), 1);
  EXPECT_TRUE(shown->isUsed());
  EXPECT_FALSE(alone->isUsed());
  for (PaintedView* current : {shown, alone}) {
    // Both views get their turn as the current one, so the difference in painting comes from the
    // window alone.
    FViewServer::setCurrentView(current);
    s_painted.clear();
    FViewServer::paintImmediatelyAllViews();
    EXPECT_EQ(s_painted, current == shown ? std::vector<std::string>{"shown"}
                                          : std::vector<std::string>{});
  }
}

TEST(FViewServerTest, WithoutAManagerEverythingAnswersNothing) {
  // Starts from no manager, whatever ran before in the same process.
  FViewServer::destroy();
  EXPECT_EQ(FViewServer::getViewManager(), nullptr);
  EXPECT_EQ(FViewServer::createView(nullptr, 0), nullptr);
  EXPECT_EQ(FViewServer::getNumberOfViews(), 0);
  EXPECT_EQ(FViewServer::getCurrentView(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentView(), nullptr);
  EXPECT_EQ(Framework::getCurrentView3D(), nullptr);
  EXPECT_FALSE(FViewServer::patchDragContextIsInDrag());
  FViewServer::paintImmediatelyAllViews();
  FViewServer::build();
  EXPECT_NE(FViewServer::getViewManager(), nullptr);
  // Having a manager is not enough: with these arguments the plain one still creates no view.
  EXPECT_EQ(FViewServer::createView(nullptr, 1), nullptr);
  FViewServer::destroy();
}
