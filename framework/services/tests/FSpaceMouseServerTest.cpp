#include "framework/foundation/CommandManager.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FSpaceMouseServer.h"
#include "framework/services/KeyboardManager.h"
#include "framework/testing/FakeDevices.h"
#include "framework/testing/TestPreferences.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_commands;

// Records every "camera-manager" command as its words joined by blanks.
scw_object* recordCamera(int count, scw_object** words) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + words[i]->text.ToStdString();
  g_commands.push_back(text);
  return nullptr;
}

class KeyRecorder : public KeyboardHandler {
public:
  KeyRecorder() : KeyboardHandler("keys") {}
  bool processKeyboardEvent(wxKeyEvent& key) override {
    codes.push_back(key.GetKeyCode());
    modifiers.push_back(key.GetModifiers());
    return true;
  }
  std::vector<int> codes;
  std::vector<int> modifiers;
};

spaceware::SiEvent motion(std::initializer_list<int32_t> values) {
  spaceware::SiEvent e;
  e.type = spaceware::kMotionEvent;
  int i = 0;
  for (int32_t v : values) e.motion[i++] = v;
  return e;
}

class FSpaceMouseServerTest : public testing::Test {
protected:
  void SetUp() override {
    m_registry = std::make_unique<Preferences>();
    CommandManager::destroy();
    CommandManager::addFunction(&recordCamera, "camera-manager", 0, -1);
    g_commands.clear();
    m_use = m_prefs.add("use-space-mouse", Param::e_bool);
    m_use->setBoolValue(true, nullptr);
    auto device = std::make_unique<FakeSiDevice>();
    m_device = device.get();
    ASSERT_TRUE(FSpaceMouseServer::build(std::move(device)));
  }
  void TearDown() override {
    FSpaceMouseServer::destroy();
    CommandManager::destroy();
  }

  // Offers one event as the device loop does; whether the server consumed it.
  bool offer(const spaceware::SiEvent& event) {
    FDeviceMessage message;
    message.message = FSpaceMouseServer::kEventMessage;
    message.record = &event;
    return FSpaceMouseServer::handleEvent(&message);
  }

  std::unique_ptr<Preferences> m_registry;
  TestPreferences m_prefs;
  Param* m_use = nullptr;
  FakeSiDevice* m_device = nullptr;
};

TEST_F(FSpaceMouseServerTest, FirstNonZeroValueMakesOneCommand) {
  const struct {
    spaceware::SiEvent event;
    bool invert;
    std::string command;
  } cases[] = {
      {motion({0, 0, 0, 10, 5, 0}), false, "camera-manager 'rotate-xy '0.000000 '0.008727"},
      {motion({0, 0, 0, 10, 5, 0}), true, "camera-manager 'rotate-xy '0.000000 '-0.008727"},
      {motion({7, 0, 0, 0, 5, 9}), false, "camera-manager 'rotate-xy '-0.004363 '0.000000"},
      {motion({7, 3, 0, 0, 0, 0}), false, "camera-manager 'pan-xy '7.000000 '0.000000"},
      {motion({0, 3, 8, 0, 0, 0}), false, "camera-manager 'pan-xy '0.000000 '-3.000000"},
  };
  Param* invert = m_prefs.add("invert-mouse", Param::e_bool);
  for (const auto& c : cases) {
    invert->setBoolValue(c.invert, nullptr);
    EXPECT_EQ(FSpaceMouseServer::commandForMotion(c.event.motion, c.invert ? -1 : 1, 0.05, 1),
              c.command);
    g_commands.clear();
    EXPECT_TRUE(offer(c.event));
    EXPECT_EQ(g_commands.size(), 1u);
  }
}

TEST_F(FSpaceMouseServerTest, ZoomFollowsTheTranslationSpeed) {
  m_prefs.add("translation-speed", Param::e_float)->setFloatValue(500, nullptr);
  const spaceware::SiEvent zoom = motion({0, 0, 100, 0, 0, 0});
  EXPECT_EQ(FSpaceMouseServer::commandForMotion(zoom.motion, 1, 0.05, 1),
            "camera-manager 'zoom-in '50.000000 ");
  EXPECT_TRUE(offer(zoom));
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_NE(g_commands[0].find("50.000000"), std::string::npos);
}

TEST_F(FSpaceMouseServerTest, TwistAloneAndRestAreConsumedWithoutCommand) {
  spaceware::SiEvent rest;
  rest.type = spaceware::kZeroEvent;
  EXPECT_TRUE(offer(motion({0, 0, 0, 0, 0, 25})));
  EXPECT_TRUE(offer(rest));
  EXPECT_TRUE(g_commands.empty());
  spaceware::SiEvent unknown;
  unknown.type = 9;
  EXPECT_FALSE(offer(unknown));
}

TEST_F(FSpaceMouseServerTest, SpeedsThatMakeNoFiniteNumberMakeNoCommand) {
  m_prefs.add("rotation-speed", Param::e_float)->setFloatValue(3.0e38f, nullptr);
  EXPECT_TRUE(offer(motion({0, 0, 0, 2000000000, 0, 0})));
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(FSpaceMouseServerTest, ButtonBecomesFunctionKeyWithControlAndShift) {
  KeyRecorder keys;
  KeyboardManager::addKeyboardHandler(&keys);
  spaceware::SpnavRecord press;
  press.type = 2;
  press.press = true;
  press.button = 2;  // the device's button 3
  spaceware::SiEvent button;
  ASSERT_TRUE(spaceware::toSiEvent(press, button));
  EXPECT_TRUE(offer(button));
  press.press = false;
  ASSERT_TRUE(spaceware::toSiEvent(press, button));
  EXPECT_EQ(button.button, spaceware::kNoButton);
  EXPECT_TRUE(offer(button));
  KeyboardManager::removeAllHandlers();
  EXPECT_EQ(keys.codes, std::vector<int>{342});
  ASSERT_EQ(keys.modifiers.size(), 1u);
  EXPECT_EQ(keys.modifiers[0], wxMOD_CONTROL | wxMOD_SHIFT);
}

TEST_F(FSpaceMouseServerTest, SwitchedOffPassesMessagesOn) {
  m_use->setBoolValue(false, nullptr);
  EXPECT_FALSE(offer(motion({0, 0, 0, 10, 0, 0})));
  m_use->setBoolValue(true, nullptr);
  EXPECT_TRUE(offer(motion({0, 0, 0, 10, 0, 0})));
  FDeviceMessage other;
  other.message = 0x7FF0;
  EXPECT_FALSE(FSpaceMouseServer::handleEvent(&other));
  EXPECT_FALSE(FSpaceMouseServer::handleEvent(static_cast<const FDeviceMessage*>(nullptr)));
}

TEST_F(FSpaceMouseServerTest, PendingEventsAreOfferedAndALostDeviceIsClosed) {
  m_device->queue.push_back(motion({0, 0, 0, 10, 0, 0}));
  m_device->queue.push_back(motion({0, 0, 4, 0, 0, 0}));
  int offered = 0;
  auto offerToServer = [&](const FDeviceMessage& m) {
    ++offered;
    return FSpaceMouseServer::handleEvent(&m);
  };
  EXPECT_TRUE(FSpaceMouseServer::processPending(offerToServer));
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(g_commands.size(), 2u);
  EXPECT_EQ(FSpaceMouseServer::getDescriptor(), 43);
  m_device->lost = true;
  EXPECT_FALSE(FSpaceMouseServer::processPending(offerToServer));
  EXPECT_FALSE(FSpaceMouseServer::isBuilt());
  EXPECT_EQ(FSpaceMouseServer::getDescriptor(), -1);
}

TEST(SpnavRecordTest, RecordsBecomeDeviceEvents) {
  const struct {
    int type;
    int32_t x, rz;
    bool press;
    int32_t button;
    bool event;
    int siType, siButton;
  } cases[] = {{1, 5, 0, false, 0, true, spaceware::kMotionEvent, spaceware::kNoButton},
               {1, 0, 0, false, 0, true, spaceware::kZeroEvent, spaceware::kNoButton},
               {1, 0, -3, false, 0, true, spaceware::kMotionEvent, spaceware::kNoButton},
               {2, 0, 0, true, 0, true, spaceware::kButtonEvent, 1},
               {2, 0, 0, false, 4, true, spaceware::kButtonEvent, spaceware::kNoButton},
               {2, 0, 0, true, -1, false, 0, 0},
               {3, 0, 0, false, 0, false, 0, 0}};
  for (const auto& c : cases) {
    spaceware::SpnavRecord r;
    r.type = c.type;
    r.motion[0] = c.x;
    r.motion[5] = c.rz;
    r.press = c.press;
    r.button = c.button;
    spaceware::SiEvent e;
    ASSERT_EQ(spaceware::toSiEvent(r, e), c.event) << c.type;
    if (!c.event) continue;
    EXPECT_EQ(e.type, c.siType);
    EXPECT_EQ(e.button, c.siButton);
  }
}

TEST(FSpaceMouseServerBuildTest, NoPreferenceOrNoDaemonMeansNoDevice) {
  Preferences registry;
  EXPECT_FALSE(FSpaceMouseServer::build(static_cast<void*>(nullptr)));
  TestPreferences prefs;
  prefs.add("use-space-mouse", Param::e_bool)->setBoolValue(true, nullptr);
  // No daemon runs where the tests run: libspnav finds no device.
  EXPECT_FALSE(FSpaceMouseServer::build(static_cast<void*>(nullptr)));
  EXPECT_EQ(FSpaceMouseServer::getDescriptor(), -1);
  FSpaceMouseServer::destroy();
}

}  // namespace
