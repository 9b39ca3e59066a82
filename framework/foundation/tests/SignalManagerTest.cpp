/*
 * Checks how the static signal functions reach the current SignalManager, and how nested
 * suppression and nested 3D drawing are counted. Test managers write tagged entries to one shared
 * journal, which the tests compare as a whole, so missing, extra and misordered signals all fail.
 * The draw depth is kept apart from signalling: it changes with no manager set and while signals
 * are suppressed.
 */
#include "framework/foundation/Framework.h"
#include "framework/foundation/SignalManager.h"
#include "framework/testing/TestWorkspaceServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingSignalManager : public SignalManager {
public:
  explicit RecordingSignalManager(const char* tag) : m_tag(tag) {}

  void onBeforeExit() override { record("beforeExit"); }
  void onToolPushed(Tool*) override { record("toolPushed"); }
  void onBeforeReplaceTool(Tool*, Tool*) override { record("beforeReplace"); }
  void onBeginBusyCursor() override { record("beginBusy"); }
  void onBeforeDraw3D() override { record("beforeDraw3D"); }
  void onAfterDraw3D() override { record("afterDraw3D"); }

  // Shared by all recording managers, so the order of signals across two of them is visible; the
  // tag tells which one was called.
  static std::vector<std::string> journal;

private:
  void record(const char* what) { journal.push_back(m_tag + ":" + what); }
  std::string m_tag;
};

std::vector<std::string> RecordingSignalManager::journal;

class SignalManagerTest : public ::testing::Test {
protected:
  void SetUp() override { RecordingSignalManager::journal.clear(); }
  void TearDown() override {
    // The test's manager was a local and is already gone, so it is detached before endDraw3D can
    // signal it. The loop then brings the static draw depth back to zero if a test stopped
    // halfway.
    TestWorkspaceServer::setCurrentSignalManager(nullptr);
    while (SignalManager::isInDraw3D()) SignalManager::endDraw3D();
  }
  const std::vector<std::string>& journal() { return RecordingSignalManager::journal; }
};

}  // namespace

TEST_F(SignalManagerTest, SignalsReachTheManagerOfThatMoment) {
  RecordingSignalManager first("first"), second("second");
  SignalManager::signalBeforeExit();  // no manager: nothing happens
  TestWorkspaceServer::setCurrentSignalManager(&first);
  EXPECT_EQ(Framework::getSignalManager(), &first);
  SignalManager::signalToolPushed(nullptr);
  TestWorkspaceServer::setCurrentSignalManager(&second);
  // The receiver is looked up at the time of the call, so "first" hears nothing more once "second"
  // is set.
  SignalManager::signalBeforeReplaceTool(nullptr, nullptr);
  SignalManager::signalBeginBusyCursor();
  EXPECT_EQ(journal(), (std::vector<std::string>{"first:toolPushed", "second:beforeReplace",
                                                 "second:beginBusy"}));
}

TEST_F(SignalManagerTest, SuppressionCountsNestedCalls) {
  RecordingSignalManager manager("m");
  TestWorkspaceServer::setCurrentSignalManager(&manager);
  SignalManager::startDoNotSignal();
  SignalManager::startDoNotSignal();
  // Two starts and one end leave one suppression open, so the next signal is still swallowed.
  SignalManager::endDoNotSignal();
  SignalManager::signalBeforeExit();
  EXPECT_TRUE(journal().empty());
  SignalManager::endDoNotSignal();
  SignalManager::signalBeforeExit();
  // A single entry: the signal swallowed earlier is dropped, not delivered later.
  EXPECT_EQ(journal(), (std::vector<std::string>{"m:beforeExit"}));
}

TEST_F(SignalManagerTest, OnlyTheOutermostDrawBracketIsSignalled) {
  RecordingSignalManager manager("m");
  TestWorkspaceServer::setCurrentSignalManager(&manager);
  // The depth runs 1, 2, 1, 0; signals go out on the step from 0 to 1 and on the step from 1 to 0.
  SignalManager::startDraw3D();
  SignalManager::startDraw3D();
  SignalManager::endDraw3D();
  EXPECT_TRUE(SignalManager::isInDraw3D());
  SignalManager::endDraw3D();
  EXPECT_FALSE(SignalManager::isInDraw3D());
  EXPECT_EQ(journal(), (std::vector<std::string>{"m:beforeDraw3D", "m:afterDraw3D"}));
}

TEST_F(SignalManagerTest, DrawBracketCountsWithoutAManager) {
  SignalManager::startDraw3D();
  EXPECT_TRUE(SignalManager::isInDraw3D());
  // Set inside an open bracket, so this manager was not there for the start.
  RecordingSignalManager manager("m");
  TestWorkspaceServer::setCurrentSignalManager(&manager);
  // Each end is tested on its own: this one is signalled though its start was not.
  SignalManager::endDraw3D();
  EXPECT_FALSE(SignalManager::isInDraw3D());
  EXPECT_EQ(journal(), (std::vector<std::string>{"m:afterDraw3D"}));
}

TEST_F(SignalManagerTest, SuppressedStartThenSignalledEnd) {
  RecordingSignalManager manager("m");
  TestWorkspaceServer::setCurrentSignalManager(&manager);
  SignalManager::startDoNotSignal();
  // The start still raises the depth to 1 although its signal is swallowed. The end comes after
  // suppression and is signalled, so a manager must cope with an afterDraw3D that had no
  // beforeDraw3D.
  SignalManager::startDraw3D();
  SignalManager::endDoNotSignal();
  SignalManager::endDraw3D();
  EXPECT_EQ(journal(), (std::vector<std::string>{"m:afterDraw3D"}));
}
