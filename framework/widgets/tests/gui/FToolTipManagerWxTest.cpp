/*
 * Moves the pointer over three small windows and checks when the tool tip appears, where it stands
 * and what hides it. The fixture places two windows with a tip text and one without, then builds
 * the tool tip server and keeps its manager for the checks. Time is part of each case: the length
 * of a pump decides whether the delay before a tip has run out.
 */
#include "framework/foundation/FTimer.h"
#include "framework/services/CursorServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/services/FToolTipServer.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiHarness.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

class FToolTipManagerWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The pointer starts outside every window of the test: a window made under it would be
    // entered before the test moves there.
    wxUIActionSimulator().MouseMove(900, 900);
    FMouseServer::build();
    root->build();
    root->setVisible(true);
    // With a width of 60 the windows cover 10 to 70, 80 to 140 and 150 to 210, leaving gaps of 10,
    // so the pointer is in one at most.
    place(alpha.get(), 10, "alpha");
    place(beta.get(), 80, "beta");
    place(plain.get(), 150, "");
    FToolTipServer::build(nullptr);
    FToolTipServer::setEnabled(true);
    manager = FToolTipServer::getToolTipManager();
    GuiHarness::pump(150);
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp; the windows themselves, as members, go later.
    FToolTipServer::destroy();
    FMouseServer::destroy();
  }

  void place(FWindow* window, int x, const wxString& tip) {
    window->setPosition(x, 10);
    window->setSize(60, 40);
    window->setToolTipText(tip);
    window->build();
    window->setVisible(true);
  }
  // Moves the pointer to the middle of window; answers the screen point.
  wxPoint moveInto(FWindow* window, int wait) {
    // Half of the 60 by 40 that place gives each window; another size would need other numbers
    // here.
    int x = 30, y = 20;
    window->windowToScreen(x, y);
    wxUIActionSimulator sim;
    sim.MouseMove(x, y);
    GuiHarness::pump(wait);
    return wxPoint(x, y);
  }

  // Must stay ahead of the three windows: members are initialized in declaration order, and theirs
  // use this one as the parent.
  HeldWindow<GuiHarness::RootFrame> root;
  HeldWindow<> alpha{root.get()};
  HeldWindow<> beta{root.get()};
  HeldWindow<> plain{root.get()};
  FToolTipManager* manager = nullptr;
};

TEST_F(FToolTipManagerWxTest, TheTipComesUnderThePointerAfterTheDelayAndAPressHidesIt) {
  const wxPoint at = moveInto(alpha.get(), 150);
  EXPECT_FALSE(manager->isToolTipShown());
  GuiHarness::pump(600);
  ASSERT_TRUE(manager->isToolTipShown());
  EXPECT_EQ(manager->getLabel()->getText(), "alpha");
  FFrame* frame = manager->getToolTipFrame();
  EXPECT_EQ(frame->getXPosition(), at.x);
  EXPECT_EQ(frame->getYPosition(), at.y + CursorServer::getStandardCursorHeight() / 2);

  wxUIActionSimulator sim;
  sim.MouseDown();
  GuiHarness::pump(100);
  sim.MouseUp();
  GuiHarness::pump(100);
  EXPECT_FALSE(manager->isToolTipShown());
  // Hiding moves the frame to a parking position and leaves it visible, so isVisible cannot tell
  // whether a tip is shown.
  EXPECT_EQ(frame->getXPosition(), FToolTipManager::HIDDEN_POSITION);
  EXPECT_TRUE(frame->isVisible());
  // The same window again shows nothing before another window was entered.
  GuiHarness::pump(600);
  EXPECT_FALSE(manager->isToolTipShown());
}

TEST_F(FToolTipManagerWxTest, AnotherTippedWindowWithinTheGraceTimeShowsAtOnce) {
  moveInto(beta.get(), 700);
  ASSERT_TRUE(manager->isToolTipShown());
  EXPECT_EQ(manager->getLabel()->getText(), "beta");
  // A wait of 40 is far below the 150 after which the first test still sees no tip, so this one
  // can only have come without the delay.
  moveInto(alpha.get(), 40);
  EXPECT_TRUE(manager->isToolTipShown());
  EXPECT_EQ(manager->getLabel()->getText(), "alpha");
  // A window without a text hides the tip.
  moveInto(plain.get(), 40);
  EXPECT_FALSE(manager->isToolTipShown());
  GuiHarness::pump(600);
  EXPECT_FALSE(manager->isToolTipShown());
}

TEST_F(FToolTipManagerWxTest, AClosingWindowIsForgottenEvenWhileDisabled) {
  moveInto(alpha.get(), 100);
  EXPECT_EQ(manager->getCurrentWindow(), alpha.get());
  // Disabled first, so that the reset below proves the manager drops its pointer to the closing
  // window even then.
  FToolTipServer::setEnabled(false);
  alpha.reset();
  EXPECT_EQ(manager->getCurrentWindow(), nullptr);
}

}  // namespace
