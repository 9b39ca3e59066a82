// The device loop of the program with a six-axis device whose descriptor is a pipe: what the
// device sends reaches the six-axis server through the loop, and a device whose other end goes
// away stops being watched while the loop runs on.
#include "app/QuadrelApp.h"
#include "framework/foundation/CommandManager.h"
#include "framework/services/FSpaceMouseServer.h"
#include "framework/testing/FakeDevices.h"
#include "framework/testing/TestPreferences.h"
#include "platform/spaceware/SpaceWare.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device that delivers one queued event per byte written into its pipe; the pipe's end of
// stream is the daemon going away.
class PipeDevice : public spaceware::SiDevice {
public:
  explicit PipeDevice(int readEnd) : m_fd(readEnd) { fcntl(m_fd, F_SETFL, O_NONBLOCK); }
  ~PipeDevice() override { close(m_fd); }
  int descriptor() const override { return m_lost ? -1 : m_fd; }
  bool isLost() const override { return m_lost; }
  bool nextEvent(spaceware::SiEvent& event) override {
    char byte = 0;
    const ssize_t n = read(m_fd, &byte, 1);
    if (n == 0) m_lost = true;
    if (n <= 0 || queue.empty()) return false;
    event = queue.front();
    queue.pop_front();
    return true;
  }
  std::deque<spaceware::SiEvent> queue;

private:
  int m_fd;
  bool m_lost = false;
};

// Runs the loop until done answers true, for two seconds at most.
void runUntil(MyEventLoop& loop, const std::function<bool()>& done) {
  wxTimer timer;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (done() || ++ticks > 200) loop.Exit(0);
  });
  timer.Start(10);
  loop.Run();
  timer.Stop();
}

TEST(MyEventLoopTest, SixAxisMotionReachesTheServerAndALostDeviceIsDropped) {
  Preferences registry;
  TestPreferences prefs;
  prefs.add("use-space-mouse", Param::e_bool)->setBoolValue(true, nullptr);
  recordCameraCommandsOnly();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  auto device = std::make_unique<PipeDevice>(ends[0]);
  spaceware::SiEvent motion;
  motion.type = spaceware::kMotionEvent;
  motion.motion[spaceware::kRX] = 10;
  device->queue.push_back(motion);
  ASSERT_TRUE(FSpaceMouseServer::build(std::move(device)));

  {
    MyEventLoop loop;
    EXPECT_FALSE(loop.watchesTablet());
    ASSERT_TRUE(loop.watchesSixAxis());
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    runUntil(loop, [] { return !recordedCameraCommands().empty(); });
    ASSERT_EQ(recordedCameraCommands().size(), 1u);
    EXPECT_EQ(recordedCameraCommands()[0], "rotate-xy 0.000000 0.008727");

    close(ends[1]);
    runUntil(loop, [&] { return !loop.watchesSixAxis(); });
    EXPECT_FALSE(loop.watchesSixAxis());
    EXPECT_FALSE(FSpaceMouseServer::isBuilt());
  }
  FSpaceMouseServer::destroy();
  CommandManager::destroy();
}

}  // namespace
