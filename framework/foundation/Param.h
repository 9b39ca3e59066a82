#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/QsPtrList.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "framework/foundation/Value.h"

#include <wx/string.h>

#include <cstdint>

class Color;
class ParamListener;
class wxColour;

// The typed, observable parameter: every preference and every option of a tool, view or manager.
// It holds a current value of one type with a default, a minimum, a maximum and a step, optional
// choice strings (each enabled or not), command names, display attributes for the parameter
// editors, and the listeners told of value, state, editability, definition and command events.
//
// Value notification, after every accepted value change, runs in a fixed order: the value
// callback first (only while value notification is on), then every listener in list order except
// the one that caused the change, with mustNotifyChange() false meanwhile. The listener count is
// read again before each step, so a listener may start or stop listening from its callback. With
// value notification off only listeners registered as "ParamEditor" (any case) hear the value.
// The other notifications (state, editability, definition) reach every listener regardless.
//
// Whoever creates a Param owns it; listeners are borrowed and unlinked on either side's death.
class Param {
public:
  enum Type : int32_t { e_int = 0, e_float = 1, e_bool = 2, e_string = 3, e_v3f = 4 };
  // 0 hides the parameter in the editors; every other value is active (tools use 2).
  using State = int32_t;
  // A unit code kept for the editors.
  using Unit = int32_t;
  // Multi-string appearance bits: 1 drop-down list, 2 toggle buttons, 4 list even for fewer
  // than two choices. The command appearance is kept for callers.
  using Appearance = int32_t;

  enum BoundFlags : uint32_t { e_minBound = 1, e_maxBound = 2 };

  using Callback = void (*)(Param*, void*);
  using UIEventCallback = bool (*)(Param*, int, int, void*);

  Param(const wxString& name, Type type, const wxString& help, Unit unit);
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;
  virtual ~Param();

  // Getters; none notifies.
  Type getType() const { return m_type; }
  Unit getUnit() const { return m_unit; }
  const wxString& getName() const { return m_name; }
  const wxString& getDisplayName() const { return m_displayName.empty() ? m_name : m_displayName; }
  const wxString& getHelp() const { return m_help; }
  const wxString& getGroup() const { return m_group; }
  State getState() const { return m_state; }
  bool isActive() const { return m_state != 0; }
  bool getEditableByPE() const { return m_editableByPE; }
  const Value& getValue() const { return m_value; }
  // The default of a vector parameter is written in place by some callers.
  Value& getDefaultValue() { return m_defaultValue; }
  const Value& getDefaultValue() const { return m_defaultValue; }
  const Value& getMinValue() const { return m_minValue; }
  const Value& getMaxValue() const { return m_maxValue; }
  uint32_t getBoundFlags() const { return m_boundFlags; }
  const Vector3f& getDelta() const { return m_delta; }
  float getSpinIncrByPixel() const { return m_spinIncrByPixel; }
  bool isSpinEnabled() const { return m_spinEnabled; }
  bool getLinkedV3fFields() const { return m_linkedV3fFields; }
  const Vector2f& getV3fRatio() const { return m_v3fRatio; }
  bool getSerializationState() const { return m_serializationState; }
  bool getDisplayState() const { return m_displayState; }
  Appearance getMultiStringAppearance() const { return m_multiStringAppearance; }
  Appearance getCommandAppearance() const { return m_commandAppearance; }
  bool mustNotifyChange() const { return m_mustNotify; }
  bool isValueNotificationEnabled() const { return m_valueNotification; }
  void* getExtraData() const { return m_extraData; }
  bool getUIEventState() const { return m_uiEventState; }

  // Typed getters: the current value when the type matches, else a zero value.
  int getIntValue() const;
  float getFloatValue() const;
  bool getBoolValue() const;
  wxString getStringValue() const;
  Vector3f getV3fValue() const;
  // Colour views of the vector slot, whatever the type.
  Color value2Color() const;
  wxColour convertV3fValueToColour() const;

  // Setters that notify nobody.
  void setHelp(const wxString& help) { m_help = help; }
  bool setGroup(const wxString& group);
  bool setUnit(Unit unit);
  void setSpinEnabled(bool enabled) { m_spinEnabled = enabled; }
  void setSpinIncrByPixel(float increment) { m_spinIncrByPixel = increment; }
  void setDelta(float delta) { m_delta = Vector3f(delta, delta, delta); }
  // The bound of the parameter's type (integer truncated, vector in all three components); the
  // enforcement bits are left as they are.
  void setRangeMin(float x);
  void setRangeMax(float x);
  void setCallback(Callback callback, void* data);
  void setSerializationState(bool state) { m_serializationState = state; }
  void setDisplayState(bool state) { m_displayState = state; }
  bool setMultiStringAppearance(Appearance appearance);
  bool setCommandAppearance(Appearance appearance);
  void setExtraData(void* data) { m_extraData = data; }
  void setUIEventState(bool state) { m_uiEventState = state; }
  void setUIEventParamCallback(UIEventCallback callback) { m_uiEventCallback = callback; }
  void enableValueNotification() { m_valueNotification = true; }
  void disableValueNotification() { m_valueNotification = false; }

  // Value setters. Each takes the listener that caused the change, which is not told (null tells
  // everybody); a refused value returns false and changes nothing.
  bool setIntValue(int value, ParamListener* from);
  bool setFloatValue(float value, ParamListener* from);
  // Notifies even when the value does not change.
  bool setBoolValue(bool value, ParamListener* from);
  bool toggleBoolValue(ParamListener* from);
  // With more than one choice only an enabled choice (any case) is accepted; the text is stored
  // as passed.
  bool setStringValue(const wxString& value, ParamListener* from);
  bool setV3fValue(const Vector3f& value, ParamListener* from);
  // Copy all five slots, unchecked.
  void setValue(const Value& value, ParamListener* from);
  bool reset(ParamListener* from);
  // One step up or down; a step that leaves the range is undone whatever the bound flags say,
  // and the listeners are told all the same. False only for boolean and string parameters.
  bool incValue(ParamListener* from);
  bool decValue(ParamListener* from);
  // The next (or previous) enabled choice, wrapping; its index, or -1 when there is none.
  int cycleStringValue(bool backwards);

  // Configuration: value and default, state and (where the type has them) bounds and step;
  // definition notification. The type is not checked.
  bool intSetConfig(int value, State state, bool bounded, int min, int max, int step);
  bool floatSetConfig(float value, State state, bool bounded, float min, float max, float step);
  bool boolSetConfig(bool value, State state);
  bool stringSetConfig(const wxString& value, State state);
  bool v3fSetConfig(const Vector3f& value, State state, const wxString& labelX,
                    const wxString& labelY, const wxString& labelZ, bool bounded,
                    const Vector3f& min, const Vector3f& max, const Vector3f& step);

  // Definition setters (definition notification).
  void setDisplayName(const wxString& displayName);
  bool linkV3fFields(bool linked);
  bool setV3fRatio(const Vector2f& ratio);

  // State (state notification) and editability (editable notification).
  bool setState(State state);
  bool toggleState();
  void setEditableByPE(bool editable);

  // Choice strings, index 0 first.
  int findString(const wxString& text, bool caseSensitive) const;
  bool addString(const wxString& text, int index);
  // Before the first choice whose localized text sorts after the new one's.
  bool addSortedString(const wxString& text, bool caseSensitive);
  bool removeString(const wxString& text);
  bool replaceString(int index, const wxString& text);
  bool clearMultiString();
  bool enableString(const wxString& text, bool enable);
  bool isStringEnabled(const wxString& text) const;
  int getNumberOfStrings() const { return m_strings.size(); }
  wxString getString(int index) const;

  // Commands offered with the parameter.
  bool addCommand(const wxString& command);
  int getNumberOfCommands() const { return m_commands.size(); }
  // index must be valid.
  const wxString& getCommandId(int index) const { return m_commands[index]; }
  // Tells every listener but from.
  void callCommand(const wxString& command, ParamListener* from);

  bool isModified() const;
  wxString value2string(const Value& value) const;
  wxString valueToString() const { return value2string(m_value); }
  bool signalUIEvent(int a, int b, void* data);

  int getNumberOfListeners() const { return m_listeners.size(); }
  ParamListener* getListener(int index) const { return m_listeners.getData(index); }

private:
  friend class ParamListener;
  // Only ParamListener links and unlinks, keeping both sides' lists in step.
  bool addListener(ParamListener* listener);
  bool removeListener(ParamListener* listener);

  void notifyValueChange(ParamListener* from);
  void notifyState();
  void notifyEditable();
  void notifyUpdate();
  bool stepValue(float sign, ParamListener* from);
  // The bound of the parameter's type.
  void setBound(Value& bound, float x) const;

  Value m_defaultValue;
  Value m_minValue;
  Value m_maxValue;
  uint32_t m_boundFlags = 0;
  float m_spinIncrByPixel = 0.25f;
  bool m_linkedV3fFields = false;
  Vector2f m_v3fRatio{1.0f, 1.0f};
  Vector3f m_delta{1.0f, 1.0f, 1.0f};
  Value m_value;
  wxString m_name;
  wxString m_displayName;
  wxString m_help;
  wxString m_group;
  Type m_type;
  Unit m_unit;
  State m_state = 1;
  bool m_editableByPE = true;
  Callback m_callback = nullptr;
  void* m_callbackData = nullptr;
  UIEventCallback m_uiEventCallback = nullptr;
  bool m_uiEventState = true;
  bool m_mustNotify = true;
  bool m_valueNotification = true;
  Appearance m_commandAppearance = 3;
  QsArray<wxString> m_commands;
  Appearance m_multiStringAppearance = 1;
  QsArray<wxString> m_strings;
  QsBoolArray m_stringEnabled;
  QsPtrList<ParamListener> m_listeners;
  void* m_extraData = nullptr;
  bool m_serializationState = true;
  bool m_displayState = true;
  bool m_spinEnabled = false;
};
