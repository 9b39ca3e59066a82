#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>

class BaseFeed;
class BaseTool;
class Scheduler;
class Tool;
class scw_object;

// The registry record of one tool; a plug-in fills it and hands it to ToolDatabase::addTool.
struct ToolInfo {
  wxString id;
  wxString text;     // free text of the plug-in; stored only
  wxString helpKey;  // help of the tool's command
  Tool* (*factory)() = nullptr;
  wxString nameKey;                 // label of the command's button
  Scheduler* scheduler = nullptr;   // owned by the database once the record is added
  wxString category;                // menu category, or "internal", "master-accessory", ...
  int32_t priority = 0;
  int32_t commandScope = 0;
  int32_t shortcutKey = -1;
  int32_t shortcutModifiers = 0;
  bool enabled = false;
  bool nonInteractive = false;
  bool (*postInit)() = nullptr;
};

// The registry of every tool the system knows, filled by the plug-ins at load time. The list is
// class-wide, shared by every database object, and owned by it with each record's scheduler.
// Adding a record also makes the tool's command "(id)" in its menu group.
class ToolDatabase {
public:
  ToolDatabase() = default;
  ToolDatabase(const ToolDatabase&) = delete;
  ToolDatabase& operator=(const ToolDatabase&) = delete;
  // Deletes every record and its scheduler.
  virtual ~ToolDatabase();

  virtual bool init() { return false; }
  virtual BaseTool* createBaseTool();
  virtual BaseFeed* createBaseFeed();
  // Release one reference of a non-null object.
  virtual void deleteBaseTool(BaseTool* tool);
  virtual void deleteBaseFeed(BaseFeed* feed);
  virtual bool updateAppObjects() { return true; }
  virtual bool checkStart(Tool*, unsigned long, int) { return true; }

  // Index of the first record of that id (any case), or -1.
  static int find(const wxString& id);
  static ToolInfo* getToolInfo(const wxString& id);
  static ToolInfo* getToolInfo(int index);
  static int getSize() { return m_database.size(); }
  // Calls every record's post-initialisation function once, in list order; true.
  static bool doPostToolDatabaseInit();
  static void getCompatibilityVersion(int& major, int& minor, int& release, bool& flag);
  // Major 2, minor 5 and flag false; the release is not compared.
  static bool checkCompatibilityVersion(int major, int minor, int release, bool flag);

  // A new record for id, or null (with a warning) when the id is registered already.
  ToolInfo* createToolInfo(const wxString& id);
  // Appends the record and makes its command; null ignored.
  void addTool(ToolInfo* info);

protected:
  virtual void addToolCommand(const wxString& name, const wxString& command,
                              const wxString& group, const wxString& nameKey,
                              const wxString& helpKey, int32_t shortcutKey,
                              int32_t shortcutModifiers, int32_t priority, int32_t scope,
                              bool nonInteractive);

  static QsArray<ToolInfo*> m_database;
};

// The body of every tool's script function: builds the tool through its record's factory, sets
// its options from the arguments and hands it to the current tool manager. Always null. A tool
// that was not pushed is freed.
scw_object* RunToolForId(int argc, scw_object** argv, const wxString& id);
// Sets the options named in the name-value pairs (argv[0] .. argv[argc - 1]) on the record's
// scheduler; false (with a message) at the first unknown name, value of the wrong kind or name
// without a value.
bool parseParams(ToolInfo* info, int argc, scw_object** argv);
