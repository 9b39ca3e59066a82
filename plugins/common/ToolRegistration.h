#pragma once

#include "framework/foundation/CommandManager.h"
#include "framework/views/Tool.h"
#include "framework/views/ToolDatabase.h"

#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <new>

class Scheduler;

// One tool class of a plug-in: what it registers and its plug-in-level state. A plug-in keeps
// one as a global per tool class and hands it to registerTool from its dllInit.
struct ToolPluginInfo {
  const char* name;      // the tool's id, the name of its script function
  const char* credit;    // free text kept with the record
  const char* category;  // menu category, or "internal", ...
  int32_t priority;
  int32_t commandScope;
  bool nonInteractive;
  Tool* (*createToolInstance)();            // the factory
  bool (*buildToolScheduler)(Scheduler&);   // the tool's steps, parameters, options, ...
  scw_callback runToolCommand;              // the script function: runToolCommand<info>
  Scheduler* scheduler = nullptr;           // shared by every instance; the database's once added
};

// The version the plug-ins are built against.
void getPluginCompatibilityVersion(int& major, int& minor, int& release, bool& flag);
bool checkPluginCompatibility();
// The post-initialisation function of every record: true.
bool toolAvailable();

// Registers one tool: version check, scheduler, script function, database record and command.
// False (nothing kept but the script function) when any step fails.
bool registerTool(ToolPluginInfo& tool);
// The same against a plug-in built for another version.
bool registerTool(ToolPluginInfo& tool, int major, int minor, int release, bool flag);
// Registers the tools in order and stops at the first failure; true when all succeeded.
bool registerTools(std::initializer_list<ToolPluginInfo*> tools);

// The factory of a tool class.
template <class T>
Tool* createToolInstance() {
  return new (std::nothrow) T;
}

// The script function of a tool: runs it as RunToolForId does.
template <const ToolPluginInfo& Info>
scw_object* runToolCommand(int argc, scw_object** argv) {
  return RunToolForId(argc, argv, Info.name);
}

// A tool class whose id and scheduler are those of its registration.
template <class Base, const ToolPluginInfo& Info>
class RegisteredTool : public Base {
public:
  using Base::Base;
  wxString getId() const override { return wxString(Info.name); }
  Scheduler* getScheduler() const override { return Info.scheduler; }
  static Scheduler* getToolSchedulerStatic() { return Info.scheduler; }
};
