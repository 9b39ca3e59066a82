/*
 * Checks and normalises the text of number fields. The character tests know nothing of position,
 * so "1-2" passes key by key and only the whole-text test refuses it.
 */
#include "framework/foundation/FFormat.h"

#include <cstdint>
#include <limits>

namespace {

bool isDecimalDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

}  // namespace

bool FFloatFormat::format(wxString& text) {
  if (text.StartsWith(".")) {
    text.Prepend("0");
    return true;
  }
  if (text.StartsWith("-.")) {
    // Mid(2) drops the "-." that the new prefix replaces: "-.5" becomes "-0.5".
    text = "-0." + text.Mid(2);
    return true;
  }
  return false;
}

bool FFloatFormat::isValid(const wxString& text) {
  if (text.empty()) return false;
  bool point = false;
  for (size_t i = 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (isDecimalDigit(c)) continue;
    if (c == '-' && i == 0) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    return false;
  }
  return true;
}

bool FFloatFormat::isValid(int& character) {
  return (character >= '0' && character <= '9') || character == '-' || character == '.';
}

bool FIntegerFormat::isValid(const wxString& text) {
  if (text.empty()) return false;
  // Read digit by digit, stopping the magnitude once it is past the 32-bit range: the value then
  // counts as the nearest end of that range whatever the remaining digits.
  const bool negative = text[0] == '-';
  // 2147483648, one past the largest int32_t, so that the magnitude of the smallest value is still
  // read exactly.
  const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  int64_t magnitude = 0;
  for (size_t i = negative ? 1 : 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (!isDecimalDigit(c)) return false;
    // Once past the limit the magnitude stops growing, so it stays below 10 * limit + 10 and
    // cannot overflow 64 bits. "99999999999" stops at 9999999999 and is then clamped to
    // 2147483647.
    if (magnitude <= limit) magnitude = magnitude * 10 + (c.GetValue() - '0');
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
  if (m_hasMaximum && value > m_maximum) return false;
  if (m_hasMinimum && value < m_minimum) return false;
  return true;
}

bool FIntegerFormat::isValid(int& character) {
  return (character >= '0' && character <= '9') || character == '-';
}

void FIntegerFormat::setMaximum(int value) {
  m_maximum = value;
  // The flag is needed because 0 is itself a possible bound.
  m_hasMaximum = true;
}

void FIntegerFormat::setMinimum(int value) {
  m_minimum = value;
  m_hasMinimum = true;
}
