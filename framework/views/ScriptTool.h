#pragma once

#include "framework/views/Tool.h"

#include <wx/string.h>

class Scheduler;

// The framework's own tool "script-tool": one step, no options, started by the script function
// of the same name, registered in the tool database the way the plug-ins register theirs. It
// shows its step's help and does nothing else. The class also keeps the text of the last script
// command.
class ScriptTool : public Tool {
public:
  ScriptTool() = default;
  ~ScriptTool() override = default;

  // Registers the tool: version check, the current tool database (printBug "Null database in
  // tool init" without one), the class scheduler with step 0 "script-tool-step-0", the script
  // function and the database record. False at the first failure; a scheduler no record took is
  // deleted again. Runs once, after the command language and the tool database exist.
  static bool init();
  // The factory of the database record.
  static Tool* build();
  // The record's availability function: true.
  static bool postToolDatabaseInit() { return true; }
  // Shared by every instance and owned by the database's record; null before init and once the
  // record is gone.
  static Scheduler* getClassScheduler();
  static const wxString& GetLastCommand() { return lastCommand; }
  static void SetLastCommand(const wxString& command) { lastCommand = command; }

  wxString getId() const override { return m_toolId; }
  Scheduler* getScheduler() const override { return getClassScheduler(); }

protected:
  // A script tool does not start inside another script tool.
  bool canStartInTool(Tool* master) override;
  void startInTool(Tool*) override { schedule(); }
  // Step 0 with its help shown.
  void schedule() override { isStep(0, true); }

private:
  static void getCompatibilityVersion(int& major, int& minor, int& release, bool& flag);
  static bool checkCompatibilityVersion();
  static bool describe(Scheduler& scheduler);
  static bool loadInCommandManager();

  static const wxString m_toolId;
  static Scheduler* m_scheduler;
  static wxString lastCommand;
};
