/*
 * Checks the conversions of colours, keys and input events between the toolkit and the framework,
 * mostly as tables of input and expected output. Modifiers of mouse events come from an
 * installable key state reader and tablet data from a static driver slot, so the tests put their
 * own objects there and take them out again before these die. The modifier bits are 1 for shift, 2
 * for alt, 4 for control, 8 for escape, which also reads as meta, and 16 for the left button.
 */
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FTabletServer.h"
#include "framework/services/Win32TabletDriver.h"
#include "framework/testing/FakeDevices.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FKeyStateReader.h"
#include "framework/widgets/FWxUtilities.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/colour.h>
#include <wx/event.h>

namespace {

// Stands for the live keyboard and mouse state.
class FixedKeyState : public FKeyStateReader {
public:
  // install() hands back the reader it replaces, which is kept for the destructor. The mask is
  // declared first and so has its value before this object becomes the current reader.
  explicit FixedKeyState(int mask) : m_mask(mask), m_previous(FKeyStateReader::install(this)) {}
  // Puts the earlier reader back, so nested objects have to end in the reverse order of their
  // making, as scopes do.
  ~FixedKeyState() override { FKeyStateReader::install(m_previous); }
  int readModifiers() const override { return m_mask; }

private:
  int m_mask;
  const FKeyStateReader* m_previous;
};

wxKeyEvent keyDown(int code) {
  wxKeyEvent w(wxEVT_KEY_DOWN);
  w.m_keyCode = code;
  return w;
}

}  // namespace

TEST(FWxUtilitiesTest, ColourConversionTruncatesClampsAndDropsAlpha) {
  // Channels are multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.999 gives
  // 254.7 and so 254, 0.004 gives 1.02 and so 1. The alpha of 0.25 is lost, and each result is
  // opaque.
  struct Case {
    Color in;
    int r, g, b;
  } cases[] = {
      {Color(1, 0.5f, 0, 0.25f), 255, 127, 0},
      {Color(1.5f, -0.2f, 2.0f, 1), 255, 0, 255},  // out of range: clamped, not wrapped
      {Color(0.999f, 0.004f, 0.5f, 1), 254, 1, 127},
  };
  for (const Case& c : cases) {
    const wxColour w = FWxUtilities::convertColor(c.in);
    EXPECT_EQ(w.Red(), c.r);
    EXPECT_EQ(w.Green(), c.g);
    EXPECT_EQ(w.Blue(), c.b);
    EXPECT_EQ(w.Alpha(), 255);
  }
  // The way back divides by 255, so 51 becomes 0.2. The alpha of 10 is ignored here too.
  const Color back = FWxUtilities::convertWxColor(wxColour(255, 0, 51, 10));
  EXPECT_FLOAT_EQ(back.color.x(), 1.0f);
  EXPECT_FLOAT_EQ(back.color.z(), 0.2f);
  EXPECT_FLOAT_EQ(back.alpha, 1.0f);
}

TEST(FWxUtilitiesTest, KeyCodeTable) {
  // Control codes and letters keep their value, other keys get framework numbers written out here
  // as literals. Runs stay in step: numpad 0 to 9 are 326 to 335, and F1 to F24 are 342 to 365.
  struct Case {
    int wx;
    int framework;
  } cases[] = {
      {8, 8},           {9, 9},          {13, 13},         {27, 27},          {'A', 'A'},
      {WXK_DELETE, 127}, {WXK_SHIFT, 306}, {WXK_PAGEUP, 312}, {WXK_PAGEDOWN, 313}, {WXK_END, 314},
      {WXK_HOME, 315},  {WXK_LEFT, 316},  {WXK_DOWN, 319},   {WXK_PRINT, 321},  {WXK_INSERT, 324},
      {WXK_HELP, 325},  {WXK_NUMPAD0, 326}, {WXK_NUMPAD9, 335}, {WXK_DECIMAL, 340}, {WXK_F1, 342},
      {WXK_F24, 365},   {WXK_NUMLOCK, 366}, {WXK_SCROLL, 367}, {WXK_NUMPAD_ENTER, 372},
      {WXK_NUMPAD_MULTIPLY, 391}, {WXK_NUMPAD_ADD, 392}, {WXK_NUMPAD_SUBTRACT, 394},
      {WXK_NUMPAD_DECIMAL, 395}, {WXK_NUMPAD_DIVIDE, 396},
  };
  for (const Case& c : cases) EXPECT_EQ(FWxUtilities::convertToFkKeyCode(c.wx), c.framework) << c.wx;
}

TEST(FWxUtilitiesTest, KeyEvents) {
  FKeyEvent f;
  // The key code table gives 372 for this key; the event conversion goes one step further and
  // reports 13.
  wxKeyEvent enter = keyDown(WXK_NUMPAD_ENTER);
  enter.SetShiftDown(true);
  enter.SetControlDown(true);
  FWxUtilities::convertWxKeyEvent(enter, f);
  EXPECT_EQ(f.getKeyEvent(), 1);
  EXPECT_EQ(f.getKeyCode(), 13);  // both Enter keys read as Return
  EXPECT_EQ(f.getModifiers(), 1 | 4);
  // The framework event keeps the address of the toolkit event, so that one has to live as long as
  // getWxEvent() is used.
  EXPECT_EQ(f.getWxEvent(), &enter);

  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = WXK_PAGEUP;
  FWxUtilities::convertWxKeyEvent(up, f);
  EXPECT_EQ(f.getKeyEvent(), 2);
  EXPECT_EQ(f.getKeyCode(), 312);
  wxKeyEvent ch(wxEVT_CHAR);
  // The same framework event is used again, so the kind 2 expected below is what the key release
  // left in it.
  ch.m_keyCode = 'x';
  FWxUtilities::convertWxKeyEvent(ch, f);
  EXPECT_EQ(f.getKeyEvent(), 2);  // a character event keeps the kind

  f.setKeyEvent(2);
  f.setKeyCode(314);
  f.setModifiers(2);
  // The code crosses as it is, 314 in and 314 out, and kind 2 picks the key-up type.
  const wxKeyEvent back = FWxUtilities::convertKeyEvent(f);
  EXPECT_EQ(back.GetEventType(), wxEVT_KEY_UP);
  EXPECT_EQ(back.GetKeyCode(), 314);
  EXPECT_TRUE(back.AltDown());
}

TEST(FWxUtilitiesTest, MouseKindsAndButtons) {
  // Motion is kind 2 with the left button down and kind 1 without. That flag is read from the
  // toolkit event itself, as the installed key state reports no button at all. The wheel gets kind
  // 0 here because it has a conversion of its own.
  struct Case {
    wxEventType type;
    bool leftDown;
    int kind;
    int button;
  } cases[] = {
      {wxEVT_MOTION, true, 2, 0},       {wxEVT_MOTION, false, 1, 0},      {wxEVT_ENTER_WINDOW, false, 4, 0},
      {wxEVT_LEAVE_WINDOW, false, 5, 0}, {wxEVT_LEFT_DOWN, false, 6, 1},  {wxEVT_LEFT_UP, false, 7, 1},
      {wxEVT_LEFT_DCLICK, false, 9, 1},  {wxEVT_MIDDLE_DOWN, false, 6, 2}, {wxEVT_MIDDLE_DCLICK, false, 9, 2},
      {wxEVT_RIGHT_UP, false, 7, 3},     {wxEVT_RIGHT_DCLICK, false, 9, 3}, {wxEVT_MOUSEWHEEL, false, 0, 0},
  };
  FixedKeyState none(0);
  for (const Case& c : cases) {
    wxMouseEvent w(c.type);
    w.SetLeftDown(c.leftDown);
    // Coordinates wrap to 16 bits and are not clamped: 70000 - 65536 leaves 4464, while -3 fits
    // and stays.
    w.SetPosition(wxPoint(70000, -3));
    FMouseEvent f;
    FWxUtilities::convertWxMouseEvent(w, f);
    EXPECT_EQ(f.getMouseEvent(), c.kind) << c.type;
    EXPECT_EQ(f.getMouseButton(), c.button) << c.type;
    EXPECT_EQ(f.getMousePosition(), Vector2s(static_cast<int16_t>(70000), -3));
    EXPECT_EQ(f.getWxEvent(), &w);
  }
}

TEST(FWxUtilitiesTest, MouseModifiersComeFromTheLiveState) {
  wxMouseEvent w(wxEVT_LEFT_DOWN);
  w.SetShiftDown(true);  // the toolkit event's flags do not count
  FMouseEvent f;
  {
    // The reader is in place only during the conversion. The modifiers are stored in the event, so
    // they can be checked after it is gone.
    FixedKeyState escapeAndLeft(8 | 16);
    FWxUtilities::convertWxMouseEvent(w, f);
  }
  EXPECT_EQ(f.getModifiers(), 8 | 16);
  EXPECT_TRUE(f.isMetaDown());
  EXPECT_FALSE(f.isShiftDown());
}

TEST(FWxUtilitiesTest, WheelRotationInNotches) {
  FixedKeyState none(0);
  wxMouseEvent w(wxEVT_MOUSEWHEEL);
  // Rotation is divided by the delta: -240 / 120 gives -2 notches.
  w.m_wheelRotation = -240;
  w.m_wheelDelta = 120;
  FMouseWheelEvent f;
  FWxUtilities::convertWxMouseWheelEvent(w, f);
  EXPECT_EQ(f.getMouseEvent(), 3);
  EXPECT_EQ(f.getScrollType(), 1);
  EXPECT_EQ(f.getWheelRotation(), -2);
  // A delta of zero must not be divided by; the rotation is then reported as 0.
  w.m_wheelDelta = 0;
  FMouseWheelEvent zero;
  FWxUtilities::convertWxMouseWheelEvent(w, zero);
  EXPECT_EQ(zero.getWheelRotation(), 0);
}

TEST(FWxUtilitiesTest, OnePacketGivesTabletDataToOneMouseEventOnly) {
  FixedKeyState none(0);
  wxMouseEvent w(wxEVT_MOTION);
  FMouseEvent f;
  // No tablet driver is set yet, so the event carries no tablet data.
  FWxUtilities::convertWxMouseEvent(w, f);
  EXPECT_FALSE(f.hasTablet());

  auto tablet = std::make_unique<FakeWintabTablet>();
  // The driver takes over the tablet, so a plain pointer is kept to feed it packets later. It is
  // good as long as the driver lives.
  FakeWintabTablet* raw = tablet.get();
  Win32TabletDriver driver(nullptr, std::move(tablet));
  ASSERT_TRUE(driver.open(false));
  wintab::Packet packet;
  packet.cursor = 1;
  packet.normalPressure = 1023;
  packet.altitude = 450;
  raw->arrive(packet);
  // Takes the waiting packet into the driver's state; the conversions below read it from there.
  driver.processPending([&](const FDeviceMessage& m) { return driver.update(m) != 0; });
  FTabletServer::setTabletDriver(&driver);
  FMouseEvent first;
  FMouseEvent second;
  // Order matters: the first conversion uses up the packet's data, and the second finds none.
  FWxUtilities::convertWxMouseEvent(w, first);
  FWxUtilities::convertWxMouseEvent(w, second);
  // The slot is static and the driver is local. Clearing it before the checks covers the ASSERT
  // too, which leaves the test early when it fails.
  FTabletServer::setTabletDriver(nullptr);
  int type = 0;
  float normal = 0;
  float tangent = 0;
  Vector3f orientation;
  ASSERT_TRUE(first.getTabletInfo(type, normal, tangent, orientation));
  // From the packet: cursor 1 reads as type 3, pressure 1023 as 1.0 and altitude 450 as 0.5.
  EXPECT_EQ(type, 3);
  EXPECT_FLOAT_EQ(normal, 1.0f);
  EXPECT_FLOAT_EQ(orientation.y(), 0.5f);
  EXPECT_FALSE(second.hasTablet());
}

TEST(FWxUtilitiesTest, MouseEventBackToTheToolkit) {
  // Kinds 1 and 2 both become motion, with the left-button flag telling them apart. A click, kind
  // 8, goes out as a button release. Button 4 and the wheel kind 3 have no counterpart here and
  // give wxEVT_NULL.
  struct Case {
    int kind;
    int button;
    wxEventType type;
  } cases[] = {
      {1, 0, wxEVT_MOTION},   {2, 0, wxEVT_MOTION},      {4, 0, wxEVT_ENTER_WINDOW}, {5, 0, wxEVT_LEAVE_WINDOW},
      {6, 1, wxEVT_LEFT_DOWN}, {7, 2, wxEVT_MIDDLE_UP},  {8, 3, wxEVT_RIGHT_UP},     {9, 3, wxEVT_RIGHT_DCLICK},
      {6, 4, wxEVT_NULL},      {3, 0, wxEVT_NULL},
  };
  for (const Case& c : cases) {
    FMouseEvent f;
    f.setMouseEvent(c.kind);
    f.setMouseButton(c.button);
    f.setModifiers(1 | 16);
    f.setMousePosition(Vector2s(4, 5));
    const wxMouseEvent w = FWxUtilities::convertMouseEvent(f);
    EXPECT_EQ(w.GetEventType(), c.type) << c.kind;
    EXPECT_TRUE(w.ShiftDown());
    EXPECT_TRUE(w.LeftIsDown());
    EXPECT_EQ(w.GetX(), 4);
  }
}

TEST(FGraphicsTest, HighlightedColour) {
  // Adds 40 to each colour channel and stops at 255: 230 would reach 270, 100 gives 140 and 10
  // gives 50. Alpha stays as it was.
  const KColor c = FGraphics::getHighlightedColor(KColor(230, 100, 10, 77));
  EXPECT_EQ(c.getRed(), 255);
  EXPECT_EQ(c.getGreen(), 140);
  EXPECT_EQ(c.getBlue(), 50);
  EXPECT_EQ(c.getAlpha(), 77);
}
