/*
 * Drives FFrame objects against their wx peers and checks that both sides agree on style,
 * geometry, state and events. A test makes a frame, calls build() to create the peer, and pumps
 * events wherever the window system has to answer before the checks can hold. Placement on the
 * screens and centring are checked on frames that were never built, so they rest on stored
 * positions and sizes alone. A named frame leaves its geometry in the process-wide preferences,
 * which the fixture clears after each test.
 */
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FKeyboardHandlerServer.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/testing/EventPump.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FFrameWx.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/gdicmn.h>


namespace {

// The id is the prefix of the preference keys that TearDown removes, so the two must change
// together.
class NamedFrame : public FFrame {
public:
  explicit NamedFrame(FWindow* parent) : FFrame(parent, "gui-frame") {}
};

// Decoration is switched off in the constructor, so the choice is already made when build()
// creates the peer with its style.
class UndecoratedFrame : public FFrame {
public:
  explicit UndecoratedFrame(FWindow* parent) : FFrame(parent, wxString()) { setDecorated(false); }
};

class FFrameWxTest : public ::testing::Test {
protected:
  void TearDown() override {
    // Keys that a test never created are skipped. The entry leaves the registry before it is
    // deleted, so Preferences never holds a pointer to a freed Param.
    for (const char* key : {"gui-frame-position", "gui-frame-size", "gui-frame-visible"})
      if (Param* p = Preferences::find(key)) {
        Preferences::remove(key);
        delete p;
      }
  }
};

// Hands the event straight to the peer's handler, so it is processed before the call returns:
// neither keyboard focus nor an event pump is needed.
void sendKeyDown(wxWindow* peer, int code) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = code;
  event.SetEventObject(peer);
  peer->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST_F(FFrameWxTest, ThePeerIsAHiddenFrameWithTheChosenStyle) {
  HeldWindow<NamedFrame> frame;
  frame->setTitle("stored before build");
  frame->build();
  auto* peer = dynamic_cast<FFrameWx*>(frame->getWxWindow());
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->getFrameworkFrame(), frame.get());
  EXPECT_EQ(peer->GetName(), "FFrameWx");
  EXPECT_FALSE(peer->IsShown());
  EXPECT_EQ(peer->GetTitle(), "");  // a title reaches the peer only through a later setTitle
  frame->setTitle("Quadrel");
  EXPECT_EQ(peer->GetTitle(), "Quadrel");
  // The mask clears bit 31, so that flag is left open while the 31 bits below it must match
  // exactly.
  EXPECT_EQ(peer->GetWindowStyleFlag() & 0x7fffffff, 0x20401E40);
  EXPECT_TRUE(frame->isTopLevel());

  HeldWindow<UndecoratedFrame> plain(frame.get());
  plain->build();
  EXPECT_EQ(plain->getWxWindow()->GetWindowStyleFlag(), 0x0020001E);
  EXPECT_EQ(plain->getWxWindow()->GetParent(), peer);
}

// Xvfb runs no window manager: what the frame asks for is what it gets.
TEST_F(FFrameWxTest, PositionAndSizeAreExactAndComeBackWithoutASecondMove) {
  HeldWindow<NamedFrame> frame;
  frame->setPosition(120, 80);
  frame->setSize(300, 200);
  frame->build();
  frame->setVisible(true);
  pumpEvents(200);
  wxWindow* peer = frame->getWxWindow();
  EXPECT_EQ(peer->GetPosition(), wxPoint(120, 80));
  EXPECT_EQ(peer->GetSize(), wxSize(300, 200));
  EXPECT_EQ(peer->GetClientSize(), wxSize(300, 200));
  int w = 0;
  int h = 0;
  frame->getSize(w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  EXPECT_TRUE(frame->getVisiblePreference()->getBoolValue());

  // The window system moves and sizes the frame: the frame and its preferences follow.
  peer->Move(150, 90);
  // Move and SetSize go to the peer behind the frame's back, so the frame can learn of them only
  // through the events pumped next.
  peer->SetSize(400, 250);
  pumpEvents(200);
  EXPECT_EQ(frame->getXPosition(), 150);
  EXPECT_EQ(frame->getYPosition(), 90);
  EXPECT_EQ(frame->getWidth(), 400);
  EXPECT_EQ(frame->getHeight(), 250);
  EXPECT_FLOAT_EQ(frame->getPositionPreference()->getV3fValue().x(), 150);
  EXPECT_FLOAT_EQ(frame->getSizePreference()->getV3fValue().x(), 400);
  // The peer is asked again after the frame has taken the values over: a frame that answered by
  // moving its window elsewhere would show here.
  EXPECT_EQ(peer->GetPosition(), wxPoint(150, 90));
  EXPECT_EQ(frame->getContentLayout()->getWidth(), 400);
  EXPECT_TRUE(frame->isDelegationEnabled());
}

TEST_F(FFrameWxTest, ACloseRequestSendsOneClosedEventAndLeavesTheFrameShown) {
  HeldWindow<NamedFrame> frame;
  frame->setSize(200, 100);
  frame->build();
  frame->setVisible(true);
  pumpEvents(100);
  // Registered only once the frame is up, so showing it leaves nothing in the list and a second
  // "closed" would stand out.
  RecordingWindowListener listener;
  frame->addWindowListener(&listener);
  frame->getWxWindow()->Close();
  pumpEvents(100);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"closed"}));
  EXPECT_TRUE(frame->getWxWindow()->IsShown());
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(FFrameWxTest, IconizeMaximizeAndFullScreenReachThePeer) {
  HeldWindow<NamedFrame> frame;
  frame->setSize(200, 100);
  frame->build();
  frame->setVisible(true);
  pumpEvents(100);
  // Without a window manager the calls change no state: the frame reports what the window
  // system says.
  frame->setExtendedState(FFrame::MAXIMIZED);
  frame->setExtendedState(FFrame::NORMAL);
  frame->setExtendedState(FFrame::ICONIFIED);
  pumpEvents(100);
  EXPECT_EQ(frame->getExtendedState(), FFrame::NORMAL);
  frame->setFullScreen(true);
  // No events are pumped here: frame and peer must both report full screen as soon as the call
  // returns.
  EXPECT_TRUE(frame->isFullScreen());
  EXPECT_TRUE(static_cast<wxTopLevelWindow*>(frame->getWxWindow())->IsFullScreen());
  frame->setFullScreen(false);
  EXPECT_FALSE(static_cast<wxTopLevelWindow*>(frame->getWxWindow())->IsFullScreen());
}

TEST_F(FFrameWxTest, AFrameThatTakesNoFocusHandsKeysToTheKeyboardHandler) {
  HeldWindow<NamedFrame> frame;
  frame->build();
  RecordingWindowListener frameKeys;
  frame->addKeyListener(&frameKeys);
  HeldWindow<> handler;
  RecordingWindowListener handlerKeys;
  handler->addKeyListener(&handlerKeys);

  sendKeyDown(frame->getWxWindow(), 'A');
  EXPECT_TRUE(frameKeys.events.empty());  // no handler: dropped

  ASSERT_TRUE(FKeyboardHandlerServer::pushKeyboardHandler(handler.get()));
  sendKeyDown(frame->getWxWindow(), 'A');
  EXPECT_TRUE(frameKeys.events.empty());
  EXPECT_EQ(handlerKeys.events, (std::vector<std::string>{"keyPressed"}));
  EXPECT_TRUE(FKeyboardHandlerServer::popKeyboardHandler(handler.get()));

  // A focusable frame takes the key itself. The different key code proves that the recorded press
  // is this one and not a late 'A'.
  frame->setFocusable(true);
  sendKeyDown(frame->getWxWindow(), 'B');
  EXPECT_EQ(frameKeys.events, (std::vector<std::string>{"keyPressed"}));
  EXPECT_EQ(frameKeys.keyCodes, (std::vector<int>{'B'}));
}

TEST_F(FFrameWxTest, CheckPositionKeepsAPopupOnTheScreens) {
  int sx = 0;
  int sy = 0;
  int sw = 0;
  int sh = 0;
  FScreenDeviceServer::hackGetTotalScreensSize(sx, sy, sw, sh);
  HeldWindow<NamedFrame> owner;
  HeldWindow<> button;
  button->setSize(40, 20);
  // A popup of height 300 at 100 above the bottom, beside a 20-pixel button.
  HeldWindow<UndecoratedFrame> popup(owner.get());
  popup->setSize(400, 300);
  // At this place the popup sticks out 300 pixels on the right and 200 below.
  popup->setPosition(sx + sw - 100, sy + sh - 100);
  popup->checkPosition(button.get());
  EXPECT_EQ(popup->getXPosition(), sx + sw - 400);
  // The popup flips above the button: up by its own height of 300 plus the button's 20. On a
  // screen 1080 high from 0, the top goes from 980 to 660 and the lower edge ends at 960.
  EXPECT_EQ(popup->getYPosition(), sy + sh - 100 - 320);
  HeldWindow<UndecoratedFrame> alone;
  alone->setSize(400, 300);
  alone->setPosition(sx, sy + sh - 100);
  alone->checkPosition(button.get());
  // Without a parent the frame keeps its vertical place, although it hangs 200 pixels below the
  // screens.
  EXPECT_EQ(alone->getYPosition(), sy + sh - 100);
}

TEST_F(FFrameWxTest, CentringOnTheScreenAndOnTheParent) {
  int dw = 0;
  int dh = 0;
  wxDisplaySize(&dw, &dh);
  HeldWindow<NamedFrame> frame;
  frame->setSize(301, 201);
  frame->centreOnScreen();
  // Odd differences round down: a display 1280 wide gives (1280 - 301) / 2 = 489.
  EXPECT_EQ(frame->getXPosition(), (dw - 301) / 2);
  EXPECT_EQ(frame->getYPosition(), (dh - 201) / 2);
  HeldWindow<UndecoratedFrame> child(frame.get());
  child->setSize(100, 50);
  frame->setPosition(10, 20);
  child->centreOnParent();
  // The parent's current position is added to the offset inside it: x is 100 + 10 = 110 and y is
  // 75 + 20 = 95.
  EXPECT_EQ(child->getXPosition(), (301 - 100) / 2 + 10);
  EXPECT_EQ(child->getYPosition(), (201 - 50) / 2 + 20);
}
