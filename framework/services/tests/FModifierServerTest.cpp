/*
 * Runs tables of cases through the modifier predicates, each row giving an input and the answer it
 * must produce. The same question is put to the overloads for a raw mask, an FModifier, toolkit
 * events and framework events, so that they cannot drift apart. In the masks 1 is Shift, 2 Alt, 4
 * Control and 8 Meta, while 16, 32 and 64 are mouse bits.
 */
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FModifier.h"
#include "framework/services/FModifierServer.h"

#include <gtest/gtest.h>

#include <wx/event.h>

TEST(FModifierServerTest, SelectionModifierOfAMaskIsAltClear) {
  const struct {
    int mask;
    bool selection;
  } cases[] = {{0, true}, {1, true}, {4, true}, {8, true}, {16 | 32 | 64, true}, {1 | 4 | 8, true},
               {2, false}, {2 | 1, false}, {2 | 16, false}, {127, false}};
  for (const auto& c : cases) {
    // Names the mask in a failure message, since all rows fail at the same source line.
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FModifierServer::isSelectionModifier(c.mask), c.selection);
    EXPECT_EQ(FModifierServer::isSelectionModifier(FModifier(c.mask)), c.selection);
  }
}

TEST(FModifierServerTest, CameraModifierIsAltWithoutShift) {
  const struct {
    int mask;
    bool camera;
  } cases[] = {{0, false}, {2, true}, {2 | 4, true}, {2 | 1, false}, {2 | 16, true}, {1, false}};
  // 2 | 4 is 6, with Alt set and Shift clear, so it is a camera mask; 2 | 1 is 3, and Shift spoils
  // it. Control and the mouse bit 16 make no difference.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FModifierServer::isCameraModifier(c.mask), c.camera);
    EXPECT_EQ(FModifierServer::isCameraModifier(FModifier(c.mask)), c.camera);
  }
}

TEST(FModifierServerTest, ControlCommandAndHasModifierOfToolkitEvents) {
  const struct {
    bool shift, control, alt, meta;
    bool hasModifier;
  } cases[] = {{false, false, false, false, false}, {false, false, false, true, false},
               {true, false, false, false, true},   {false, true, false, false, true},
               {false, false, true, true, true}};
  // Meta alone does not count as a modifier; the last row is true because of its Alt.
  for (const auto& c : cases) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetShiftDown(c.shift);
    key.SetControlDown(c.control);
    key.SetAltDown(c.alt);
    key.SetMetaDown(c.meta);
    wxMouseEvent mouse(wxEVT_MOTION);
    mouse.SetShiftDown(c.shift);
    mouse.SetControlDown(c.control);
    mouse.SetAltDown(c.alt);
    mouse.SetMetaDown(c.meta);
    EXPECT_EQ(FModifierServer::hasModifier(key), c.hasModifier);
    EXPECT_EQ(FModifierServer::hasModifier(mouse), c.hasModifier);
    EXPECT_EQ(FModifierServer::isControlCommandDown(key), c.control);
    EXPECT_EQ(FModifierServer::isControlCommandDown(mouse), c.control);
  }
  // 4 | 16 is 20 and contains the Control bit; 2 | 1 is 3 and does not.
  EXPECT_TRUE(FModifierServer::isControlCommandDown(4 | 16));
  EXPECT_FALSE(FModifierServer::isControlCommandDown(FModifier(2 | 1)));
}

TEST(FModifierServerTest, CameraMovingMouseActions) {
  const struct {
    int wheel;
    bool left, middle, right, alt, shift;
    bool camera;
  } cases[] = {{0, false, true, false, false, false, true},  {0, true, false, false, false, false, false},
               {0, true, false, false, true, false, true},   {0, false, false, true, true, false, true},
               {0, true, false, false, true, true, false},   {-120, false, false, false, false, false, true},
               {0, false, false, false, true, false, false}};
  // The middle button or a wheel turn is enough by itself. The left button needs Alt, and Shift on
  // top of Alt cancels it; Alt without any button moves nothing.
  for (const auto& c : cases) {
    wxMouseEvent mouse(c.wheel ? wxEVT_MOUSEWHEEL : wxEVT_MOTION);
    mouse.m_wheelRotation = c.wheel;
    mouse.SetLeftDown(c.left);
    mouse.SetMiddleDown(c.middle);
    mouse.SetRightDown(c.right);
    mouse.SetAltDown(c.alt);
    mouse.SetShiftDown(c.shift);
    EXPECT_EQ(FModifierServer::isCameraModifEvent(mouse), c.camera);
    FMouseEvent framework;
    framework.setWxEvent(&mouse);
    EXPECT_EQ(FModifierServer::isCameraModifEvent(framework), c.camera);
  }
  FMouseEvent noToolkitEvent;
  // With no toolkit event behind it there are no buttons or wheel to ask about, so the answer is
  // false.
  EXPECT_FALSE(FModifierServer::isCameraModifEvent(noToolkitEvent));
  wxKeyEvent alt(wxEVT_KEY_DOWN);
  // In wxWidgets 307 is the code of the Alt key itself and 306 that of Shift. The key code decides
  // here, because no Alt flag is set on the event.
  alt.m_keyCode = 307;
  EXPECT_TRUE(FModifierServer::isCameraModifEvent(alt));
  alt.m_keyCode = 306;
  EXPECT_FALSE(FModifierServer::isCameraModifEvent(alt));
}

TEST(FModifierServerTest, FrameworkEventsAnswerFromTheirMask) {
  FKeyEvent key;
  key.setModifiers(2 | 4);
  EXPECT_TRUE(FModifierServer::isCameraModifier(key));
  EXPECT_FALSE(FModifierServer::isSelectionModifier(key));
  EXPECT_TRUE(FModifierServer::hasModifier(key));
  // 8 is Meta, which hasModifier ignores here as it does for the toolkit events.
  key.setModifiers(8);
  EXPECT_FALSE(FModifierServer::hasModifier(key));
  FMouseEvent mouse;
  mouse.setModifiers(2 | 1);
  EXPECT_FALSE(FModifierServer::isCameraModifier(mouse));
  mouse.setModifiers(2 | 4);
  EXPECT_TRUE(FModifierServer::isCameraModifier(mouse));
}
