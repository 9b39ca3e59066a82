#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

#include <wx/string.h>

#include <cstdint>

class FCommandEvent;
class FCommandListener;
class FObjectGroup;
class FShortCut;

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

// The images of a command's button in its four states, as resource image ids.
class FButtonData : public virtual MultiRefObject {
public:
  FButtonData(const wxString& normalId, const wxString& pressedId, const wxString& rolloverId,
              const wxString& rolloverPressedId);
  ~FButtonData() override = default;

  const wxString& getNormalId() const { return m_normalId; }
  void setNormalId(const wxString& id) { m_normalId = id; }
  const wxString& getPressedId() const { return m_pressedId; }
  void setPressedId(const wxString& id) { m_pressedId = id; }
  const wxString& getRolloverId() const { return m_rolloverId; }
  void setRolloverId(const wxString& id) { m_rolloverId = id; }
  const wxString& getRolloverPressedId() const { return m_rolloverPressedId; }
  void setRolloverPressedId(const wxString& id) { m_rolloverPressedId = id; }

private:
  wxString m_normalId;
  wxString m_pressedId;
  wxString m_rolloverId;
  wxString m_rolloverPressedId;
};

// A named action: its script is a command line of the command language, evaluated by execute.
// It holds one reference on each of its two shortcuts (the one it was defined with and the one
// in force) and on its button data; its listeners are borrowed. Scope, scope mode, view mode and
// priority are only stored for the menus and the tools.
class FCommand : public FObject {
public:
  FCommand(const wxString& id, const wxString& script, const wxString& helpId);
  ~FCommand() override;

  // False when disabled. Otherwise, inside one kernel action, tells the listeners and then
  // evaluates the script; a standard exception escaping either is logged and shown as
  // "internal-error-help", and the answer is still true.
  virtual bool execute();
  virtual void setPriority(int priority) { m_priority = priority; }
  virtual int getPriority() const { return m_priority; }
  virtual void setCommandScope(int scope) { m_commandScope = scope; }
  virtual int getCommandScope() const { return m_commandScope; }
  virtual int getCommandScopeMode() const { return m_commandScopeMode; }
  virtual void setCommandScopeMode(int mode) { m_commandScopeMode = mode; }
  virtual void setCommandViewMode(int mode) { m_commandViewMode = mode; }
  virtual int getCommandViewMode() const { return m_commandViewMode; }

  const wxString& getScript() const { return m_script; }
  void setScript(const wxString& script) { m_script = script; }
  bool isEnabled() const { return m_enabled; }
  // Tells the listeners every time, also when the state does not change.
  void setEnabled(bool enabled);

  FShortCut* getDefaultShortCut() const { return m_defaultShortCut; }
  void setDefaultShortCut(FShortCut* shortCut);
  FShortCut* getShortCut() const { return m_shortCut; }
  // Tells the listeners of the change.
  void setShortCut(FShortCut* shortCut);
  // Whether the shortcut in force is another object than the default (identity, not keys).
  bool isShortCutModified() const;

  FButtonData* getSmallButtonData() const { return m_smallButtonData; }
  void setSmallButtonData(FButtonData* data);
  FButtonData* getMediumButtonData() const { return m_mediumButtonData; }
  void setMediumButtonData(FButtonData* data);
  FButtonData* getLargeButtonData() const { return m_largeButtonData; }
  void setLargeButtonData(FButtonData* data);

  bool getSupportNonInteractiveMode() const { return m_supportNonInteractiveMode; }
  void setSupportNonInteractiveMode(bool support) { m_supportNonInteractiveMode = support; }

  // Null and a listener already present are refused.
  bool addCommandListener(FCommandListener* listener);
  // Removes the first occurrence; false for null or an absent listener.
  bool removeCommandListener(FCommandListener* listener);
  void removeAllCommandListeners() { m_listeners.clear(); }
  int numberOfCommandListeners() const { return m_listeners.size(); }
  FCommandListener* getCommandListener(int index) const;
  int findCommandListener(FCommandListener* listener) const;

protected:
  // Each sends one event (ids 0, 1, 2) to every listener in order.
  virtual void fireCommandEnabled();
  virtual void fireCommandExecuted();
  virtual void fireCommandShortCutChanged();

private:
  void fire(int id, void (FCommandListener::*call)(FCommandEvent&));

  wxString m_script;
  bool m_enabled = true;
  int32_t m_commandScope = 0;
  int32_t m_commandScopeMode = 0;
  int32_t m_commandViewMode = 0xffff;
  int32_t m_priority = -1;
  FShortCut* m_defaultShortCut = nullptr;
  FShortCut* m_shortCut = nullptr;
  FButtonData* m_smallButtonData = nullptr;
  FButtonData* m_mediumButtonData = nullptr;
  FButtonData* m_largeButtonData = nullptr;
  QsArray<FCommandListener*> m_listeners;
  bool m_supportNonInteractiveMode = false;
};
