/*
 * Drives the script tool and the "tool-manager" function through the command language, from
 * registration to keywords that act on running tools. The fixture adds the language, its glue and
 * the command server to the tool machinery. Tests that need a target register a circle tool whose
 * options live in one shared Scheduler, so a value set by a script can be read back from there.
 * Scripts run as text through CommandManager::eval, or by name through call() where the answer
 * matters.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/services/FCommandManager.h"
#include "framework/testing/ScriptRegistryTest.h"
#include "framework/views/ScriptTool.h"
#include "framework/views/tests/ToolTestSupport.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The factory takes no arguments, so the scheduler reaches it through this variable. It must be
// set before the first circle tool is made.
Scheduler* s_circleScheduler = nullptr;

Tool* makeCircleTool() { return new ScriptedTool("circle-tool", s_circleScheduler); }

// Reaches the protected start test.
class OpenScriptTool : public ScriptTool {
public:
  using ScriptTool::canStartInTool;
};

}  // namespace

// The tool machinery with the command language, its built-ins and the command server.
class ScriptToolTest : public ToolMachineryTest {
protected:
  void SetUp() override {
    ToolMachineryTest::SetUp();
    CommandManager::build();
    Framework::buildGlue();
    FCommandServer::build();
  }
  void TearDown() override {
    FCommandServer::destroy();
    CommandManager::destroy();
    // Only the pointer is dropped, so that the next test cannot pick up this one's scheduler; the
    // object itself was handed to the tool record.
    s_circleScheduler = nullptr;
    ToolMachineryTest::TearDown();
  }

  // A circle tool with an integer, a boolean and a text option with two choices.
  void registerCircle() {
    s_circleScheduler = new Scheduler;
    s_circleScheduler->addStep(0, "circle-step");
    s_circleScheduler->addOption("segments", Param::e_int, "Segments", 0);
    s_circleScheduler->addOption("closed", Param::e_bool, "Closed", 0);
    Param* mode = s_circleScheduler->addOption("mode", Param::e_string, "Mode", 0);
    mode->addString("centre", -1);
    mode->addString("corner", -1);
    // Makes "centre" the current choice, which is why one cycle in the keyword test ends at
    // "corner".
    mode->stringSetConfig("centre", 1);
    // Call this once per test: a second request for the same id gives null, and the assignments
    // below would write through it.
    ToolInfo* info = database->createToolInfo("circle-tool");
    info->scheduler = s_circleScheduler;
    info->factory = makeCircleTool;
    info->category = "internal";
    info->enabled = true;
    database->addTool(info);
    // Lets a script write "(circle-tool)". The lambda binds the id and captures nothing.
    CommandManager::addFunction(
        [](int count, scw_object** words) { return RunToolForId(count, words, "circle-tool"); },
        "circle-tool", 0, -1);
  }

  // Reads the shared scheduler and not a running tool, so it also works after the tool has ended.
  // It needs registerCircle() first.
  Param* circleOption(const char* name) { return s_circleScheduler->getOption(wxString(name)); }

  static std::string call(const char* name, std::initializer_list<const char*> given) {
    return callScriptFunction(name, given);
  }
};

// "(script-tool)" makes the tool through the database's factory and pushes it; starting, it
// shows the help of its one step.
TEST_F(ScriptToolTest, ItsCommandPushesAToolFromTheDatabasesFactory) {
  ASSERT_TRUE(ScriptTool::init());
  const ToolInfo* info = ToolDatabase::getToolInfo("script-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->factory, &ScriptTool::build);
  EXPECT_EQ(info->category, "advanced");
  EXPECT_EQ(info->priority, -1);
  EXPECT_EQ(info->commandScope, 65535);
  EXPECT_EQ(info->shortcutKey, -1);
  EXPECT_EQ(info->shortcutModifiers, 0);
  EXPECT_EQ(info->helpKey, "script-tool-help");
  EXPECT_EQ(info->nameKey, "script-tool-n");
  EXPECT_EQ(info->scheduler, ScriptTool::getClassScheduler());
  EXPECT_EQ(ScriptTool::getClassScheduler()->getNumberOfSteps(), 1);

  CommandManager::eval("(script-tool)", false);
  Tool* tool = manager->getCurrentTool();
  ASSERT_NE(dynamic_cast<ScriptTool*>(tool), nullptr);
  EXPECT_EQ(tool->getId(), "script-tool");
  EXPECT_EQ(Framework::getCurrentTool(true), tool);
  const std::vector<std::wstring> help = shown("informationStatus");
  ASSERT_FALSE(help.empty());
  // Only the last status text is compared, since others may have been shown before the tool
  // started.
  EXPECT_EQ(help.back(), L"script-tool-step-0");
}

// The answer depends on the kind of the running tool: another script tool refuses the start, while
// the circle tool, a ScriptedTool, does not count as one, and no tool at all is accepted.
TEST_F(ScriptToolTest, AScriptToolDoesNotStartInAScriptTool) {
  auto* probe = new OpenScriptTool;
  auto* other = new OpenScriptTool;
  auto* circle = new ScriptedTool("circle-tool");
  EXPECT_FALSE(probe->canStartInTool(other));
  EXPECT_TRUE(probe->canStartInTool(circle));
  EXPECT_TRUE(probe->canStartInTool(nullptr));
  // These tools are never pushed, so nobody holds a reference; taking one and giving it back lets
  // the count free them.
  for (Tool* tool : std::initializer_list<Tool*>{probe, other, circle}) {
    tool->ref();
    tool->unref();
  }
}

TEST_F(ScriptToolTest, LastCommandStartsAsAbout) {
  EXPECT_EQ(ScriptTool::GetLastCommand(), "(about)");
  ScriptTool::SetLastCommand("(tool-manager 'abort)");
  EXPECT_EQ(ScriptTool::GetLastCommand(), "(tool-manager 'abort)");
  // The last command is static and outlives the test, so the starting value is put back; otherwise
  // a repeated run would fail at its first check.
  ScriptTool::SetLastCommand("(about)");
}

// Without a database nothing is registered; a second registration is refused and keeps the
// first record and scheduler (the new scheduler is not leaked).
TEST_F(ScriptToolTest, RegistrationNeedsADatabaseAndHappensOnce) {
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  EXPECT_FALSE(ScriptTool::init());
  const std::vector<std::wstring> bugs = shown("errorDialog");
  ASSERT_EQ(bugs.size(), 1u);
  EXPECT_EQ(bugs[0], L"Null database in tool init");
  // Asked while the database is still unset, so this also shows that a search without one answers
  // -1. The next line must restore it before init() can succeed.
  EXPECT_EQ(ToolDatabase::find("script-tool"), -1);
  TestWorkspaceServer::setCurrentToolDB(database);

  ASSERT_TRUE(ScriptTool::init());
  Scheduler* first = ScriptTool::getClassScheduler();
  EXPECT_FALSE(ScriptTool::init());
  EXPECT_EQ(ScriptTool::getClassScheduler(), first);
  EXPECT_EQ(ToolDatabase::getToolInfo("script-tool")->scheduler, first);
}

// "set-option-value" finds the tool by id in any letter case and the option by name in any
// case, sets it and answers "#t"; a missing tool or option answers nothing.
TEST_F(ScriptToolTest, SetOptionValueFindsTheToolInAnyCase) {
  registerCircle();
  CommandManager::eval("(circle-tool)", false);
  ASSERT_EQ(manager->getCurrentTool()->getId(), "circle-tool");

  // The id is given as a string and the option as a bare symbol. Both are matched without regard
  // to case, so "Segments" sets "segments" to 12.
  CommandManager::eval("(tool-manager 'set-option-value \"CIRCLE-Tool\" Segments 12)", false);
  EXPECT_EQ(circleOption("segments")->getIntValue(), 12);
  EXPECT_EQ(call("tool-manager", {"set-option-value", "Circle-TOOL", "segments", "24"}), "#t");
  EXPECT_EQ(circleOption("segments")->getIntValue(), 24);
  // These three calls fail on an unknown tool, an unknown option and a missing value. The 24 set
  // before them must survive.
  EXPECT_EQ(call("tool-manager", {"set-option-value", "sphere-tool", "segments", "5"}), "none");
  EXPECT_EQ(call("tool-manager", {"set-option-value", "circle-tool", "radius", "5"}), "none");
  EXPECT_EQ(call("tool-manager", {"set-option-value", "circle-tool", "segments"}), "none");
  EXPECT_EQ(circleOption("segments")->getIntValue(), 24);
}

// The keywords on the current master tool and the stack, as the command language gives them.
TEST_F(ScriptToolTest, ToolManagerKeywordsActOnTheCurrentTools) {
  registerCircle();
  CommandManager::eval("(circle-tool)", false);
  CommandManager::eval("(tool-manager 'set-option-value-current-tool closed #t)", false);
  EXPECT_TRUE(circleOption("closed")->getBoolValue());
  // What cycling does depends on the option's type: a boolean flips, here from true to false, a
  // text option moves to its next choice, and an integer keeps its value, here 3.
  CommandManager::eval("(tool-manager 'cycle-option-current-tool closed)", false);
  EXPECT_FALSE(circleOption("closed")->getBoolValue());
  CommandManager::eval("(tool-manager 'cycle-option-current-tool mode)", false);
  EXPECT_EQ(circleOption("mode")->getStringValue(), "corner");
  circleOption("segments")->setIntValue(3, nullptr);
  CommandManager::eval("(tool-manager 'cycle-option-current-tool segments)", false);
  EXPECT_EQ(circleOption("segments")->getIntValue(), 3);

  CommandManager::eval("(tool-manager 'accessoryCB-current-tool left-click)", false);
  EXPECT_TRUE(journalHas("circle-tool.accessory left-click"));
  CommandManager::eval("(tool-manager 'set-call-mode 'swp-cm-sweep-curve)", false);
  EXPECT_EQ(manager->getCallMode(), "swp-cm-sweep-curve");
  CommandManager::eval("(tool-manager 'abort)", false);
  // The abort removes the circle tool and leaves the one at the bottom of the stack.
  EXPECT_EQ(manager->getNumberOfTools(), 1);
  EXPECT_EQ(Framework::getCurrentTool(false), manager->getCurrentTool());

  // Without a tool manager nothing happens.
  TestWorkspaceServer::setCurrentToolManager(nullptr);
  EXPECT_EQ(Framework::getCurrentTool(true), nullptr);
  // The circle record is still in the database, so the missing answer comes from the absent
  // manager alone.
  EXPECT_EQ(call("tool-manager", {"set-option-value", "circle-tool", "segments", "5"}), "none");
  CommandManager::eval("(tool-manager 'abort)", false);
}
