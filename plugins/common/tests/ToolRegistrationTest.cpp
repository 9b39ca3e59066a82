/*
 * Checks tool registration from a filled ToolPluginInfo through to a running tool. Registration
 * turns such a global into a database record, a script function and a command, and stores the
 * built scheduler in the global itself, so the fixture must clear that pointer between tests. The
 * tests read the results back through the database and both command managers, look at the dialogs
 * shown on refusal, and finally start the tool from script text and from its command.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/services/FCommandManager.h"
#include "framework/views/tests/ToolTestSupport.h"
#include "plugins/common/ToolRegistration.h"

// SweepTool takes g_sweep as a template argument while the definition of g_sweep needs SweepTool
// for its creator, so the declaration has to come first.
extern ToolPluginInfo g_sweep;
extern ToolPluginInfo g_doubleSweep;

namespace {

// SetUp resets this, so a build failure forced by one test does not reach the next.
bool g_failBuild = false;

class SweepTool : public RegisteredTool<ScriptedTool, g_sweep> {
public:
  SweepTool() : RegisteredTool("sweep-tool") {}
};

bool buildSweep(Scheduler& scheduler) {
  if (g_failBuild) return false;
  scheduler.addStep(0, "sweep-step");
  scheduler.addOption("count", Param::e_int, "Count", 0);
  return true;
}

}  // namespace

ToolPluginInfo g_sweep = {"sweep-tool", "credit", "internal", 20, 65535, false,
                          createToolInstance<SweepTool>, buildSweep, runToolCommand<g_sweep>};
// Creator and builder are both null, yet registering this record on its own must succeed.
ToolPluginInfo g_doubleSweep = {"double-sweep-tool", "credit", "surface-modeling", 20, 65535,
                                true, nullptr, nullptr, runToolCommand<g_doubleSweep>};

class ToolRegistrationTest : public ToolMachineryTest {
protected:
  void SetUp() override {
    ToolMachineryTest::SetUp();
    FCommandServer::build();
    g_failBuild = false;
  }
  void TearDown() override {
    ToolMachineryTest::TearDown();
    FCommandServer::destroy();
    // Script functions are global; one left behind would break the check that a failed
    // registration adds none.
    CommandManager::destroy();
    // The database freed the schedulers of the records it held.
    g_sweep.scheduler = nullptr;
    g_doubleSweep.scheduler = nullptr;
  }
};

TEST_F(ToolRegistrationTest, ARegisteredToolHasItsRecordCommandAndScriptFunction) {
  ASSERT_TRUE(registerTool(g_sweep));
  ToolInfo* info = ToolDatabase::getToolInfo("sweep-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->helpKey, "sweep-tool-help");
  EXPECT_EQ(info->nameKey, "sweep-tool-n");
  EXPECT_EQ(info->text, "credit");
  EXPECT_EQ(info->scheduler, g_sweep.scheduler);
  EXPECT_EQ(info->category, "internal");
  EXPECT_EQ(info->priority, 20);
  EXPECT_EQ(info->commandScope, 65535);
  EXPECT_EQ(info->shortcutKey, -1);
  EXPECT_TRUE(info->enabled);
  EXPECT_TRUE(info->postInit());
  EXPECT_NE(CommandManager::findFunction("sweep-tool"), nullptr);
  FCommandManager* commands = FCommandServer::getCommandManager();
  EXPECT_EQ(commands->getGroup("internal")->get(wxString("sweep-tool")),
            commands->getCommand("sweep-tool"));
  EXPECT_EQ(commands->getGroup("sub-menu-internal"), nullptr);
}

TEST_F(ToolRegistrationTest, OnlyTheReleaseMayDifferFromTheFrameworksVersion) {
  EXPECT_TRUE(registerTool(g_sweep, 2, 5, 9, false));
  // Against the accepted 2, 5 and false, these change the first number, the second number and the
  // flag in turn; each refusal shows one dialog.
  for (auto version : {std::tuple{3, 5, false}, std::tuple{2, 4, false}, std::tuple{2, 5, true}}) {
    EXPECT_FALSE(registerTool(g_doubleSweep, std::get<0>(version), std::get<1>(version), 1,
                              std::get<2>(version)));
  }
  EXPECT_EQ(shown("informationDialog"), std::vector<std::wstring>(3, L"TOOL NOT COMPATIBLE"));
  EXPECT_EQ(ToolDatabase::getSize(), 1);
}

TEST_F(ToolRegistrationTest, FailuresRegisterNoRecord) {
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  EXPECT_FALSE(registerTool(g_sweep));
  // The database must be back before the build failure below, or that call would fail for the
  // wrong reason.
  TestWorkspaceServer::setCurrentToolDB(database);
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"Null database in tool init"});

  g_failBuild = true;
  EXPECT_FALSE(registerTool(g_sweep));
  EXPECT_EQ(g_sweep.scheduler, nullptr);
  EXPECT_EQ(CommandManager::findFunction("sweep-tool"), nullptr);
  EXPECT_EQ(ToolDatabase::getSize(), 0);
}

TEST_F(ToolRegistrationTest, ASecondRegistrationOfANameFailsAndTheFirstStays) {
  ASSERT_TRUE(registerTool(g_sweep));
  Scheduler* first = g_sweep.scheduler;
  ToolPluginInfo twin = g_sweep;
  // The copy took over the pointer to the first scheduler; cleared, the twin looks like a tool not
  // registered yet.
  twin.scheduler = nullptr;
  EXPECT_FALSE(registerTool(twin));
  EXPECT_EQ(shown("warningDialog").size(), 1u);
  EXPECT_EQ(ToolDatabase::getToolInfo("sweep-tool")->scheduler, first);
  EXPECT_EQ(ToolDatabase::getSize(), 1);
}

TEST_F(ToolRegistrationTest, RegisteringSeveralToolsStopsAtTheFirstFailure) {
  g_failBuild = true;
  EXPECT_FALSE(registerTools({&g_sweep, &g_doubleSweep}));
  EXPECT_EQ(ToolDatabase::getSize(), 0);
  EXPECT_EQ(ToolDatabase::find("double-sweep-tool"), -1);

  g_failBuild = false;
  // double-sweep-tool takes index 0, so sweep-tool lands at 1 before the repeated
  // double-sweep-tool fails; nothing is rolled back.
  ASSERT_TRUE(registerTool(g_doubleSweep));
  EXPECT_FALSE(registerTools({&g_sweep, &g_doubleSweep}));
  EXPECT_EQ(ToolDatabase::find("sweep-tool"), 1);  // the first one stays
}

TEST_F(ToolRegistrationTest, TheScriptTextStartsTheToolWithItsOptions) {
  ASSERT_TRUE(registerTool(g_sweep));
  CommandManager::eval("(sweep-tool count 3)", false);
  Tool* first = manager->getCurrentMasterTool();
  ASSERT_EQ(idOf(first), "sweep-tool");
  EXPECT_EQ(first->getOption("count", false)->getIntValue(), 3);
  EXPECT_TRUE(manager->abortTool(""));

  // Started without options, the second tool still reads count as 3: the value outlives the
  // aborted instance.
  ASSERT_TRUE(FCommandServer::execute("sweep-tool"));
  Tool* second = manager->getCurrentMasterTool();
  ASSERT_EQ(idOf(second), "sweep-tool");
  EXPECT_EQ(second->getScheduler(), g_sweep.scheduler);
  EXPECT_EQ(second->getOption("count", false)->getIntValue(), 3);
  EXPECT_EQ(SweepTool::getToolSchedulerStatic(), g_sweep.scheduler);
}
