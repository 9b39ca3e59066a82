#include "framework/services/FCommandManager.h"

#include "framework/foundation/FCommand.h"

FObjectManager::~FObjectManager() {
  for (auto& entry : m_objects) entry.second->unref();
  m_objects.clear();
  for (FObjectGroup* family : m_families) {
    family->removeAll();
    family->unref();
  }
  m_families.clear();
}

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

bool FObjectManager::removeObject(const wxString& id) { return removeObject(getObject(id)); }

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
  m_lastExecuted = command;
  const bool done = command->execute();
  if (!done) m_lastExecuted = nullptr;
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

FCommandManager* FCommandServer::m_commandManager = nullptr;

void FCommandServer::build(FCommandManager* manager) {
  setCommandManager(manager ? manager : new FCommandManager);
}

void FCommandServer::setCommandManager(FCommandManager* manager) {
  if (manager) manager->ref();
  FCommandManager* old = m_commandManager;
  m_commandManager = manager;
  if (old) old->unref();
}

bool FCommandServer::execute(const wxString& id) {
  return m_commandManager && m_commandManager->execute(id);
}

FCommand* FCommandServer::getCommand(const wxString& id) {
  return m_commandManager ? m_commandManager->getCommand(id) : nullptr;
}

FCommand* FCommandServer::addCommand(const wxString& id, const wxString& script,
                                     const wxString& groupId, const wxString& /*imageId*/,
                                     const wxString& helpId, int32_t /*keyCode*/,
                                     int32_t /*modifiers*/, bool supportNonInteractive) {
  FCommandManager* manager = m_commandManager;
  if (!manager) return nullptr;
  FObjectGroup* family = manager->getFamily(kToolsFamily);
  if (!family) {
    family = new FObjectGroup(kToolsFamily, "");
    manager->addFamily(family);
  }
  FCommand* command = new FCommand(id, script, helpId);
  AutoRefUnref keep(command, AutoRefUnref::e_delete);
  FObjectGroup* group = manager->getGroup(groupId);
  if (!group) {
    group = new FObjectGroup(groupId, "");
    manager->addGroup(group, family);
  }
  if (!manager->addCommand(command, group)) return nullptr;
  command->setSupportNonInteractiveMode(supportNonInteractive);
  return command;
}
