#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>
#include <map>

class FCommand;
class FCommandEvent;
class FCommandListener;
class FObject;
class FObjectGroup;
class Param;

// The registry of named user-interface objects in three levels: families (top-level groups),
// groups inside families, objects inside groups; objects are also found by id. The levels are
// the callers' convention. Every holder (the id map, a group, the family list) keeps one
// reference. The id map is sorted by id, so getAllObjects (and the user shortcut file written
// from it) comes out in the same order on every run.
class FObjectManager : public virtual MultiRefObject {
public:
  FObjectManager() = default;
  ~FObjectManager() override;

  // The family "default-family" holding the group "default-group", then the derived manager's
  // fixed objects; the owner calls it once after construction.
  virtual void build();
  // False when either is null. The id map keeps one object per id: a later one replaces it.
  virtual bool addObject(FObject* object, FObjectGroup* group);
  virtual bool addObject(FObject* object, const wxString& groupId);
  virtual FObject* getObject(const wxString& id) const;
  // Appends every object of the id map, in id order.
  virtual void getAllObjects(QsArray<FObject*>& out) const;
  virtual bool removeObject(const wxString& id);
  virtual bool removeObject(FObject* object);
  virtual bool addFamily(FObjectGroup* family);
  virtual FObjectGroup* getFamily(int index) const;
  virtual FObjectGroup* getFamily(const wxString& id) const;
  virtual int getNumberOfFamilies() const { return m_families.size(); }
  // The family is emptied and released; the objects of its groups stay in the id map.
  virtual bool removeFamily(int index);
  virtual bool removeFamily(const wxString& id);
  virtual void removeAllFamilies();
  virtual bool addGroup(FObjectGroup* group, FObjectGroup* family);
  virtual bool addGroup(FObjectGroup* group, const wxString& familyId);
  // The first direct member of a family with that id, whatever its kind.
  virtual FObjectGroup* getGroup(const wxString& id) const;

protected:
  virtual void buildFamilies();
  virtual void buildGroups();
  virtual void buildObjects() {}

private:
  QsArray<FObjectGroup*> m_families;
  std::map<wxString, FObject*> m_objects;
};

// The registry of the application's commands. It remembers the command last started and tells
// its listeners (borrowed, no duplicates) after every execution.
class FCommandManager : public FObjectManager {
public:
  virtual bool execute(const wxString& id) { return execute(getCommand(id)); }
  // False for null or a disabled command. The command is the last executed one while it runs
  // (none again when it answers false); the listeners hear of every command given.
  virtual bool execute(FCommand* command);
  virtual FCommand* getLastExecutedCommand() const { return m_lastExecuted; }
  virtual bool addCommand(FCommand* command, FObjectGroup* group);
  virtual bool addCommand(FCommand* command, const wxString& groupId);
  // The object of that id when it is a command, else null.
  virtual FCommand* getCommand(const wxString& id) const;
  virtual bool removeCommand(const wxString& id) { return removeObject(id); }
  virtual bool removeCommand(FCommand* command);
  virtual void addCommandListener(FCommandListener* listener);
  virtual void removeCommandListener(FCommandListener* listener);
  virtual bool findCommandListener(FCommandListener* listener) const;

protected:
  virtual void fireCommandExecuted(FCommandEvent& event);

private:
  FCommand* m_lastExecuted = nullptr;  // no reference
  QsArray<FCommandListener*> m_listeners;
};

// The static access point to the installed command manager (one reference held).
class FCommandServer {
public:
  FCommandServer() = delete;

  static constexpr const char* kToolsFamily = "menu-tools";

  // Installs manager, or a new default manager when it is null; does not build it.
  static void build(FCommandManager* manager = nullptr);
  static void setCommandManager(FCommandManager* manager);
  static FCommandManager* getCommandManager() { return m_commandManager; }
  static void destroy() { setCommandManager(nullptr); }

  // Without a manager these answer false or null.
  static bool execute(const wxString& id);
  static bool execute(FCommand* command);
  static bool addCommand(FCommand* command, const wxString& groupId);
  static bool addCommand(FCommand* command, FObjectGroup* group);
  static FCommand* getCommand(const wxString& id);
  static FCommand* getLastExecutedCommand();
  static bool removeCommand(const wxString& id);
  static bool removeCommand(FCommand* command);

  // Creates the command and registers it in the group groupId of the family "menu-tools" (both
  // made on first use); null without a manager. imageId becomes the normal image of its medium
  // button data; a key code other than -1 gives it a default and current shortcut, which the
  // shortcut server lists.
  static FCommand* addCommand(const wxString& id, const wxString& script, const wxString& groupId,
                              const wxString& imageId, const wxString& helpId, int32_t keyCode,
                              int32_t modifiers, bool supportNonInteractive);
  // One selection-mode command per choice of a string parameter ("(selection-manager
  // 'selection-mode '<choice>)", image "<choice>-n", help "<choice>-help"). False without a
  // manager or parameter; true, adding nothing, for a parameter of another type.
  static bool addCommands(Param* param, const wxString& groupId);

private:
  static FCommandManager* m_commandManager;
};
