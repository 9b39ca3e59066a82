/*
 * Checks that the workspace server hands out the pointers the application stored in its slots,
 * null until then, and that Framework reads its preferences and tool database from those same
 * slots.
 */
#include "framework/foundation/Framework.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/testing/TestWorkspaceServer.h"

#include <gtest/gtest.h>

// Holds only while no earlier test has left a pointer behind, since the slots outlast a single
// test.
TEST(FWorkspaceServerTest, EverySlotIsEmptyUntilTheApplicationFillsIt) {
  EXPECT_EQ(FWorkspaceServer::getMainFrame(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentWorkspaceManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentWorkspaceView(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentToolManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentToolDB(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentPreferenceManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentCommandManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentSignalManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentComponentManager(), nullptr);
  EXPECT_EQ(FWorkspaceServer::getCurrentTooltipManager(), nullptr);
  EXPECT_EQ(Framework::getPreferences(), nullptr);
  EXPECT_EQ(Framework::getToolDatabase(), nullptr);
}

TEST(FWorkspaceServerTest, FrameworkReadsTheSlotsTheApplicationSets) {
  // Only the address matters: nothing is called through these.
  int toolDatabase = 0, preferences = 0, frame = 0;
  // The casts turn addresses of local ints into distinct pointers, enough to tell the slots apart
  // without building real objects.
  TestWorkspaceServer::setCurrentToolDB(reinterpret_cast<ToolDatabase*>(&toolDatabase));
  TestWorkspaceServer::setCurrentPreferenceManager(reinterpret_cast<Preferences*>(&preferences));
  FWorkspaceServer::setMainFrame(reinterpret_cast<FFrame*>(&frame));
  EXPECT_EQ(Framework::getToolDatabase(), reinterpret_cast<ToolDatabase*>(&toolDatabase));
  EXPECT_EQ(Framework::getPreferences(), reinterpret_cast<Preferences*>(&preferences));
  EXPECT_EQ(FWorkspaceServer::getMainFrame(), reinterpret_cast<FFrame*>(&frame));
  // The slots would otherwise keep addresses of locals that end with this test, and the test for
  // empty slots would fail if it ran afterwards.
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  TestWorkspaceServer::setCurrentPreferenceManager(nullptr);
  FWorkspaceServer::setMainFrame(nullptr);
}
