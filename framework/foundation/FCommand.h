#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>

class FObjectGroup;

// A named object of the user interface (commands, groups of commands). The group it records is
// set on its own, apart from the groups that list it; it holds a reference on that group.
class FObject : public virtual MultiRefObject {
public:
  FObject(const wxString& id, const wxString& helpId);
  ~FObject() override;

  const wxString& getId() const { return m_id; }
  const wxString& getHelpId() const { return m_helpId; }
  void setHelpId(const wxString& helpId) { m_helpId = helpId; }
  FObjectGroup* getGroup() const { return m_group; }
  void setGroup(FObjectGroup* group);
  bool isGroup() const { return m_isGroup; }

protected:
  bool m_isGroup = false;

private:
  wxString m_id;
  wxString m_helpId;
  FObjectGroup* m_group = nullptr;
};

// An ordered list of objects, one reference per entry; an object may be listed twice.
class FObjectGroup : public FObject {
public:
  FObjectGroup(const wxString& id, const wxString& helpId);
  ~FObjectGroup() override;

  void add(FObject* object);
  int getNumberOfObjects() const { return m_objects.size(); }
  // The first member of exactly that id, or null.
  FObject* get(const wxString& id) const;
  FObject* get(int index) const;
  bool remove(FObject* object);
  bool remove(const wxString& id);
  bool remove(int index);
  void removeAll();

private:
  QsArray<FObject*> m_objects;
};

// A named action: its script is a command line of the command language, evaluated by execute.
// Scope, scope mode, view mode and priority are only stored for the menus and the tools.
class FCommand : public FObject {
public:
  FCommand(const wxString& id, const wxString& script, const wxString& helpId);
  ~FCommand() override = default;

  const wxString& getScript() const { return m_script; }
  void setScript(const wxString& script) { m_script = script; }
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }

  // False when disabled; otherwise evaluates the script and answers true.
  virtual bool execute();
  virtual void setPriority(int priority) { m_priority = priority; }
  virtual int getPriority() const { return m_priority; }
  virtual void setCommandScope(int scope) { m_commandScope = scope; }
  virtual int getCommandScope() const { return m_commandScope; }
  virtual int getCommandScopeMode() const { return m_commandScopeMode; }
  virtual void setCommandScopeMode(int mode) { m_commandScopeMode = mode; }
  virtual void setCommandViewMode(int mode) { m_commandViewMode = mode; }
  virtual int getCommandViewMode() const { return m_commandViewMode; }

  bool getSupportNonInteractiveMode() const { return m_supportNonInteractiveMode; }
  void setSupportNonInteractiveMode(bool support) { m_supportNonInteractiveMode = support; }

private:
  wxString m_script;
  bool m_enabled = true;
  int32_t m_commandScope = 0;
  int32_t m_commandScopeMode = 0;
  int32_t m_commandViewMode = 0xffff;
  int32_t m_priority = -1;
  bool m_supportNonInteractiveMode = false;
};
