/*
 * Checks the key and pointer state the framework reports against simulated input and a real frame
 * on screen. Simulated input arrives with a delay, so the tests pump events with the awaited
 * condition before they check the result.
 */
#include "core/Vector2s.h"
#include "framework/foundation/Framework.h"
#include "framework/services/FKeyboardServer.h"
#include "framework/services/MouseManager.h"
#include "framework/testing/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

// Shift and Control pressed through the window system reach the key state the framework asks.
TEST(KeyAndPointerStateTest, HeldKeysAreSeenWhileHeld) {
  // Control appears twice because two different queries must follow it. Each case has to end with
  // its key up, or the next would fail its first check.
  const struct {
    int key;
    bool (*held)();
  } cases[] = {{WXK_SHIFT, &FKeyboardServer::isShiftDown},
               {WXK_CONTROL, &FKeyboardServer::isControlDown},
               {WXK_CONTROL, &FKeyboardServer::isControlCommandDown}};
  wxUIActionSimulator sim;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_FALSE(c.held());
    sim.KeyDown(c.key);
    pumpEvents(300, c.held);
    EXPECT_TRUE(c.held());
    EXPECT_TRUE(FKeyboardServer::isKeyDown(c.key));
    sim.KeyUp(c.key);
    pumpEvents(300, [&] { return !c.held(); });
    EXPECT_FALSE(c.held());
  }
  EXPECT_FALSE(FKeyboardServer::isMetaDown());
}

TEST(KeyAndPointerStateTest, ConversionsAndPointerMoves) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "pointer", wxPoint(100, 80), wxSize(300, 200));
  frame->Show();
  // The window manager may place the frame elsewhere than asked, so the origin is read once it is
  // on screen and the expected values are computed from it.
  pumpEvents(500, [&] { return frame->IsShownOnScreen() && frame->GetScreenPosition().x > 0; });
  const wxPoint origin = frame->ClientToScreen(wxPoint(0, 0));

  Vector2s p(10, 20);
  Framework::windowToScreen(frame, p);
  EXPECT_EQ(p, Vector2s(static_cast<int16_t>(origin.x + 10), static_cast<int16_t>(origin.y + 20)));
  Framework::screenToWindow(frame, p);
  EXPECT_EQ(p, Vector2s(10, 20));

  const wxSize size = frame->GetSize();
  // The far edges are exclusive: for a frame 300 wide, x = 299 is inside and x = 300 is not.
  const struct {
    int x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {-1, 0, false}, {size.x - 1, size.y - 1, true}, {size.x, 5, false}};
  for (const auto& c : cases) {
    Vector2s s(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
    MouseManager::windowToScreen(frame, s);
    EXPECT_EQ(Framework::screenPointIsInside(frame, s), c.inside) << c.x << "," << c.y;
  }

  // Planted so that the zero delta below shows that setMousePosition() resets it.
  MouseManager::setDelta(Vector2s(9, 9));
  Vector2s target(30, 40);
  MouseManager::setMousePosition(frame, target);
  pumpEvents(300, [&] { return MouseManager::getMousePosition(frame) == Vector2s(30, 40); });
  EXPECT_EQ(MouseManager::getMousePosition(frame), Vector2s(30, 40));
  EXPECT_EQ(MouseManager::getDelta(), Vector2s(0, 0));
  EXPECT_EQ(MouseManager::m_mousePositionScreen,
            Vector2s(static_cast<int16_t>(origin.x + 30), static_cast<int16_t>(origin.y + 40)));
  // Destroy() defers the deletion of a top-level window to idle time, which the pump provides.
  frame->Destroy();
  pumpEvents(100);
}

}  // namespace
