// The view-mode menu of a 3-D view: opened by a release in the view-mode box, its commands
// setting the view point.
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/testing/EventPump.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <vector>

namespace {

class ModeRoot : public FFrame {
public:
  explicit ModeRoot(FWindow* parent) : FFrame(parent, wxString()) {}
};

class ViewPointView : public FView {
public:
  explicit ViewPointView(FWindow* parent) : FView(parent) {}
  // Notes the view point instead of applying it, so the test can see which one a menu command
  // asked for and how often.
  void configureView(KCamera::ViewPoint viewPoint) override { viewPoints.push_back(static_cast<int>(viewPoint)); }
  std::vector<int> viewPoints;
};

// Makes an event by hand for processMouseEvent, with no real pointer involved; the position is in
// the pixels of the source window and must fit 16 bits.
FMouseEvent release(FWindow* source, int x, int y) {
  FMouseEvent e(source);
  e.setMouseEvent(7);
  e.setMouseButton(1);
  e.setMousePosition(Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  return e;
}

}  // namespace

TEST(FViewModeMenuGuiTest, AReleaseInTheBoxOpensTheEightModesAndTopViewEmptiesIt) {
  HeldWindow<ModeRoot> root;
  root->setPosition(60, 60);
  root->setSize(300, 200);
  root->build();
  root->setVisible(true);
  pumpEvents(100);
  // Declared after root, so it is destroyed first, while its parent still exists.
  HeldWindow<ViewPointView> view(root.get());
  view->setPosition(10, 10);
  view->setSize(200, 150);
  view->build();
  view->setVisible(true);
  pumpEvents(100);

  // The box spans (10.7, 20) to (60, 40.9); the fractions are there to show how the menu's
  // position is rounded.
  BoundingBox2D box;
  box.set(Vector2f(10.7f, 20));
  box.add(Vector2f(60, 40.9f));
  view->setViewModeBBox(box);
  // (5, 5) lies left of and above the box. The menu is made by the first release that hits the
  // box, so there is none yet.
  FMouseEvent outside = release(view.get(), 5, 5);
  view->processMouseEvent(outside);
  EXPECT_EQ(view->getViewModeMenu(), nullptr);

  FMouseEvent inside = release(view.get(), 15, 25);
  view->processMouseEvent(inside);
  FPopupMenu* menu = view->getViewModeMenu();
  ASSERT_NE(menu, nullptr);
  pumpEvents(100);
  EXPECT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->getNumberOfMenuItems(), 8);
  EXPECT_EQ(view->getUVMenuItem(), menu->getMenuItem(7));
  // The menu opens at the lower left corner of the box with the fractions cut off: 10.7 gives 10
  // and 40.9 gives 40. windowToScreen then changes both in place to screen coordinates.
  int x = 10, y = 40;
  view->windowToScreen(x, y);
  EXPECT_EQ(menu->getXPosition(), x);
  EXPECT_EQ(menu->getYPosition(), y);
  EXPECT_EQ(FMenuSelectionServer::getSelection(), menu);

  FMenuItem* top = menu->getMenuItem(5);
  ASSERT_NE(top->getCommand(), nullptr);
  EXPECT_EQ(top->getCommand()->getId(), wxString("top-view-ortho"));
  EXPECT_EQ(top->getText(), wxString("top-view"));
  // Chosen with the pointer: the open menu holds the capture and routes the click to the item.
  int tx = 5, ty = top->getHeight() / 2;
  top->windowToScreen(tx, ty);
  wxUIActionSimulator sim;
  sim.MouseMove(tx, ty);
  // The move is handled before the click is sent, so the click finds the pointer already over the
  // item.
  pumpEvents(100);
  sim.MouseClick();
  pumpEvents(300, [&] { return !view->viewPoints.empty(); });
  // One entry only: the click ran the command a single time, with the top view's value.
  EXPECT_EQ(view->viewPoints, std::vector<int>{4});
  EXPECT_FALSE(view->getViewModeBBox().isInitialized());
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(FMenuSelectionServer::getSelection(), nullptr);

  // The emptied box no longer answers a release; the menu is kept for the next opening.
  FMouseEvent again = release(view.get(), 15, 25);
  // This is the position that opened the menu before, so only the emptied box can make the
  // difference.
  view->processMouseEvent(again);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(view->getViewModeMenu(), menu);
}
