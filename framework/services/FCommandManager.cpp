/*
 * Keeps reference-counted objects in two places at once, a map by id and a tree of families and
 * groups, and runs the commands among them. Registering puts an object into the map and a group;
 * removing takes it out of both. Running a command records it as the last executed one, calls it,
 * then tells the listeners. The static layer at the end forwards to one installed manager, which
 * has to be set first, and can make a command with its group, button data and shortcut in one
 * call.
 */
#include "framework/services/FCommandManager.h"

#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/Param.h"
#include "framework/services/FShortCutServer.h"

FObjectManager::~FObjectManager() {
  for (auto& entry : m_objects) entry.second->unref();
  m_objects.clear();
  removeAllFamilies();
}

// Order matters: the group is added by looking up its family by id, and a derived buildObjects can
// count on both being there.
void FObjectManager::build() {
  buildFamilies();
  buildGroups();
  buildObjects();
}

void FObjectManager::buildFamilies() { addFamily(new FObjectGroup("default-family", "")); }

void FObjectManager::buildGroups() {
  auto* group = new FObjectGroup("default-group", "");
  AutoRefUnref keep(group, AutoRefUnref::e_delete);
  addGroup(group, "default-family");
}

// The new reference is taken before the old entry is released, so adding the object already stored
// under its id leaves the map's share unchanged: one up, one down. A different object under that
// id loses only the map's reference here; its group is not touched.
bool FObjectManager::addObject(FObject* object, FObjectGroup* group) {
  if (!object || !group) return false;
  object->ref();
  FObject*& slot = m_objects[object->getId()];
  FObject* previous = slot;
  slot = object;
  group->add(object);
  if (previous) previous->unref();
  return true;
}

bool FObjectManager::addObject(FObject* object, const wxString& groupId) {
  FObjectGroup* group = getGroup(groupId);
  return group && addObject(object, group);
}

FObject* FObjectManager::getObject(const wxString& id) const {
  auto found = m_objects.find(id);
  return found == m_objects.end() ? nullptr : found->second;
}

void FObjectManager::getAllObjects(QsArray<FObject*>& out) const {
  for (const auto& entry : m_objects) out.push_back(entry.second);
}

bool FObjectManager::removeObject(const wxString& id) { return removeObject(getObject(id)); }

// Compares the pointer as well as the id, so an object whose id has since been taken over by
// another cannot remove its successor. The map's reference is dropped last because the object is
// still needed to find its group and leave it.
bool FObjectManager::removeObject(FObject* object) {
  if (!object) return false;
  auto found = m_objects.find(object->getId());
  if (found == m_objects.end() || found->second != object) return false;
  m_objects.erase(found);
  if (FObjectGroup* group = object->getGroup()) group->remove(object);
  object->unref();
  return true;
}

bool FObjectManager::addFamily(FObjectGroup* family) {
  if (!family) return false;
  family->ref();
  m_families.push_back(family);
  return true;
}

FObjectGroup* FObjectManager::getFamily(int index) const {
  return index >= 0 && index < m_families.size() ? m_families[index] : nullptr;
}

FObjectGroup* FObjectManager::getFamily(const wxString& id) const {
  for (FObjectGroup* family : m_families)
    if (family->getId() == id) return family;
  return nullptr;
}

// The list's reference passes to the local pointer, so the family stays alive while it is emptied
// and is released at the end.
bool FObjectManager::removeFamily(int index) {
  FObjectGroup* family = getFamily(index);
  if (!family) return false;
  m_families.erase(index);
  family->removeAll();
  family->unref();
  return true;
}

bool FObjectManager::removeFamily(const wxString& id) {
  for (int i = 0; i < m_families.size(); ++i)
    if (m_families[i] && m_families[i]->getId() == id) return removeFamily(i);
  return false;
}

void FObjectManager::removeAllFamilies() {
  QsArray<FObjectGroup*> families;
  // After the swap the member list is already empty, so code reached while the families are
  // released finds none of them through this manager.
  families.swap(m_families);
  for (FObjectGroup* family : families) {
    if (!family) continue;
    family->removeAll();
    family->unref();
  }
}

bool FObjectManager::addGroup(FObjectGroup* group, FObjectGroup* family) {
  if (!group || !family) return false;
  family->add(group);
  return true;
}

bool FObjectManager::addGroup(FObjectGroup* group, const wxString& familyId) {
  FObjectGroup* family = getFamily(familyId);
  return family && addGroup(group, family);
}

FObjectGroup* FObjectManager::getGroup(const wxString& id) const {
  for (FObjectGroup* family : m_families)
    if (FObject* member = family->get(id)) return static_cast<FObjectGroup*>(member);
  return nullptr;
}

bool FCommandManager::execute(FCommand* command) {
  if (!command) return false;
  // A command may take itself out of the registry while it runs; the guard keeps it usable for the
  // event below.
  AutoRefUnref keep(command, AutoRefUnref::e_deleteIfReferenced);
  // Set before the call so that code run by the command can already ask for it.
  m_lastExecuted = command;
  const bool done = command->execute();
  if (!done) m_lastExecuted = nullptr;
  FCommandEvent event(command, 1);
  fireCommandExecuted(event);
  return done;
}

bool FCommandManager::addCommand(FCommand* command, FObjectGroup* group) {
  return addObject(command, group);
}

bool FCommandManager::addCommand(FCommand* command, const wxString& groupId) {
  return addObject(command, groupId);
}

FCommand* FCommandManager::getCommand(const wxString& id) const {
  return dynamic_cast<FCommand*>(getObject(id));
}

bool FCommandManager::removeCommand(FCommand* command) { return removeObject(command); }

void FCommandManager::addCommandListener(FCommandListener* listener) {
  if (listener && !findCommandListener(listener)) m_listeners.push_back(listener);
}

void FCommandManager::removeCommandListener(FCommandListener* listener) {
  for (int i = 0; listener && i < m_listeners.size(); ++i) {
    if (m_listeners[i] == listener) {
      m_listeners.erase(i);
      return;
    }
  }
}

bool FCommandManager::findCommandListener(FCommandListener* listener) const {
  for (FCommandListener* registered : m_listeners)
    if (registered == listener) return true;
  return false;
}

void FCommandManager::fireCommandExecuted(FCommandEvent& event) {
  // The count is read once; a listener that leaves meanwhile ends the round at the new end.
  const int count = m_listeners.size();
  // A listener added during the round waits for the next event: with two at the start, the new one
  // gets index 2, which the loop does not reach.
  for (int i = 0; i < count && i < m_listeners.size(); ++i)
    if (FCommandListener* listener = m_listeners[i]) listener->onCommandExecuted(event);
}

FCommandManager* FCommandServer::m_commandManager = nullptr;

void FCommandServer::build(FCommandManager* manager) {
  setCommandManager(manager ? manager : new FCommandManager);
}

// Taking the new reference before releasing the old keeps a manager alive when it is installed
// again over itself. The pointer is switched before the release, so whatever the old manager's end
// sets off sees the new one, or null after destroy.
void FCommandServer::setCommandManager(FCommandManager* manager) {
  if (manager) manager->ref();
  FCommandManager* old = m_commandManager;
  m_commandManager = manager;
  if (old) old->unref();
}

bool FCommandServer::execute(const wxString& id) {
  return m_commandManager && m_commandManager->execute(id);
}

bool FCommandServer::execute(FCommand* command) {
  return m_commandManager && m_commandManager->execute(command);
}

bool FCommandServer::addCommand(FCommand* command, const wxString& groupId) {
  return m_commandManager && m_commandManager->addCommand(command, groupId);
}

bool FCommandServer::addCommand(FCommand* command, FObjectGroup* group) {
  return m_commandManager && m_commandManager->addCommand(command, group);
}

FCommand* FCommandServer::getCommand(const wxString& id) {
  return m_commandManager ? m_commandManager->getCommand(id) : nullptr;
}

FCommand* FCommandServer::getLastExecutedCommand() {
  return m_commandManager ? m_commandManager->getLastExecutedCommand() : nullptr;
}

bool FCommandServer::removeCommand(const wxString& id) {
  return m_commandManager && m_commandManager->removeCommand(id);
}

bool FCommandServer::removeCommand(FCommand* command) {
  return m_commandManager && m_commandManager->removeCommand(command);
}

FCommand* FCommandServer::addCommand(const wxString& id, const wxString& script,
                                     const wxString& groupId, const wxString& imageId,
                                     const wxString& helpId, int32_t keyCode, int32_t modifiers,
                                     bool supportNonInteractive) {
  FCommandManager* manager = m_commandManager;
  if (!manager) return nullptr;
  FObjectGroup* family = manager->getFamily(kToolsFamily);
  if (!family) {
    family = new FObjectGroup(kToolsFamily, "");
    manager->addFamily(family);
  }
  FCommand* command = new FCommand(id, script, helpId);
  // Holds the command through the early return. After registration the map and the group hold it
  // as well, which is why the plain pointer returned stays valid while the command is registered.
  AutoRefUnref keep(command, AutoRefUnref::e_delete);
  // The lookup covers all families, so a group of this id elsewhere is reused; only when none has
  // it is one made under the tools family.
  FObjectGroup* group = manager->getGroup(groupId);
  if (!group) {
    group = new FObjectGroup(groupId, "");
    manager->addGroup(group, family);
  }
  if (!addCommand(command, group)) return nullptr;
  command->setMediumButtonData(new FButtonData(imageId, "", "", ""));
  // -1 stands for no key, and modifiers is then ignored. Otherwise one shortcut object serves as
  // both default and current.
  if (keyCode != -1) {
    auto* shortCut = new FShortCut(keyCode, modifiers);
    command->setDefaultShortCut(shortCut);
    command->setShortCut(shortCut);
    shortCut->setCommand(command);
    FShortCutServer::addShortCut(shortCut);
  }
  command->setSupportNonInteractiveMode(supportNonInteractive);
  return command;
}

bool FCommandServer::addCommands(Param* param, const wxString& groupId) {
  if (!m_commandManager || !param) return false;
  if (param->getType() != Param::e_string) return true;
  for (int i = 0; i < param->getNumberOfStrings(); ++i) {
    const wxString choice = param->getString(i);
    // A choice named lasso gives the id lasso, the script (selection-manager 'selection-mode
    // 'lasso), the image lasso-n and the help id lasso-help, with no shortcut.
    addCommand(choice, "(selection-manager 'selection-mode '" + choice + ")", groupId,
               choice + "-n", choice + "-help", -1, 0, false);
  }
  return true;
}
