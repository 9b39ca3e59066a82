/*
 * Checks commands, their short cuts and the groups that hold objects by id. A command tells its
 * listeners first and then hands its script to CommandManager, so the listeners and the script
 * functions write into one shared journal, where the order between them can be seen. The fixture
 * registers one function that notes its run and one that throws, and records messages so that a
 * reported failure can be looked up. Counted objects are mostly kept in Held for the length of a
 * test; those created with a plain new are left to the object they are given to.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FShortCut.h"
#include "framework/testing/HeldReference.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the listeners heard and what the scripts did, in the order it happened.
std::vector<std::string> journal;

class JournalListener : public FCommandListener {
public:
  explicit JournalListener(const char* name) : m_name(name) {}
  void onCommandEnabled(FCommandEvent& e) override { note("enabled", e, 0); }
  void onCommandExecuted(FCommandEvent& e) override { note("executed", e, 1); }
  void onCommandShortCutChanged(FCommandEvent& e) override { note("shortcut", e, 2); }

private:
  // The event's id must agree with the operation that received it: 0 for enabled, 1 for executed,
  // 2 for a changed short cut. The entry then reads like "first executed c".
  void note(const char* what, FCommandEvent& e, int id) {
    EXPECT_EQ(e.getId(), id);
    journal.push_back(m_name + " " + what + " " + e.getCommand()->getId().ToStdString());
  }
  std::string m_name;
};

class FCommandTest : public ::testing::Test {
protected:
  // The script functions live in the process-wide CommandManager list, which TearDown empties so
  // that the next test can register them afresh.
  void SetUp() override {
    journal.clear();
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
    CommandManager::addFunction(
        [](int, scw_object**) -> scw_object* {
          journal.push_back("script ran");
          return nullptr;
        },
        "note-run", 0, -1);
    CommandManager::addFunction(
        [](int, scw_object**) -> scw_object* { throw std::runtime_error("broken"); },
        "throw-run", 0, -1);
  }
  void TearDown() override {
    CommandManager::destroy();
    KMessageServer::setMessageManager(nullptr);
  }

  RecordingMessageManager* m_messages = nullptr;
};

}  // namespace

TEST_F(FCommandTest, ANewCommandHasTheDefaults) {
  Held<FCommand> command("c", "(note-run)", "c-help");
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(command->getPriority(), -1);
  EXPECT_EQ(command->getCommandScope(), 0);
  EXPECT_EQ(command->getCommandScopeMode(), 0);
  EXPECT_EQ(command->getCommandViewMode(), 65535);
  EXPECT_EQ(command->getShortCut(), nullptr);
  EXPECT_EQ(command->getDefaultShortCut(), nullptr);
  EXPECT_EQ(command->getMediumButtonData(), nullptr);
  EXPECT_EQ(command->numberOfCommandListeners(), 0);
  // Both short cuts are still null, and two equal pointers count as unmodified.
  EXPECT_FALSE(command->isShortCutModified());
}

// Listeners hear in the order they were added, and all of them before the script has had any
// effect, so a listener cannot see the script's result.
TEST_F(FCommandTest, ExecuteTellsTheListenersBeforeTheScriptRuns) {
  Held<FCommand> command("c", "(note-run)", "");
  Held<JournalListener> first("first");
  Held<JournalListener> second("second");
  command->addCommandListener(first.get());
  command->addCommandListener(second.get());
  EXPECT_TRUE(command->execute());
  EXPECT_EQ(journal, (std::vector<std::string>{"first executed c", "second executed c",
                                                "script ran"}));
}

TEST_F(FCommandTest, ADisabledCommandNeitherTellsNorRuns) {
  Held<FCommand> command("c", "(note-run)", "");
  Held<JournalListener> listener("l");
  command->addCommandListener(listener.get());
  command->setEnabled(false);
  // Disabling is itself told to the listener, so that entry has to go before the journal can prove
  // that execute added none.
  journal.clear();
  EXPECT_FALSE(command->execute());
  EXPECT_TRUE(journal.empty());
}

// The answer of execute says that the command was enabled and its script was started, not that the
// script succeeded. An exception from the script stops inside execute and becomes an error dialog.
TEST_F(FCommandTest, AScriptThatThrowsIsReportedAndTheCommandStillAnswersTrue) {
  Held<FCommand> command("c", "(throw-run)", "");
  EXPECT_TRUE(command->execute());
  bool shown = false;
  for (const auto& call : m_messages->calls)
    shown |= call.operation == "errorDialog" && call.text == L"internal-error-help";
  EXPECT_TRUE(shown);
  // An unknown function is the script layer's business: still true.
  Held<FCommand> unknown("u", "(no-such-function)", "");
  EXPECT_TRUE(unknown->execute());
}

TEST_F(FCommandTest, SetEnabledTellsEveryTimeAndListenersAreKeptOnce) {
  Held<FCommand> command("c", "", "");
  Held<JournalListener> listener("l");
  EXPECT_TRUE(command->addCommandListener(listener.get()));
  EXPECT_FALSE(command->addCommandListener(listener.get()));
  EXPECT_FALSE(command->addCommandListener(nullptr));
  // The command is enabled already, yet the listener is told again. The single entry also shows
  // that the refused second add left no duplicate.
  command->setEnabled(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"l enabled c"}));
  EXPECT_EQ(command->findCommandListener(listener.get()), 0);
  EXPECT_EQ(command->getCommandListener(1), nullptr);
  EXPECT_TRUE(command->removeCommandListener(listener.get()));
  EXPECT_FALSE(command->removeCommandListener(listener.get()));
  EXPECT_FALSE(command->removeCommandListener(nullptr));
}

// Two short cuts with the same key and modifiers still count as different when they are separate
// objects. To return to the default, the default object itself has to be set, not an equal copy.
TEST_F(FCommandTest, ShortCutModifiedComparesObjectsNotKeys) {
  Held<FShortCut> byDefault(83, 4);
  Held<FShortCut> sameKeys(83, 4);
  struct Case {
    FShortCut* byDefault;
    FShortCut* current;
    bool modified;
  };
  const Case cases[] = {{nullptr, nullptr, false},
                        {byDefault.get(), nullptr, true},
                        {byDefault.get(), byDefault.get(), false},
                        {byDefault.get(), sameKeys.get(), true},
                        {nullptr, sameKeys.get(), true}};
  for (const Case& c : cases) {
    Held<FCommand> command("c", "", "");
    command->setDefaultShortCut(c.byDefault);
    command->setShortCut(c.current);
    EXPECT_EQ(command->isShortCutModified(), c.modified);
  }
}

TEST_F(FCommandTest, ReferencedPartsLiveAsLongAsTheCommandHoldsThem) {
  Held<FCommand> command("c", "", "");
  Held<JournalListener> listener("l");
  command->addCommandListener(listener.get());
  // Created without a Held, so the count shows the command's references alone.
  auto* shortCut = new FShortCut(342, 0);
  command->setShortCut(shortCut);
  // Setting the object already held must not let go of it first: the count would fall from 1 to 0
  // and the object would be deleted while still needed.
  command->setShortCut(shortCut);  // the value held: still one reference
  EXPECT_EQ(shortCut->getRefCount(), 1);
  command->setDefaultShortCut(shortCut);
  EXPECT_EQ(shortCut->getRefCount(), 2);
  // Each setShortCut tells the listener, even with the same object, while setDefaultShortCut tells
  // nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"l shortcut c", "l shortcut c"}));
  auto* data = new FButtonData("n", "p", "r", "rp");
  command->setMediumButtonData(data);
  command->setMediumButtonData(data);
  EXPECT_EQ(data->getRefCount(), 1);
  EXPECT_EQ(data->getRolloverPressedId(), "rp");
}

TEST(FShortCutTest, TextJoinsTheModifiersAndTheKey) {
  // Without a localization manager a key's text is the key itself.
  struct Case {
    int keyCode;
    int modifiers;
    const char* text;
  };
  // Modifiers add up as bits: 1 is shift, 2 alt, 4 ctrl and 8 meta, so 5 gives ctrl and shift. The
  // text names them in the fixed order alt, ctrl, meta, shift, whatever their values. Letters are
  // shown in upper case, and key code -1 means no key.
  const Case cases[] = {{'s', 4, "key-ctrl+S"},
                        {342, 0, "F1"},
                        {313, 5, "key-ctrl+key-shift+key-page-down"},
                        {'a', 15, "key-alt+key-ctrl+key-meta+key-shift+A"},
                        {392, 2, "key-alt+#+"},
                        {-1, 0, ""}};
  for (const Case& c : cases) {
    Held<FShortCut> shortCut(c.keyCode, c.modifiers);
    EXPECT_EQ(shortCut->getText(), c.text) << c.keyCode;
  }
  Held<FShortCut> empty;
  EXPECT_EQ(empty->getText(), "");
  // Modifiers without a key leave the text ending in "+", ready for a key to follow.
  empty->setModifiers(8);
  EXPECT_EQ(empty->getText(), "key-meta+");
  empty->setKeyCode(32);
  EXPECT_EQ(empty->getText(), "key-meta+key-space");
}

TEST(FShortCutTest, ARecordGivesModifiersThenKey) {
  // The record lists modifiers before the key, the reverse of the constructor that takes two
  // numbers: here shift, then 346 for F5.
  const s_ShortCut record{1, 346};
  Held<FShortCut> fromRecord(&record);
  EXPECT_EQ(fromRecord->getModifiers(), 1);
  EXPECT_EQ(fromRecord->getKeyCode(), 346);
  EXPECT_EQ(fromRecord->getText(), "key-shift+F5");
  Held<FShortCut> none(static_cast<const s_ShortCut*>(nullptr));
  EXPECT_EQ(none->getKeyCode(), -1);
  EXPECT_EQ(none->getCommand(), nullptr);
}

TEST(FShortCutTest, EqualityComparesKeyAndModifiersOnly) {
  Held<FCommand> one("one", "", "");
  Held<FCommand> two("two", "", "");
  Held<FShortCut> a(83, 4);
  Held<FShortCut> b(83, 4);
  Held<FShortCut> c(83, 5);
  // Command and command id are made to differ on purpose: neither takes part in the comparison.
  a->setCommand(one.get());
  b->setCommand(two.get());
  b->setCommandId("two");
  EXPECT_TRUE(*a.get() == *b.get());
  EXPECT_TRUE(*a.get() != *c.get());
}

// Ids that differ only in case are two objects to a group, unlike command names in CommandManager.
// With two objects the valid indexes are 0 and 1, so 2 gives null.
TEST(FObjectGroupTest, GetFindsTheExactId) {
  Held<FObjectGroup> group("g", "");
  auto* upper = new FObject("A", "");
  auto* lower = new FObject("a", "");
  group->add(upper);
  group->add(lower);
  EXPECT_EQ(group->get("a"), lower);
  EXPECT_EQ(group->get("A"), upper);
  EXPECT_EQ(group->get(2), nullptr);
  EXPECT_FALSE(group->remove("b"));
  EXPECT_TRUE(group->remove(upper));
  EXPECT_EQ(group->getNumberOfObjects(), 1);
}
