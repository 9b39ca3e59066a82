#include "framework/services/CursorServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FSplitWindow.h"
#include "framework/widgets/FSplitWindowItem.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <thread>

namespace {

void pump(int milliseconds = 200) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    wxYield();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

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
    pump(100);
  }
  void TearDown() override { FMouseServer::destroy(); }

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
  split->setSize(300, 204);
  split->setVisible(true);
  pump(200);
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  ASSERT_NE(divider->getWxWindow(), nullptr);
  EXPECT_EQ(CursorServer::getStandardCursorType(), wxCURSOR_SIZENS);
  EXPECT_EQ(divider->getYPosition(), 60);
  EXPECT_EQ(top->getHeight(), 60);

  int x = 150;
  int y = 2;
  divider->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  pump(100);
  sim.MouseDown();
  pump(100);
  for (int step = 1; step <= 4; ++step) {
    sim.MouseMove(x, y + 10 * step);
    pump(60);
  }
  sim.MouseUp();
  pump(200);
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
  split->setOrientation(HORIZONTAL);
  split->addWindow(left.get(), 50, -1);
  split->addWindow(right.get(), 50, -1);
  split->setSize(204, 100);
  split->setVisible(true);
  pump(100);
  EXPECT_EQ(CursorServer::getStandardCursorType(), wxCURSOR_SIZEWE);
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  int x = 2;
  int y = 50;
  divider->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  pump(100);
  sim.MouseDown();
  pump(100);
  sim.MouseUp();
  pump(150);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(left.get())->getWindowPercentage(), 50);
  EXPECT_EQ(left->getWidth(), 100);
  EXPECT_FALSE(split->isDragging());
}
