/*
 * Runs Win32TabletDriver against a fake tablet, so that no device is needed. A test opens the
 * driver, lets packets arrive at the fake and calls pump, which passes the queued messages to
 * update; only then do the getters return the new values. The FTabletServer tests take the same
 * path through the static server. The last tests check the name matching and the building of
 * packets directly, without a driver.
 */
#include "framework/foundation/Preferences.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FTabletServer.h"
#include "framework/services/Win32TabletDriver.h"
#include "framework/testing/FakeDevices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

wintab::Packet packetOf(uint32_t cursor, int32_t x, int32_t y, uint32_t pressure = 0) {
  wintab::Packet p;
  p.cursor = cursor;
  p.x = x;
  p.y = y;
  p.normalPressure = pressure;
  return p;
}

class Win32TabletDriverTest : public testing::Test {
protected:
  void SetUp() override {
    auto tablet = std::make_unique<FakeWintabTablet>();
    // The driver takes over the tablet, so the pointer is taken before the move. It is valid only
    // as long as m_driver lives.
    m_tablet = tablet.get();
    m_driver = std::make_unique<Win32TabletDriver>(nullptr, std::move(tablet));
  }
  // Hands every queued message to the driver; how many it handled.
  int pump() {
    int handled = 0;
    m_driver->processPending([&](const FDeviceMessage& m) {
      handled += m_driver->update(m) != 0;
      return true;
    });
    return handled;
  }

  FakeWintabTablet* m_tablet = nullptr;
  std::unique_ptr<Win32TabletDriver> m_driver;
};

TEST_F(Win32TabletDriverTest, PositionIsNormalisedWithYUpwards) {
  ASSERT_TRUE(m_driver->open(false));
  // The top row has y = 0 on the tablet and 1.0 after normalising, as y is turned to point
  // upwards. Column 1023 becomes 1.0 as well.
  m_tablet->arrive(packetOf(1, 1023, 0, 512));
  // One packet from a new cursor makes two handled messages, not one.
  EXPECT_EQ(pump(), 2);
  float x = 0, y = 0, z = 0;
  EXPECT_TRUE(m_driver->getPositionValues(x, y, z));
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
  float pressure = 0;
  m_driver->getNormalPressureValues(pressure);
  EXPECT_FLOAT_EQ(pressure, 512.0f / 1023.0f);
}

TEST_F(Win32TabletDriverTest, DeviceTypeIsReportedOncePerPacket) {
  ASSERT_TRUE(m_driver->open(false));
  EXPECT_EQ(m_driver->getDeviceType(), kNoTabletDevice);
  m_tablet->arrive(packetOf(1, 10, 10));
  pump();
  EXPECT_EQ(m_driver->getDeviceType(), 3);  // a general pen, 0x802
  // Reading the type uses it up, so a second call without a new packet finds no device.
  EXPECT_EQ(m_driver->getDeviceType(), kNoTabletDevice);
}

TEST_F(Win32TabletDriverTest, CursorTypesClassify) {
  // 0x080A differs from the general pen 0x0802 only in the bit 0x0008 and is still device 3. The
  // last two types match none of the other classes and become 7.
  const struct {
    uint32_t type;
    int device;
  } cases[] = {{0x0802, 3}, {0x080A, 3}, {0x0902, 4}, {0x0004, 5}, {0x0006, 6},
               {0x4000, 0}, {0xC000, 1}, {0x8000, 2}, {0x0001, 7}, {0x1000, 7}};
  for (const auto& c : cases) {
    auto tablet = std::make_unique<FakeWintabTablet>();
    FakeWintabTablet* raw = tablet.get();
    // Each case's cursor 1 reports the case's type.
    struct Typed : FakeWintabTablet {
      uint32_t t = 0;
      // The cursor number is ignored, so the type under test is reported whichever cursor is asked
      // about.
      bool cursorInfo(uint32_t, uint32_t& type, uint32_t& id) const override {
        type = t;
        id = 1;
        return true;
      }
    };
    auto typed = std::make_unique<Typed>();
    typed->t = c.type;
    raw = typed.get();
    Win32TabletDriver driver(nullptr, std::move(typed));
    ASSERT_TRUE(driver.open(false));
    raw->arrive(packetOf(1, 0, 0));
    driver.processPending([&](const FDeviceMessage& m) { return driver.update(m) != 0; });
    EXPECT_EQ(driver.getDeviceType(), c.device) << std::hex << c.type;
  }
}

// The first tool drives the pointer through the system context; a second one is read through
// the digitizing context, unless it is a pen or eraser arriving while a puck drives.
TEST_F(Win32TabletDriverTest, CursorChangesShareTheTwoContexts) {
  // In the row 0 then 2, the second tool takes over the system context and the first moves to the
  // digitizing one. In 0 then 3, the first tool keeps the system context and 3 is read through the
  // digitizing one.
  const struct {
    uint32_t first, second;
    uint32_t digitizing, system;
  } cases[] = {{1, 0, 0, 1}, {0, 2, 0, 2}, {0, 3, 3, 0}, {1, 2, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    // The driver remembers its cursors, so each case replaces tablet and driver with a fresh pair.
    SetUp();
    ASSERT_TRUE(m_driver->open(false));
    m_tablet->arrive(packetOf(c.first, 100, 100));
    m_tablet->arrive(packetOf(c.second, 200, 200));
    pump();
    EXPECT_EQ(m_driver->getCursor(0), c.digitizing);
    EXPECT_EQ(m_driver->getCursor(1), c.system);
    EXPECT_EQ(m_tablet->systemCursor, c.system);
  }
}

TEST_F(Win32TabletDriverTest, DeactivationForgetsTheCursors) {
  ASSERT_TRUE(m_driver->open(false));
  // Gives the driver a cursor, so that there is something to forget.
  m_tablet->arrive(packetOf(1, 100, 100));
  pump();
  FDeviceMessage activate;
  activate.message = wintab::kActivate;
  activate.wParam = 1;
  // Activation is left unhandled and returns 0. Deactivation, with wParam 0, is handled and sets
  // both contexts to 255, which stands for no cursor.
  EXPECT_EQ(m_driver->update(activate), 0);
  activate.wParam = 0;
  EXPECT_EQ(m_driver->update(activate), 1);
  EXPECT_EQ(m_driver->getCursor(0), 255u);
  EXPECT_EQ(m_driver->getCursor(1), 255u);
}

TEST_F(Win32TabletDriverTest, ZeroExtentsAndMaximaGiveZeroNotNaN) {
  // An extent of 1 leaves a range of 0, and the maxima are 0 too, so a plain division would give
  // NaN or infinity. The values are changed before open, so the driver starts with them.
  wintab::DeviceInfo& info = m_tablet->mutableInfo();
  info.outExtent[0] = 1;
  info.outExtent[1] = 1;
  info.pressureMax = 0;
  info.orientationMax[0] = info.orientationMax[1] = 0;
  ASSERT_TRUE(m_driver->open(false));
  wintab::Packet p = packetOf(1, 5, 5, 300);
  p.tangentPressure = 40;
  p.azimuth = 900;
  m_tablet->arrive(p);
  pump();
  float values[9] = {};
  m_driver->getPositionValues(values[0], values[1], values[2]);
  m_driver->getNormalPressureValues(values[3]);
  m_driver->getTangentPressureValues(values[4]);
  m_driver->getOrientationValues(values[5], values[6], values[7]);
  // NaN is unequal to every number, so this comparison fails on a NaN as well.
  for (float v : values) EXPECT_EQ(v, 0.0f);
}

TEST_F(Win32TabletDriverTest, TangentialPressureIsOverTheNormalMaximum) {
  ASSERT_TRUE(m_driver->open(false));
  wintab::Packet p = packetOf(1, 0, 0);
  // The tangential pressure is divided by the maximum of the normal pressure, so 1023 / 1023 gives
  // 1.0.
  p.tangentPressure = 1023;
  // The button word holds the state in its upper 16 bits and the button number in its lower ones,
  // so this is button 1 with state 2.
  p.buttons = (2u << 16) | 1u;
  m_tablet->arrive(p);
  pump();
  float tangent = 0;
  m_driver->getTangentPressureValues(tangent);
  EXPECT_FLOAT_EQ(tangent, 1.0f);
  uint32_t buttons = 0;
  BUTTONSTATE state = 0;
  m_driver->getButtonsState(buttons, state);
  EXPECT_EQ(buttons, 1u);
  EXPECT_EQ(state, 2);
}

TEST_F(Win32TabletDriverTest, ATabletOfAnotherVendorIsNotUsed) {
  m_tablet->mutableInfo().name = "Huion Tablet Pen";
  EXPECT_FALSE(m_driver->open(false));
  EXPECT_EQ(m_driver->getDescriptor(), -1);
}

TEST_F(Win32TabletDriverTest, ALostTabletClosesTheDriver) {
  ASSERT_TRUE(m_driver->open(false));
  EXPECT_EQ(m_driver->getDescriptor(), 42);
  // The loss is noticed while pending messages are processed, so the driver counts as open until
  // pump runs. After that the descriptor 42 has become -1.
  m_tablet->lost = true;
  pump();
  EXPECT_FALSE(m_driver->isOpened());
  EXPECT_EQ(m_driver->getDescriptor(), -1);
}

TEST(FTabletServerTest, WithoutADriverPressureIsZeroAndAngleOne) {
  // The server is static, so a driver left by an earlier test is removed first.
  FTabletServer::destroy();
  EXPECT_EQ(FTabletServer::getCurrentPressure(), 0.0f);
  EXPECT_EQ(FTabletServer::getCurrentAngle(), 1.0f);
  FDeviceMessage m;
  EXPECT_FALSE(FTabletServer::handleEvent(&m));
  EXPECT_EQ(FTabletServer::getDescriptor(), -1);
}

TEST(FTabletServerTest, BuildKeepsAnOpenedDriverAndHandsItMessages) {
  Preferences registry;
  auto tablet = std::make_unique<FakeWintabTablet>();
  // Kept because the server gets the driver, and the driver the tablet; it may not be used after
  // destroy.
  FakeWintabTablet* raw = tablet.get();
  ASSERT_TRUE(FTabletServer::build(new Win32TabletDriver(nullptr, std::move(tablet))));
  raw->arrive(packetOf(1, 0, 767, 1023));
  // Adds one for each handled message. The callback returns the running total, which is nonzero
  // from the first handled message on.
  int handled = 0;
  EXPECT_TRUE(FTabletServer::processPending(
      [&](const FDeviceMessage& m) { return handled += FTabletServer::handleEvent(&m); }));
  EXPECT_EQ(handled, 2);
  EXPECT_FLOAT_EQ(FTabletServer::getCurrentPressure(), 1.0f);
  EXPECT_FLOAT_EQ(FTabletServer::getCurrentAngle(), 0.0f);
  FTabletServer::destroy();
  EXPECT_EQ(FTabletServer::getTabletDriver(), nullptr);
}

}  // namespace

namespace {

TEST(WintabTest, TabletNamesBeginWithTheVendorInAnyCase) {
  // The name has to start with the whole vendor word: "Waco" is too short, and in "HID Wacom" the
  // word comes too late.
  const struct {
    const char* name;
    bool tablet;
  } cases[] = {{"Wacom Intuos Pro M Pen stylus", true}, {"WACOM ET-0405", true},
               {"wacom", true}, {"Wacom", true}, {"Waco", false}, {"Virtual core XTEST pointer", false},
               {"HID Wacom", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(wintab::isTabletName(c.name), c.tablet) << c.name;
}

TEST(WintabTest, PacketsHoldWholeNumbersInRangeWhateverTheValuators) {
  wintab::Axes axes;
  // These are indexes into the valuators of a case, so the third number of a row is the pressure
  // and the last two are the tilts. The position comes from the root coordinates instead.
  axes.pressure = 2;
  axes.pressureMin = 0;
  axes.pressureMax = 2047;
  axes.tiltX = 3;
  axes.tiltY = 4;
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // Positions are rounded, so 20.6 gives 21, and limited to a million either way. Pressure is held
  // to its range: 5000 gives 2047 and -5 gives 0. Angles are in tenths of a degree: a tilt of 90
  // along x gives azimuth 900 and altitude 900 - 900 = 0, and -45 along y gives altitude 900 - 450
  // = 450. NaN counts as 0.
  const struct {
    double rootX, rootY;
    std::vector<double> valuators;
    int32_t x, y;
    uint32_t pressure;
    int32_t azimuth, altitude;
  } cases[] = {
      {10.4, 20.6, {0, 0, 1024, 0, 0}, 10, 21, 1024, 0, 900},     // upright pen
      {0, 0, {0, 0, 5000, 90, 0}, 0, 0, 2047, 900, 0},            // flat to the right
      {0, 0, {0, 0, -5, 0, -45}, 0, 0, 0, 0, 450},                // towards the top
      {nan, inf, {0, 0, nan, nan, inf}, 0, 1000000, 0, 0, 900},   // garbage
      {-inf, 3, {}, -1000000, 3, 0, 0, 900},                      // no valuators at all
  };
  for (const auto& c : cases) {
    // In the last case the axes name valuators that the empty list does not have. They count as 0,
    // which makes an upright pen without pressure.
    const wintab::Packet p = wintab::makePacket(1, axes, c.rootX, c.rootY, c.valuators);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.normalPressure, c.pressure);
    EXPECT_EQ(p.azimuth, c.azimuth);
    EXPECT_EQ(p.altitude, c.altitude);
  }
}

}  // namespace
