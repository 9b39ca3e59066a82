/*
 * Stores named settings of several types and reports their changes to registered listeners. Each
 * setter that notifies writes its field first and then goes through KParam::fire, which builds one
 * event and walks the listener list, so a callback that reads the parameter sees the new state.
 * Value setters send a value change; a new default or a changed list of texts sends a definition
 * change. Copying and assigning write the fields directly and take over the source's listeners
 * without firing an event.
 */
#include "kernel/KParam.h"

#include <charconv>

// The parent named here is not always the direct C++ base: KIntParam and KFloatParam derive from
// the template KRangedParam, which declares no class of its own, and so name KParam.
K_DEFINE_CLASS(KParam, "KParam", KClass)
K_DEFINE_CLASS(KBoolParam, "KBoolParam", KParam)
K_DEFINE_CLASS(KIntParam, "KIntParam", KParam)
K_DEFINE_CLASS(KFloatParam, "KFloatParam", KParam)
K_DEFINE_CLASS(KColorParam, "KColorParam", KParam)
K_DEFINE_CLASS(KStringParam, "KStringParam", KParam)

KParamEvent::KParamEvent(KParam* param, int id) : KEvent(param, id) {}

KParam* KParamEvent::getParamSource() const { return KParam::cast(getEventSource()); }

// ---------------------------------------------------------------------------------------------
// KParam

KParam::KParam(const KString& id, const KString& helpId) : m_id(id), m_helpId(helpId) {}

// A virtual base is constructed by the most derived class, so the shared bases are named here and
// again in the typed copy constructors below; left out there, they would be default-constructed
// instead of copied.
KParam::KParam(const KParam& other)
    : KClass(other),
      KEventSource(other),
      MultiRefObject(other),
      m_id(other.m_id),
      m_helpId(other.m_helpId),
      m_enabled(other.m_enabled) {
  copyListeners(other);
}

KParam& KParam::operator=(const KParam& other) {
  // Without this test, self-assignment would remove the listeners and then copy from the emptied
  // list.
  if (this == &other) return *this;
  MultiRefObject::operator=(other);
  m_id = other.m_id;
  m_helpId = other.m_helpId;
  m_enabled = other.m_enabled;
  removeAllParamListeners();
  copyListeners(other);
  return *this;
}

// Going through addParamListener leaves out the null entries that a notification running in the
// source may hold.
void KParam::copyListeners(const KParam& other) {
  for (int i = 0; i < other.getNumberOfParamListeners(); ++i) addParamListener(other.getParamListener(i));
}

void KParam::setEnabled(bool enabled) {
  m_enabled = enabled;
  fireEnabledChanged();
}

void KParam::addParamListener(KParamListener* listener) {
  if (!listener || findParamListener(listener)) return;
  m_listeners.addListener(listener);
}

void KParam::removeAllParamListeners() {
  // Index by index, so that a notification in progress keeps its indices.
  for (int i = m_listeners.getNumListeners() - 1; i >= 0; --i) m_listeners.removeListener(i);
}

bool KParam::findParamListener(KParamListener* listener) const {
  if (!listener) return false;
  for (int i = 0; i < m_listeners.getNumListeners(); ++i)
    if (m_listeners.getListener(i) == listener) return true;
  return false;
}

void KParam::fire(int id) {
  KParamEvent event(this, id);
  m_listeners.startReadArray();
  // The count is taken once, so entries that appear beyond it during the walk are not called for
  // this event. Each entry is fetched only when its turn comes, because an earlier callback may
  // have removed it and left null.
  const int count = m_listeners.getNumListeners();
  for (int i = 0; i < count; ++i) {
    KParamListener* listener = m_listeners.getListener(i);
    if (listener && listener->isFireEnabled()) {
      switch (id) {
        case KParamEvent::e_definitionChanged:
          listener->onDefinitionChanged(event);
          break;
        case KParamEvent::e_enabledChanged:
          listener->onEnabledChanged(event);
          break;
        default:
          listener->onValueChanged(event);
          break;
      }
    }
    // Leaves the loop rather than the function, so that endReadArray still closes the
    // startReadArray above.
    if (event.isConsumed()) break;
  }
  m_listeners.endReadArray();
}

// ---------------------------------------------------------------------------------------------
// Typed parameters

KBoolParam::KBoolParam(const KBoolParam& other)
    : KClass(other),
      KEventSource(other),
      MultiRefObject(other),
      KParam(other),
      m_defaultValue(other.m_defaultValue),
      m_value(other.m_value) {}

KBoolParam& KBoolParam::operator=(const KBoolParam& other) {
  KParam::operator=(other);
  m_defaultValue = other.m_defaultValue;
  m_value = other.m_value;
  return *this;
}

KString KBoolParam::toString() const { return KString(m_value ? "true" : "false"); }

void KBoolParam::setValue(bool value) {
  m_value = value;
  fireValueChanged();
}

// A new default can change isModified without a value event: with a value of true, moving the
// default from false to true ends the modified state, yet listeners receive only
// onDefinitionChanged.
void KBoolParam::setDefaultValue(bool value) {
  m_defaultValue = value;
  fireDefinitionChanged();
}

KString KIntParam::toString() const {
  KString text;
  text.setInt(getValue());
  return text;
}

// to_chars writes no terminator, so one of the 32 bytes is held back for it. The shortest form of
// a float fits in the other 31: -1.1754944e-38 takes 14 characters.
KString KFloatParam::toString() const {
  // Formatted as a float: widened to double first, 0.1f would read "0.10000000149011612".
  char text[32];
  *std::to_chars(text, text + sizeof(text) - 1, getValue()).ptr = 0;
  KString result;
  result.fromAscii(text);
  return result;
}

KColorParam::KColorParam(const KColorParam& other)
    : KClass(other),
      KEventSource(other),
      MultiRefObject(other),
      KParam(other),
      m_defaultValue(other.m_defaultValue),
      m_value(other.m_value) {}

KColorParam& KColorParam::operator=(const KColorParam& other) {
  KParam::operator=(other);
  m_defaultValue = other.m_defaultValue;
  m_value = other.m_value;
  return *this;
}

void KColorParam::setValue(const KColor& value) {
  m_value = value;
  fireValueChanged();
}

void KColorParam::setDefaultValue(const KColor& value) {
  m_defaultValue = value;
  fireDefinitionChanged();
}

KStringParam::KStringParam(const KStringParam& other)
    : KClass(other),
      KEventSource(other),
      MultiRefObject(other),
      KParam(other),
      m_defaultValue(other.m_defaultValue),
      m_value(other.m_value),
      m_strings(other.m_strings) {}

KStringParam& KStringParam::operator=(const KStringParam& other) {
  KParam::operator=(other);
  m_defaultValue = other.m_defaultValue;
  m_value = other.m_value;
  m_strings = other.m_strings;
  return *this;
}

bool KStringParam::setValue(const KString& value) {
  m_value = value;
  fireValueChanged();
  return true;
}

void KStringParam::setDefaultValue(const KString& value) {
  m_defaultValue = value;
  fireDefinitionChanged();
}

int KStringParam::indexOf(const KString& s) const {
  for (int i = 0; i < m_strings.size(); ++i)
    if (m_strings[i].cmp(s) == 0) return i;
  return -1;
}

void KStringParam::addString(const KString& s, int index) {
  // A text already listed keeps its place, whatever index is asked for.
  if (indexOf(s) >= 0) return;
  if (index == -1 || index >= m_strings.size())
    m_strings.push_back(s);
  else
    m_strings.insert(index, s);
  fireDefinitionChanged();
}

// The value and the default are kept even when they equal the removed text, as neither has to be
// in the list.
void KStringParam::removeString(const KString& s) {
  m_strings.erase(indexOf(s));
  fireDefinitionChanged();
}

void KStringParam::removeAllStrings() {
  m_strings.clear();
  fireDefinitionChanged();
}

// Returned by value, so the text outlives later changes to the list.
KString KStringParam::getString(int i) const {
  return i < 0 || i >= m_strings.size() ? KString() : m_strings[i];
}
