/*
 * Pins down which notifications the action server sends as its depth changes, including calls made
 * from inside a notification. A listener writes each event into a log that the tests compare with
 * expected strings, and its hook lets a test start actions or change the listeners at a chosen
 * moment. The depth is static and outlives a test, so each test has to balance its starts and
 * ends; TearDown checks this.
 */
#include "kernel/KActionServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Logs each notification as "<moment>:<type>/<depth>" and runs an optional hook in it.
class LoggingActionListener : public KActionListener {
public:
  explicit LoggingActionListener(std::vector<std::string>* log, std::string name = "")
      : m_log(log), m_name(std::move(name)) {}

  void onBeforeStartAction(KActionEvent& e) override { note("beforeStart", e); }
  void onAfterStartAction(KActionEvent& e) override { note("afterStart", e); }
  void onBeforeEndAction(KActionEvent& e) override { note("beforeEnd", e); }
  void onAfterEndAction(KActionEvent& e) override { note("afterEnd", e); }

  // Called after the entry is logged, with the bare moment: "beforeEnd", without the listener's
  // name, type or depth.
  std::function<void(const std::string&)> hook;

private:
  void note(const std::string& moment, KActionEvent& e) {
    m_log->push_back(m_name + moment + ":" + std::to_string(e.getActionType()) + "/" +
                     std::to_string(e.getActionDepth()));
    if (hook) hook(moment);
  }

  std::vector<std::string>* m_log;
  std::string m_name;
};

class KActionServerTest : public testing::Test {
protected:
  void SetUp() override { KActionServer::addActionListener(&m_listener); }
  void TearDown() override {
    // Unregisters before the assertion, because a failing ASSERT returns at once and the server
    // would keep a pointer to the destroyed fixture.
    KActionServer::removeActionListener(&m_listener);
    ASSERT_EQ(KActionServer::getActionDepth(), 0);
  }

  std::vector<std::string> m_log;
  LoggingActionListener m_listener{&m_log};
};

// The log of one complete outermost action. The depth is still 0 in beforeStart, and the afterEnd
// event still carries 1.
const std::vector<std::string> kOneAction = {"beforeStart:0/0", "afterStart:1/1", "beforeEnd:2/1", "afterEnd:3/1"};

}  // namespace

TEST_F(KActionServerTest, NestedActionsNotifyOnlyTheOutermost) {
  KActionServer::startAction();
  EXPECT_TRUE(KActionServer::isInAction());
  KActionServer::startAction();
  EXPECT_EQ(KActionServer::getActionDepth(), 2);
  KActionServer::endAction();
  EXPECT_TRUE(KActionServer::isInAction());
  KActionServer::endAction();
  EXPECT_FALSE(KActionServer::isInAction());
  EXPECT_EQ(m_log, kOneAction);
}

TEST_F(KActionServerTest, NestedContextsBracketOneAction) {
  {
    KActionContext outer;
    { KActionContext inner; }
    // Only the outer start has been logged; opening and closing the inner context added nothing.
    EXPECT_EQ(m_log.size(), 2u);
  }
  EXPECT_EQ(m_log, kOneAction);
}

TEST_F(KActionServerTest, ListenerRemovedBeforeEndMissesAfterEnd) {
  std::vector<std::string> otherLog;
  LoggingActionListener other(&otherLog, "other-");
  KActionServer::addActionListener(&other);
  m_listener.hook = [&](const std::string& moment) {
    // m_listener was registered first and is notified first, so the removal takes effect within
    // the running notification: the other listener misses beforeEnd as well as afterEnd. It also
    // unregisters the local listener before its lifetime ends.
    if (moment == "beforeEnd") KActionServer::removeActionListener(&other);
  };
  KActionServer::startAction();
  KActionServer::endAction();
  EXPECT_EQ(otherLog, (std::vector<std::string>{"other-beforeStart:0/0", "other-afterStart:1/1"}));
  EXPECT_EQ(m_log, kOneAction);
}

TEST_F(KActionServerTest, ListenerAddedDuringANotificationWaitsForTheNext) {
  std::vector<std::string> otherLog;
  LoggingActionListener other(&otherLog, "other-");
  m_listener.hook = [&](const std::string& moment) {
    if (moment == "beforeStart") KActionServer::addActionListener(&other);
  };
  KActionServer::startAction();
  KActionServer::endAction();
  // The listener is a local object and must be unregistered before it goes out of scope.
  KActionServer::removeActionListener(&other);
  EXPECT_EQ(otherLog, (std::vector<std::string>{"other-afterStart:1/1", "other-beforeEnd:2/1", "other-afterEnd:3/1"}));
}

// The nested start made inside onBeforeStartAction sees depth 0 and notifies in full; the outer
// start then finds depth 2 and skips onAfterStartAction.
TEST_F(KActionServerTest, StartInsideBeforeStartSkipsAfterStart) {
  bool done = false;
  m_listener.hook = [&done](const std::string& moment) {
    if (moment != "beforeStart" || done) return;
    // Set before the nested start, which triggers beforeStart again at depth 0; otherwise the hook
    // would recurse without end.
    done = true;
    KActionServer::startAction();
  };
  KActionServer::startAction();
  EXPECT_EQ(KActionServer::getActionDepth(), 2);
  EXPECT_EQ(m_log, (std::vector<std::string>{"beforeStart:0/0", "beforeStart:0/0", "afterStart:1/1"}));
  // Two starts were made, one by the test and one by the hook, so two ends bring the depth back to
  // 0.
  KActionServer::endAction();
  KActionServer::endAction();
}

TEST_F(KActionServerTest, StartInsideBeforeEndSkipsAfterEnd) {
  KActionServer::startAction();
  bool done = false;
  m_listener.hook = [&done](const std::string& moment) {
    if (moment != "beforeEnd" || done) return;
    done = true;
    KActionServer::startAction();  // depth 1 -> 2, silent
  };
  // beforeEnd is sent at depth 1, the hook raises it to 2, and this end lowers it to 1. As the
  // action is still open, afterEnd is not sent.
  KActionServer::endAction();
  EXPECT_EQ(KActionServer::getActionDepth(), 1);
  EXPECT_EQ(m_log, (std::vector<std::string>{"beforeStart:0/0", "afterStart:1/1", "beforeEnd:2/1"}));
  KActionServer::endAction();
  EXPECT_EQ(m_log.back(), "afterEnd:3/1");
  // Three entries from before, plus a second beforeEnd and the afterEnd of the closing call.
  EXPECT_EQ(m_log.size(), 5u);
}

TEST_F(KActionServerTest, UnbalancedEndFiresNothingUntilBalanced) {
  KActionServer::endAction();
  EXPECT_EQ(KActionServer::getActionDepth(), -1);
  EXPECT_FALSE(KActionServer::isInAction());
  // Raises the depth from -1 to 0, which opens no action; the next start goes from 0 to 1 and
  // notifies.
  KActionServer::startAction();
  EXPECT_TRUE(m_log.empty());
  KActionServer::startAction();
  KActionServer::endAction();
  EXPECT_EQ(m_log, kOneAction);
}

// Uses no fixture, so the logging listener is not registered. Adding null must leave starting and
// ending usable.
TEST(KActionServerNoListenerTest, OnlyTheDepthChanges) {
  KActionServer::addActionListener(nullptr);
  KActionServer::startAction();
  EXPECT_EQ(KActionServer::getActionDepth(), 1);
  KActionServer::endAction();
  EXPECT_EQ(KActionServer::getActionDepth(), 0);
}
