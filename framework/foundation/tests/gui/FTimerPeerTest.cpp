/*
 * Runs timers on the real event loop and compares the types and delays of their elapses with the
 * expected lists. The recorder collects what the listener is told, and HeldTimer keeps the timer
 * referenced for the length of a test. Delays and repetition are set before build() makes the
 * toolkit object, then start() runs it while the test pumps events.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FTimer.h"
#include "framework/testing/EventPump.h"
#include "framework/widgets/FTimerWx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ElapseRecorder : public FTimerListener {
public:
  void onDelayElapsed(FTimerEvent& e) override {
    types.push_back(e.getType());
    delays.push_back(e.getDelay());
    // Stopping from inside the callback ends the run at an exact count; 0 leaves the timer
    // running.
    if (stopAfter > 0 && static_cast<int>(types.size()) == stopAfter) e.getTimerSource()->stop();
  }
  std::vector<int> types;
  std::vector<int> delays;
  int stopAfter = 0;
};

struct HeldTimer {
  // Declared after the recorder in the tests, so the reference is given up before the listener is
  // destroyed.
  explicit HeldTimer(FTimerListener* l, int delay) : timer(new FTimer(delay, l)) { timer->ref(); }
  ~HeldTimer() { timer->unref(); }
  FTimer* timer;
};

}  // namespace

TEST(FTimerPeerTest, FirstElapseIsTypeZeroThenTheDelayRepeats) {
  ElapseRecorder recorder;
  recorder.stopAfter = 4;
  HeldTimer held(&recorder, 30);
  held.timer->setInitialDelay(120);
  held.timer->build();
  ASSERT_NE(dynamic_cast<FTimerWx*>(held.timer->getWxObject()), nullptr);
  held.timer->start();
  EXPECT_TRUE(held.timer->isRunning());
  pumpEvents(3000, [&] { return recorder.types.size() >= 4; });
  ASSERT_EQ(recorder.types.size(), 4u);
  EXPECT_EQ(recorder.types, (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(recorder.delays, (std::vector<int>{120, 30, 30, 30}));
  EXPECT_FALSE(held.timer->isRunning());
}

TEST(FTimerPeerTest, AOneShotTimerElapsesOnceMoreAfterItsFirstElapse) {
  ElapseRecorder recorder;
  HeldTimer held(&recorder, 30);
  held.timer->setInitialDelay(60);
  held.timer->setRepeats(false);
  held.timer->build();
  held.timer->start();
  // The elapses are due at about 60 and 90 ms; the remaining time would show a third.
  pumpEvents(600);
  EXPECT_EQ(recorder.types, (std::vector<int>{0, 1}));
  EXPECT_FALSE(held.timer->isRunning());
}

// As FTimer(d, listener) makes it: every elapse equals the initial delay, so every one is the
// first again, one-shot restarted, until a listener stops it.
TEST(FTimerPeerTest, AOneShotTimerWithEqualDelaysRestartsUntilStopped) {
  ElapseRecorder recorder;
  recorder.stopAfter = 3;
  HeldTimer held(&recorder, 25);
  held.timer->setRepeats(false);
  held.timer->build();
  held.timer->start();
  pumpEvents(2000, [&] { return recorder.types.size() >= 3; });
  // Six more delays of 25 ms, in which a timer still running would add elapses.
  pumpEvents(150);
  EXPECT_EQ(recorder.types, (std::vector<int>{0, 0, 0}));
}
