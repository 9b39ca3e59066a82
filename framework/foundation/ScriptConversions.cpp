/*
 * Turns the command language's texts into numbers, vectors and Param values and back, and builds a
 * Param for a key known only by its text. Reals are read in two steps: a scanner copies the
 * accepted characters into an ASCII span, then the C library converts that span. Integers have
 * their own loop, which clamps as it goes. The functions that read a value object start from
 * textOf, so null behaves like an empty text. The Param functions switch on the Param's type and
 * reuse the same conversions.
 */
#include "framework/foundation/ScriptConversions.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"

#include <wx/crt.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// Null reads as the empty text, from which the conversions get 0, false or an empty string. The
// static string keeps the returned reference valid; for a real value the reference lasts only as
// long as that object's text.
const wxString& textOf(const scw_object* value) {
  static const wxString empty;
  return value ? value->text : empty;
}

// ---- Numbers in the C locale ----------------------------------------------------------------

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// The decimal real that starts at pos (after blanks), as its ASCII text; pos moves past it.
// Empty, pos unchanged, when no digit starts there.
std::string realSpan(const wxString& text, size_t& pos) {
  const size_t size = text.length();
  size_t i = pos;
  while (i < size && isBlank(text[i])) ++i;
  std::string span;
  // The narrowing cast loses nothing, since only a minus sign, a digit or the point is ever taken.
  auto take = [&](size_t at) { span.push_back(static_cast<char>(text[at])); };
  if (i < size && (text[i] == L'+' || text[i] == L'-')) {
    if (text[i] == L'-') take(i);
    ++i;
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." are accepted while
  // "." and "-" alone are not.
  size_t digits = 0;
  while (i < size && isDigit(text[i])) take(i++), ++digits;
  if (i < size && text[i] == L'.') {
    take(i++);
    while (i < size && isDigit(text[i])) take(i++), ++digits;
  }
  if (digits == 0) return std::string();
  if (i < size && (text[i] == L'e' || text[i] == L'E')) {
    // The exponent is collected apart and joined only once it has a digit. In "2e+" the span stays
    // "2" and pos stops at the "e".
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < size && (text[j] == L'+' || text[j] == L'-'))
      exponent.push_back(static_cast<char>(text[j++]));
    if (j < size && isDigit(text[j])) {
      while (j < size && isDigit(text[j])) exponent.push_back(static_cast<char>(text[j++]));
      span += exponent;
      i = j;
    }
  }
  // For " -1.5e3x" the span is "-1.5e3" and pos ends at 7, on the "x".
  pos = i;
  return span;
}

locale_t cLocale() {
  // Made once, at first use, and kept for the whole run. Passing it to the readers leaves the
  // program's own locale untouched.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// The span holds only the decimal syntax (no "inf", "nan" or hexadecimal form): the C library's
// reader rounds it correctly; an overflow becomes the largest finite value of its sign.
template <class Real>
Real toReal(const std::string& span) {
  if (span.empty()) return 0;
  Real value;
  if constexpr (std::is_same_v<Real, float>)
    value = strtof_l(span.c_str(), nullptr, cLocale());
  else
    value = strtod_l(span.c_str(), nullptr, cLocale());
  // The span cannot spell infinity, so an infinite result means overflow: as a float, "-1e39"
  // becomes about -3.4e38.
  if (std::isinf(value)) value = std::copysign(std::numeric_limits<Real>::max(), value);
  return value;
}

// Tells a missing number from a 0 that was read; out is left alone when there is none.
template <class Real>
bool readReal(const wxString& text, size_t& pos, Real& out) {
  const std::string span = realSpan(text, pos);
  if (span.empty()) return false;
  out = toReal<Real>(span);
  return true;
}

// The text after "#3(" read as up to three reals; how many were read.
int readVector(const wxString& text, float values[3]) {
  // Skips "#3(" without checking it, so the caller must have tested the prefix. Reading stops at
  // the first thing that is not a number: "#3(1 2)" gives 2 and leaves values[2] as the caller set
  // it.
  size_t pos = 3;
  int count = 0;
  while (count < 3 && readReal(text, pos, values[count])) ++count;
  return count;
}

}  // namespace

wxString scriptIntText(int32_t value) { return wxString::Format("%d", static_cast<int>(value)); }

wxString scriptFixedText(double value) {
  // The largest double has 309 digits before the point; with sign, point and six decimals that
  // makes 317 characters. to_chars writes no terminator, hence the explicit length below.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return wxString::FromAscii(buffer, result.ptr - buffer);
}

wxString scriptGeneralText(double value, int precision) {
  // The precision must keep the text within 64 characters. With 6, 1234567 becomes "1.23457e+06".
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return wxString::FromAscii(buffer, result.ptr - buffer);
}

int32_t scriptLeadingInt(const wxString& text) {
  size_t i = 0;
  const size_t size = text.length();
  while (i < size && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < size && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  int64_t value = 0;
  for (; i < size && isDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - L'0');
    // Clamping at 2147483648, one above the largest integer, keeps the 64-bit sum from overflowing
    // on long digit runs and still lets the smallest integer be reached.
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  // Only the positive side needs this: "-2147483648" is already exact after the negation, while
  // "2147483648" comes down to 2147483647.
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

float scriptLeadingFloat(const wxString& text) {
  size_t pos = 0;
  return toReal<float>(realSpan(text, pos));
}

double scriptLeadingDouble(const wxString& text) {
  size_t pos = 0;
  return toReal<double>(realSpan(text, pos));
}

// ---- Values from numbers --------------------------------------------------------------------

scw_object* bool2scw(bool value) {
  return value ? scw_object::getSharedTrue() : scw_object::getSharedFalse();
}
scw_object* int2scw(int value) { return new scw_object(scriptIntText(value)); }
scw_object* long2scw(int32_t value) { return new scw_object(scriptIntText(value)); }
// Small values lose everything past the sixth decimal: 1e-7 is written "0.000000".
scw_object* float2scw(float value) { return new scw_object(scriptFixedText(value)); }
scw_object* double2scw(double value) { return new scw_object(scriptGeneralText(value, 6)); }
scw_object* string2scw(const wxString& text) { return new scw_object(text); }
scw_object* symbol2scw(const wxString& text) { return new scw_object(text); }
scw_object* v3f2scw(const Vector3f& value) {
  return new scw_object(scriptFixedText(value[0]) + " " + scriptFixedText(value[1]) + " " +
                        scriptFixedText(value[2]));
}

// ---- Numbers from values --------------------------------------------------------------------

bool scw2bool(const scw_object* value) { return textOf(value) == "#t"; }
int scw2int(const scw_object* value) { return scriptLeadingInt(textOf(value)); }
int32_t scw2long(const scw_object* value) { return scriptLeadingInt(textOf(value)); }
float scw2float(const scw_object* value) { return scriptLeadingFloat(textOf(value)); }
double scw2double(const scw_object* value) { return scriptLeadingDouble(textOf(value)); }

bool scw2v3f(Vector3f& out, const scw_object* value) {
  const wxString& text = textOf(value);
  if (!text.StartsWith("#3(")) return true;
  float values[3] = {0, 0, 0};
  const int count = readVector(text, values);
  // "#3(2 5)" gives (2, 2, 2): with two numbers the second is dropped.
  if (count == 3)
    out = Vector3f(values[0], values[1], values[2]);
  else if (count > 0)
    out = Vector3f(values[0], values[0], values[0]);
  return true;
}

const wxString& scw2string(const scw_object* value) { return textOf(value); }
const wxString& scw2symbol(const scw_object* value) { return textOf(value); }
const wxString& scw_object2string(const scw_object* value) { return textOf(value); }

// The whole text must match, so "#true" is not a boolean. Neither is null, although scw2bool reads
// it as false.
bool scwIsBoolean(const scw_object* value) {
  return value && (value->text == "#t" || value->text == "#f");
}

// ---- Params ---------------------------------------------------------------------------------

namespace {

// The slot of the Param's type in value, read from the text; false for a type without a slot.
bool readInto(Value& slot, Param::Type type, const scw_object* value) {
  switch (type) {
    case Param::e_int:
      slot.setIntValue(scw2int(value));
      return true;
    case Param::e_float:
      slot.setFloatValue(scw2float(value));
      return true;
    case Param::e_bool:
      slot.setBoolValue(scw2bool(value));
      return true;
    case Param::e_string:
      slot.setStringValue(textOf(value));
      return true;
    case Param::e_v3f: {
      Vector3f v;
      scw2v3f(v, value);
      slot.setV3fValue(v);
      return true;
    }
  }
  return false;
}

}  // namespace

scw_object* param2scw(const Param* param, int selector) {
  if (!param) return nullptr;
  const Value& value = selector == 1 ? param->getDefaultValue() : param->getValue();
  switch (param->getType()) {
    case Param::e_int:
      return int2scw(value.getIntValue());
    case Param::e_float:
      return float2scw(value.getFloatValue());
    case Param::e_bool:
      return bool2scw(value.getBoolValue());
    case Param::e_string:
      return string2scw(value.getStringValue());
    case Param::e_v3f:
      return v3f2scw(value.getV3fValue());
  }
  return nullptr;
}

bool scw2param(Param* param, const scw_object* value) {
  if (!param) return false;
  // The text is read into a copy, so the Param changes only through its setters, which is how the
  // change gets announced.
  Value next = param->getValue();
  if (!readInto(next, param->getType(), value)) return false;
  // A vector has its own setter and its answer is passed on; for the other types the result is
  // true once the text has been read.
  if (param->getType() == Param::e_v3f) return param->setV3fValue(next.getV3fValue(), nullptr);
  param->setValue(next, nullptr);
  return true;
}

// Writes straight into the Param's default slot, with no copy and no setter in between.
void setDefaultFromScw(Param* param, const scw_object* value) {
  if (param) readInto(param->getDefaultValue(), param->getType(), value);
}

// Keys that the preference file writes as one plain word and reads back unchanged.
bool isCarriablePreferenceKey(const wxString& key) {
  if (key.empty()) return false;
  for (wxUniChar c : key) {
    const wxUniChar::value_type code = c.GetValue();
    // The first two tests catch ASCII control characters, the space and delete; wxIsspace adds
    // wider blanks. The list holds the characters with a meaning in the command syntax, so "a#b"
    // is refused as well as "a b".
    if (code <= 0x20 || code == 0x7F || wxIsspace(c) ||
        wxString("\"'()#;\\").Find(c) != wxNOT_FOUND)
      return false;
  }
  return true;
}

// The key is checked before anything is allocated. Then the type is guessed, the Param configured,
// its default adjusted, and only the finished Param is registered.
Param* createHiddenPreference(const wxString& text, const wxString& key, bool asDefault) {
  if (!isCarriablePreferenceKey(key)) {
    printError(L"%ls : %ls", key.wc_str(),
               FLocalizationServer::getText("invalid-pref-key").wc_str());
    return nullptr;
  }
  // A sign does not count as the start of a number: "12" is an integer and "12.5" a real, but "-5"
  // stays a string. "1e3" has no point, so it is read as the integer 1.
  Param::Type type = Param::e_string;
  if (text.StartsWith("#3("))
    type = Param::e_v3f;
  else if (text.StartsWith("#f") || text.StartsWith("#t"))
    type = Param::e_bool;
  else if (!text.empty() && (isDigit(text[0]) || text[0] == L'.'))
    type = text.Contains(".") ? Param::e_float : Param::e_int;

  auto* param = new Param(key, type, "params-no-help", 0);
  switch (type) {
    case Param::e_int:
      param->intSetConfig(scriptLeadingInt(text), 2, false, 0, 100, 1);
      // In each case the default is written after the configuring call, so that call cannot
      // replace it.
      if (!asDefault) param->getDefaultValue().setIntValue(0);
      break;
    case Param::e_float:
      param->floatSetConfig(scriptLeadingFloat(text), 2, false, 0, 100, 1);
      if (!asDefault) param->getDefaultValue().setFloatValue(0);
      break;
    case Param::e_bool: {
      // The prefix test guarantees a second character, and it is "f" or "t".
      const bool value = text[1] != L'f';
      param->boolSetConfig(value, 2);
      if (!asDefault) param->getDefaultValue().setBoolValue(!value);
      break;
    }
    case Param::e_string:
      param->stringSetConfig(text, 2);
      if (!asDefault) param->getDefaultValue().setStringValue(wxString());
      break;
    case Param::e_v3f: {
      // Missing components stay 0 here: "#3(2)" gives (2, 0, 0), whereas scw2v3f would spread the
      // 2 over all three.
      float values[3] = {0, 0, 0};
      readVector(text, values);
      const Vector3f value(values[0], values[1], values[2]);
      param->v3fSetConfig(value, 2, "X", "Y", "Z", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                          Vector3f(0.1f, 0.1f, 0.1f));
      if (!asDefault)
        param->getDefaultValue().setV3fValue(Vector3f(-values[0], -values[1], -values[2]));
      break;
    }
  }
  // A Param that is refused still belongs to this function and must be deleted; callers only ever
  // receive a registered one.
  if (!Preferences::add(param, "hidden-group")) {
    delete param;
    return nullptr;
  }
  return param;
}
