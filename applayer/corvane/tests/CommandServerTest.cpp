/*
 * Checks that a command added through VpCommandServer can be found in FCommandServer, and that the
 * authorised scope decides which names isAuthorized accepts. The fixture builds FCommandServer
 * before each test, as adding a command needs it.
 */
#include "framework/foundation/FCommand.h"
#include "framework/services/FCommandManager.h"
#include "applayer/corvane/VpCommandServer.h"

#include <gtest/gtest.h>

namespace {

class CommandServerTest : public ::testing::Test {
protected:
  void SetUp() override { FCommandServer::build(); }
  void TearDown() override {
    VpCommandServer::clear();
    FCommandServer::destroy();
  }
};

}  // namespace

TEST_F(CommandServerTest, CommandsAreFiledWithTheirScopes) {
  FCommand* command = VpCommandServer::addCommand("incr-smoothing", "(tool-manager 'set-call-mode 'incr-range)\n(smooth-mesh-tool)",
                                                  "sub-menu-vertex-modeling", "incr-smoothing-n",
                                                  "incr-smoothing-help", 312, 0, 2);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(FCommandServer::getCommand("incr-smoothing"), command);
  EXPECT_EQ(command->getHelpId(), "incr-smoothing-help");
  ASSERT_NE(VpCommandServer::addCommand("every-scope", "(a)", "g", "", "", -1, 0, -1), nullptr);
  // The expected values follow a bit test of the authorised scope against the command's own: 7 & 2
  // is 2, so smoothing passes, while 1 & 2 is 0. A scope of -1 has every bit set and fails only
  // against 0.
  struct Case {
    int32_t authorised;
    bool smoothing;
    bool everyScope;
  } cases[] = {{-1, true, true}, {7, true, true}, {1, false, true}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.authorised);
    VpCommandServer::setAutorizedScope(c.authorised);
    EXPECT_EQ(VpCommandServer::getAutorizedScope(), c.authorised);
    EXPECT_EQ(VpCommandServer::isAuthorized("incr-smoothing"), c.smoothing);
    EXPECT_EQ(VpCommandServer::isAuthorized("every-scope"), c.everyScope);
    // A name never added here passes even at scope 0.
    EXPECT_TRUE(VpCommandServer::isAuthorized("filed-elsewhere"));
  }
}

TEST_F(CommandServerTest, WithoutACommandManagerNothingIsFiled) {
  // TearDown clears and destroys again after this, so both calls must tolerate an absent manager.
  FCommandServer::destroy();
  EXPECT_EQ(VpCommandServer::addCommand("c", "(c)", "g", "", "", -1, 0, 1), nullptr);
  // Scope 2 shares no bit with the requested 1, so a filed "c" would be refused.
  VpCommandServer::setAutorizedScope(2);
  EXPECT_TRUE(VpCommandServer::isAuthorized("c"));
}
