/*
 * Supplies the fixture and the recording classes that the tool tests share. Tools, feeds, signals
 * and the database write to one journal, so a test can check the order of events across all of
 * them. The fixture installs a recording message manager, the signal manager, the database and an
 * initialised tool manager as the current ones, and takes them down in an order that lets the
 * manager still use the others. A count of living scripted tools, checked after each test, reveals
 * a reference that was not released.
 */
#pragma once

#include "framework/foundation/SignalManager.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/Feedback.h"
#include "framework/views/Scheduler.h"
#include "framework/views/Tool.h"
#include "framework/views/ToolDatabase.h"
#include "framework/views/ToolManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// What the tools, feedbacks and the signal manager of a test did, in order.
inline std::vector<std::string>& journal() {
  // One list for the whole program, also across the test files, as the function is inline. It
  // outlives each test, which is why SetUp clears it.
  static std::vector<std::string> lines;
  return lines;
}

inline void note(const std::string& line) { journal().push_back(line); }

// Hooks may be given no tool, so null gets a text of its own instead of a crash.
inline std::string idOf(Tool* tool) { return tool ? tool->getId().ToStdString() : "null"; }

class JournalSignalManager : public SignalManager {
public:
  void onToolPushed(Tool* tool) override { note("signal pushed " + idOf(tool)); }
  void onMasterToolPop() override { note("signal master-pop"); }
  void onSubToolPop() override { note("signal sub-pop"); }
  // The id is read while the tool still exists; the signal after the deletion has no tool to name.
  void onBeforeDeleteTool(Tool* tool, bool) override { note("signal before-delete " + idOf(tool)); }
  void onAfterDeleteTool() override { note("signal after-delete"); }
  void onBeforeReplaceTool(Tool* a, Tool* b) override {
    note("signal before-replace " + idOf(a) + " " + idOf(b));
  }
  void onAfterReplaceTool(Tool* a, Tool* b) override {
    note("signal after-replace " + idOf(a) + " " + idOf(b));
  }
};

// A tool that writes its hooks into the journal ("id.hook") and answers as it is told.
class ScriptedTool : public Tool {
public:
  explicit ScriptedTool(const std::string& id, Scheduler* scheduler = nullptr)
      : m_id(id), m_scheduler(scheduler) {
    // Counts heap tools and local ones alike, so a tool that leaked shows up in TearDown as a
    // count above 0.
    ++s_alive;
  }
  ~ScriptedTool() override {
    // This line marks the moment when the last reference went, which lets a test place the
    // deletion among the hooks.
    note(m_id + ".deleted");
    --s_alive;
  }

  wxString getId() const override { return wxString(m_id); }
  Scheduler* getScheduler() const override { return m_scheduler; }
  bool isSelectionTool() const override { return selection; }
  bool accept3D() const override { return accepts3D; }
  bool toolMgrCB(ToolMgrCBID id, const wxString*) override {
    // The callback id is written as its number, so the expected lines depend on the values of the
    // enum.
    note(m_id + ".toolMgrCB " + std::to_string(id));
    return true;
  }
  bool keyboardCB(wxKeyEvent&) override {
    note(m_id + ".key");
    return handlesInput;
  }
  bool buttonCB(wxMouseEvent&) override {
    note(m_id + ".button");
    return handlesInput;
  }
  bool accessoryCB(const wxString& name) override {
    note(m_id + ".accessory " + name.ToStdString());
    return true;
  }

  // The answers are public and are read when a hook is called, so set them before the operation
  // that asks for them.
  bool selection = false;
  bool accepts3D = true;
  bool startsIn = true;
  bool endsIn = true;
  bool validates = true;
  // False by default, so that a key or press passes on to the next tool and the journal shows the
  // whole path.
  bool handlesInput = false;
  bool throwsOnStart = false;
  std::function<void()> onStart;
  std::function<void()> onEndIn;

  static int s_alive;

protected:
  bool canStartInTool(Tool* master) override {
    note(m_id + ".canStartInTool " + idOf(master));
    return startsIn;
  }
  bool canEndInTool(Tool* master) override {
    note(m_id + ".canEndInTool " + idOf(master));
    return endsIn;
  }
  bool canEndSubTool(Tool* ending) override {
    note(m_id + ".canEndSubTool " + idOf(ending));
    return true;
  }
  void startInTool(Tool* master) override {
    note(m_id + ".startInTool " + idOf(master));
    // The throw comes after the note and before onStart, so a throwing tool leaves its line but
    // never runs the callback.
    if (throwsOnStart) throw std::runtime_error("start failed");
    if (onStart) onStart();
  }
  void endInTool(Tool* master, bool validate) override {
    note(m_id + ".endInTool " + idOf(master) + (validate ? " v" : " a"));
    // Runs before the base class ends the tool, so the callback sees the tool and the operation
    // record as they are during the end.
    if (onEndIn) onEndIn();
    // The base class does the real work of ending, so this call has to stay; most other hooks here
    // only take a note.
    Tool::endInTool(master, validate);
  }
  void startMasterTool(Tool* tool) override { note(m_id + ".startMasterTool " + idOf(tool)); }
  void endMasterTool(Tool* tool) override { note(m_id + ".endMasterTool " + idOf(tool)); }
  void endSubTool(Tool* tool) override { note(m_id + ".endSubTool " + idOf(tool)); }
  void toolStackOpFinished() override { note(m_id + ".toolStackOpFinished"); }
  bool onValidate() override {
    note(m_id + ".onValidate");
    return validates;
  }
  bool onAbort() override {
    note(m_id + ".onAbort");
    return true;
  }
  void onExit(bool validate, bool& result) override {
    note(m_id + ".onExit");
    // The result is left to the base class, as this override does not write it.
    Tool::onExit(validate, result);
  }

private:
  std::string m_id;
  Scheduler* m_scheduler;
};

// An inline variable has one definition for all files that include the header, so the count is
// shared.
inline int ScriptedTool::s_alive = 0;

// A base tool that writes its hooks into the journal as "base.hook".
class JournalBaseTool : public BaseTool {
public:
  // Gives the base tool the name that idOf writes into the journal lines of other tools.
  wxString getId() const override { return "base"; }
  void removeTemporarySubtool() override { note("base.removeTemporarySubtool"); }
  bool toolMgrCB(ToolMgrCBID id, const wxString*) override {
    note("base.toolMgrCB " + std::to_string(id));
    return true;
  }

protected:
  void startMasterTool(Tool* tool) override { note("base.startMasterTool " + idOf(tool)); }
  void endMasterTool(Tool* tool) override { note("base.endMasterTool " + idOf(tool)); }
  void endSubTool(Tool* tool) override { note("base.endSubTool " + idOf(tool)); }
  void toolStackOpFinished() override { note("base.toolStackOpFinished"); }
};

class JournalBaseFeed : public BaseFeed {
public:
  // Shows that the feed is really released and not only taken off the stack.
  ~JournalBaseFeed() override { note("basefeed.deleted"); }
};

class JournalDatabase : public ToolDatabase {
public:
  BaseTool* createBaseTool() override {
    BaseTool* tool = new JournalBaseTool;
    // The reference taken here goes with the returned tool; the manager hands the tool back
    // through deleteBaseTool when it is destroyed.
    tool->ref();
    return tool;
  }
  BaseFeed* createBaseFeed() override {
    BaseFeed* feed = new JournalBaseFeed;
    feed->ref();
    return feed;
  }
  void deleteBaseTool(BaseTool* tool) override {
    note("db.deleteBaseTool");
    // The note comes first and the base class then does the release, so the journal shows the
    // handover before any deletion.
    ToolDatabase::deleteBaseTool(tool);
  }
  void deleteBaseFeed(BaseFeed* feed) override {
    note("db.deleteBaseFeed");
    ToolDatabase::deleteBaseFeed(feed);
  }
};

// A tool manager that lets tests reach the protected reset; its raw input goes through the base
// dispatch of ToolManager, which these tests cover.
class OpenToolManager : public FToolManager {
public:
  using ToolManager::reset;
  // The qualified name calls the ToolManager version directly, passing over FToolManager. An
  // unqualified call would call this override again without end.
  void keyboardCB(wxKeyEvent& event) override { ToolManager::keyboardCB(event); }
  void keyboardUpCB(wxKeyEvent& event) override { ToolManager::keyboardUpCB(event); }
  void motionCB(wxMouseEvent& event) override { ToolManager::motionCB(event); }
  void buttonCB(wxMouseEvent& event) override { ToolManager::buttonCB(event); }
};

// A signal manager, a message manager, a tool database and an initialised tool manager,
// installed as the current ones.
class ToolMachineryTest : public ::testing::Test {
protected:
  void SetUp() override {
    journal().clear();
    messages = new RecordingMessageManager;
    // Messages and signals are installed before init, so whatever init reports is already
    // recorded.
    KMessageServer::setMessageManager(messages);
    TestWorkspaceServer::setCurrentSignalManager(&signals);
    database = new JournalDatabase;
    TestWorkspaceServer::setCurrentToolDB(database);
    manager = new OpenToolManager;
    // A failure here ends SetUp and gtest skips the test body, but TearDown still runs.
    ASSERT_TRUE(manager->init(database));
    TestWorkspaceServer::setCurrentToolManager(ToolManager::asInstalled(manager));
    // The mouse lock is static, so one left over from an earlier test would silence this one.
    ToolManager::unlockMouseCB();
    // Cleared a second time, to drop what init itself wrote.
    journal().clear();
  }

  void TearDown() override {
    // Must come first: the manager ends its remaining tools and returns the base tool and feed to
    // the database, so the database and the signal manager have to be alive. After a test that
    // deleted the manager itself, the pointer is null and nothing happens.
    delete manager;
    TestWorkspaceServer::setCurrentToolManager(nullptr);
    delete database;
    TestWorkspaceServer::setCurrentToolDB(nullptr);
    TestWorkspaceServer::setCurrentSignalManager(nullptr);
    KMessageServer::destroy();
    // Checked after the manager is gone, since tools still on the stack are released only by its
    // destructor.
    EXPECT_EQ(ScriptedTool::s_alive, 0);
  }

  // The texts shown through one message-manager operation.
  std::vector<std::wstring> shown(const char* operation) const {
    std::vector<std::wstring> texts;
    for (const auto& call : messages->calls)
      if (call.operation == operation) texts.push_back(call.text);
    return texts;
  }

  bool journalHas(const std::string& line) const {
    // Compares whole lines and tells nothing about order or number; use journal() or linesOf for
    // those.
    for (const std::string& each : journal())
      if (each == line) return true;
    return false;
  }

  // The journal lines that start with prefix, in order.
  std::vector<std::string> linesOf(const std::string& prefix) const {
    std::vector<std::string> lines;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // rfind a prefix test.
    for (const std::string& each : journal())
      if (each.rfind(prefix, 0) == 0) lines.push_back(each);
    return lines;
  }

  RecordingMessageManager* messages = nullptr;
  // A member and not a heap object, so TearDown has to clear the server's pointer before the
  // fixture dies.
  JournalSignalManager signals;
  JournalDatabase* database = nullptr;
  OpenToolManager* manager = nullptr;
};
