/*
 * Exercises the tool database and RunToolForId, which turn a tool record and the words of a script
 * call into a running tool. The fixture registers a circle record whose factory, scheduler and
 * post-initialisation hook work through file-level variables. Tests then pass in words and watch
 * the manager's stack, the recorded dialogs and the number of live tools. A record is made by
 * createToolInfo, filled in and only then given to addTool. Option values live in the scheduler,
 * so they outlast a single tool.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/services/ComponentManager.h"
#include "framework/services/FCommandManager.h"
#include "framework/views/tests/ToolTestSupport.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

Scheduler* g_scheduler = nullptr;
// Counts the runs of the post-initialisation hook. The hook captures nothing, so its counter has
// to live outside the fixture, and SetUp zeroes it for each test.
int g_posts = 0;

Tool* makeCircle() { return new ScriptedTool("circle-tool", g_scheduler); }

// The words of a script call, as the evaluator hands them over.
class Words {
public:
  Words(std::initializer_list<const char*> texts) {
    m_objects.reserve(texts.size());
    for (const char* text : texts) m_objects.emplace_back(text);
    // Addresses are taken only once all objects are in place, because a growing vector would move
    // them and leave earlier pointers dangling.
    for (scw_object& object : m_objects) m_pointers.push_back(&object);
    // A null closes the array but is not part of count(): two words give a count of 2 and three
    // pointers.
    m_pointers.push_back(nullptr);
  }
  // A copy would hold pointers into the objects of its source.
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  int count() const { return static_cast<int>(m_objects.size()); }
  scw_object** argv() { return m_pointers.data(); }

private:
  std::vector<scw_object> m_objects;
  std::vector<scw_object*> m_pointers;
};

}  // namespace

class ToolDatabaseTest : public ToolMachineryTest {
protected:
  void SetUp() override {
    ToolMachineryTest::SetUp();
    // The server has to be up before a test calls addTool, since the tools' commands are looked up
    // in it.
    FCommandServer::build();
    g_posts = 0;
  }
  void TearDown() override {
    FCommandServer::destroy();
    g_scheduler = nullptr;
    ToolMachineryTest::TearDown();
  }

  // Registers the circle tool with an integer, a real and a boolean option and a text one.
  ToolInfo* registerCircle(bool enabled = true) {
    g_scheduler = new Scheduler;
    g_scheduler->addStep(0, "circle-step");
    g_scheduler->addOption("segments", Param::e_int, "Segments", 0);
    g_scheduler->addOption("radius", Param::e_float, "Radius", 0);
    g_scheduler->addOption("closed", Param::e_bool, "Closed", 0);
    g_scheduler->addOption("label", Param::e_string, "Label", 0);
    ToolInfo* info = database->createToolInfo("circle-tool");
    info->scheduler = g_scheduler;
    info->factory = makeCircle;
    info->category = "internal";
    info->enabled = enabled;
    info->postInit = [] {
      ++g_posts;
      return true;
    };
    database->addTool(info);
    return info;
  }

  // Takes a temporary made from a braced list, which lives until the call has returned, so the
  // pointers stay valid throughout. An empty list gives a count of zero.
  scw_object* run(Words&& words) {
    return RunToolForId(words.count(), words.argv(), "circle-tool");
  }
  // The tool at the bottom of the stack is there before any test starts one, so it is not counted.
  int toolsRunning() { return manager->getNumberOfTools() - 1; }
};

TEST_F(ToolDatabaseTest, ASecondRecordForAnIdIsRefusedWithAWarning) {
  ToolInfo* first = registerCircle();
  // Ids are compared without regard to case, so this collides with "circle-tool". The warning
  // quotes the id as it was asked for.
  EXPECT_EQ(database->createToolInfo("Circle-Tool"), nullptr);
  ASSERT_EQ(shown("warningDialog").size(), 1u);
  EXPECT_EQ(shown("warningDialog")[0],
            L"tools-database :\n* Circle-Tool *tools-database-info-1");
  EXPECT_EQ(ToolDatabase::find("CIRCLE-TOOL"), 0);
  EXPECT_EQ(ToolDatabase::getToolInfo("circle-TOOL"), first);
  EXPECT_EQ(ToolDatabase::getToolInfo(-1), nullptr);
  // Valid positions run from 0 to the size less one, so both the size itself and -1 give null.
  EXPECT_EQ(ToolDatabase::getToolInfo(ToolDatabase::getSize()), nullptr);
  EXPECT_EQ(ToolDatabase::find("square-tool"), -1);
}

TEST_F(ToolDatabaseTest, CommandsGoIntoTheirCategoryGroups) {
  struct Case {
    const char* id;
    const char* category;
    const char* group;
  };
  // Three categories keep their own name as group, and the other two get the prefix "sub-menu-".
  // The comparison respects case: "internal" stays as it is, but "Internal" becomes
  // "sub-menu-Internal".
  const Case cases[] = {{"a-tool", "internal", "internal"},
                        {"b-tool", "primitives", "sub-menu-primitives"},
                        {"c-tool", "Internal", "sub-menu-Internal"},
                        {"d-tool", "master-accessory", "master-accessory"},
                        {"e-tool", "tool-accessory", "tool-accessory"}};
  for (const Case& c : cases) {
    ToolInfo* info = database->createToolInfo(c.id);
    info->category = c.category;
    info->priority = 13;
    info->commandScope = 8;
    info->nonInteractive = true;
    database->addTool(info);
  }
  FCommandManager* commands = FCommandServer::getCommandManager();
  ASSERT_NE(commands->getFamily("menu-tools"), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    FCommand* command = commands->getCommand(c.id);
    ASSERT_NE(command, nullptr);
    // The script is the id in parentheses, so "a-tool" gives "(a-tool)".
    EXPECT_EQ(command->getScript(), wxString("(") + c.id + ")");
    EXPECT_EQ(command->getPriority(), 13);
    EXPECT_EQ(command->getCommandScope(), 8);
    EXPECT_TRUE(command->getSupportNonInteractiveMode());
    FObjectGroup* group = commands->getGroup(c.group);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->get(wxString(c.id)), command);
  }
}

TEST_F(ToolDatabaseTest, CompatibilityIgnoresOnlyTheRelease) {
  // The database answers to 2.5.1 with the flag off. A release of 7 still passes, while a
  // different major number, minor number or flag does not.
  EXPECT_TRUE(ToolDatabase::checkCompatibilityVersion(2, 5, 7, false));
  EXPECT_FALSE(ToolDatabase::checkCompatibilityVersion(2, 4, 1, false));
  EXPECT_FALSE(ToolDatabase::checkCompatibilityVersion(3, 5, 1, false));
  EXPECT_FALSE(ToolDatabase::checkCompatibilityVersion(2, 5, 1, true));
  int major = 0, minor = 0, release = 0;
  // All four variables start with values that differ from the expected ones, so an output left
  // unwritten would show. In the comparison the flag counts as 0 or 1.
  bool flag = true;
  ToolDatabase::getCompatibilityVersion(major, minor, release, flag);
  EXPECT_EQ(std::vector<int>({major, minor, release, flag}), std::vector<int>({2, 5, 1, 0}));
}

TEST_F(ToolDatabaseTest, PostInitialisationRunsOncePerRecord) {
  registerCircle();
  // This record has no hook. It must be passed over without turning the overall result into a
  // failure.
  ToolInfo* bare = database->createToolInfo("bare-tool");
  database->addTool(bare);
  EXPECT_TRUE(ToolDatabase::doPostToolDatabaseInit());
  EXPECT_EQ(g_posts, 1);
}

TEST_F(ToolDatabaseTest, BuildingTheComponentManagerRunsThePostInitialisation) {
  registerCircle();
  ComponentManager components;
  EXPECT_TRUE(components.build());
  EXPECT_EQ(g_posts, 1);
}

TEST_F(ToolDatabaseTest, TheScriptWithoutArgumentsStartsTheTool) {
  registerCircle();
  // A successful start also returns null, so the tests look at the manager to learn what happened.
  EXPECT_EQ(run({}), nullptr);
  EXPECT_EQ(toolsRunning(), 1);
  EXPECT_EQ(idOf(manager->getCurrentMasterTool()), "circle-tool");
  // The same id again does nothing, and the second object is freed.
  run({});
  EXPECT_EQ(toolsRunning(), 1);
  EXPECT_EQ(ScriptedTool::s_alive, 1);
}

TEST_F(ToolDatabaseTest, OptionsAreSetFromNameValuePairs) {
  registerCircle();
  // The words are read as pairs of name and value, each value by the type of its option: 12 as
  // integer, 2.5 as real, #t as boolean. Names match in any case.
  run({"SEGMENTS", "12", "radius", "2.5", "closed", "#t"});
  EXPECT_EQ(toolsRunning(), 1);
  EXPECT_EQ(g_scheduler->getOption("segments")->getIntValue(), 12);
  EXPECT_FLOAT_EQ(g_scheduler->getOption("radius")->getFloatValue(), 2.5f);
  EXPECT_TRUE(g_scheduler->getOption("closed")->getBoolValue());
  EXPECT_TRUE(messages->calls.empty());
}

TEST_F(ToolDatabaseTest, BadArgumentsStartNothingAndFreeTheTool) {
  registerCircle();
  struct Case {
    std::vector<const char*> words;
    std::wstring message;  // empty: no message
  };
  // The cases share one scheduler and run in this order, so a value set by one is still there for
  // the next. The text option is refused without a dialog, which is the empty message.
  const std::vector<Case> cases = {
      {{"segments", "2.5"}, L"circle-tool : Bad type for 'segments - Must be an integer"},
      {{"segments", "many"}, L"circle-tool : Bad type for 'segments - Must be an integer"},
      {{"radius", "wide"}, L"circle-tool : Bad type for 'radius - Must be a real number"},
      {{"closed", "1"}, L"circle-tool : Bad type for 'closed - Must be a boolean"},
      {{"colour", "1"}, L"circle-tool : unknown option 'colour"},
      // A name without a value is refused; nothing is read past the arguments.
      {{"radius", "1", "segments"}, L"circle-tool : Bad type for 'segments - Must be an integer"},
      {{"label", "x"}, L""},
  };
  for (const Case& c : cases) {
    // Clears the record so that the comparison below sees only the dialogs of this case.
    messages->calls.clear();
    std::vector<scw_object> objects;
    for (const char* text : c.words) objects.emplace_back(text);
    std::vector<scw_object*> argv;
    for (scw_object& object : objects) argv.push_back(&object);
    argv.push_back(nullptr);
    RunToolForId(static_cast<int>(objects.size()), argv.data(), "circle-tool");
    SCOPED_TRACE(c.words[0]);
    EXPECT_EQ(toolsRunning(), 0);
    // Looking at the stack is not enough: a tool that was made but never pushed would only show in
    // this count.
    EXPECT_EQ(ScriptedTool::s_alive, 0);
    if (c.message.empty())
      EXPECT_TRUE(messages->calls.empty());
    else
      EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{c.message});
  }
  // The pair before the failing one kept its value.
  EXPECT_FLOAT_EQ(g_scheduler->getOption("radius")->getFloatValue(), 1.0f);
}

TEST_F(ToolDatabaseTest, NothingRunsWithoutADatabaseOrForADisabledRecord) {
  registerCircle(false);
  run({});
  EXPECT_EQ(toolsRunning(), 0);
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  run({});
  TestWorkspaceServer::setCurrentToolDB(database);
  // The list holds the database message alone, so the run of the disabled record ended without a
  // dialog.
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"null tool database"});
  EXPECT_EQ(RunToolForId(0, nullptr, "unknown-tool"), nullptr);
}

TEST_F(ToolDatabaseTest, TwoRunsShareOneScheduler) {
  registerCircle();
  run({});
  // Fetched before the abort, because the first tool may be gone afterwards. The scheduler belongs
  // to the record and stays.
  Scheduler* first = manager->getCurrentMasterTool()->getScheduler();
  manager->abortTool("");
  run({"segments", "7"});
  Tool* second = manager->getCurrentMasterTool();
  EXPECT_EQ(second->getScheduler(), first);
  EXPECT_EQ(second->getOption("segments", false)->getIntValue(), 7);
}

TEST_F(ToolDatabaseTest, ParseParamsWithoutASchedulerFails) {
  ToolInfo info;
  EXPECT_FALSE(parseParams(nullptr, 0, nullptr));
  EXPECT_FALSE(parseParams(&info, 0, nullptr));
  Scheduler scheduler;
  info.scheduler = &scheduler;
  // With a scheduler and no words there is nothing to parse, which counts as success.
  EXPECT_TRUE(parseParams(&info, 0, nullptr));
  // The local scheduler is destroyed before the record, so the record must let go of it first or
  // it would hold a dangling pointer.
  info.scheduler = nullptr;
}
