// The module BridgePlug.pgx as the program loads it: its entry registers the bridge tool.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/TDynLoader.h"
#include "framework/services/FCommandManager.h"
#include "framework/views/tests/ToolTestSupport.h"

namespace {

class BridgePlugModuleTest : public ToolMachineryTest {
protected:
  // The base fixture comes up first, and the command server is built before the test loads the
  // module.
  void SetUp() override {
    ToolMachineryTest::SetUp();
    FCommandServer::build();
  }
  // Here too the base fixture goes first, while the command server still stands; the server and
  // the command manager are destroyed after it.
  void TearDown() override {
    ToolMachineryTest::TearDown();
    FCommandServer::destroy();
    CommandManager::destroy();
  }
};

TEST_F(BridgePlugModuleTest, LoadingRegistersTheBridgeTool) {
  TDynLoader::openLib(QUADREL_BRIDGEPLUG_MODULE);
  // The lookup has to follow openLib, since it is the module's entry that puts the row in the
  // database.
  ToolInfo* info = ToolDatabase::getToolInfo("kvbridge-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->helpKey, "kvbridge-tool-help");
  EXPECT_EQ(info->nameKey, "kvbridge-tool-n");
  EXPECT_EQ(info->category, "advanced");
  EXPECT_EQ(info->priority, 80);
  EXPECT_EQ(info->commandScope, 0xFFFF);
  EXPECT_EQ(info->shortcutKey, -1);
  EXPECT_EQ(info->shortcutModifiers, 0);
  EXPECT_FALSE(info->nonInteractive);
  ASSERT_NE(info->scheduler, nullptr);
  EXPECT_EQ(info->scheduler->getNumberOfSteps(), 0);
  EXPECT_TRUE(info->postInit());
  // Looked up after postInit has returned true, so the test does not tell whether the command
  // exists before that.
  EXPECT_NE(CommandManager::findFunction("kvbridge-tool"), nullptr);
}

}  // namespace
