/*
 * Feeds made-up motions, button presses and raw daemon records to the space mouse server and
 * checks the camera commands and key codes that come out. The fixture gives the server a fake
 * device and either offers events straight to handleEvent or queues them on the device for
 * processPending to fetch. The last test goes through libspnav instead, with a thread playing the
 * daemon on a Unix socket. The server, the command manager and the keyboard chain are reached
 * through static calls, so a test has to empty them again before the next one starts.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FSpaceMouseServer.h"
#include "framework/services/KeyboardManager.h"
#include "framework/testing/FakeDevices.h"
#include "framework/testing/TestPreferences.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both lists grow together, so one index describes one key event. Returning true reports the key
// as handled.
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

// The callers pass six values: the translations X, Y, Z, then the rotations RX, RY, RZ.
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
    recordCameraCommandsOnly();
    m_use = m_prefs.add("use-space-mouse", Param::e_bool);
    m_use->setBoolValue(true, nullptr);
    auto device = std::make_unique<FakeSiDevice>();
    // Taken before the move, which leaves the unique_ptr empty.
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
    // The message only points at the event, so the event has to live until handleEvent returns.
    message.record = &event;
    return FSpaceMouseServer::handleEvent(&message);
  }

  // Declared before m_prefs and so destroyed after it, since members go in reverse order.
  std::unique_ptr<Preferences> m_registry;
  TestPreferences m_prefs;
  Param* m_use = nullptr;
  // Borrowed: the device itself was moved into the server, so this must not be used once the
  // server has let it go.
  FakeSiDevice* m_device = nullptr;
};

// The rotations come before the translations, and the first value that is not zero decides alone.
// RX 10 at a rotation speed of 0.05 is 0.5 degrees, or 0.008727 radians, and the RY 5 beside it is
// dropped; inversion flips the sign. RY 5 gives -0.004363 although X is 7. Without rotation, X 7
// at a translation speed of 1 pans by 7 and Y 3 is dropped.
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
    // The direct call gets the sign as an argument, but an offered event carries none, so the
    // preference has to be set as well.
    invert->setBoolValue(c.invert, nullptr);
    EXPECT_EQ(FSpaceMouseServer::commandForMotion(c.event.motion, c.invert ? -1 : 1, 0.05, 1),
              c.command);
    // Emptied each round, so that the count of one belongs to this case alone.
    recordedCameraCommands().clear();
    EXPECT_TRUE(offer(c.event));
    EXPECT_EQ(recordedCameraCommands().size(), 1u);
  }
}

// Z 100 zooms by 50 when the translation speed argument is 1. The preference has another scale:
// set to 500, it has to lead to 50.000000 in the command too.
TEST_F(FSpaceMouseServerTest, ZoomFollowsTheTranslationSpeed) {
  m_prefs.add("translation-speed", Param::e_float)->setFloatValue(500, nullptr);
  const spaceware::SiEvent zoom = motion({0, 0, 100, 0, 0, 0});
  EXPECT_EQ(FSpaceMouseServer::commandForMotion(zoom.motion, 1, 0.05, 1),
            "camera-manager 'zoom-in '50.000000 ");
  EXPECT_TRUE(offer(zoom));
  ASSERT_EQ(recordedCameraCommands().size(), 1u);
  EXPECT_NE(recordedCameraCommands()[0].find("50.000000"), std::string::npos);
}

// RZ has no camera command, so 25 there is swallowed silently, as is the zero event of a released
// cap. An event type the server does not know is refused instead, which leaves it to others.
TEST_F(FSpaceMouseServerTest, TwistAloneAndRestAreConsumedWithoutCommand) {
  spaceware::SiEvent rest;
  rest.type = spaceware::kZeroEvent;
  EXPECT_TRUE(offer(motion({0, 0, 0, 0, 0, 25})));
  EXPECT_TRUE(offer(rest));
  EXPECT_TRUE(recordedCameraCommands().empty());
  spaceware::SiEvent unknown;
  unknown.type = 9;
  EXPECT_FALSE(offer(unknown));
}

// 2e9 times 3.0e38 is 6e47, far above the largest float of about 3.4e38. The event still counts as
// consumed, but no command with an infinite angle may go out.
TEST_F(FSpaceMouseServerTest, SpeedsThatMakeNoFiniteNumberMakeNoCommand) {
  m_prefs.add("rotation-speed", Param::e_float)->setFloatValue(3.0e38f, nullptr);
  EXPECT_TRUE(offer(motion({0, 0, 0, 2000000000, 0, 0})));
  EXPECT_TRUE(recordedCameraCommands().empty());
}

// Record buttons count from 0 and device buttons from 1, so 2 becomes button 3 and then key code
// 342, which is WXK_F3.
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
  // The release is consumed too but carries no button, so the recorder must still hold a single
  // key afterwards.
  press.press = false;
  ASSERT_TRUE(spaceware::toSiEvent(press, button));
  EXPECT_EQ(button.button, spaceware::kNoButton);
  EXPECT_TRUE(offer(button));
  KeyboardManager::removeAllHandlers();
  EXPECT_EQ(keys.codes, std::vector<int>{342});
  ASSERT_EQ(keys.modifiers.size(), 1u);
  EXPECT_EQ(keys.modifiers[0], wxMOD_CONTROL | wxMOD_SHIFT);
}

// The preference counts for each event and not just at build time: the same motion is refused,
// then taken, with no rebuild between. Messages of another kind and a null message are refused
// even while it is on.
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

// One call drains the whole queue, here two events, and returns true while the device lives. Once
// the device is lost the call returns false and has already closed the server, so the descriptor
// reads -1.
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
  EXPECT_EQ(recordedCameraCommands().size(), 2u);
  EXPECT_EQ(FSpaceMouseServer::getDescriptor(), 43);
  m_device->lost = true;
  EXPECT_FALSE(FSpaceMouseServer::processPending(offerToServer));
  EXPECT_FALSE(FSpaceMouseServer::isBuilt());
  EXPECT_EQ(FSpaceMouseServer::getDescriptor(), -1);
}

// A type 1 record is a motion if a value differs from zero, and otherwise a zero event. In type 2,
// pressed button 0 becomes 1, while a release becomes kNoButton whatever its number. A negative
// button or another type yields no event.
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
    // A refused record promises nothing about e, so the zeros in those rows are fillers that are
    // not compared.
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


// A daemon of our own on a socket that libspnav is pointed at (SPNAV_SOCKET): it answers no
// protocol request (libspnav waits 300 ms for an answer, then speaks the first protocol, eight
// 32-bit values an event), sends the records it is given 1.5 s after the client's request, well
// after libspnav stopped waiting, then closes.
class FakeSpnavDaemon {
public:
  explicit FakeSpnavDaemon(std::vector<int32_t> records) : m_records(std::move(records)) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/quadrel-spnav-XXXXXX";
    m_folder = mkdtemp(folder) ? folder : "";
    m_path = m_folder + "/spnav.sock";
    m_listen = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", m_path.c_str());
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 1);
    // Started last, when the socket already listens, so accept has something to wait on and a
    // client can connect as soon as the constructor returns.
    m_thread = std::thread([this] { serve(); });
  }
  // The shutdown wakes a thread still waiting in accept; without it the join could wait forever.
  // The socket file goes before its folder because rmdir removes empty folders only.
  ~FakeSpnavDaemon() {
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    m_thread.join();
    ::unlink(m_path.c_str());
    ::rmdir(m_folder.c_str());
  }
  const std::string& path() const { return m_path; }
  // Atomic because the daemon's thread sets it while the test's thread reads it.
  std::atomic<bool> closed{false};

private:
  // Serves a single client and then ends. The request is read but not looked at.
  void serve() {
    const int c = ::accept(m_listen, nullptr, nullptr);
    if (c < 0) return;
    char request[64];
    ::recv(c, request, sizeof request, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::send(c, m_records.data(), m_records.size() * sizeof(int32_t), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Told before the close: the client sees the end of the connection as soon as it happens
    // and may look at the flag before this thread runs again.
    closed = true;
    ::close(c);
  }

  std::vector<int32_t> m_records;
  std::string m_folder, m_path;
  int m_listen = -1;
  std::thread m_thread;
};

TEST(SpnavDeviceTest, DaemonEventsArriveAndItsEndDropsTheDevice) {
  // A motion (RX 10, RY 5), the press of button 2 (the device's third), a record of an unknown
  // kind (garbage), then the end of the connection.
  FakeSpnavDaemon daemon({0, 0, 0, 0, 10, 5, 0, 16, 1, 2, 0, 0, 0, 0, 0, 0, 77, -5, 9, 9, 9, 9, 9, 9});
  // Has to be set before the build, where libspnav connects.
  setenv("SPNAV_SOCKET", daemon.path().c_str(), 1);
  Preferences registry;
  TestPreferences prefs;
  prefs.add("use-space-mouse", Param::e_bool)->setBoolValue(true, nullptr);
  recordCameraCommandsOnly();
  KeyRecorder keys;
  KeyboardManager::addKeyboardHandler(&keys);

  const bool built = FSpaceMouseServer::build(static_cast<void*>(nullptr));
  // Cleared before the assertion, which would leave the test on failure and let later tests look
  // for this socket.
  unsetenv("SPNAV_SOCKET");
  ASSERT_TRUE(built);
  const int fd = FSpaceMouseServer::getDescriptor();
  ASSERT_GE(fd, 0);
  auto offer = [](const FDeviceMessage& m) { return FSpaceMouseServer::handleEvent(&m); };
  // As the loop does: read whenever the descriptor is ready, until the device is gone (bounded).
  bool alive = true;
  // At most 200 waits of 50 ms, about 10 s, while the daemon is done after roughly 1.6 s. The loop
  // stops as soon as processPending returns false, because fd is then closed and must not be
  // polled again.
  for (int i = 0; i < 200 && alive; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) alive = FSpaceMouseServer::processPending(offer);
  }
  EXPECT_FALSE(alive);
  EXPECT_TRUE(daemon.closed);
  EXPECT_FALSE(FSpaceMouseServer::isBuilt());
  // The recorded form lacks the camera-manager prefix and the quotes that commandForMotion
  // returns. The garbage record adds neither a command nor a key.
  EXPECT_EQ(recordedCameraCommands(), std::vector<std::string>{"rotate-xy 0.000000 0.008727"});
  EXPECT_EQ(keys.codes, std::vector<int>{342});
  KeyboardManager::removeAllHandlers();
  FSpaceMouseServer::destroy();
  CommandManager::destroy();
}

}  // namespace
