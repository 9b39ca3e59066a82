// The split window of the 3-D views on screen: where the layouts put the views.
#include "framework/services/FViewServer.h"
#include "framework/testing/EventPump.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/views/tests/WorkspaceTestSupport.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/window.h>

namespace {

class WorkspaceRootFrame : public FFrame {
public:
  explicit WorkspaceRootFrame(FWindow* parent) : FFrame(parent, wxString()) {}
};

// Builds each view it makes, so that the views have peers of their own.
class BuiltViewManager : public WindowedViewManager {
public:
  // The view's window is built before the view, so that the parent's peer is there when the view
  // makes its own.
  FView* createView(FWindow* parent, int kind) override {
    FView* view = WindowedViewManager::createView(parent, kind);
    view->getViewWindow()->build();
    view->build();
    return view;
  }
};

class FWorkspaceViewWindowGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The server gets its manager before the split window exists, so the views a layout asks for
    // are made by BuiltViewManager.
    FViewServer::build(new BuiltViewManager);
    root->setPosition(30, 30);
    root->setSize(404, 304);
    root->build();
    root->setVisible(true);
    window = new FWorkspaceViewWindow(root.get());
    // This reference keeps the window valid for the whole test; TearDown gives it back before it
    // destroys the server.
    window->ref();
    window->setSize(402, 302);
    window->build();
    window->setVisible(true);
    pumpEvents(100);
  }
  void TearDown() override {
    window->unref();
    FViewServer::destroy();
  }

  // Each view sits in a view window of its own, so positions relative to the parent could not be
  // compared between views; screen coordinates can.
  static wxRect onScreen(FView* view) { return view->getWxWindow()->GetScreenRect(); }

  HeldWindow<WorkspaceRootFrame> root;
  FWorkspaceViewWindow* window = nullptr;
};

}  // namespace

TEST_F(FWorkspaceViewWindowGuiTest, SplitFourShowsFourQuartersAndSplitOneTheSelectedViewWhole) {
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  pumpEvents(100);
  // The test makes no view itself: the layout has to bring all four. The loop below relies on the
  // count, so a wrong one stops the test here.
  ASSERT_EQ(FViewServer::getNumberOfViews(), 4);
  const wxRect whole = window->getWxWindow()->GetScreenRect();
  for (int i = 0; i < 4; ++i) {
    FView* view = FViewServer::getView(i);
    ASSERT_NE(view->getWxWindow(), nullptr);
    EXPECT_TRUE(view->getWxWindow()->IsShownOnScreen()) << i;
    const wxRect r = onScreen(view);
    // Half of 402 x 302 is 201 x 151, and the tolerance of 2 leaves room for what the layout keeps
    // between the views.
    EXPECT_NEAR(r.width, 200, 2) << i;
    EXPECT_NEAR(r.height, 150, 2) << i;
  }
  // Views 0 and 1 on the left, 0 above 1; views 2 and 3 on the right.
  EXPECT_EQ(onScreen(FViewServer::getView(0)).GetTopLeft(), whole.GetTopLeft());
  EXPECT_GT(onScreen(FViewServer::getView(1)).y, onScreen(FViewServer::getView(0)).y);
  EXPECT_GT(onScreen(FViewServer::getView(2)).x, onScreen(FViewServer::getView(0)).x);

  // The last view is selected rather than the first, so a layout that just showed view 0 would
  // fail. The selection is made before the mode changes, so that the new layout can follow it.
  FView* selected = FViewServer::getView(3);
  FViewServer::setSelectedView(selected);
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_ONE);
  pumpEvents(100);
  EXPECT_TRUE(selected->getWxWindow()->IsShownOnScreen());
  // The window is not resized in between, so the size measured under the four-way layout still
  // holds.
  EXPECT_EQ(onScreen(selected).GetSize(), whole.GetSize());
  // The other three views stay registered with the server and keep their peers; they are just no
  // longer shown.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(FViewServer::getView(i)->getWxWindow()->IsShownOnScreen());
}
