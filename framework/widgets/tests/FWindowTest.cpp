/*
 * Checks the base window without a display: parent and child links, geometry and layout, inherited
 * colours and fonts, listener dispatch and simulated mouse operations. The windows have no peer,
 * so the stored sizes and positions count, and a small subclass turns them into screen
 * coordinates. Events are made by hand and pushed through the window's process methods, and what
 * arrives is read from recording listeners as lists of names, where order matters. Mouse event
 * kinds are plain numbers: here 1 is a move, 6 a press, 8 a click and 9 a double click.
 */
#include "framework/widgets/FLayout.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A light window without a peer placed on "screen" by its stored position and its parents':
// enough to drive the simulated mouse operations without a display.
class LightWindow : public FWindow {
public:
  using FWindow::FWindow;
  // The topmost window's own position is left out of the sum, as the last test of this file shows,
  // so "screen" coordinates start at that window's corner.
  void windowToScreen(int& x, int& y) const override { windowToRootWindow(x, y); }
  // Finds where this window's origin lies and subtracts it, which undoes windowToScreen() because
  // that only adds offsets. For a child at (50, 0) of a topmost window, (70, 20) becomes (20, 20).
  void screenToWindow(int& x, int& y) const override {
    int ox = 0;
    int oy = 0;
    windowToRootWindow(ox, oy);
    x -= ox;
    y -= oy;
  }
  void processMouseEvent(FMouseEvent& e) override {
    // Noted before the event is passed on, so kinds that reach no listener are seen as well.
    processed.push_back(e.getMouseEvent());
    FWindow::processMouseEvent(e);
  }
  std::vector<int> processed;
};

// The caller holds the event with ref() during the dispatch and lets go with unref() afterwards.
// Positions are cut to 16 bits, so coordinates must stay within -32768 to 32767 to arrive
// unchanged.
FMouseEvent* mouseEvent(FWindow* source, int kind, int x, int y) {
  auto* e = new FMouseEvent(source);
  e->setMouseEvent(kind);
  e->setMousePosition(Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  return e;
}

}  // namespace

TEST(FWindowTest, BornHiddenAmongItsParentsChildrenWithoutPeer) {
  HeldWindow<> parent;
  HeldWindow<> child(parent.get());
  EXPECT_FALSE(child->isVisible());
  EXPECT_EQ(child->getParent(), parent.get());
  // The result is an index, with -1 for not found; asking for a child past the end gives null.
  EXPECT_EQ(parent->findChildWindow(child.get()), 0);
  EXPECT_EQ(parent->findChildWindow(nullptr), -1);
  EXPECT_EQ(parent->getChildWindow(1), nullptr);
  parent->build();  // no parent: no peer
  EXPECT_EQ(parent->getWxObject(), nullptr);
  child->build();  // a parent without peer: none either
  EXPECT_EQ(child->getWxObject(), nullptr);
  parent->setSize(40, 30);
  int w = 0;
  int h = 0;
  parent->getClientSize(w, h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_FALSE(parent->isTopLevel());
  int x = 3;
  int y = 4;
  // Without a peer the coordinates come back as they went in.
  parent->windowToScreen(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  // It has been a child since its construction, so adding it again is refused, as is null.
  EXPECT_FALSE(parent->addChildWindow(child.get()));
  EXPECT_FALSE(parent->addChildWindow(nullptr));
}

namespace {

// Counts runs of the virtual layout(), so that a test can tell them apart from the layout object
// being sized directly.
class CountingWindow : public FWindow {
public:
  using FWindow::FWindow;
  void layout() override {
    ++layouts;
    FWindow::layout();
  }
  int layouts = 0;
};

}  // namespace

// Over the five size calls the resize count runs 1, 1, 2, 3, 3: the first call reports although 0
// by 0 is no change, and after that a repeated size reports nothing.
TEST(FWindowTest, GeometryRules) {
  HeldWindow<CountingWindow> window;
  struct Moves : FContainerListener {
    int moved = 0;
    int resized = 0;
    void onContainerMoved(FContainerEvent&) override { ++moved; }
    void onContainerResized(FContainerEvent&) override { ++resized; }
  } moves;
  window->addContainerListener(&moves);
  window->setPosition(0, 0);
  EXPECT_EQ(moves.moved, 0);  // unchanged: nothing
  window->setPosition(5, 6);
  EXPECT_EQ(moves.moved, 1);
  // Before the first layout the same size still lays out and reports.
  window->setSize(0, 0);
  EXPECT_EQ(moves.resized, 1);
  EXPECT_TRUE(window->isLayoutValid());
  window->setSize(0, 0);
  EXPECT_EQ(moves.resized, 1);
  auto* layout = new CountingLayout;
  window->setLayout2(layout);
  // Read after setLayout2(), so that a layout run it may cause does not enter the comparison.
  const int before = window->layouts;
  window->setSize(20, 10);
  EXPECT_EQ(window->layouts, before + 1);
  EXPECT_EQ(layout->getWidth(), 20);
  window->setClientSize(30, 15);
  EXPECT_EQ(window->layouts, before + 1);  // the window does not lay out
  // The layout object still got the new width, so setClientSize() reaches it without going through
  // layout().
  EXPECT_EQ(layout->getWidth(), 30);
  EXPECT_EQ(moves.resized, 3);
  window->setClientSize(30, 15);
  EXPECT_EQ(moves.resized, 3);
}

TEST(FWindowTest, ContainsExcludesTheRightAndBottomEdges) {
  HeldWindow<> window;
  // Ten wide and five high means x from 0 to 9 and y from 0 to 4, so neighbouring windows do not
  // both claim the edge they share.
  window->setSize(10, 5);
  EXPECT_TRUE(window->contains(0, 0));
  EXPECT_TRUE(window->contains(9, 4));
  EXPECT_FALSE(window->contains(10, 0));
  EXPECT_FALSE(window->contains(0, 5));
  EXPECT_FALSE(window->contains(-1, 0));
}

TEST(FWindowTest, ColoursAndFontsInherit) {
  HeldWindow<> parent;
  HeldWindow<> child(parent.get());
  const Color red(1, 0, 0, 1);
  // NULL_COLOR stands for "not set". It comes back here because neither the child nor its parent
  // has a colour yet.
  EXPECT_TRUE(child->getBackgroundColor() == Color::NULL_COLOR);
  parent->setBackgroundColor(red);
  parent->setBorderColor(red);
  EXPECT_TRUE(child->getBackgroundColor() == red);
  EXPECT_TRUE(child->getBorderColor() == red);
  EXPECT_FALSE(child->isBackgroundSet());
  child->setBackgroundColor(Color(0, 1, 0, 1));
  EXPECT_TRUE(child->isBackgroundSet());
  // Setting NULL_COLOR takes the child's own green away, and the parent's red shows through again.
  child->setBackgroundColor(Color::NULL_COLOR);
  EXPECT_TRUE(child->getBackgroundColor() == red);

  EXPECT_FALSE(child->isFontSet());
  child->setFont(FFont("", FFont::PLAIN, 20));
  EXPECT_FALSE(child->isFontSet());  // only family and style count
  parent->setFont(FFont("Sans", FFont::BOLD, 12));
  // Size 1 was given to neither window, the parent has 12 and the child 20, so this match rests on
  // family and style.
  EXPECT_TRUE(child->getFont() == FFont("Sans", FFont::BOLD, 1));
  // A style alone is enough to count as a font of its own, even with an empty family.
  child->setFont(FFont("", FFont::ITALIC, 9));
  EXPECT_TRUE(child->isFontSet());
}

TEST(FWindowTest, WindowListsRefuseDuplicatesAndIgnoreTheFlagExceptCollapseAndExpand) {
  HeldWindow<> window;
  RecordingWindowListener listener;
  window->addKeyListener(&listener);
  window->addKeyListener(&listener);
  EXPECT_EQ(window->getNumberOfKeyListeners(), 1);
  EXPECT_TRUE(window->findKeyListener(&listener));
  window->removeKeyListener(&listener);
  EXPECT_EQ(window->getNumberOfKeyListeners(), 0);
  EXPECT_EQ(window->getKeyListener(0), nullptr);

  // From here on the listener is disabled, yet the press and the closing event still reach it.
  listener.setListeningEnabled(false);
  window->addMouseListener(&listener);
  window->addWindowListener(&listener);
  FMouseEvent* p = mouseEvent(window.get(), 6, 1, 1);
  p->ref();
  window->processMouseEvent(*p);
  p->unref();
  // Three window events go out and only "closing" is recorded; collapse and expand are the two
  // that heed the disabled flag.
  for (int id : {7, 9, 10}) {
    FWindowEvent e(window.get(), id);
    window->processWindowEvent(e);
  }
  EXPECT_EQ(listener.events, (std::vector<std::string>{"pressed", "closing"}));
}

TEST(FWindowTest, FocusEventsOnlyThroughTheFocusProcess) {
  HeldWindow<> window;
  RecordingWindowListener listener;
  window->addWindowListener(&listener);
  window->addWindowFocusListener(&listener);
  FWindowEvent gained(window.get(), 4);
  // The ordinary process method drops the focus event, although the listener is in both lists.
  // Only processWindowFocusEvent() delivers it, and then once, not once per list.
  window->processWindowEvent(gained);
  EXPECT_TRUE(listener.events.empty());
  window->processWindowFocusEvent(gained);
  FWindowEvent idle(window.get(), 11);
  window->processWindowEvent(idle);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"gainedFocus"}));
}

TEST(FWindowTest, DoubleClickReachesProcessButNoListener) {
  HeldWindow<LightWindow> window;
  RecordingWindowListener listener;
  window->addMouseListener(&listener);
  // Both kinds pass through processMouseEvent(), but only 8 has a listener call, "clicked"; 9 ends
  // without one.
  for (int kind : {9, 8}) {
    FMouseEvent* e = mouseEvent(window.get(), kind, 0, 0);
    e->ref();
    window->processMouseEvent(*e);
    e->unref();
  }
  EXPECT_EQ(window->processed, (std::vector<int>{9, 8}));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"clicked"}));
}

TEST(FWindowTest, ListenerRemovingAnotherMidDispatch) {
  HeldWindow<> window;
  // Removes the listener after it and then itself while the event is still being handed out. The
  // dispatch must neither call the removed victim nor, as the list gets shorter under it, pass
  // over the third listener. Of three listeners one is left.
  struct Remover : FMouseListener {
    FWindow* window = nullptr;
    FMouseListener* victim = nullptr;
    void onMousePressed(FMouseEvent&) override { window->removeMouseListener(victim), window->removeMouseListener(this); }
  } remover;
  RecordingWindowListener victim;
  RecordingWindowListener after;
  remover.window = window.get();
  remover.victim = &victim;
  window->addMouseListener(&remover);
  window->addMouseListener(&victim);
  window->addMouseListener(&after);
  FMouseEvent* e = mouseEvent(window.get(), 6, 0, 0);
  e->ref();
  window->processMouseEvent(*e);
  e->unref();
  EXPECT_TRUE(victim.events.empty());
  EXPECT_EQ(after.events, (std::vector<std::string>{"pressed"}));
  EXPECT_EQ(window->getNumberOfMouseListeners(), 1);
}

TEST(FWindowTest, DestroyingAParentLeavesItsChildrenAliveHiddenWithoutParent) {
  HeldWindow<> parent;
  HeldWindow<> child(parent.get());
  child->setVisible(true);
  // The child is held separately, so it can still be questioned once its parent is gone. It was
  // made visible first, which shows that losing the parent hides it.
  parent.reset();
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_FALSE(child->isVisible());
}

TEST(FWindowTest, SimulatedMotionMovesTheRolloverBetweenChildren) {
  HeldWindow<LightWindow> parent;
  HeldWindow<LightWindow> a(parent.get());
  HeldWindow<LightWindow> b(parent.get());
  parent->setSize(100, 50);
  a->setPosition(0, 0);
  a->setSize(50, 50);
  b->setPosition(50, 0);
  b->setSize(50, 50);
  RecordingWindowListener la;
  RecordingWindowListener lb;
  a->addMouseListener(&la);
  b->addMouseListener(&lb);
  a->addMouseMotionListener(&la);
  b->addMouseMotionListener(&lb);
  // Sends a plain move in the parent's coordinates; the parent works out which child lies under
  // it.
  auto move = [&](int x, int y) {
    FMouseEvent* e = mouseEvent(parent.get(), 1, x, y);
    e->ref();
    parent->processMouseMotionEventSimulated(*e);
    e->unref();
  };
  // The first move enters a, and the second leaves a and enters b. Crossing into a child gives
  // "entered" without a "moved" of its own.
  move(10, 10);
  move(60, 10);
  EXPECT_EQ(la.events, (std::vector<std::string>{"entered", "exited"}));
  EXPECT_EQ(lb.events, (std::vector<std::string>{"entered"}));
  // Now b is already the rollover child, so it gets "moved". Its left edge is at x = 50, so (70,
  // 20) in the parent reaches it as (20, 20).
  move(70, 20);
  EXPECT_EQ(lb.events, (std::vector<std::string>{"entered", "moved"}));
  EXPECT_EQ(lb.positions.back(), Vector2s(20, 20));
  // A press is translated the same way: 75 - 50 gives (25, 5).
  FMouseEvent* press = mouseEvent(parent.get(), 6, 75, 5);
  press->ref();
  parent->processMouseEventSimulated(*press);
  press->unref();
  EXPECT_EQ(lb.events.back(), "pressed");
  EXPECT_EQ(lb.positions.back(), Vector2s(25, 5));
  EXPECT_EQ(parent->getRolloverChild(), b.get());
}

// A child that leaves its parent, by re-parenting or destruction, is no longer its rollover
// child: the next simulated event must not reach it.
TEST(FWindowTest, RolloverChildClearedWhenItLeaves) {
  HeldWindow<LightWindow> parent;
  HeldWindow<LightWindow> other;
  parent->setSize(100, 100);
  // Held by a single reference instead of a HeldWindow, so that the unref() below destroys it
  // while the parent lives on.
  auto* child = new LightWindow(parent.get());
  child->ref();
  child->setSize(100, 100);
  FMouseEvent* e = mouseEvent(parent.get(), 6, 5, 5);
  // One reference covers all three dispatches of this event.
  e->ref();
  parent->processMouseEventSimulated(*e);
  EXPECT_EQ(parent->getRolloverChild(), child);
  child->setParent(other.get());
  EXPECT_EQ(parent->getRolloverChild(), nullptr);
  child->setParent(parent.get());
  // Coming back as a child does not restore the rollover; it takes a new event, and a press does
  // it as well as a move.
  parent->processMouseEventSimulated(*e);
  EXPECT_EQ(parent->getRolloverChild(), child);
  child->unref();  // destroyed
  EXPECT_EQ(parent->getRolloverChild(), nullptr);
  parent->processMouseEventSimulated(*e);  // reaches no freed memory
  e->unref();
  EXPECT_EQ(parent->getNumberOfChildWindows(), 0);
}

TEST(FWindowTest, BorderFlags) {
  HeldWindow<> window;
  // The sum is 48, bits 32 and 16. A query with several bits is true when one of them is set: 2 |
  // 32 shares bit 32 with 48, while 2 alone shares nothing.
  window->setBorderPainted(32 + 16);
  EXPECT_TRUE(window->isBorderPainted(16));
  EXPECT_FALSE(window->isBorderPainted(2));
  EXPECT_TRUE(window->isBorderPainted(2 | 32));
}

TEST(FWindowTest, WindowToRootWindowAddsTheAncestorsPositions) {
  HeldWindow<> root;
  HeldWindow<> middle(root.get());
  HeldWindow<> leaf(middle.get());
  root->setPosition(100, 100);
  middle->setPosition(10, 20);
  leaf->setPosition(1, 2);
  int x = 0;
  int y = 0;
  // The window's own position counts, the root's does not: 1 + 10 = 11 and 2 + 20 = 22, without
  // the 100s.
  leaf->windowToRootWindow(x, y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 22);
}
