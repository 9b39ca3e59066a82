// Fuzz target of the command language, the outside text the framework reads: the bytes are read
// as a script file (forms, entries and the commands they stand for) and, decoded as text, run
// through the evaluator with a function under every name that the file's commands use, and with
// a registered tool, "fuzz-tool", whose options the words set and which the tool manager starts.
// Any crash, sanitizer report, hang or broken word invariant is a finding. The input is read when
// its forms read whole.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/SignalManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/Scheduler.h"
#include "framework/views/Tool.h"
#include "framework/views/ToolDatabase.h"
#include "framework/views/FToolManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

scw_object* probe(int count, scw_object** words) {
  check(count >= 0);
  for (int i = 0; i < count; ++i) check(words[i] && !words[i]->text.empty());
  check(words[count] == nullptr);
  // Returned values are the evaluator's to free, shared booleans excepted.
  return count % 2 ? scw_object::getSharedTrue() : new scw_object("value");
}

class FuzzTool : public Tool {
public:
  wxString getId() const override { return "fuzz-tool"; }
  Scheduler* getScheduler() const override { return s_scheduler; }
  static Scheduler* s_scheduler;
};
Scheduler* FuzzTool::s_scheduler = nullptr;

class FuzzSignals : public SignalManager {};

// The tool machinery the script reaches: a database with one tool and a running tool manager.
struct Machinery {
  Machinery() {
    TestWorkspaceServer::setCurrentSignalManager(&signals);
    TestWorkspaceServer::setCurrentToolDB(&database);
    FuzzTool::s_scheduler = new Scheduler;
    FuzzTool::s_scheduler->addStep(0, "fuzz-step");
    FuzzTool::s_scheduler->addOption("count", Param::e_int, "Count", 0);
    FuzzTool::s_scheduler->addOption("scale", Param::e_float, "Scale", 0);
    FuzzTool::s_scheduler->addOption("closed", Param::e_bool, "Closed", 0);
    FuzzTool::s_scheduler->addGlobalOption("label", Param::e_string, "Label");
    ToolInfo* info = database.createToolInfo("fuzz-tool");
    info->scheduler = FuzzTool::s_scheduler;
    info->factory = [] { return static_cast<Tool*>(new FuzzTool); };
    info->enabled = true;
    info->category = "internal";
    database.addTool(info);
    manager.init(&database);
    TestWorkspaceServer::setCurrentToolManager(&manager);
    CommandManager::addFunction(
        [](int count, scw_object** words) { return RunToolForId(count, words, "fuzz-tool"); },
        "fuzz-tool", 0, -1);
  }

  FuzzSignals signals;
  ToolDatabase database;
  FToolManager manager;
};

Machinery* g_machinery = nullptr;

void teardown() {
  delete g_machinery;
  TestWorkspaceServer::setCurrentToolManager(nullptr);
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  TestWorkspaceServer::setCurrentSignalManager(nullptr);
  CommandManager::destroy();
}

void registerProbes() {
  if (CommandManager::getNumberOfFunctions() > 0) return;
  for (const char* name : {"preference-manager", "shortcut-manager", "f", "tool-manager", ""})
    CommandManager::addFunction(probe, name, 0, -1);
  g_machinery = new Machinery;
  std::atexit(teardown);
}

bool s_accepted = false;

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  registerProbes();
  const char* bytes = reinterpret_cast<const char*>(data);

  QsArray<wxString> entries;
  wxString error;
  int line = 0;
  const bool whole = CommandManager::readForms(bytes, size, entries, &error, &line);
  check(whole || (!error.empty() && line >= 1));
  s_accepted = whole;
  for (const wxString& command : CommandManager::commandsOfEntries(entries))
    CommandManager::eval(command, false);

  CommandManager::eval(fromUtf8OrLatin1(bytes, size), true);
  // Every input starts from the base tool again.
  g_machinery->manager.abortAllToolStack();
  check(g_machinery->manager.getNumberOfTools() == 1);
  return 0;
}
