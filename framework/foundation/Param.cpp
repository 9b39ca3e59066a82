/*
 * Keeps one typed value with its default, range, step and choice texts, and tells linked listeners
 * when any of them is altered. A typed value setter first checks the type, then the range or the
 * choices, stores into m_value and ends in notifyValueChange, so listeners read the new value. The
 * SetConfig methods instead write value and default directly and announce a definition change
 * through notifyUpdate. m_strings and m_stringEnabled are parallel arrays: an index means the same
 * choice in both, so the two must be changed together. Listener links are made and broken by
 * ParamListener, which holds the matching list on its side.
 */
#include "framework/foundation/Param.h"

#include "core/Color.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/ParamListener.h"
#include "framework/services/FLocalizationServer.h"
#include "kernel/KUnitServer.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>

namespace {

bool sameText(const wxString& a, const wxString& b, bool caseSensitive) {
  return caseSensitive ? a == b : a.IsSameAs(b, false);
}

// A colour channel from a unit float: times 255 truncated toward zero, kept within a byte.
unsigned char toChannel(float x) {
  // The clamp comes before the cast because a float outside the target's range has no defined
  // conversion. 0.5 gives 127.5 and so 127; 1.2 gives 306, cut to 255.
  const float scaled = std::clamp(x * 255.0f, 0.0f, 255.0f);
  return static_cast<unsigned char>(static_cast<int>(scaled));
}

// Truncates toward zero, keeping the result within the 32-bit range.
int32_t truncateToInt(double x) {
  // NaN fails every comparison, so it would pass through the clamp unchanged, and its conversion
  // to an integer is undefined.
  if (std::isnan(x)) return 0;
  // Both limits are exact in double, which is why the argument is not a float: 2147483647 has no
  // exact float value. -2.7 gives -2.
  return static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0));
}

}  // namespace

Param::Param(const wxString& name, Type type, const wxString& help, Unit unit)
    : m_name(name), m_help(help), m_type(type), m_unit(unit) {}

Param::~Param() {
  m_strings.clear();
  m_stringEnabled.clearArray();
  // Going through stopListening, rather than just emptying the list, also takes this Param out of
  // the listener's own list. Otherwise the listener's destructor would later call removeListener
  // on a destroyed Param. Each pass has to shorten the list or the loop would not end, hence the
  // direct removal for a null entry or a failed stop.
  while (!m_listeners.isEmpty()) {
    ParamListener* listener = m_listeners.getFirstData();
    // stopListening takes the listener out of this list whatever its own list held.
    if (!listener || !listener->stopListening(this)) m_listeners.removeFirstData();
  }
}

// Typed getters.

int Param::getIntValue() const { return m_type == e_int ? m_value.getIntValue() : 0; }
float Param::getFloatValue() const { return m_type == e_float ? m_value.getFloatValue() : 0.0f; }
bool Param::getBoolValue() const { return m_type == e_bool && m_value.getBoolValue(); }
wxString Param::getStringValue() const {
  return m_type == e_string ? m_value.getStringValue() : wxString();
}
Vector3f Param::getV3fValue() const { return m_type == e_v3f ? m_value.getV3fValue() : Vector3f(); }

Color Param::value2Color() const { return Color(m_value.getV3fValue(), 1.0f); }

// The vector (1, 0.5, 0) becomes the opaque colour 255, 127, 0; components outside 0 to 1 are cut
// to the nearest end.
wxColour Param::convertV3fValueToColour() const {
  const Vector3f& v = m_value.getV3fValue();
  return wxColour(toChannel(v.x()), toChannel(v.y()), toChannel(v.z()), 255);
}

// Setters without notification.

bool Param::setGroup(const wxString& group) {
  m_group = group;
  return true;
}

bool Param::setUnit(Unit unit) {
  m_unit = unit;
  return true;
}

void Param::setRangeMin(float x) { setBound(m_minValue, x); }

void Param::setRangeMax(float x) { setBound(m_maxValue, x); }

// Boolean and string parameters have no range, so the call leaves their bounds alone. stepValue
// obeys the stored bounds at once, while the value setters look at them only if the SetConfig
// methods have set the matching bits in m_boundFlags.
void Param::setBound(Value& bound, float x) const {
  switch (m_type) {
    case e_int: bound.setIntValue(truncateToInt(x)); break;
    case e_float: bound.setFloatValue(x); break;
    case e_v3f: bound.setV3fValue(Vector3f(x, x, x)); break;
    default: break;
  }
}

// There is one callback slot, so a second call replaces the first, and a null callback switches it
// off. data is handed back untouched at each call.
void Param::setCallback(Callback callback, void* data) {
  m_callback = callback;
  m_callbackData = data;
}

bool Param::setMultiStringAppearance(Appearance appearance) {
  m_multiStringAppearance = appearance;
  return true;
}

bool Param::setCommandAppearance(Appearance appearance) {
  m_commandAppearance = appearance;
  return true;
}

// Value setters.

bool Param::setIntValue(int value, ParamListener* from) {
  if (m_type != e_int) return false;
  // The limits are inclusive and a value outside them is refused, not clamped: with bounds 0 and
  // 10, 10 is stored and 11 returns false. Setting the value already held still notifies.
  if ((m_boundFlags & e_minBound) && value < m_minValue.getIntValue()) return false;
  if ((m_boundFlags & e_maxBound) && value > m_maxValue.getIntValue()) return false;
  m_value.setIntValue(value);
  notifyValueChange(from);
  return true;
}

bool Param::setFloatValue(float value, ParamListener* from) {
  if (m_type != e_float) return false;
  if ((m_boundFlags & e_minBound) && value < m_minValue.getFloatValue()) return false;
  if ((m_boundFlags & e_maxBound) && value > m_maxValue.getFloatValue()) return false;
  m_value.setFloatValue(value);
  notifyValueChange(from);
  return true;
}

bool Param::setBoolValue(bool value, ParamListener* from) {
  if (m_type != e_bool) return false;
  m_value.setBoolValue(value);
  notifyValueChange(from);
  return true;
}

bool Param::toggleBoolValue(ParamListener* from) {
  if (m_type != e_bool) return false;
  return setBoolValue(!m_value.getBoolValue(), from);
}

bool Param::setStringValue(const wxString& value, ParamListener* from) {
  if (m_type != e_string) return false;
  // With no choices or a single one, any text is accepted. The stored spelling may differ in case
  // from the list, which is why the lookups of the current value in cycleStringValue and
  // enableString ignore case.
  if (m_strings.size() > 1) {
    const int index = findString(value, false);
    if (index < 0 || !m_stringEnabled.get(index)) return false;
  }
  m_value.setStringValue(value);
  notifyValueChange(from);
  return true;
}

bool Param::setV3fValue(const Vector3f& value, ParamListener* from) {
  if (m_type != e_v3f) return false;
  const Vector3f& min = m_minValue.getV3fValue();
  const Vector3f& max = m_maxValue.getV3fValue();
  // All three components are tested before anything is stored, so a bad z cannot leave a new x and
  // y behind.
  for (int i = 0; i < 3; ++i) {
    if ((m_boundFlags & e_minBound) && value[i] < min[i]) return false;
    if ((m_boundFlags & e_maxBound) && value[i] > max[i]) return false;
  }
  m_value.setV3fValue(value);
  notifyValueChange(from);
  return true;
}

void Param::setValue(const Value& value, ParamListener* from) {
  m_value = value;
  notifyValueChange(from);
}

// The default is copied back without the checks of the typed setters, so it returns even if it
// lies outside the range or its choice is now disabled.
bool Param::reset(ParamListener* from) {
  m_value = m_defaultValue;
  notifyValueChange(from);
  return true;
}

bool Param::incValue(ParamListener* from) { return stepValue(1.0f, from); }

bool Param::decValue(ParamListener* from) { return stepValue(-1.0f, from); }

// One step in the direction of sign. The range applies whatever the bound flags say: a result
// outside it takes the step back (an integer in floating point, then truncated).
bool Param::stepValue(float sign, ParamListener* from) {
  switch (m_type) {
    case e_int: {
      // An integer parameter moves by whole steps: a delta of 0.5 truncates to 0, so the value
      // stays put and the listeners are still told.
      const int32_t step = truncateToInt(m_delta.x());
      // The sum is made in double so that it cannot overflow: 2147483647 plus 1 is cut back to
      // 2147483647 instead of wrapping to a negative number.
      const int32_t stepped = truncateToInt(double(m_value.getIntValue()) + sign * double(step));
      int32_t result = stepped;
      // With value 9, maximum 10 and delta 3, the step reaches 12, which is outside, and 12 - 3
      // puts 9 back. The value does not stop at the limit 10.
      if (stepped < m_minValue.getIntValue() || stepped > m_maxValue.getIntValue())
        result = truncateToInt(static_cast<float>(stepped) - sign * m_delta.x());
      m_value.setIntValue(result);
      break;
    }
    case e_float: {
      float result = m_value.getFloatValue() + sign * m_delta.x();
      if (result < m_minValue.getFloatValue() || result > m_maxValue.getFloatValue())
        result -= sign * m_delta.x();
      m_value.setFloatValue(result);
      break;
    }
    case e_v3f: {
      Vector3f result = m_value.getV3fValue();
      const Vector3f& min = m_minValue.getV3fValue();
      const Vector3f& max = m_maxValue.getV3fValue();
      // Each component is stepped and taken back on its own. With range 0 to 10 and delta 2 in all
      // components, (9, 5, 0) steps up to (9, 7, 2).
      for (int i = 0; i < 3; ++i) {
        result[i] += sign * m_delta[i];
        if (result[i] < min[i] || result[i] > max[i]) result[i] -= sign * m_delta[i];
      }
      m_value.setV3fValue(result);
      break;
    }
    default: return false;
  }
  // The cases above write m_value directly instead of calling the setters, so one step gives one
  // notification, sent here.
  notifyValueChange(from);
  return true;
}

int Param::cycleStringValue(bool backwards) {
  if (m_type != e_string) return -1;
  const int count = m_strings.size();
  // At least one enabled choice is needed for the loop below to end: when the current text is not
  // in the list, start is -1 and position never comes back to it.
  if (count == 0 || m_stringEnabled.findFirst(true) < 0) return -1;
  // A start of -1 works in both directions: forwards the first position is 0, and backwards -2
  // wraps to the last choice.
  const int start = findString(m_value.getStringValue(), false);
  int position = start;
  // Disabled choices are passed over. If the current choice is the only enabled one, the loop goes
  // full circle and that choice is set again.
  do {
    position += backwards ? -1 : 1;
    if (position >= count) position = 0;
    if (position < 0) position = count - 1;
  } while (!m_stringEnabled.get(position) && position != start);
  setStringValue(m_strings[position], nullptr);
  return position;
}

// Configuration.

bool Param::intSetConfig(int value, State state, bool bounded, int min, int max, int step) {
  // Value and default are written directly, so neither the value callback nor paramChangeCB runs;
  // listeners get paramUpdateCB at the end. The value is not compared with min and max.
  m_defaultValue.setIntValue(value);
  m_value.setIntValue(value);
  m_state = state;
  m_minValue.setIntValue(min);
  m_maxValue.setIntValue(max);
  // When bounded is false the limits are still stored, and stepValue goes on using them; just the
  // checks in the value setters are off.
  m_boundFlags = bounded ? e_minBound | e_maxBound : 0;
  const float fstep = static_cast<float>(step);
  m_delta = Vector3f(fstep, fstep, fstep);
  // A quarter of the step: a step of 2 gives 0.5. A later setDelta does not recompute it.
  m_spinIncrByPixel = fstep * 0.25f;
  notifyUpdate();
  return true;
}

bool Param::floatSetConfig(float value, State state, bool bounded, float min, float max, float step) {
  m_defaultValue.setFloatValue(value);
  m_value.setFloatValue(value);
  m_state = state;
  m_minValue.setFloatValue(min);
  m_maxValue.setFloatValue(max);
  m_boundFlags = bounded ? e_minBound | e_maxBound : 0;
  m_delta = Vector3f(step, step, step);
  m_spinIncrByPixel = step * 0.25f;
  notifyUpdate();
  return true;
}

bool Param::boolSetConfig(bool value, State state) {
  m_defaultValue.setBoolValue(value);
  m_value.setBoolValue(value);
  m_state = state;
  notifyUpdate();
  return true;
}

// The value is not looked up among the choices, so it can be configured before the choices are
// added.
bool Param::stringSetConfig(const wxString& value, State state) {
  m_defaultValue.setStringValue(value);
  m_value.setStringValue(value);
  m_state = state;
  notifyUpdate();
  return true;
}

bool Param::v3fSetConfig(const Vector3f& value, State state, const wxString& labelX,
                         const wxString& labelY, const wxString& labelZ, bool bounded,
                         const Vector3f& min, const Vector3f& max, const Vector3f& step) {
  m_defaultValue.setV3fValue(value);
  m_value.setV3fValue(value);
  m_state = state;
  m_boundFlags = bounded ? e_minBound | e_maxBound : 0;
  m_minValue.setV3fValue(min);
  m_maxValue.setV3fValue(max);
  m_delta = step;
  // The axis labels are kept as choice strings 0 to 2 when the list starts empty and they differ.
  // addString refuses a text already present, so configuring again with the same labels adds none.
  // Each accepted label sends its own definition notification, so value, bounds and step must be
  // in place before this point.
  addString(labelX, -1);
  addString(labelY, -1);
  addString(labelZ, -1);
  notifyUpdate();
  return true;
}

// Definition.

void Param::setDisplayName(const wxString& displayName) {
  m_displayName = displayName;
  notifyUpdate();
}

bool Param::linkV3fFields(bool linked) {
  if (m_type != e_v3f) return false;
  m_linkedV3fFields = linked;
  notifyUpdate();
  return true;
}

bool Param::setV3fRatio(const Vector2f& ratio) {
  if (m_type != e_v3f) return false;
  m_v3fRatio = ratio;
  notifyUpdate();
  return true;
}

// State and editability.

bool Param::setState(State state) {
  m_state = state;
  notifyState();
  return true;
}

bool Param::toggleState() {
  // Only 0 and 1 swap; any other state, such as 2, is refused and kept, since toggling back could
  // not restore it.
  if (m_state != 0 && m_state != 1) return false;
  m_state = m_state == 1 ? 0 : 1;
  notifyState();
  return true;
}

void Param::setEditableByPE(bool editable) {
  m_editableByPE = editable;
  notifyEditable();
}

// Choice strings.

int Param::findString(const wxString& text, bool caseSensitive) const {
  for (int i = 0; i < m_strings.size(); ++i)
    if (sameText(m_strings[i], text, caseSensitive)) return i;
  return -1;
}

bool Param::addString(const wxString& text, int index) {
  // Texts must differ by more than case, because the choices are looked up by text and findString
  // returns the first match: after "Low", "LOW" is refused.
  if (findString(text, false) >= 0) return false;
  if (index < 0 || index >= m_strings.size()) {
    m_strings.push_back(text);
    m_stringEnabled.setAutoResize(m_strings.size() - 1);
  } else {
    m_strings.insert(index, text);
    // Inserting the flag at the same index moves the later flags along with their texts; without
    // it they would belong to the wrong choices.
    m_stringEnabled.insert(index, true);
  }
  notifyUpdate();
  return true;
}

bool Param::addSortedString(const wxString& text, bool caseSensitive) {
  // Localized texts decide the place, but the unlocalized text is what gets stored. The list must
  // already be in this order, as the search stops at the first choice that sorts after the new
  // one; a choice that compares equal stays in front of it.
  const wxString localized = FLocalizationServer::getText(text);
  for (int i = 0; i < m_strings.size(); ++i) {
    const wxString other = FLocalizationServer::getText(m_strings[i]);
    const int order = caseSensitive ? other.Cmp(localized) : other.CmpNoCase(localized);
    if (order > 0) return addString(text, i);
  }
  return addString(text, -1);
}

bool Param::removeString(const wxString& text) {
  const int index = findString(text, false);
  if (index < 0) return false;
  // The current value is left alone even if it was the removed text; cycleStringValue then finds
  // no start and begins at an end of the list.
  m_strings.erase(index);
  m_stringEnabled.erase(index);
  notifyUpdate();
  return true;
}

bool Param::replaceString(int index, const wxString& text) {
  if (index < 0 || index >= m_strings.size()) return false;
  // The enabled flag at this index carries over to the new text, and the current value is not
  // changed with it.
  m_strings[index] = text;
  notifyUpdate();
  return true;
}

bool Param::clearMultiString() {
  m_strings.clear();
  m_stringEnabled.clearArray();
  notifyUpdate();
  return true;
}

bool Param::enableString(const wxString& text, bool enable) {
  const int index = findString(text, false);
  if (index < 0) return false;
  // Asking for the state already held succeeds without a notification. Past this line the flag is
  // known to differ, so toggling it gives the wanted state.
  if (m_stringEnabled.get(index) == enable) return true;
  m_stringEnabled.toggle(index);
  notifyUpdate();
  // Disabling the current choice moves the value on to the next enabled one, after listeners have
  // heard of the new definition. If none is left enabled, the value stays.
  if (!enable && m_strings[index].IsSameAs(m_value.getStringValue(), false)) cycleStringValue(false);
  return true;
}

bool Param::isStringEnabled(const wxString& text) const {
  const int index = findString(text, false);
  return index >= 0 && m_stringEnabled.get(index);
}

wxString Param::getString(int index) const {
  return index >= 0 && index < m_strings.size() ? m_strings[index] : wxString();
}

// Commands.

bool Param::addCommand(const wxString& command) {
  m_commands.push_back(command);
  return true;
}

// The command is passed on as given, without a check against the list filled by addCommand.
void Param::callCommand(const wxString& command, ParamListener* from) {
  for (int i = 0; i < m_listeners.size(); ++i) {
    ParamListener* listener = m_listeners.getData(i);
    if (listener && listener != from) listener->paramCommandCB(this, command);
  }
}

// Other.

bool Param::isModified() const {
  switch (m_type) {
    case e_int: return m_value.getIntValue() != m_defaultValue.getIntValue();
    // The comparison is exact, with no tolerance, so the smallest rounding difference counts as
    // modified.
    case e_float: return m_value.getFloatValue() != m_defaultValue.getFloatValue();
    case e_bool: return m_value.getBoolValue() != m_defaultValue.getBoolValue();
    // Case counts here, unlike in the choice lookups: "high" against a default of "High" is
    // modified.
    case e_string: return m_value.getStringValue() != m_defaultValue.getStringValue();
    case e_v3f: {
      const Vector3f& a = m_value.getV3fValue();
      const Vector3f& b = m_defaultValue.getV3fValue();
      return a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
  }
  return false;
}

// The slot read is chosen by this parameter's type, not by anything in the value passed in. The
// result is meant for display: boolean and string values come out as localized text.
wxString Param::value2string(const Value& value) const {
  switch (m_type) {
    case e_int: return wxString::Format("%d", value.getIntValue());
    case e_float: return toWxString(KUnitServer::printWithPrec(value.getFloatValue()));
    case e_bool:
      return FLocalizationServer::getText(value.getBoolValue() ? "pref-enabled" : "pref-disabled");
    case e_string: return wxString(FLocalizationServer::getText(value.getStringValue()));
    case e_v3f: {
      const Vector3f& v = value.getV3fValue();
      return "(" + toWxString(KUnitServer::printWithPrec(v.x())) + ", " +
             toWxString(KUnitServer::printWithPrec(v.y())) + ", " +
             toWxString(KUnitServer::printWithPrec(v.z())) + ")";
    }
  }
  return wxString();
}

bool Param::signalUIEvent(int a, int b, void* data) {
  // Without a callback the answer is false; m_uiEventState is not consulted here.
  return m_uiEventCallback ? m_uiEventCallback(this, a, b, data) : false;
}

// Listeners.

bool Param::addListener(ParamListener* listener) {
  if (!listener) return false;
  return m_listeners.append(listener);
}

bool Param::removeListener(ParamListener* listener) { return m_listeners.removeData(listener); }

void Param::notifyValueChange(ParamListener* from) {
  if (m_valueNotification && m_callback) m_callback(this, m_callbackData);
  // Cleared after the callback, so in a plain, unnested change the callback still sees true. The
  // setters do not test this flag: a listener that sets a value from paramChangeCB starts another
  // round inside this one, and has to ask mustNotifyChange() itself to avoid that.
  m_mustNotify = false;
  // The count is read again at each step: listeners may come and go from their callbacks.
  for (int i = 0; i < m_listeners.size(); ++i) {
    ParamListener* listener = m_listeners.getData(i);
    // Leaving out the originator keeps a listener from being called back for its own change.
    if (!listener || listener == from) continue;
    if (m_valueNotification || listener->getRegisteredName().IsSameAs("ParamEditor", false))
      listener->paramChangeCB(this);
  }
  m_mustNotify = true;
}

// No originator is passed in, so the listener that caused the change hears of it too; the same
// holds for the two methods below.
void Param::notifyState() {
  for (int i = 0; i < m_listeners.size(); ++i)
    if (ParamListener* listener = m_listeners.getData(i)) listener->paramStateCB(this);
}

void Param::notifyEditable() {
  for (int i = 0; i < m_listeners.size(); ++i)
    if (ParamListener* listener = m_listeners.getData(i)) listener->paramEditableCB(this);
}

void Param::notifyUpdate() {
  for (int i = 0; i < m_listeners.size(); ++i)
    if (ParamListener* listener = m_listeners.getData(i)) listener->paramUpdateCB(this);
}
