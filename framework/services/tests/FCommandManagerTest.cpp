#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/services/FCommandManager.h"

#include <gtest/gtest.h>

class FCommandManagerTest : public ::testing::Test {
protected:
  void SetUp() override { FCommandServer::build(); }
  void TearDown() override { FCommandServer::destroy(); }
};

TEST_F(FCommandManagerTest, WithoutAManagerNoCommandIsMade) {
  FCommandServer::destroy();
  EXPECT_EQ(FCommandServer::addCommand("c", "(c)", "g", "", "", -1, 0, false), nullptr);
  EXPECT_FALSE(FCommandServer::execute("c"));
}

TEST_F(FCommandManagerTest, CommandsGoIntoGroupsOfTheToolsFamily) {
  FCommand* first = FCommandServer::addCommand("cut", "(cut)", "edit", "cut-n", "cut-help", -1, 0,
                                               true);
  ASSERT_NE(first, nullptr);
  FCommandServer::addCommand("paste", "(paste)", "edit", "", "", -1, 0, false);
  FCommandManager* manager = FCommandServer::getCommandManager();
  EXPECT_EQ(manager->getNumberOfFamilies(), 1);
  FObjectGroup* family = manager->getFamily("menu-tools");
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->getNumberOfObjects(), 1);
  FObjectGroup* edit = manager->getGroup("edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->getNumberOfObjects(), 2);
  EXPECT_EQ(first->getHelpId(), "cut-help");
  EXPECT_TRUE(first->getSupportNonInteractiveMode());
  EXPECT_EQ(first->getPriority(), -1);
  EXPECT_EQ(first->getCommandViewMode(), 0xffff);

  // A second command under an id replaces the first in the map; both stay in the group.
  FCommand* second = FCommandServer::addCommand("cut", "(cut 2)", "edit", "", "", -1, 0, false);
  EXPECT_EQ(FCommandServer::getCommand("cut"), second);
  EXPECT_EQ(edit->getNumberOfObjects(), 3);
  EXPECT_EQ(manager->getFamily(-1), nullptr);
  EXPECT_EQ(manager->getFamily(1), nullptr);
}

TEST_F(FCommandManagerTest, ExecutingRunsTheScriptOfAnEnabledCommand) {
  static int runs = 0;
  CommandManager::addFunction(
      [](int, scw_object**) -> scw_object* {
        ++runs;
        return nullptr;
      },
      "count-run", 0, -1);
  FCommand* command = FCommandServer::addCommand("run", "(count-run)", "g", "", "", -1, 0, false);
  EXPECT_TRUE(FCommandServer::execute("run"));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(FCommandServer::getCommandManager()->getLastExecutedCommand(), command);
  command->setEnabled(false);
  EXPECT_FALSE(FCommandServer::execute("run"));
  EXPECT_EQ(FCommandServer::getCommandManager()->getLastExecutedCommand(), nullptr);
  EXPECT_FALSE(FCommandServer::execute("absent"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(FCommandServer::getCommandManager()->removeObject("run"));
  EXPECT_EQ(FCommandServer::getCommand("run"), nullptr);
  CommandManager::destroy();
}
