/*
 * Checks the static mouse, tooltip and wheel servers the way windows use them, and the state a
 * TLayout keeps. Small subclasses write into a log vector that the test owns, or answer fixed
 * coordinates, so each expected order or position can be worked out by hand. The servers keep
 * their state between tests, so a test that installs a manager or registers windows takes them out
 * again before it ends.
 */
#include "framework/services/FMouseServer.h"
#include "framework/services/FMouseWheelEventServer.h"
#include "framework/services/FToolTipServer.h"
#include "framework/widgets/TLayout.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records what the windows tell the tooltip service, and when.
class RecordingToolTips : public FToolTipManager {
public:
  void onMouseEnteredSimulated(FMouseEvent&) override { log->push_back("tipEntered"); }
  void onMouseExitedSimulated(FMouseEvent&) override { log->push_back("tipExited"); }
  void onMousePressedSimulated(FMouseEvent&) override { log->push_back("tipPressed"); }
  // The event id becomes part of the entry, so the log also proves which window event was passed
  // on.
  void onWindowClosedSimulated(FWindowEvent& e) override { log->push_back("tipClosed" + std::to_string(e.getId())); }
  // Counted apart from the log, so the exact log comparison does not depend on how often it is
  // called.
  void mustBeRaised() override { ++raised; }
  // Must be set before the first event, since the callbacks use it without a null check.
  std::vector<std::string>* log = nullptr;
  int raised = 0;
};

class FocusWindow : public FWindow {
public:
  using FWindow::FWindow;
  // Logs first and then lets the base class do the work, so the order becomes visible and the
  // focus behaviour stays.
  bool requestFocus() override {
    log->push_back("focus");
    return FWindow::requestFocus();
  }
  std::vector<std::string>* log = nullptr;
};

class LoggingListener : public FMouseListener {
public:
  void onMousePressed(FMouseEvent&) override { log->push_back("listener"); }
  std::vector<std::string>* log = nullptr;
};

// A light window whose screen origin is its stored position.
class PlacedWindow : public FWindow {
public:
  using FWindow::FWindow;
  // With the window at (10, 10), the window point (0, 0) becomes the screen point (10, 10);
  // screenToWindow subtracts the same amounts.
  void windowToScreen(int& x, int& y) const override { x += getXPosition(), y += getYPosition(); }
  void screenToWindow(int& x, int& y) const override { x -= getXPosition(), y -= getYPosition(); }
};

class FixedMouse : public FMouseManager {
public:
  void getMouseScreenPosition(int& x, int& y) override { x = 30, y = 40; }
  Vector2s getMouseScreenPosition() override { return Vector2s(30, 40); }
};

}  // namespace

TEST(WindowServicesTest, PressRequestsFocusBeforeTheTooltipsAndListenersHear) {
  std::vector<std::string> log;
  auto* tips = new RecordingToolTips;
  tips->log = &log;
  FToolTipServer::setToolTipManager(tips);
  {
    // The inner block releases the window while the tooltip manager is still installed, which is
    // how the closing entry gets into the log.
    HeldWindow<FocusWindow> window;
    window->log = &log;
    LoggingListener listener;
    listener.log = &log;
    window->addMouseListener(&listener);
    window->setFocusable(true);
    // Kind 6 is the press and gives the first three entries; 4 and 5 add tipEntered and tipExited.
    // The listener overrides the press only, so it adds nothing for those two.
    for (int kind : {6, 4, 5}) {
      FMouseEvent e(window.get());
      e.setMouseEvent(kind);
      window->processMouseEvent(e);
    }
    EXPECT_GT(tips->raised, 0);  // setVisible at birth
  }
  FToolTipServer::destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"focus", "tipPressed", "listener", "tipEntered", "tipExited",
                                           "tipClosed8"}));
}

TEST(WindowServicesTest, ServersWithoutManagers) {
  // Starts from no manager, whatever ran before.
  FMouseServer::destroy();
  int x = 5;
  int y = 6;
  // Without a manager the reference form leaves its arguments alone, while the returning forms
  // answer (0, 0).
  FMouseServer::getMouseScreenPosition(x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(FMouseServer::getMouseScreenPosition(), Vector2s(0, 0));
  EXPECT_EQ(FMouseServer::getMousePosition(nullptr), Vector2s(0, 0));
  EXPECT_FALSE(FToolTipServer::isEnabled());
  FMouseEvent e;
  FToolTipServer::onMouseEnteredSimulated(e);  // idle
}

TEST(WindowServicesTest, MouseManagerGivesWindowPositions) {
  FMouseServer::build(new FixedMouse);
  HeldWindow<PlacedWindow> window;
  window->setPosition(10, 10);
  // Screen (30, 40) less the window position (10, 10).
  EXPECT_EQ(FMouseServer::getMousePosition(window.get()), Vector2s(20, 30));
  int x = 1;
  int y = 2;
  // A null window leaves the outputs as they were, even with a manager installed.
  FMouseServer::getMousePosition(nullptr, x, y);
  EXPECT_EQ(x, 1);
  FMouseServer::destroy();
}

TEST(WindowServicesTest, WheelServerRoutesToTheShowingWindowUnderThePointer) {
  HeldWindow<PlacedWindow> hidden;
  HeldWindow<PlacedWindow> shown;
  HeldWindow<PlacedWindow> elsewhere;
  for (PlacedWindow* w : {hidden.get(), shown.get(), elsewhere.get()}) w->setSize(50, 50);
  elsewhere->setPosition(100, 0);
  shown->setPosition(10, 10);
  shown->setVisible(true);
  elsewhere->setVisible(true);
  RecordingWindowListener onShown;
  RecordingWindowListener onHidden;
  shown->addMouseWheelListener(&onShown);
  hidden->addMouseWheelListener(&onHidden);
  FMouseWheelEventServer::addWindow(nullptr);
  FMouseWheelEventServer::addWindow(hidden.get());
  FMouseWheelEventServer::addWindow(elsewhere.get());
  FMouseWheelEventServer::addWindow(shown.get());
  FMouseWheelEventServer::addWindow(shown.get());
  // Five calls give four entries: null is ignored, but the second registration of the same window
  // is kept.
  EXPECT_EQ(FMouseWheelEventServer::getNumberOfWindows(), 4);
  FMouseWheelEvent e;
  e.setMousePosition(Vector2s(20, 25));
  FMouseWheelEventServer::processMouseWheelEvent(e);
  // One event arrives although the window is registered twice.
  EXPECT_EQ(onShown.events.size(), 1u);
  // The listener gets window coordinates: (20, 25) less (10, 10).
  EXPECT_EQ(onShown.positions[0], Vector2s(10, 15));
  EXPECT_EQ(e.getSource(), shown.get());
  EXPECT_TRUE(onHidden.events.empty());
  FMouseWheelEventServer::setEnabled(false);
  FMouseWheelEventServer::processMouseWheelEvent(e);
  // The switch belongs to the server, not to this test, so it is turned on again.
  FMouseWheelEventServer::setEnabled(true);
  EXPECT_EQ(onShown.events.size(), 1u);
  FMouseWheelEventServer::removeWindow(shown.get());
  EXPECT_EQ(FMouseWheelEventServer::getNumberOfWindows(), 3);
  // Each removal takes out one entry, so the window added twice is removed twice to reach zero.
  FMouseWheelEventServer::removeWindow(shown.get());
  FMouseWheelEventServer::removeWindow(hidden.get());
  FMouseWheelEventServer::removeWindow(elsewhere.get());
  EXPECT_EQ(FMouseWheelEventServer::getNumberOfWindows(), 0);
}

TEST(TLayoutTest, Record) {
  auto* layout = new TLayout;
  layout->ref();
  EXPECT_TRUE(layout->activate());
  layout->showLayout(true);
  EXPECT_TRUE(layout->removeAll(true));
  EXPECT_FALSE(layout->isShown());
  layout->setUserMinSize(5, 0);
  layout->computeMinSizes();
  int w = 0;
  int h = 0;
  layout->getMinSize(w, h);
  EXPECT_EQ(w, 5);
  // The height asked for was 0 and comes back as 1; the width of 5 is kept.
  EXPECT_EQ(h, 1);
  EXPECT_FALSE(layout->setMainWidget(nullptr));
  // No main widget was accepted, so there is no size to take over.
  EXPECT_FALSE(layout->resizeFromMainWidget());
  EXPECT_TRUE(layout->isHigherLayout());
  layout->unref();
}
