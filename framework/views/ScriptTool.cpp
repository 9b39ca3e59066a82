/*
 * Registers a tool with a single step and makes it startable from the command language. init
 * builds a scheduler, binds the script function and fills a database record; a script call then
 * goes through RunToolForId, which finds that record by id and calls build. The instances share
 * one scheduler, owned by the record, so getClassScheduler checks the kept pointer against the
 * record before handing it out.
 */
#include "framework/views/ScriptTool.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/Scheduler.h"
#include "framework/views/ToolDatabase.h"

#include <memory>

const wxString ScriptTool::m_toolId = "script-tool";
Scheduler* ScriptTool::m_scheduler = nullptr;
wxString ScriptTool::lastCommand = "(about)";

namespace {

scw_object* runScriptTool(int argc, scw_object** argv) {
  return RunToolForId(argc, argv, "script-tool");
}

}  // namespace

void ScriptTool::getCompatibilityVersion(int& major, int& minor, int& release, bool& flag) {
  major = 2;
  minor = 5;
  release = 1;
  flag = false;
}

bool ScriptTool::checkCompatibilityVersion() {
  int major = 0, minor = 0, release = 0;
  bool flag = false;
  getCompatibilityVersion(major, minor, release, flag);
  return ToolDatabase::checkCompatibilityVersion(major, minor, release, flag);
}

bool ScriptTool::describe(Scheduler& scheduler) {
  scheduler.addStep(0, "script-tool-step-0");
  return true;
}

bool ScriptTool::loadInCommandManager() {
  CommandManager::addFunction(runScriptTool, m_toolId, 0, -1);
  return true;
}

bool ScriptTool::init() {
  if (!checkCompatibilityVersion()) {
    badCompatibilityVersion();
    return false;
  }
  ToolDatabase* database = FWorkspaceServer::getCurrentToolDB();
  if (!database) {
    printBug(L"Null database in tool init");
    return false;
  }
  // Until a record takes it, the new scheduler is this function's: a refused registration (the
  // id is registered already) drops it and leaves the registered one in place.
  auto scheduler = std::make_unique<Scheduler>();
  if (!describe(*scheduler) || !loadInCommandManager()) return false;
  ToolInfo* info = database->createToolInfo(m_toolId);
  if (!info) return false;
  info->text = "The framework's script tool";
  info->helpKey = m_toolId + "-help";
  info->nameKey = m_toolId + "-n";
  info->scheduler = scheduler.get();
  info->category = "advanced";
  info->priority = -1;
  info->commandScope = 65535;
  info->shortcutKey = -1;
  info->shortcutModifiers = 0;
  info->enabled = true;
  info->nonInteractive = false;
  info->factory = build;
  info->postInit = postToolDatabaseInit;
  // Ownership passes on here, after the last early return, so every failure path above still frees
  // the scheduler.
  m_scheduler = scheduler.release();
  // Comes last because addTool reads the filled fields to make the command: category "advanced"
  // gives the group "sub-menu-advanced", the id gives the command "(script-tool)".
  database->addTool(info);
  return true;
}

Scheduler* ScriptTool::getClassScheduler() {
  // The database deletes its records' schedulers with itself.
  const ToolInfo* info = m_scheduler ? ToolDatabase::getToolInfo(m_toolId) : nullptr;
  // The pointer is compared, not followed, since it may already dangle. A record of the same id
  // with another scheduler counts as gone too.
  if (!info || info->scheduler != m_scheduler) m_scheduler = nullptr;
  return m_scheduler;
}

Tool* ScriptTool::build() { return new ScriptTool; }

// Ids are compared, not instances, so a second script tool is refused as well; a null master
// passes.
bool ScriptTool::canStartInTool(Tool* master) { return !master || master->getId() != m_toolId; }
