/*
 * Drags the divider of a two-pane split window with a simulated mouse and checks pane sizes,
 * percentages, the cursor and the end of the mouse capture. The fixture owns the mouse server and
 * a root frame; each test builds its own split in that frame, adds two panes and fetches the
 * divider that the split puts between them. One test moves the divider, the other presses and
 * releases it without moving.
 */
#include "framework/services/CursorServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/testing/EventPump.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FSplitWindow.h"
#include "framework/widgets/FSplitWindowItem.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/window.h>

namespace {

// Narrows the frame's constructor to a parent alone, with an empty title.
class RootFrame : public FFrame {
public:
  explicit RootFrame(FWindow* parent) : FFrame(parent, wxString()) {}
};

class VerticalSplit : public FSplitWindow {
public:
  explicit VerticalSplit(FWindow* parent) : FSplitWindow(parent, VERTICAL) {}
};

class FSplitWindowWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    FMouseServer::build();
    m_root->setPosition(60, 60);
    m_root->setSize(320, 320);
    m_root->build();
    m_root->setVisible(true);
    pumpEvents(100);
  }
  void TearDown() override { FMouseServer::destroy(); }

  // Presses the left button at (x, y) of the divider, moves the pointer by steps of (dx, dy)
  // and releases it.
  static void drag(FWindow* divider, int x, int y, int dx, int dy, int steps) {
    // x and y are copies, so the conversion to screen coordinates does not reach the caller.
    divider->windowToScreen(x, y);
    wxUIActionSimulator sim;
    sim.MouseMove(x, y);
    pumpEvents(100);
    sim.MouseDown();
    pumpEvents(100);
    // Each target is counted from the press point: dy = 10 with 4 steps visits +10, +20, +30 and
    // +40. With 0 steps the loop is skipped, leaving a plain press and release.
    for (int step = 1; step <= steps; ++step) {
      sim.MouseMove(x + dx * step, y + dy * step);
      pumpEvents(60);
    }
    sim.MouseUp();
    pumpEvents(200);
  }

  HeldWindow<RootFrame> m_root;
};

}  // namespace

TEST_F(FSplitWindowWxTest, ADraggedDividerKeepsItsNeighboursPercentageSum) {
  HeldWindow<VerticalSplit> split(m_root.get());
  split->build();
  HeldWindow<> top(split.get());
  HeldWindow<> bottom(split.get());
  split->addWindow(top.get(), 30, -1);
  split->addWindow(bottom.get(), 70, -1);
  for (FWindow* pane : {top.get(), bottom.get()}) {
    pane->build();
    pane->setVisible(true);
  }
  split->setPosition(0, 0);
  // The divider takes 4 of the 204 pixels and the panes share 200: 30 percent puts the divider at
  // 60, and the lower pane gets 140.
  split->setSize(300, 204);
  split->setVisible(true);
  pumpEvents(200);
  // Items count the divider too: 0 is the upper pane, 1 the divider, 2 the lower pane.
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  ASSERT_NE(divider->getWxWindow(), nullptr);
  EXPECT_EQ(CursorServer::getStandardCursorType(), wxCURSOR_SIZENS);
  EXPECT_EQ(divider->getYPosition(), 60);
  EXPECT_EQ(top->getHeight(), 60);

  // Presses the middle of the divider, which is 300 wide and 4 high. The checks below ask for
  // growth and constant sums, not for an exact final position.
  drag(divider, 150, 2, 0, 10, 4);
  EXPECT_FALSE(split->isDragging());
  EXPECT_FALSE(divider->isMouseCaptured());
  const float p0 = split->getSplitWindowItem(top.get())->getWindowPercentage();
  const float p1 = split->getSplitWindowItem(bottom.get())->getWindowPercentage();
  EXPECT_FLOAT_EQ(p0 + p1, 100);
  EXPECT_GT(p0, 30);
  EXPECT_GT(top->getHeight(), 60);
  EXPECT_EQ(top->getHeight() + 4 + bottom->getHeight(), 204);
}

TEST_F(FSplitWindowWxTest, APressAndReleaseInPlaceChangesNothing) {
  HeldWindow<VerticalSplit> split(m_root.get());
  split->build();
  HeldWindow<> left(split.get());
  HeldWindow<> right(split.get());
  // Turns the vertical split horizontal before it has panes; the width then counts, and (204 - 4)
  // / 2 gives each pane 100.
  split->setOrientation(HORIZONTAL);
  split->addWindow(left.get(), 50, -1);
  split->addWindow(right.get(), 50, -1);
  split->setSize(204, 100);
  split->setVisible(true);
  pumpEvents(100);
  EXPECT_EQ(CursorServer::getStandardCursorType(), wxCURSOR_SIZEWE);
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  drag(divider, 2, 50, 0, 0, 0);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(left.get())->getWindowPercentage(), 50);
  EXPECT_EQ(left->getWidth(), 100);
  EXPECT_FALSE(split->isDragging());
}
