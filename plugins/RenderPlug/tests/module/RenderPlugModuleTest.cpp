// The module RenderPlug.pgx as the program loads it: its entry, its tool and its factory.
#include <dlfcn.h>

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/TDynLoader.h"
#include "framework/services/FCommandManager.h"
#include "framework/views/tests/ToolTestSupport.h"
#include "applayer/corvane/VfWorkspaceView.h"
#include "applayer/corvane/VxViewManager.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/VxUVRenderOGL.h"

namespace {

// Checks what the module's dllInit leaves behind in process-wide state: a tool record in
// ToolDatabase, a script function in CommandManager and one renderer factory held by both
// VxViewManager and VfWorkspaceView. Each test calls load() after SetUp has built the command
// server, then reads that state back through static getters. The module stays resident between
// tests while the registrations do not, so TearDown has to undo them for the next test to start
// empty.
class RenderPlugModuleTest : public ToolMachineryTest {
protected:
  void SetUp() override {
    ToolMachineryTest::SetUp();
    FCommandServer::build();
  }
  void TearDown() override {
    // Both factory pointers are static and outlive the fixture; left set, they would make the null
    // check in WithoutAToolDatabaseNothingIsRegistered depend on test order.
    VxViewManager::setCreateRendererCB(nullptr);
    VfWorkspaceView::setCreateRendererCB(nullptr);
    ToolMachineryTest::TearDown();
    FCommandServer::destroy();
    CommandManager::destroy();
  }

  // Loads the module (once per process; again only runs its dllInit) and calls dllInit.
  static void load() { TDynLoader::openLib(QUADREL_RENDERPLUG_MODULE); }
};

TEST_F(RenderPlugModuleTest, LoadingRegistersTheInternalRendererTool) {
  load();
  ToolInfo* info = ToolDatabase::getToolInfo("Ren-OGL");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->helpKey, "Ren-OGL-help");
  EXPECT_EQ(info->nameKey, "Ren-OGL-n");
  EXPECT_EQ(info->category, "internal");
  EXPECT_EQ(info->priority, 1);
  EXPECT_EQ(info->commandScope, 0xFFFF);
  EXPECT_EQ(info->shortcutKey, -1);
  EXPECT_EQ(info->shortcutModifiers, 0);
  EXPECT_TRUE(info->enabled);
  EXPECT_FALSE(info->nonInteractive);
  ASSERT_NE(info->scheduler, nullptr);
  EXPECT_EQ(info->scheduler->getNumberOfSteps(), 0);
  EXPECT_TRUE(info->postInit());
  EXPECT_NE(CommandManager::findFunction("Ren-OGL"), nullptr);
  EXPECT_TRUE(messages->calls.empty());

  // The script function pushes a tool of no steps that answers no accessory.
  CommandManager::eval("(Ren-OGL)", false);
  Tool* tool = manager->getCurrentMasterTool();
  ASSERT_EQ(idOf(tool), "Ren-OGL");
  EXPECT_EQ(tool->getScheduler(), info->scheduler);
  EXPECT_FALSE(tool->accessoryCB("left-click"));
  EXPECT_TRUE(manager->abortTool(""));
}

TEST_F(RenderPlugModuleTest, ASecondInitialisationFailsAndKeepsTheFirstRecord) {
  load();
  ToolInfo* first = ToolDatabase::getToolInfo("Ren-OGL");
  ASSERT_NE(first, nullptr);
  using Init = bool (*)();
  // RTLD_NOLOAD yields a handle only if the module is already resident, so load() must run first.
  // The handle adds a reference, which the dlclose at the end gives back.
  void* module = dlopen(QUADREL_RENDERPLUG_MODULE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  // dlsym matches the exact symbol name, so the module must export dllInit with C linkage.
  auto dllInit = reinterpret_cast<Init>(dlsym(module, "dllInit"));
  ASSERT_NE(dllInit, nullptr);
  // Cleared so that a non-null factory afterwards can only come from the second dllInit.
  VxViewManager::setCreateRendererCB(nullptr);
  EXPECT_FALSE(dllInit());
  EXPECT_EQ(ToolDatabase::getSize(), 1);
  EXPECT_EQ(ToolDatabase::getToolInfo("Ren-OGL"), first);
  // The factory went in before the record was refused.
  EXPECT_NE(VxViewManager::getCreateRendererCB(), nullptr);
  dlclose(module);
}

TEST_F(RenderPlugModuleTest, TheFactoryMakesViewportAndUVRenderers) {
  load();
  VxViewManager::RendererFactory factory = VxViewManager::getCreateRendererCB();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(VfWorkspaceView::getCreateRendererCB(), factory);
  Renderer* view = factory(false);
  ASSERT_NE(view, nullptr);
  // The test holds its own reference while it inspects the renderer; after unref the pointer must
  // not be used.
  view->ref();
  EXPECT_NE(dynamic_cast<VxRenderOGL15*>(view), nullptr);
  EXPECT_FALSE(view->isUV());
  view->unref();
  // The UV editor gets the plug-in's UV renderer, through the view manager too.
  Renderer* uv = VxViewManager::createRenderer(true);
  ASSERT_NE(uv, nullptr);
  uv->ref();
  EXPECT_NE(dynamic_cast<VxUVRenderOGL*>(uv), nullptr);
  EXPECT_TRUE(uv->isUV());
  uv->unref();
}

TEST_F(RenderPlugModuleTest, WithoutAToolDatabaseNothingIsRegistered) {
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  load();
  // Restored before the size is read, so that the count is that of the fixture's database.
  TestWorkspaceServer::setCurrentToolDB(database);
  EXPECT_EQ(ToolDatabase::getSize(), 0);
  EXPECT_EQ(VxViewManager::getCreateRendererCB(), nullptr);
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"Null database in tool init"});
}

}  // namespace
