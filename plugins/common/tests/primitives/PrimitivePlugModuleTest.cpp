// The four primitive tool modules as the program loads them: their entries register the rows of
// the tool table, and each tool name is a script function that starts the tool.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/TDynLoader.h"
#include "framework/services/FCommandManager.h"
#include "framework/views/tests/ToolTestSupport.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxUndoManager.h"

namespace {

class PrimitivePlugModuleTest : public ToolMachineryTest {
protected:
  void SetUp() override {
    ToolMachineryTest::SetUp();
    FCommandServer::build();
    VxUndoManager::clearAll();
    graph = new VxSceneGraph;
    // The fixture's own reference keeps the graph alive until TearDown gives it up.
    graph->ref();
    KScene::setCurrentScene(graph);
  }
  void TearDown() override {
    ToolMachineryTest::TearDown();
    FCommandServer::destroy();
    CommandManager::destroy();
    VxUndoManager::clearAll();
    // The current scene is cleared before the reference is given up, so KScene is not left
    // pointing at a freed graph.
    KScene::setCurrentScene(nullptr);
    graph->unref();
  }

  VxSceneGraph* graph = nullptr;
};

TEST_F(PrimitivePlugModuleTest, EachModuleRegistersItsToolRowAndItsScriptFunctionStartsIt) {
  struct Row {
    const char* module;
    const char* name;
    const char* category;
    int priority;
    int steps;
  };
  // Priorities may repeat across categories: sphere-tool and sculptsphere-tool both have 11.
  const Row rows[] = {{QUADREL_SPHEREPLUG_MODULE, "sphere-tool", "primitives", 11, 3},
                      {QUADREL_CYLINDERPLUG_MODULE, "cylinder-tool", "primitives", 13, 4},
                      {QUADREL_SCULPTPLUG_MODULE, "sculptsphere-tool", "sculpty-primitives", 11, 3},
                      {QUADREL_GRIDPLUG_MODULE, "grid-tool", "primitives", 15, 3}};
  for (const Row& row : rows) {
    // Loading alone must register the tool; a module that fails to do so shows up as the null
    // record asserted below.
    TDynLoader::openLib(row.module);
    ToolInfo* info = ToolDatabase::getToolInfo(row.name);
    ASSERT_NE(info, nullptr) << row.name;
    EXPECT_EQ(info->category, row.category);
    EXPECT_EQ(info->priority, row.priority);
    EXPECT_EQ(info->commandScope, 65535);
    EXPECT_TRUE(info->nonInteractive);
    EXPECT_EQ(info->shortcutKey, -1);
    // Fatal, as the next line reads through this pointer.
    ASSERT_NE(info->scheduler, nullptr);
    EXPECT_EQ(info->scheduler->getNumberOfSteps(), row.steps);

    // Builds text such as (sphere-tool), a call without options.
    CommandManager::eval(wxString("(") + row.name + ")", false);
    Tool* tool = manager->getCurrentMasterTool();
    ASSERT_EQ(idOf(tool), row.name);
    EXPECT_EQ(tool->getCurrentStep(), 0);
    // Aborting must bring the base tool back, so each row starts from the same state and the next
    // module's tool is not started on top of this one.
    EXPECT_TRUE(manager->abortTool(""));
    EXPECT_EQ(manager->getCurrentMasterTool(), manager->getBaseTool()) << row.name;
  }
}

}  // namespace
