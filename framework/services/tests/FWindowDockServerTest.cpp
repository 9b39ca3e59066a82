/*
 * Exercises three servers that keep track of windows: one finds them by identifier, one sends dock
 * events to whichever dock lies under a dragged frame, and one keeps a stack of keyboard handlers.
 * All are used through static calls, so each test removes what it added. The docks write to one
 * shared log, which makes the order of events across docks visible.
 */
#include "core/Vector2s.h"
#include "framework/foundation/FEvent.h"
#include "framework/services/FDockServer.h"
#include "framework/services/FKeyboardHandlerServer.h"
#include "framework/services/FWindowServer.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FDockableFrame.h"
#include "framework/widgets/FWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Named : public FWindow {
public:
  explicit Named(const wxString& id) : FWindow(nullptr) { setId(id); }
};

}  // namespace

// The identifier is the key: a window without one is refused, and a second window named panel
// replaces the first, so the count stays at 1. Removal fails for a window that was not added or is
// already gone.
TEST(FWindowServerTest, WindowsAreKeptByIdentifier) {
  Held<Named> first("panel");
  Held<Named> second("panel");
  Held<Named> unnamed("");
  EXPECT_FALSE(FWindowServer::addWindow(nullptr));
  EXPECT_FALSE(FWindowServer::addWindow(unnamed.get()));
  EXPECT_TRUE(FWindowServer::addWindow(first.get()));
  EXPECT_EQ(FWindowServer::getWindow("panel"), first.get());
  EXPECT_TRUE(FWindowServer::addWindow(second.get()));
  EXPECT_EQ(FWindowServer::getWindow("panel"), second.get());
  EXPECT_EQ(FWindowServer::getNumberOfWindows(), 1);
  EXPECT_EQ(FWindowServer::getWindow("other"), nullptr);
  Held<Named> stranger("stranger");
  EXPECT_FALSE(FWindowServer::removeWindow(stranger.get()));
  EXPECT_TRUE(FWindowServer::removeWindow(second.get()));
  EXPECT_FALSE(FWindowServer::removeWindow(second.get()));
  EXPECT_EQ(FWindowServer::getWindow("panel"), nullptr);
}

// The server's reference keeps a window alive that its creator let go.
TEST(FWindowServerTest, TheServerHoldsAReference) {
  // Not wrapped in Held, so that the server's reference is the last one. The pointer must not be
  // used after removeWindow.
  auto* window = new Named("kept");
  FWindowServer::addWindow(window);
  EXPECT_EQ(FWindowServer::getWindow("kept"), window);
  EXPECT_TRUE(FWindowServer::removeWindow(window));  // the last reference: the window goes
  EXPECT_EQ(FWindowServer::getWindow("kept"), nullptr);
}

namespace {

// A dock whose geometry and state the test decides.
class TestDock : public FWindow {
public:
  TestDock(const std::string& name, int x0, int x1, std::vector<std::string>& log)
      : FWindow(nullptr), m_name(name), m_x0(x0), m_x1(x1), m_log(log) {}
  // The right edge is excluded, so x 100 belongs to the dock from 100 to 200 and not to the one
  // from 0 to 100.
  bool contains(int x, int) const override { return x >= m_x0 && x < m_x1; }
  bool isShowing() override { return showing; }
  // Agrees to event 2 alone, the one sent while a frame is over the dock. The log shows 1 for
  // leaving and 3 for the drop.
  bool acceptDockEvent(int id, int, int) override { return id == 2 && accepts; }
  // Makes x relative to the dock's left edge: 150 on a dock starting at 100 becomes 50.
  void screenToWindow(int& x, int&) const override { x -= m_x0; }
  void processDockEvent(FDockEvent& e) override {
    m_log.push_back(m_name + std::to_string(e.getId()) + "@" + std::to_string(e.getMousePosition().x()));
    EXPECT_EQ(e.getDock(), this);
    frames.push_back(e.getDockableFrame());
  }
  bool showing = true;
  bool accepts = true;
  std::vector<FDockableFrame*> frames;

private:
  std::string m_name;
  int m_x0;
  int m_x1;
  // A reference to the test's log, which has to outlive the dock.
  std::vector<std::string>& m_log;
};

class Dockable : public FDockableFrame {
public:
  Dockable() : FDockableFrame(nullptr, wxString()) {}
};

}  // namespace

// C spans both other docks and is added first, but it refuses, so the search goes on to A or B. At
// 50 and 60 the frame is over A. At 150 A is told of the leaving before B hears of the frame, each
// in its own coordinates: 150 for A, 50 for B. The drop at 160 reaches B as 60 and clears the
// current dock.
TEST(FDockServerTest, AFrameDraggedFromDockToDockLeavesEntersAndDrops) {
  std::vector<std::string> log;
  Held<TestDock> a("A", 0, 100, log);
  Held<TestDock> b("B", 100, 200, log);
  Held<TestDock> closed("C", 0, 200, log);
  closed->accepts = false;
  Held<Dockable> frame;
  FDockServer::addDock(closed.get());
  FDockServer::addDock(a.get());
  FDockServer::addDock(b.get());
  // A null dock is ignored, so the count stays at 3 and index 3 is past the end.
  FDockServer::addDock(nullptr);
  EXPECT_EQ(FDockServer::getNumberOfDocks(), 3);
  EXPECT_EQ(FDockServer::getDock(3), nullptr);
  FDockServer::onDragSimulated(frame.get(), Vector2s(50, 5));
  FDockServer::onDragSimulated(frame.get(), Vector2s(60, 5));
  FDockServer::onDragSimulated(frame.get(), Vector2s(150, 5));
  FDockServer::onDragEndSimulated(frame.get(), Vector2s(160, 5));
  EXPECT_EQ(log, (std::vector<std::string>{"A2@50", "A2@60", "A1@150", "B2@50", "B3@60"}));
  EXPECT_EQ(b->frames.back(), frame.get());
  EXPECT_EQ(FDockServer::getCurrentDock(), nullptr);
  // Dropping outside any dock does nothing.
  FDockServer::onDragSimulated(frame.get(), Vector2s(500, 5));
  FDockServer::onDragEndSimulated(frame.get(), Vector2s(500, 5));
  EXPECT_EQ(log.size(), 5u);
  // A removed dock stops being the current one.
  FDockServer::onDragSimulated(frame.get(), Vector2s(50, 5));
  FDockServer::removeDock(a.get());
  EXPECT_EQ(FDockServer::getCurrentDock(), nullptr);
  FDockServer::removeAllDocks();
  EXPECT_EQ(FDockServer::getNumberOfDocks(), 0);
}

// A pop succeeds just for the handler on top: a is refused while b lies above it and goes through
// once b is gone. Pushing null and popping from an empty stack both fail without changing
// anything.
TEST(FKeyboardHandlerServerTest, OnlyTheWindowOnTopPops) {
  Held<Named> a("a");
  Held<Named> b("b");
  EXPECT_FALSE(FKeyboardHandlerServer::pushKeyboardHandler(nullptr));
  EXPECT_EQ(FKeyboardHandlerServer::getCurrentKeyboardHandler(), nullptr);
  EXPECT_FALSE(FKeyboardHandlerServer::popKeyboardHandler(a.get()));
  EXPECT_TRUE(FKeyboardHandlerServer::pushKeyboardHandler(a.get()));
  EXPECT_TRUE(FKeyboardHandlerServer::pushKeyboardHandler(b.get()));
  EXPECT_EQ(FKeyboardHandlerServer::getCurrentKeyboardHandler(), b.get());
  EXPECT_FALSE(FKeyboardHandlerServer::popKeyboardHandler(a.get()));
  EXPECT_TRUE(FKeyboardHandlerServer::popKeyboardHandler(b.get()));
  EXPECT_TRUE(FKeyboardHandlerServer::popKeyboardHandler(a.get()));
  EXPECT_EQ(FKeyboardHandlerServer::getCurrentKeyboardHandler(), nullptr);
}
