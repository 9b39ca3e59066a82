#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>
#include <map>

class FCommand;
class FObject;
class FObjectGroup;

// The registry of named user-interface objects in three levels: families (top-level groups),
// groups inside families, objects inside groups; objects are also found by id. The levels are
// the callers' convention. Every holder (the id map, a group, the family list) keeps one
// reference.
class FObjectManager : public virtual MultiRefObject {
public:
  FObjectManager() = default;
  ~FObjectManager() override;

  // False when either is null. The id map keeps one object per id: a later one replaces it.
  virtual bool addObject(FObject* object, FObjectGroup* group);
  virtual bool addObject(FObject* object, const wxString& groupId);
  virtual FObject* getObject(const wxString& id) const;
  virtual bool removeObject(const wxString& id);
  virtual bool removeObject(FObject* object);
  virtual bool addFamily(FObjectGroup* family);
  virtual FObjectGroup* getFamily(int index) const;
  virtual FObjectGroup* getFamily(const wxString& id) const;
  virtual int getNumberOfFamilies() const { return m_families.size(); }
  virtual bool addGroup(FObjectGroup* group, FObjectGroup* family);
  virtual bool addGroup(FObjectGroup* group, const wxString& familyId);
  // The first direct member of a family with that id, whatever its kind.
  virtual FObjectGroup* getGroup(const wxString& id) const;

private:
  QsArray<FObjectGroup*> m_families;
  std::map<wxString, FObject*> m_objects;
};

// The registry of the application's commands.
class FCommandManager : public FObjectManager {
public:
  // False for null or a disabled command; otherwise the command's script runs.
  virtual bool execute(FCommand* command);
  virtual bool execute(const wxString& id) { return execute(getCommand(id)); }
  virtual FCommand* getLastExecutedCommand() const { return m_lastExecuted; }
  virtual bool addCommand(FCommand* command, FObjectGroup* group);
  virtual bool addCommand(FCommand* command, const wxString& groupId);
  // The object of that id when it is a command, else null.
  virtual FCommand* getCommand(const wxString& id) const;

private:
  FCommand* m_lastExecuted = nullptr;  // no reference
};

// The static access point to the installed command manager (one reference held).
class FCommandServer {
public:
  FCommandServer() = delete;

  static constexpr const char* kToolsFamily = "menu-tools";

  // Installs manager, or a new default manager when it is null.
  static void build(FCommandManager* manager = nullptr);
  static void setCommandManager(FCommandManager* manager);
  static FCommandManager* getCommandManager() { return m_commandManager; }
  static void destroy() { setCommandManager(nullptr); }

  static bool execute(const wxString& id);
  static FCommand* getCommand(const wxString& id);

  // Creates the command and registers it in the group groupId of the family "menu-tools" (both
  // made on first use); null without a manager. Button images and shortcuts are kept by their
  // own services; the image id and key are not used here yet.
  static FCommand* addCommand(const wxString& id, const wxString& script, const wxString& groupId,
                              const wxString& imageId, const wxString& helpId, int32_t keyCode,
                              int32_t modifiers, bool supportNonInteractive);

private:
  static FCommandManager* m_commandManager;
};
