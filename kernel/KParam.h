#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"
#include "kernel/KColor.h"
#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"
#include "kernel/KEventSource.h"
#include "kernel/KListenerArray.h"
#include "kernel/KString.h"

class KParam;

// A change of a parameter (its source): the id is 0 (definition: default, delta, minimum,
// maximum or string list), 1 (enabled state) or 2 (value).
class KParamEvent : public KEvent {
public:
  enum : int32_t { e_definitionChanged = 0, e_enabledChanged = 1, e_valueChanged = 2 };

  KParamEvent(KParam* param, int id);
  // Null when there is no source or it is not a parameter.
  KParam* getParamSource() const;
};

// Told when a parameter's definition, enabled state or value changes; does nothing by default.
class KParamListener : public virtual KEventListener {
public:
  virtual void onDefinitionChanged(KParamEvent&) {}
  virtual void onEnabledChanged(KParamEvent&) {}
  virtual void onValueChanged(KParamEvent&) {}
};

// A named, typed setting that tells its listeners when its value, definition or enabled state
// changes. Every setter notifies, even when it stores the value already held; no setter clamps,
// rounds or checks against the definition. Shared by reference count; registered as "KParam"
// with the parent KClass only. A listener must leave the list before it is destroyed; it may
// leave, or make others leave, while it is being notified.
class KParam : public virtual KEventSource, public virtual MultiRefObject {
  K_DECLARE_CLASS(KParam)

  KParam() = default;
  KParam(const KString& id, const KString& helpId);
  // Copies the id, help id, enabled flag and listeners (the copy notifies the same listeners).
  KParam(const KParam& other);
  KParam& operator=(const KParam& other);
  ~KParam() override = default;

  // Whether the value differs from the default.
  virtual bool isModified() const { return false; }
  virtual KString toString() const { return KString(); }

  const KString& getId() const { return m_id; }
  const KString& getHelpId() const { return m_helpId; }
  void setHelpId(const KString& helpId) { m_helpId = helpId; }
  bool isEnabled() const { return m_enabled; }
  // Notifies even when the state does not change.
  void setEnabled(bool enabled);

  // Null and listeners already listed are ignored.
  void addParamListener(KParamListener* listener);
  void removeParamListener(KParamListener* listener) { m_listeners.removeListener(listener); }
  void removeAllParamListeners();
  // While a notification runs, a listener removed during it leaves an empty (null) entry until
  // the notification ends.
  int getNumberOfParamListeners() const { return m_listeners.getNumListeners(); }
  // Null outside 0 .. count - 1.
  KParamListener* getParamListener(int i) const { return m_listeners.getListener(i); }
  bool findParamListener(KParamListener* listener) const;

protected:
  void fireDefinitionChanged() { fire(KParamEvent::e_definitionChanged); }
  void fireEnabledChanged() { fire(KParamEvent::e_enabledChanged); }
  void fireValueChanged() { fire(KParamEvent::e_valueChanged); }

private:
  // Listeners whose fire flag is off are skipped; a consumed event stops the walk.
  void fire(int id);
  void copyListeners(const KParam& other);

  KString m_id;
  KString m_helpId;
  bool m_enabled = true;
  KListenerArray<KParamListener> m_listeners;
};

// A boolean parameter ("KBoolParam"); false and false when default-constructed.
class KBoolParam : public KParam {
  K_DECLARE_CLASS(KBoolParam)

  KBoolParam() = default;
  KBoolParam(const KString& id, const KString& helpId) : KParam(id, helpId) {}
  KBoolParam(const KBoolParam& other);
  KBoolParam& operator=(const KBoolParam& other);

  bool isModified() const override { return m_value != m_defaultValue; }
  // "true" or "false".
  KString toString() const override;

  bool getValue() const { return m_value; }
  void setValue(bool value);
  bool getDefaultValue() const { return m_defaultValue; }
  void setDefaultValue(bool value);

private:
  bool m_defaultValue = false;
  bool m_value = false;
};

// The value, default, step and range that the integer and float parameters share. Every setter
// notifies; the range is not enforced (values are stored as given).
template <class T>
class KRangedParam : public KParam {
public:
  // Exact comparison.
  bool isModified() const override { return m_value != m_defaultValue; }

  T getValue() const { return m_value; }
  void setValue(T value) {
    m_value = value;
    fireValueChanged();
  }
  T getDefaultValue() const { return m_defaultValue; }
  void setDefaultValue(T value) { setDefinition(m_defaultValue, value); }
  T getDeltaValue() const { return m_deltaValue; }
  void setDeltaValue(T value) { setDefinition(m_deltaValue, value); }
  T getMinimumValue() const { return m_minimumValue; }
  void setMinimumValue(T value) { setDefinition(m_minimumValue, value); }
  T getMaximumValue() const { return m_maximumValue; }
  void setMaximumValue(T value) { setDefinition(m_maximumValue, value); }

protected:
  KRangedParam() = default;
  KRangedParam(const KString& id, const KString& helpId) : KParam(id, helpId) {}
  // The shared virtual bases are copied by the most derived class.
  KRangedParam(const KRangedParam&) = default;
  KRangedParam& operator=(const KRangedParam& other) {
    KParam::operator=(other);
    m_defaultValue = other.m_defaultValue;
    m_value = other.m_value;
    m_deltaValue = other.m_deltaValue;
    m_minimumValue = other.m_minimumValue;
    m_maximumValue = other.m_maximumValue;
    return *this;
  }

private:
  void setDefinition(T& field, T value) {
    field = value;
    fireDefinitionChanged();
  }

  T m_defaultValue{};
  T m_value{};
  T m_deltaValue{};
  T m_minimumValue{};
  T m_maximumValue{};
};

// An integer parameter with a step and a range for the user interface ("KIntParam").
class KIntParam : public KRangedParam<int32_t> {
  K_DECLARE_CLASS(KIntParam)

  KIntParam() = default;
  KIntParam(const KString& id, const KString& helpId) : KRangedParam(id, helpId) {}

  KString toString() const override;
};

// A float parameter with a step and a range for the user interface ("KFloatParam").
class KFloatParam : public KRangedParam<float> {
  K_DECLARE_CLASS(KFloatParam)

  KFloatParam() = default;
  KFloatParam(const KString& id, const KString& helpId) : KRangedParam(id, helpId) {}

  // The shortest text that reads back as the same float ("0.1" for 0.1f).
  KString toString() const override;
};

// A colour parameter ("KColorParam"); its text is empty.
class KColorParam : public KParam {
  K_DECLARE_CLASS(KColorParam)

  KColorParam() = default;
  KColorParam(const KString& id, const KString& helpId) : KParam(id, helpId) {}
  KColorParam(const KColorParam& other);
  KColorParam& operator=(const KColorParam& other);

  bool isModified() const override { return m_value != m_defaultValue; }

  const KColor& getValue() const { return m_value; }
  void setValue(const KColor& value);
  const KColor& getDefaultValue() const { return m_defaultValue; }
  void setDefaultValue(const KColor& value);

private:
  KColor m_defaultValue;
  KColor m_value;
};

// A text parameter with a list of proposed texts, without duplicates ("KStringParam"). The value
// need not be one of the list.
class KStringParam : public KParam {
  K_DECLARE_CLASS(KStringParam)

  KStringParam() = default;
  KStringParam(const KString& id, const KString& helpId) : KParam(id, helpId) {}
  KStringParam(const KStringParam& other);
  KStringParam& operator=(const KStringParam& other);

  bool isModified() const override { return m_value.cmp(m_defaultValue) != 0; }
  KString toString() const override { return m_value; }

  const KString& getValue() const { return m_value; }
  // Always true.
  bool setValue(const KString& value);
  const KString& getDefaultValue() const { return m_defaultValue; }
  void setDefaultValue(const KString& value);

  // A text already listed changes nothing and notifies nobody. Appended for index -1 or at or
  // beyond the count, else inserted before entry index.
  void addString(const KString& s, int index);
  // Notifies whether or not the text was listed.
  void removeString(const KString& s);
  void removeAllStrings();
  int getNumberOfStrings() const { return m_strings.size(); }
  // The empty string outside 0 .. count - 1.
  KString getString(int i) const;
  bool findString(const KString& s) const { return indexOf(s) >= 0; }

private:
  int indexOf(const KString& s) const;

  KString m_defaultValue;
  KString m_value;
  QsArray<KString> m_strings;
};
