/*
 * Runs named user-interface actions and manages the objects tied to them by hand-kept reference
 * counts. A command's execute tells its listeners first, then hands its script to CommandManager.
 * Groups, shortcuts and button data are each held by one reference per stored pointer, so every
 * replacement or removal has to pair a ref with an unref. Listeners are plain pointers without a
 * reference: one must be removed before it is destroyed, or the next event would reach a dead
 * object.
 */
#include "framework/foundation/FCommand.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FShortCut.h"
#include "framework/services/FShortCutServer.h"
#include "framework/widgets/FExceptionGuard.h"
#include "kernel/KActionServer.h"

FObject::FObject(const wxString& id, const wxString& helpId) : m_id(id), m_helpId(helpId) {}

FObject::~FObject() {
  if (m_group) m_group->unref();
}

void FObject::setGroup(FObjectGroup* group) {
  // The new group is referenced before the old one is released, so setting the same group again
  // cannot drop its last reference in between.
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

// The position found goes to the index overload, whose range check turns a negative one into
// false.
bool FObjectGroup::remove(FObject* object) { return remove(m_objects.find(object, 0)); }

// Stops at the first match; later entries with the same id stay listed.
bool FObjectGroup::remove(const wxString& id) {
  for (int i = 0; i < m_objects.size(); ++i)
    if (m_objects[i]->getId() == id) return remove(i);
  return false;
}

bool FObjectGroup::remove(int index) {
  if (index < 0 || index >= m_objects.size()) return false;
  FObject* object = m_objects[index];
  // The entry leaves the list before its reference is dropped, because unref may destroy the
  // object and the list must not still name it.
  m_objects.erase(index);
  object->unref();
  return true;
}

void FObjectGroup::removeAll() {
  QsArray<FObject*> objects;
  // The list is emptied by the swap before anything is released, so code run by a dying object
  // finds an empty group rather than half-released entries.
  objects.swap(m_objects);
  for (FObject* object : objects) object->unref();
}

FButtonData::FButtonData(const wxString& normalId, const wxString& pressedId,
                         const wxString& rolloverId, const wxString& rolloverPressedId)
    : m_normalId(normalId),
      m_pressedId(pressedId),
      m_rolloverId(rolloverId),
      m_rolloverPressedId(rolloverPressedId) {}

namespace {

// The new value is referenced before the old one goes, so setting the value held changes nothing.
template <class T>
void replaceCommandField(T*& field, T* value) {
  if (value) value->ref();
  T* old = field;
  field = value;
  if (old) old->unref();
}

}  // namespace

FCommand::FCommand(const wxString& id, const wxString& script, const wxString& helpId)
    : FObject(id, helpId), m_script(script) {}

FCommand::~FCommand() {
  // A shortcut names its command without holding it: none may name this one after it is gone.
  for (FShortCut* shortCut : {m_defaultShortCut, m_shortCut})
    if (shortCut && shortCut->getCommand() == this) shortCut->setCommand(nullptr);
  FShortCutServer::unbindCommand(this);
  // The template argument is spelled out because nullptr alone gives the compiler no type that
  // agrees with the field.
  replaceCommandField<FShortCut>(m_defaultShortCut, nullptr);
  replaceCommandField<FShortCut>(m_shortCut, nullptr);
  replaceCommandField<FButtonData>(m_smallButtonData, nullptr);
  replaceCommandField<FButtonData>(m_mediumButtonData, nullptr);
  replaceCommandField<FButtonData>(m_largeButtonData, nullptr);
}

bool FCommand::execute() {
  if (!m_enabled) return false;
  // A listener or the script may release this command; the reference held here keeps m_script and
  // the listener list valid until the return. Being declared before the action, it is let go after
  // the action ends.
  AutoRefUnref keep(this, AutoRefUnref::e_deleteIfReferenced);
  KActionContext action;
  runGuarded([this] {
    fireCommandExecuted();
    CommandManager::eval(m_script, false);
  });
  return true;
}

void FCommand::setEnabled(bool enabled) {
  m_enabled = enabled;
  fireCommandEnabled();
}

void FCommand::setDefaultShortCut(FShortCut* shortCut) {
  replaceCommandField(m_defaultShortCut, shortCut);
}

void FCommand::setShortCut(FShortCut* shortCut) {
  // The field is replaced before the event goes out, so a listener that calls getShortCut already
  // sees the new one.
  replaceCommandField(m_shortCut, shortCut);
  fireCommandShortCutChanged();
}

// With both null the answer is false; with a default but none in force, or the reverse, it is
// true.
bool FCommand::isShortCutModified() const {
  if (!m_shortCut) return m_defaultShortCut != nullptr;
  return m_shortCut != m_defaultShortCut;
}

void FCommand::setSmallButtonData(FButtonData* data) {
  replaceCommandField(m_smallButtonData, data);
}

void FCommand::setMediumButtonData(FButtonData* data) {
  replaceCommandField(m_mediumButtonData, data);
}

void FCommand::setLargeButtonData(FButtonData* data) {
  replaceCommandField(m_largeButtonData, data);
}


bool FCommand::addCommandListener(FCommandListener* listener) {
  if (!listener || findCommandListener(listener) >= 0) return false;
  m_listeners.push_back(listener);
  return true;
}

bool FCommand::removeCommandListener(FCommandListener* listener) {
  const int index = findCommandListener(listener);
  if (!listener || index < 0) return false;
  m_listeners.erase(index);
  return true;
}

FCommandListener* FCommand::getCommandListener(int index) const {
  return index >= 0 && index < m_listeners.size() ? m_listeners[index] : nullptr;
}

int FCommand::findCommandListener(FCommandListener* listener) const {
  for (int i = 0; i < m_listeners.size(); ++i)
    if (m_listeners[i] == listener) return i;
  return -1;
}

void FCommand::fire(int id, void (FCommandListener::*call)(FCommandEvent&)) {
  // One event on the stack serves all listeners, so it must not be kept after the call. Consuming
  // it does not stop the loop.
  FCommandEvent event(this, id);
  // A listener may leave the list while it is told; the size is read again each step.
  for (int i = 0; i < m_listeners.size(); ++i)
    if (FCommandListener* listener = m_listeners[i]) (listener->*call)(event);
}

void FCommand::fireCommandEnabled() { fire(0, &FCommandListener::onCommandEnabled); }
void FCommand::fireCommandExecuted() { fire(1, &FCommandListener::onCommandExecuted); }
void FCommand::fireCommandShortCutChanged() {
  fire(2, &FCommandListener::onCommandShortCutChanged);
}
