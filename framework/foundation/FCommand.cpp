#include "framework/foundation/FCommand.h"

#include "framework/foundation/CommandManager.h"

FObject::FObject(const wxString& id, const wxString& helpId) : m_id(id), m_helpId(helpId) {}

FObject::~FObject() {
  if (m_group) m_group->unref();
}

void FObject::setGroup(FObjectGroup* group) {
  if (group) group->ref();
  if (m_group) m_group->unref();
  m_group = group;
}

FObjectGroup::FObjectGroup(const wxString& id, const wxString& helpId) : FObject(id, helpId) {
  m_isGroup = true;
}

FObjectGroup::~FObjectGroup() { removeAll(); }

void FObjectGroup::add(FObject* object) {
  if (!object) return;
  object->ref();
  m_objects.push_back(object);
}

FObject* FObjectGroup::get(const wxString& id) const {
  for (FObject* object : m_objects)
    if (object->getId() == id) return object;
  return nullptr;
}

FObject* FObjectGroup::get(int index) const {
  return index >= 0 && index < m_objects.size() ? m_objects[index] : nullptr;
}

bool FObjectGroup::remove(FObject* object) { return remove(m_objects.find(object, 0)); }

bool FObjectGroup::remove(const wxString& id) {
  for (int i = 0; i < m_objects.size(); ++i)
    if (m_objects[i]->getId() == id) return remove(i);
  return false;
}

bool FObjectGroup::remove(int index) {
  if (index < 0 || index >= m_objects.size()) return false;
  FObject* object = m_objects[index];
  m_objects.erase(index);
  object->unref();
  return true;
}

void FObjectGroup::removeAll() {
  QsArray<FObject*> objects;
  objects.swap(m_objects);
  for (FObject* object : objects) object->unref();
}

FCommand::FCommand(const wxString& id, const wxString& script, const wxString& helpId)
    : FObject(id, helpId), m_script(script) {}

bool FCommand::execute() {
  if (!m_enabled) return false;
  AutoRefUnref keep(this, AutoRefUnref::e_deleteIfReferenced);
  CommandManager::eval(m_script, false);
  return true;
}
