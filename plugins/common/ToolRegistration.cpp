/*
 * Registers a plug-in's tools with the framework's tool database. The short registerTool supplies
 * the version constants and passes on to the long one, which checks the version, lets the tool
 * fill a new scheduler, adds its script function and then writes the database record. A tool
 * database must already be current when this runs. Until a record takes the scheduler, it belongs
 * to the ToolPluginInfo and is deleted if a later step fails.
 */
#include "plugins/common/ToolRegistration.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/Scheduler.h"

void getPluginCompatibilityVersion(int& major, int& minor, int& release, bool& flag) {
  major = 2;
  minor = 5;
  release = 1;
  flag = false;
}

bool checkPluginCompatibility() {
  int major = 0, minor = 0, release = 0;
  bool flag = false;
  getPluginCompatibilityVersion(major, minor, release, flag);
  return ToolDatabase::checkCompatibilityVersion(major, minor, release, flag);
}

bool toolAvailable() { return true; }

bool registerTool(ToolPluginInfo& tool) {
  int major = 0, minor = 0, release = 0;
  bool flag = false;
  getPluginCompatibilityVersion(major, minor, release, flag);
  return registerTool(tool, major, minor, release, flag);
}

namespace {

// A scheduler that no record took is nobody's: it goes with the failed registration.
bool dropScheduler(ToolPluginInfo& tool) {
  delete tool.scheduler;
  tool.scheduler = nullptr;
  return false;
}

}  // namespace

bool registerTool(ToolPluginInfo& tool, int major, int minor, int release, bool flag) {
  if (!ToolDatabase::checkCompatibilityVersion(major, minor, release, flag)) {
    Tool::badCompatibilityVersion();
    return false;
  }
  ToolDatabase* database = FWorkspaceServer::getCurrentToolDB();
  if (!database) {
    printBug(L"Null database in tool init");
    return false;
  }
  tool.scheduler = new (std::nothrow) Scheduler;
  if (!tool.scheduler) return false;
  // A tool may leave buildToolScheduler null and keep an empty scheduler. A builder that answers
  // false ends the registration before the script function is added.
  if (tool.buildToolScheduler && !tool.buildToolScheduler(*tool.scheduler))
    return dropScheduler(tool);
  // From here on the script function answers, whatever follows.
  CommandManager::addFunction(tool.runToolCommand, tool.name, 0, -1);
  ToolInfo* info = database->createToolInfo(tool.name);
  if (!info) return dropScheduler(tool);
  info->text = tool.credit;
  // For a tool named "ball" the keys become "ball-help" and "ball-n".
  info->helpKey = wxString(tool.name) + "-help";
  info->nameKey = wxString(tool.name) + "-n";
  info->scheduler = tool.scheduler;
  info->category = tool.category;
  info->enabled = true;
  info->priority = tool.priority;
  info->commandScope = tool.commandScope;
  info->factory = tool.createToolInstance;
  info->postInit = toolAvailable;
  info->shortcutKey = -1;
  info->shortcutModifiers = 0;
  info->nonInteractive = tool.nonInteractive;
  database->addTool(info);
  return true;
}

bool registerTools(std::initializer_list<ToolPluginInfo*> tools) {
  // A null entry counts as a failure. Tools registered before the failing one stay registered,
  // since nothing here takes them back.
  for (ToolPluginInfo* tool : tools)
    if (!tool || !registerTool(*tool)) return false;
  return true;
}
