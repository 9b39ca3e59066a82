#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/SignalManager.h"
#include "framework/testing/ScriptRegistryTest.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FWorkspaceManager.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

namespace {

class CountingSignalManager : public SignalManager {
public:
  void onBeforeExit() override { ++beforeExit; }
  int beforeExit = 0;
};

// Framework::exit over an empty registry, a recording message manager, a signal manager that
// counts, and an application folder of its own that receives the preference file.
class FrameworkExitTest : public ScriptRegistryTest {
protected:
  void SetUp() override {
    ScriptRegistryTest::SetUp();
    Framework::resetExit();
    TestWorkspaceServer::setCurrentSignalManager(&m_signals);
    m_size = new Param("size", Param::e_int, "", 0);
    m_size->intSetConfig(3, 1, false, 0, 100, 1);
    Preferences::add(m_size, "");
    m_size->setIntValue(7, nullptr);
  }
  void TearDown() override {
    TestWorkspaceServer::setCurrentSignalManager(nullptr);
    Framework::setApplication(nullptr);
    Framework::resetExit();
    ScriptRegistryTest::TearDown();
  }

  void addAutoSave(bool value) {
    auto* p = new Param("auto-save-pref", Param::e_bool, "", 0);
    p->boolSetConfig(value, 1);
    Preferences::add(p, "");
  }
  int questions() const {
    int count = 0;
    for (const auto& call : m_messages->calls) count += call.operation == "questionDialog";
    return count;
  }
  bool fileWritten() const { return wxFileExists(m_app.app() + "/quadrel.preferences"); }

  TemporaryAppFolder m_app;
  CountingSignalManager m_signals;
  Param* m_size = nullptr;
};

}  // namespace

// The process goes on after exit (the start-up test of the program sees the loop end and the
// shut-down run).
TEST_F(FrameworkExitTest, DecidesWithoutEndingTheProcess) {
  Framework::exit(false);
  EXPECT_TRUE(Framework::isExiting());
  EXPECT_EQ(Framework::getApplication(), nullptr);
  EXPECT_EQ(m_signals.beforeExit, 1);
  bool saving = false;
  ASSERT_TRUE(Framework::exitDecidedSaving(saving));
  EXPECT_TRUE(saving);
  EXPECT_TRUE(fileWritten());
}

// Without "auto-save-pref", or with it true, the file is saved without a question.
TEST_F(FrameworkExitTest, AutoSaveTrueSavesWithoutAsking) {
  addAutoSave(true);
  Framework::exit(false);
  EXPECT_EQ(questions(), 0);
  EXPECT_TRUE(fileWritten());
}

// With "auto-save-pref" false the user is asked; only yes (the manager's 4) saves.
TEST_F(FrameworkExitTest, AutoSaveFalseAsksAndOnlyYesSaves) {
  struct Case {
    int answer;
    bool saves;
  };
  for (const Case c : {Case{4, true}, Case{2, false}, Case{0, false}}) {
    SCOPED_TRACE(c.answer);
    Framework::resetExit();
    wxRemoveFile(m_app.app() + "/quadrel.preferences");
    if (!Preferences::find("auto-save-pref")) addAutoSave(false);
    m_messages->calls.clear();
    m_messages->answer = c.answer;
    Framework::exit(false);
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(m_messages->calls.front().text, L"save-prefs");
    EXPECT_EQ(fileWritten(), c.saves);
    bool saving = !c.saves;
    ASSERT_TRUE(Framework::exitDecidedSaving(saving));
    EXPECT_EQ(saving, c.saves);
  }
}

// A second exit while the first one's decision stands neither signals nor asks again.
TEST_F(FrameworkExitTest, SecondExitDoesNothing) {
  addAutoSave(false);
  m_messages->answer = 4;
  Framework::exit(false);
  Framework::exit(true);
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(m_signals.beforeExit, 1);
}

// The application's shut-down after an exit takes the exit's decision: no second signal, no
// second question.
TEST_F(FrameworkExitTest, ShutDownAfterExitTakesItsDecision) {
  addAutoSave(false);
  m_messages->answer = 2;
  Framework::exit(false);
  EXPECT_FALSE(Framework::decideExit());
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(m_signals.beforeExit, 1);
}

// A shut-down with no exit before (the main window closed) decides once: one signal, one
// question, the same answer after.
TEST_F(FrameworkExitTest, ShutDownWithoutExitDecidesOnce) {
  addAutoSave(false);
  m_messages->answer = 4;
  EXPECT_TRUE(Framework::decideExit());
  EXPECT_TRUE(Framework::decideExit());
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(m_signals.beforeExit, 1);
  EXPECT_FALSE(fileWritten());
}

// "screen-resolution" is left alone when missing; nothing is decided before exit.
TEST_F(FrameworkExitTest, NothingDecidedBeforeExit) {
  bool saving = true;
  EXPECT_FALSE(Framework::exitDecidedSaving(saving));
  EXPECT_TRUE(saving);
  EXPECT_FALSE(Framework::isExiting());
}

// The built-in "framework 'quit" runs the same exit.
TEST_F(FrameworkExitTest, QuitCommandExits) {
  CommandManager::eval("framework 'quit", false);
  EXPECT_TRUE(Framework::isExiting());
  EXPECT_EQ(m_signals.beforeExit, 1);
  EXPECT_TRUE(fileWritten());
}

namespace {

// A workspace manager whose saving of all documents answers as told.
class AnsweringWorkspace : public FWorkspaceManager {
public:
  bool saveAllWorkspaceDocuments() override {
    ++saves;
    return answer;
  }
  bool answer = true;
  int saves = 0;
};

}  // namespace

// The documents are saved first; a refusal keeps the program running with nothing decided. A
// forced exit does not ask the documents.
TEST_F(FrameworkExitTest, RefusedDocumentSaveKeepsTheProgramRunning) {
  AnsweringWorkspace workspace;
  workspace.answer = false;
  TestWorkspaceServer::setCurrentWorkspaceManager(&workspace);
  Framework::exit(false);
  EXPECT_EQ(workspace.saves, 1);
  EXPECT_FALSE(Framework::isExiting());
  EXPECT_EQ(m_signals.beforeExit, 0);
  EXPECT_FALSE(fileWritten());
  bool saving = false;
  EXPECT_FALSE(Framework::exitDecidedSaving(saving));
  Framework::exit(true);
  EXPECT_EQ(workspace.saves, 1);
  EXPECT_TRUE(Framework::isExiting());
  EXPECT_EQ(m_signals.beforeExit, 1);
  TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
}
