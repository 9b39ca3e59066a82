/*
 * Drives framework windows through live toolkit peers and checks that both sides agree on state,
 * lifetime, painting and input. The fixture puts up the mouse server and a shown frame first, and
 * the tests hang their child windows below that frame. Input takes one of two paths: simulated
 * through the window system, which needs pump() before the result can be checked, or as an event
 * object handed straight to a peer, which is handled before the call returns.
 */
#include "framework/services/FMouseServer.h"
#include "framework/services/FMouseWheelEventServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWindowWx.h"
#include "framework/widgets/FWxUtilities.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiTestSupport.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// A top window for the tests: its peer is a frame, shown at a known place.
class TestRoot : public FWindow {
public:
  explicit TestRoot(FWindow* parent) : FWindow(parent) {}
  // The base build() is not called: the frame takes the place of the peer it would make.
  void build() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(50, 50), wxSize(300, 200));
    setWxObject(frame);
    frame->Show();
  }
};

// Runs for the whole time given, with no early exit. Each round handles pending events, then idle
// work, then sleeps 5 ms so that the window system can send more; pump(200) makes at most about 40
// rounds.
void pump(int milliseconds = 200) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    wxYield();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class FWindowWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    FMouseServer::build();
    m_root->build();
    m_root->setVisible(true);
    pump(100);
  }
  // Runs before the fixture's members are destroyed, so m_root goes away after the mouse server.
  void TearDown() override { FMouseServer::destroy(); }

  // Declared before m_root and so destroyed after it: an assertion raised while the root window is
  // torn down still counts.
  AssertCounter m_asserts;
  HeldWindow<TestRoot> m_root;
};

}  // namespace

TEST_F(FWindowWxTest, BuildMakesAPeerThatTakesTheWindowsState) {
  HeldWindow<> child(m_root.get());
  // No peer exists yet for these settings to reach; the checks below show that build() hands them
  // over.
  child->setPosition(10, 20);
  child->setSize(40, 30);
  child->setEnabled(false);
  child->setToolTipText("tip");
  child->build();
  auto* peer = dynamic_cast<FWindowWx*>(child->getWxWindow());
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->getFrameworkWindow(), child.get());
  EXPECT_EQ(peer->GetName(), "FWindowWx");
  EXPECT_EQ(peer->GetParent(), m_root->getWxWindow());
  EXPECT_EQ(peer->GetBackgroundStyle(), wxBG_STYLE_PAINT);
  EXPECT_EQ(peer->GetPosition(), wxPoint(10, 20));
  EXPECT_EQ(peer->GetSize(), wxSize(40, 30));
  EXPECT_FALSE(peer->IsEnabled());
  EXPECT_FALSE(peer->IsShown());  // born hidden, and so is its peer
  EXPECT_FALSE(child->isVisible());
  child->setVisible(true);
  EXPECT_TRUE(peer->IsShown());
  EXPECT_TRUE(child->isVisible());
  EXPECT_TRUE(child->isShowing());
  // The red value lies outside 0 to 1 and must reach the peer clamped, as 255.
  child->setBackgroundColor(Color(1.5f, 0, 0, 1));
  EXPECT_EQ(peer->GetBackgroundColour(), wxColour(255, 0, 0));
  EXPECT_FALSE(child->isTopLevel());
  EXPECT_TRUE(m_root->isTopLevel());
}

TEST_F(FWindowWxTest, NoNegativeSizeReachesThePeer) {
  HeldWindow<> child(m_root.get());
  child->setSize(40, 30);
  child->build();
  // The window keeps the -5 it was given while its peer is held at 0, so the two widths differ
  // here.
  child->setSize(-5, -7);
  EXPECT_EQ(child->getWidth(), -5);
  EXPECT_EQ(child->getWxWindow()->GetSize(), wxSize(0, 0));
  child->setClientSize(-1, 12);
  int w = 0;
  int h = 0;
  child->getClientSize(w, h);
  EXPECT_EQ(w, 0);
}

TEST_F(FWindowWxTest, CaptureTwiceAndDestructionWhileCapturing) {
  HeldWindow<> child(m_root.get());
  child->setSize(40, 30);
  child->build();
  child->setVisible(true);
  pump(50);
  child->captureMouse();
  child->captureMouse();
  EXPECT_TRUE(child->isMouseCaptured());
  // The toolkit asserts when a window without the capture releases it, so the second release must
  // be stopped before it gets there; the count at the end would show it.
  child->releaseMouse();
  child->releaseMouse();
  EXPECT_FALSE(child->isMouseCaptured());
  // Destroying a peer that still holds the capture is a toolkit assertion too, so the window has
  // to release it on its way out.
  child->captureMouse();
  child.reset();
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  EXPECT_EQ(AssertCounter::count(), 0);
}

// The toolkit deletes a child's peer with its parent's peer: the child window must then have no
// peer, and its own destruction must not delete the peer a second time.
TEST_F(FWindowWxTest, PeerDeletedByTheToolkitFirstClearsItsWindow) {
  HeldWindow<> child(m_root.get());
  child->build();
  ASSERT_NE(child->getWxObject(), nullptr);
  delete m_root->getWxWindow();
  // The root's peer is a plain wxFrame that knows nothing of its framework window, so the pointer
  // to the deleted frame is cleared by hand before the fixture destroys m_root.
  m_root->setWxObject(nullptr);
  EXPECT_EQ(child->getWxObject(), nullptr);
  child.reset();
}

TEST_F(FWindowWxTest, DestroyingAParentKeepsItsChildrenAlive) {
  HeldWindow<> parent(m_root.get());
  parent->build();
  HeldWindow<> child(parent.get());
  child->build();
  child->setVisible(true);
  // Locals are destroyed in reverse order, which would take the child first; the explicit reset
  // makes the parent go before it.
  parent.reset();
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_FALSE(child->isVisible());
  child->setSize(5, 5);  // still sound
  EXPECT_EQ(AssertCounter::count(), 0);
}

TEST_F(FWindowWxTest, ReparentingMovesThePeer) {
  HeldWindow<> a(m_root.get());
  a->build();
  HeldWindow<> b(m_root.get());
  b->build();
  HeldWindow<> child(a.get());
  child->build();
  // Both trees must change: the peer gets b's peer as its parent, and the framework child leaves
  // a's list and stands at index 0 in b's.
  child->setParent(b.get());
  EXPECT_EQ(child->getWxWindow()->GetParent(), b->getWxWindow());
  EXPECT_EQ(a->getNumberOfChildWindows(), 0);
  EXPECT_EQ(b->findChildWindow(child.get()), 0);
}

TEST_F(FWindowWxTest, SimulatedClickReachesTheMouseListener) {
  HeldWindow<> child(m_root.get());
  child->setPosition(20, 20);
  child->setSize(80, 60);
  child->build();
  child->setVisible(true);
  RecordingWindowListener listener;
  child->addMouseListener(&listener);
  pump(200);
  // The middle of the 80 x 60 child in its own coordinates; windowToScreen() turns x and y in
  // place into the screen coordinates the simulator takes.
  int x = 40;
  int y = 30;
  child->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  pump(100);
  // Down and up apart: the modifiers are read from the live state when the press arrives.
  sim.MouseDown();
  pump(200);
  sim.MouseUp();
  pump(200);
  std::vector<std::string> presses;
  std::vector<int> modifiers;
  // Other mouse events may be recorded as well, so only presses and releases are kept. The
  // listener's two arrays run in parallel, which lets index i pick the modifiers of event i.
  for (size_t i = 0; i < listener.events.size(); ++i)
    if (listener.events[i] == "pressed" || listener.events[i] == "released") {
      presses.push_back(listener.events[i]);
      modifiers.push_back(listener.modifiers[i]);
    }
  ASSERT_EQ(presses, (std::vector<std::string>{"pressed", "released"}));
  // Bit 16 is set in the press, when the button is down, and clear in the release, when it is up
  // again.
  EXPECT_TRUE(modifiers[0] & 16);
  EXPECT_FALSE(modifiers[1] & 16);

  // With Escape held the converted press carries bit 8.
  listener.events.clear();
  listener.modifiers.clear();
  // Escape must be down before the press is handled, hence the pump between them. No pointer move
  // is sent this time, so the press is expected as the first event.
  sim.KeyDown(WXK_ESCAPE);
  pump(100);
  sim.MouseDown();
  pump(100);
  sim.MouseUp();
  sim.KeyUp(WXK_ESCAPE);
  pump(200);
  ASSERT_FALSE(listener.events.empty());
  EXPECT_EQ(listener.events[0], "pressed");
  EXPECT_TRUE(listener.modifiers[0] & 8);
}

TEST_F(FWindowWxTest, PaintFillsTheBackgroundColour) {
  HeldWindow<> child(m_root.get());
  child->setPosition(10, 10);
  child->setSize(50, 40);
  child->build();
  child->setBackgroundColor(Color(0, 0, 1, 1));
  child->setBorderPainted(FWindow::BORDER_RECT);
  child->setBorderColor(Color(1, 0, 0, 1));
  child->setVisible(true);
  child->repaint();
  pump(300);
  wxClientDC dc(child->getWxWindow());
  wxColour pixel;
  // (25, 20) is the middle of the 50 x 40 child; (0, 0) and (49, 39) are its first and last
  // pixels, so the border has to lie inside the window, over the background.
  ASSERT_TRUE(dc.GetPixel(25, 20, &pixel));
  EXPECT_EQ(pixel, wxColour(0, 0, 255));
  ASSERT_TRUE(dc.GetPixel(0, 0, &pixel));
  EXPECT_EQ(pixel, wxColour(255, 0, 0));
  ASSERT_TRUE(dc.GetPixel(49, 39, &pixel));
  EXPECT_EQ(pixel, wxColour(255, 0, 0));
}

TEST_F(FWindowWxTest, IdleReachesTheWindowAsIdentifier11) {
  struct IdleWindow : FWindow {
    using FWindow::FWindow;
    void processWindowEvent(FWindowEvent& e) override { idle += e.getId() == 11; }
    int idle = 0;
  };
  HeldWindow<IdleWindow> child(m_root.get());
  child->build();
  child->setVisible(true);
  pump(100);
  // The pump may already have delivered idle events, so the count is only required to be above
  // zero.
  wxIdleEvent idle;
  child->getWxWindow()->ProcessWindowEvent(idle);
  EXPECT_GT(child->idle, 0);
}

TEST_F(FWindowWxTest, KeyEventsAndTheExceptionGuard) {
  struct Throwing : FWindow {
    using FWindow::FWindow;
    void processKeyEvent(FKeyEvent& e) override {
      codes.push_back(e.getKeyCode());
      // Thrown after the code is recorded but before the base class runs, so the key listener does
      // not hear of this press.
      if (e.getKeyCode() == 'T') throw std::runtime_error("broken tool");
      FWindow::processKeyEvent(e);
    }
    std::vector<int> codes;
  };
  auto* messages = new RecordingMessageManager;
  // Set before any key is sent, because the report of the caught exception is looked for in this
  // manager's calls.
  KMessageServer::setMessageManager(messages);
  HeldWindow<Throwing> child(m_root.get());
  child->build();
  RecordingWindowListener listener;
  child->addKeyListener(&listener);
  wxKeyEvent end(wxEVT_KEY_DOWN);
  end.m_keyCode = WXK_END;
  child->getWxWindow()->ProcessWindowEvent(end);
  wxKeyEvent t(wxEVT_KEY_DOWN);
  t.m_keyCode = 'T';
  child->getWxWindow()->ProcessWindowEvent(t);  // caught, reported, the program goes on
  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = WXK_NUMPAD_ENTER;
  child->getWxWindow()->ProcessWindowEvent(up);
  // End is seen as 314 and the keypad Enter as 13, the code of the main Enter key. All three
  // events reach the window, but the listener gets only two, as 'T' threw on the way.
  EXPECT_EQ(child->codes, (std::vector<int>{314, 'T', 13}));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"keyPressed", "keyReleased"}));
  bool dialog = false;
  for (const auto& call : messages->calls) dialog |= call.operation == "errorDialog" && call.text == L"internal-error-help";
  EXPECT_TRUE(dialog);
  KMessageServer::destroy();
}

TEST_F(FWindowWxTest, WheelEventsGoToTheWindowUnderThePointer) {
  HeldWindow<> target(m_root.get());
  target->setPosition(0, 0);
  target->setSize(200, 150);
  target->build();
  target->setVisible(true);
  HeldWindow<> other(m_root.get());
  other->build();
  RecordingWindowListener listener;
  target->addMouseWheelListener(&listener);
  FMouseWheelEventServer::addWindow(target.get());
  pump(100);
  int x = 30;
  int y = 40;
  target->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  pump(100);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = 240;
  wheel.m_wheelDelta = 120;
  // Sent to the other window's peer on purpose: the pointer rests over target, and that decides
  // who receives it. The recorded position is in target's coordinates.
  other->getWxWindow()->ProcessWindowEvent(wheel);
  // Done before the ASSERT, which leaves the test at once on failure and would otherwise leave
  // target registered after its destruction.
  FMouseWheelEventServer::removeWindow(target.get());
  ASSERT_EQ(listener.events, (std::vector<std::string>{"wheel"}));
  EXPECT_EQ(listener.positions[0], Vector2s(30, 40));
}

TEST_F(FWindowWxTest, PaintSwitchFocusAndTextExtent) {
  struct PaintCounter : FWindow {
    using FWindow::FWindow;
    void paint(FGraphics& g) override {
      ++paints;
      FWindow::paint(g);
    }
    // The base version is not called, so this only counts the request.
    void paintImmediately() override { ++immediate; }
    int paints = 0;
    int immediate = 0;
  };
  HeldWindow<PaintCounter> child(m_root.get());
  child->setSize(30, 30);
  child->build();
  child->setVisible(true);
  pump(100);
  // The switch is static and shared by all peers, so it is turned on again before the checks; left
  // off, it would affect later tests.
  FWindowWx::m_onPaintEnabled = false;
  const int before = child->paints;
  child->getWxWindow()->Refresh();
  child->getWxWindow()->Update();
  pump(100);
  FWindowWx::m_onPaintEnabled = true;
  EXPECT_EQ(child->paints, before);
  EXPECT_GT(child->immediate, 0);

  EXPECT_FALSE(child->getWxWindow()->AcceptsFocus());
  child->setFocusable(true);
  EXPECT_TRUE(child->getWxWindow()->AcceptsFocus());

  // Starting from -1 shows that the 0 for an empty string was really written.
  int w = -1;
  int h = -1;
  child->getStringSize("", w, h);
  EXPECT_EQ(w, 0);
  child->getStringSize("Quadrel", w, h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
}
