/*
 * Checks the static FCommandServer and the FCommandManager behind it. addCommand files a command
 * twice, in a map by id and in a group inside the "menu-tools" family, and several tests show that
 * the two are independent: replacing or removing an entry in the map leaves the group as it was.
 * Executing a command tells the listeners, runs the script if the command is enabled, and updates
 * the last executed command. The fixture rebuilds the server for each test, but functions added to
 * CommandManager and short cuts live outside it, so tests that add them clean up themselves.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/Param.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FShortCutServer.h"
#include "framework/testing/HeldReference.h"

#include <gtest/gtest.h>

#include <vector>

class FCommandManagerTest : public ::testing::Test {
protected:
  void SetUp() override { FCommandServer::build(); }
  void TearDown() override { FCommandServer::destroy(); }
};

TEST_F(FCommandManagerTest, WithoutAManagerNoCommandIsMade) {
  // TearDown calls destroy a second time, so destroying without a manager has to be harmless.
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
  // The caller names only the group; addCommand puts it into this family on its own. The family
  // therefore counts one group, while the group counts the commands.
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
  // With a single family only index 0 is valid, so -1 and 1 test both edges.
  EXPECT_EQ(manager->getFamily(-1), nullptr);
  EXPECT_EQ(manager->getFamily(1), nullptr);
}

TEST_F(FCommandManagerTest, ExecutingRunsTheScriptOfAnEnabledCommand) {
  // Static, because the lambda below captures nothing and could not reach an ordinary local.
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
  // A failed execution clears the last executed command; it does not keep the earlier success.
  EXPECT_EQ(FCommandServer::getCommandManager()->getLastExecutedCommand(), nullptr);
  EXPECT_FALSE(FCommandServer::execute("absent"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(FCommandServer::getCommandManager()->removeObject("run"));
  EXPECT_EQ(FCommandServer::getCommand("run"), nullptr);
  // TearDown destroys only the command server, so the function registered above has to be removed
  // here.
  CommandManager::destroy();
}

namespace {

// Hears the manager's executed events and notes what the manager answered while it ran.
class ExecutedJournal : public FCommandListener {
public:
  void onCommandExecuted(FCommandEvent& e) override {
    EXPECT_EQ(e.getId(), 1);
    heard.push_back(e.getCommand());
  }
  std::vector<FCommand*> heard;
};

// At namespace scope so that the captureless function in the nested-execution test can write to
// it.
FCommand* lastSeenWhileRunning = nullptr;

}  // namespace

TEST_F(FCommandManagerTest, BuildMakesTheDefaultFamilyAndGroup) {
  FCommandManager* manager = FCommandServer::getCommandManager();
  manager->build();
  ASSERT_EQ(manager->getNumberOfFamilies(), 1);
  EXPECT_EQ(manager->getFamily(0)->getId(), "default-family");
  FObjectGroup* group = manager->getGroup("default-group");
  ASSERT_NE(group, nullptr);
  // A count of 1 means that build kept no reference of its own after adding the group to its
  // family.
  EXPECT_EQ(group->getRefCount(), 1);  // the family's
  EXPECT_EQ(manager->getFamily(0)->getRefCount(), 1);
}

TEST_F(FCommandManagerTest, RemovingFamiliesKeepsTheCommandsFindable) {
  // Added as b, then a, so that the sorted result further down cannot be mistaken for the order of
  // addition.
  FCommandServer::addCommand("b", "(b)", "edit", "", "", -1, 0, false);
  FCommandServer::addCommand("a", "(a)", "view", "", "", -1, 0, false);
  FCommandManager* manager = FCommandServer::getCommandManager();
  EXPECT_FALSE(manager->removeFamily(-1));
  EXPECT_FALSE(manager->removeFamily(1));
  EXPECT_FALSE(manager->removeFamily("absent"));
  EXPECT_TRUE(manager->removeFamily("menu-tools"));
  EXPECT_EQ(manager->getNumberOfFamilies(), 0);
  // Groups are searched through the families, so they vanish with their family. Commands are found
  // through the map and remain.
  EXPECT_EQ(manager->getGroup("edit"), nullptr);
  ASSERT_NE(FCommandServer::getCommand("a"), nullptr);
  QsArray<FObject*> all;
  manager->getAllObjects(all);
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0]->getId(), "a");  // id order, not the order of addition
  EXPECT_EQ(all[1]->getId(), "b");
  manager->addFamily(new FObjectGroup("f1", ""));
  manager->addFamily(new FObjectGroup("f2", ""));
  manager->removeAllFamilies();
  EXPECT_EQ(manager->getNumberOfFamilies(), 0);
}

TEST_F(FCommandManagerTest, GroupLookUpTakesAnyDirectMemberOfAFamily) {
  FCommandManager* manager = FCommandServer::getCommandManager();
  auto* family = new FObjectGroup("family", "");
  manager->addFamily(family);
  family->add(new FCommand("plain", "", ""));
  // The look-up compares ids among a family's direct members and does not ask for their kind, so a
  // command answers as well as a group.
  EXPECT_NE(manager->getGroup("plain"), nullptr);
  // A family's own id is not a group id.
  Held<FCommand> stray("x", "", "");
  // The refused object reaches neither the group nor the map; the Held wrapper keeps it alive for
  // the test.
  EXPECT_FALSE(manager->addObject(stray.get(), "family"));
  EXPECT_EQ(manager->getObject("x"), nullptr);
}

TEST_F(FCommandManagerTest, RemovingACommandWithoutRecordedGroupLeavesItInItsGroup) {
  FCommand* command = FCommandServer::addCommand("c", "", "g", "", "", -1, 0, false);
  FObjectGroup* group = FCommandServer::getCommandManager()->getGroup("g");
  // Only the map entry goes. The group still holds the command, so its count stays at 1, while a
  // second removal by id finds nothing.
  EXPECT_TRUE(FCommandServer::removeCommand(command));
  EXPECT_EQ(FCommandServer::getCommand("c"), nullptr);
  EXPECT_EQ(group->getNumberOfObjects(), 1);
  EXPECT_FALSE(FCommandServer::removeCommand("c"));
}

TEST_F(FCommandManagerTest, TheListenersHearEveryCommandGivenAlsoADisabledOne) {
  FCommandManager* manager = FCommandServer::getCommandManager();
  ExecutedJournal journal;
  manager->addCommandListener(&journal);
  // A second registration has no effect: the journal ends with one entry for each execution, not
  // two.
  manager->addCommandListener(&journal);
  manager->addCommandListener(nullptr);
  FCommand* command = FCommandServer::addCommand("c", "", "g", "", "", -1, 0, false);
  EXPECT_TRUE(FCommandServer::execute(command));
  command->setEnabled(false);
  EXPECT_FALSE(FCommandServer::execute(command));
  EXPECT_EQ(FCommandServer::getLastExecutedCommand(), nullptr);
  // The cast selects the overload for a command pointer, since execute also accepts an id.
  EXPECT_FALSE(FCommandServer::execute(static_cast<FCommand*>(nullptr)));
  // An id that names an object of another kind: false, no event.
  manager->addObject(new FObject("other", ""), manager->getGroup("g"));
  EXPECT_FALSE(manager->execute("other"));
  // One entry from the enabled run and one from the disabled one. The null pointer and the object
  // of another kind add none.
  EXPECT_EQ(journal.heard, (std::vector<FCommand*>{command, command}));
  EXPECT_TRUE(manager->findCommandListener(&journal));
  // The journal is a local and is gone before TearDown destroys the manager, so it must be
  // unregistered here; removing it again is harmless.
  manager->removeCommandListener(&journal);
  manager->removeCommandListener(&journal);
  EXPECT_FALSE(manager->findCommandListener(&journal));
}

TEST_F(FCommandManagerTest, TheRunningCommandIsTheLastExecutedAndANestedFailureClearsIt) {
  CommandManager::addFunction(
      [](int, scw_object**) -> scw_object* {
        lastSeenWhileRunning = FCommandServer::getLastExecutedCommand();
        FCommandServer::execute("disabled");
        return nullptr;
      },
      "run-nested", 0, -1);
  FCommand* outer = FCommandServer::addCommand("outer", "(run-nested)", "g", "", "", -1, 0, false);
  FCommandServer::addCommand("disabled", "", "g", "", "", -1, 0, false)->setEnabled(false);
  EXPECT_TRUE(FCommandServer::execute("outer"));
  // The last executed command is set before the script runs, so the script sees its own command.
  // The nested call then fails and clears it, and the outer success does not put it back.
  EXPECT_EQ(lastSeenWhileRunning, outer);
  EXPECT_EQ(FCommandServer::getLastExecutedCommand(), nullptr);
  CommandManager::destroy();
}

TEST_F(FCommandManagerTest, AddCommandKeepsTheButtonImageAndTheShortCut) {
  FCommand* plain = FCommandServer::addCommand("plain", "", "g", "plain-n", "", -1, 0, false);
  ASSERT_NE(plain->getMediumButtonData(), nullptr);
  EXPECT_EQ(plain->getMediumButtonData()->getNormalId(), "plain-n");
  EXPECT_EQ(plain->getMediumButtonData()->getPressedId(), "");
  EXPECT_EQ(plain->getShortCut(), nullptr);
  // Short cuts are not reset by the fixture, so the test compares with the count it finds.
  const int before = FShortCutServer::getNumberOfShortCuts();
  FCommand* keyed = FCommandServer::addCommand("keyed", "", "g", "", "", 346, 5, false);
  FShortCut* shortCut = keyed->getShortCut();
  ASSERT_NE(shortCut, nullptr);
  // The initial short cut serves as both the default and the current one, which is why it counts
  // as unmodified.
  EXPECT_EQ(keyed->getDefaultShortCut(), shortCut);
  EXPECT_EQ(shortCut->getCommand(), keyed);
  EXPECT_FALSE(keyed->isShortCutModified());
  EXPECT_EQ(FShortCutServer::getNumberOfShortCuts(), before + 1);
  EXPECT_EQ(FShortCutServer::getShortCut(346, 5), shortCut);
  FShortCutServer::removeAllShortCuts();
}

TEST_F(FCommandManagerTest, SelectionModeCommandsComeFromAStringParameter) {
  Param count("count", Param::e_int, "", 0);
  // A parameter of another type is no error: the call returns true but makes no group. A null
  // parameter, and a missing manager further down, give false.
  EXPECT_TRUE(FCommandServer::addCommands(&count, "modes"));
  EXPECT_EQ(FCommandServer::getCommandManager()->getGroup("modes"), nullptr);
  EXPECT_FALSE(FCommandServer::addCommands(nullptr, "modes"));
  Param mode("mode", Param::e_string, "", 0);
  for (const char* choice : {"point", "edge", "face"})
    mode.addString(choice, mode.getNumberOfStrings());
  EXPECT_TRUE(FCommandServer::addCommands(&mode, "modes"));
  EXPECT_EQ(FCommandServer::getCommandManager()->getGroup("modes")->getNumberOfObjects(), 3);
  FCommand* edge = FCommandServer::getCommand("edge");
  ASSERT_NE(edge, nullptr);
  // Everything is derived from the choice "edge": the id, the script argument, and the help and
  // image ids with their suffixes. The parameter's own name, "mode", does not appear in the
  // script.
  EXPECT_EQ(edge->getScript(), "(selection-manager 'selection-mode 'edge)");
  EXPECT_EQ(edge->getHelpId(), "edge-help");
  EXPECT_EQ(edge->getMediumButtonData()->getNormalId(), "edge-n");
  FCommandServer::destroy();
  EXPECT_FALSE(FCommandServer::addCommands(&mode, "modes"));
}
