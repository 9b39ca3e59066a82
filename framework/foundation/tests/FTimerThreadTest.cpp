/*
 * Checks how an FTimer keeps its listeners and hands them events, then how an FThread's peer is
 * built, run and dropped. A recording listener logs each call, so a test can compare order and
 * content once the timer's calls have returned. The thread tests use a subclass whose run sets a
 * flag, and they poll for the end of the work because it finishes on another thread.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FThread.h"
#include "framework/foundation/FTimer.h"
#include "framework/testing/HeldReference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class RecordingTimerListener : public FTimerListener {
public:
  void onDelayElapsed(FTimerEvent& e) override { heard("elapsed", e); }
  void onStart(FTimerEvent& e) override { heard("start", e); }
  void onStop(FTimerEvent& e) override { heard("stop", e); }

  std::vector<std::string> names;
  std::vector<int> delays;

private:
  // Adds to both vectors on each call, so names[i] and delays[i] belong to the same event.
  void heard(const char* name, FTimerEvent& e) {
    names.emplace_back(name);
    delays.push_back(e.getDelay());
  }
};

}  // namespace

TEST(FTimerTest, NewTimerTakesItsDelayTwiceAndRepeats) {
  RecordingTimerListener listener;
  Held<FTimer> timer(50, &listener);
  EXPECT_EQ(timer->getDelay(), 50);
  EXPECT_EQ(timer->getInitialDelay(), 50);
  EXPECT_TRUE(timer->isRepeats());
  EXPECT_FALSE(timer->isRunning());
  EXPECT_EQ(timer->getNumberOfTimerListeners(), 1);
  EXPECT_EQ(timer->getTimerListener(0), &listener);
  // With one listener only index 0 is valid; an index past the end or below zero answers null.
  EXPECT_EQ(timer->getTimerListener(1), nullptr);
  EXPECT_EQ(timer->getTimerListener(-1), nullptr);
  Held<FTimer> none(50, nullptr);
  EXPECT_EQ(none->getNumberOfTimerListeners(), 0);
}

TEST(FTimerTest, StartAndStopTellListenersEvenWithoutAPeer) {
  RecordingTimerListener listener;
  Held<FTimer> timer(100, &listener);
  // Makes the two delays differ, so the record shows which one an event carries: 500 for start,
  // 100 for stop.
  timer->setInitialDelay(500);
  timer->start();
  timer->stop();
  EXPECT_EQ(listener.names, (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(listener.delays, (std::vector<int>{500, 100}));
  EXPECT_FALSE(timer->isRunning());
}

TEST(FTimerTest, ADuplicateListenerHearsTwiceAndIsRemovedWhole) {
  RecordingTimerListener listener;
  RecordingTimerListener other;
  Held<FTimer> timer(10, &listener);
  timer->addTimerListener(&other);
  // The same pointer is taken a second time but null is not, so the list is listener, other,
  // listener: 3 entries.
  timer->addTimerListener(&listener);
  timer->addTimerListener(nullptr);
  EXPECT_EQ(timer->getNumberOfTimerListeners(), 3);
  timer->start();
  EXPECT_EQ(listener.names.size(), 2u);
  EXPECT_EQ(other.names.size(), 1u);
  // One call takes out both entries of this listener, 3 - 2 = 1, and other moves up to index 0.
  timer->removeTimerListener(&listener);
  EXPECT_EQ(timer->getNumberOfTimerListeners(), 1);
  EXPECT_EQ(timer->getTimerListener(0), &other);
}

TEST(FTimerTest, ProcessTimerEventRoutesByType) {
  RecordingTimerListener listener;
  Held<FTimer> timer(10, &listener);
  // Five types leave four records, so at least one type reaches no listener.
  for (int type : {0, 1, 2, 3, 4}) {
    FTimerEvent event(timer.get(), type);
    timer->processTimerEvent(event);
  }
  EXPECT_EQ(listener.names, (std::vector<std::string>{"elapsed", "elapsed", "start", "stop"}));
}

// A listener that stops listening from its own call does not disturb the others.
TEST(FTimerTest, AListenerMayRemoveItselfWhileHearing) {
  // Changes the timer's list from inside the call, while the timer is still telling its listeners.
  struct Leaving : FTimerListener {
    FTimer* timer = nullptr;
    int heard = 0;
    void onStart(FTimerEvent&) override {
      ++heard;
      timer->removeTimerListener(this);
    }
  } leaving;
  RecordingTimerListener staying;
  Held<FTimer> timer(10, &leaving);
  // The timer wants its listener at construction, so the way back is filled in afterwards, and
  // before start, because onStart dereferences it.
  leaving.timer = timer.get();
  timer->addTimerListener(&staying);
  timer->start();
  timer->start();
  EXPECT_EQ(leaving.heard, 1);
  EXPECT_EQ(staying.names.size(), 2u);
}

namespace {

class CountingThread : public FThread {
public:
  void run() override { ran.store(true); }
  // Written by the worker thread and read by the test's thread, hence atomic.
  std::atomic<bool> ran{false};
};

}  // namespace

TEST(FThreadTest, AnUnbuiltThreadHasTheDefaultPriorityAndDoesNotStart) {
  Held<CountingThread> thread;
  EXPECT_EQ(thread->getPriority(), 50);
  // Without a peer the new priority is not kept: 80 is lost and 50 still answers.
  thread->setPriority(80);
  EXPECT_EQ(thread->getPriority(), 50);
  thread->start();
  EXPECT_FALSE(thread->isStarted());
}

TEST(FThreadTest, TheWorkRunsOnItsOwnThreadAndThePeerGoesWhenItEnds) {
  Held<CountingThread> thread;
  thread->build();
  ASSERT_TRUE(thread->hasPeer());
  thread->setPriority(60);
  EXPECT_EQ(thread->getPriority(), 60);
  EXPECT_FALSE(thread->ran.load());
  thread->start();
  EXPECT_TRUE(thread->isStarted());
  // Waits at most 400 times 5 ms, about two seconds, so a thread that never ends fails the checks
  // below instead of hanging the test.
  for (int i = 0; i < 400 && thread->hasPeer(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(thread->ran.load());
  EXPECT_FALSE(thread->hasPeer());
  // The 60 went with the peer, so the default answers again.
  EXPECT_EQ(thread->getPriority(), 50);
}

TEST(FThreadTest, ABuiltThreadThatNeverRanGoesWithItsObject) {
  Held<CountingThread> thread;
  thread->build();
  thread->build();  // the first peer, never run, is deleted
  EXPECT_TRUE(thread->hasPeer());
}
